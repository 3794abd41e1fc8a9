// Built nav meshes kept in the cache folder: the same yard again is read back and walks the same,
// changed sources or settings are built anew, and a file that does not check out is ignored,
// built over and never handed to Detour.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/nav/nav_world.h"
#include "tests/nav/nav_fixture.h"

namespace {

namespace fs = std::filesystem;

class NavCacheTest : public NavTest {
protected:
    fs::path dir;

    void SetUp() override {
        NavTest::SetUp();
        const char* tmp = std::getenv("RS_TEST_TMP");
        fs::path base = tmp && *tmp ? fs::path(tmp) : fs::temp_directory_path();
        std::string pattern = (base / "navcache-XXXXXX").string();
        fs::create_directories(base);
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir = pattern;
        rs::NavMesh::SetCacheFolder(dir);
        rs::nav::ForgetLastBuild();
    }
    void TearDown() override {
        rs::NavMesh::SetCacheFolder({});
        std::error_code ec;
        fs::remove_all(dir, ec);
        NavTest::TearDown();
    }

    // A fresh world holding a 20 m yard with a wall across part of it, built with `settings`.
    void BuildYard(float wallX = 0.0f, rs::NavMeshSettings settings = {}) {
        rs::Loop::Reset();
        rs::InstallEngineServices();
        rs::nav::ForgetLastBuild();  // as a new run of the game would start
        Floor(20, 20);
        Box({wallX, 1, 2}, {1, 2, 12}, false, "wall");
        ASSERT_TRUE(rs::NavMesh::Build(settings));
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
        return out;
    }
    static std::vector<rs::Vec3> Route() {
        auto p = rs::NavMesh::CalculatePath({-6, 0, 6}, {6, 0, 6});
        return p ? p->corners : std::vector<rs::Vec3>{};
    }
};

TEST_F(NavCacheTest, TheSameYardAgainIsReadFromTheFolderAndWalksTheSame) {
    rs::nav::BuildCounts start = rs::nav::Counts();
    BuildYard();
    EXPECT_EQ(rs::nav::Counts().voxelised, start.voxelised + 1);
    ASSERT_EQ(Files().size(), 1u);
    int polygons = rs::NavMesh::polygonCount();
    std::vector<rs::Vec3> route = Route();
    ASSERT_GE(route.size(), 3u) << "the wall is walked around";

    BuildYard();
    EXPECT_EQ(rs::nav::Counts().voxelised, start.voxelised + 1) << "not voxelised again";
    EXPECT_EQ(rs::nav::Counts().fromDisk, start.fromDisk + 1);
    EXPECT_EQ(rs::NavMesh::polygonCount(), polygons);
    std::vector<rs::Vec3> again = Route();
    ASSERT_EQ(again.size(), route.size());
    for (size_t i = 0; i < route.size(); ++i) EXPECT_EQ(Distance(again[i], route[i]), 0.0f) << i;
}

TEST_F(NavCacheTest, ChangedSourcesOrSettingsAreBuiltAnewBesideTheOldFile) {
    BuildYard();
    struct Case {
        const char* what;
        float wallX;
        float radius;
    };
    size_t files = 1;
    for (Case c : {Case{"the wall moved", 1.5f, 0.5f}, Case{"a wider agent", 0.0f, 0.8f}}) {
        SCOPED_TRACE(c.what);
        int before = rs::nav::Counts().voxelised;
        rs::NavMeshSettings s;
        s.agentRadius = c.radius;
        BuildYard(c.wallX, s);
        EXPECT_EQ(rs::nav::Counts().voxelised, before + 1);
        EXPECT_EQ(Files().size(), ++files);
    }
}

TEST_F(NavCacheTest, ADamagedOrForeignFileIsIgnoredAndBuiltOver) {
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes);
    };
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut inside its header", [](std::string& b) { b.resize(20); }},
        {"cut inside its tile", [](std::string& b) { b.resize(b.size() / 2); }},
        {"one byte of the tile changed", [](std::string& b) { b[b.size() - 40] ^= 0x5a; }},
        {"another format number", [](std::string& b) { b[8] ^= 0x7f; }},
        {"bytes after the tile", [](std::string& b) { b += "trailing"; }},
        {"another program's file", [](std::string& b) { b.replace(0, 8, "SQLite f"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildYard();
        ASSERT_EQ(Files().size(), 1u);
        fs::path file = Files().front();
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        logged.clear();
        rs::nav::BuildCounts before = rs::nav::Counts();
        BuildYard();
        EXPECT_EQ(rs::nav::Counts().voxelised, before.voxelised + 1) << "built anew";
        EXPECT_EQ(rs::nav::Counts().fromDisk, before.fromDisk);
        EXPECT_GE(Route().size(), 3u);
        bool told = false;
        for (const std::string& l : logged) told |= l.find("ignored") != std::string::npos;
        EXPECT_TRUE(told) << "the log says the file was ignored";
        // The file was written again and is good for the next start.
        BuildYard();
        EXPECT_EQ(rs::nav::Counts().fromDisk, before.fromDisk + 1);
    }
}

}  // namespace
