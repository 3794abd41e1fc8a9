// Built nav meshes kept in the cache folder: the same yard again is read back and walks the same,
// changed sources or settings are built anew, and a file that does not check out is ignored,
// built over and never handed to Detour.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/nav/nav_cache.h"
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

struct Damage {
    const char* name;
    void (*damage)(std::string& bytes);
};
class DamagedFile : public NavCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsIgnoredAndBuiltOver) {
    BuildYard();
    ASSERT_EQ(Files().size(), 1u);
    fs::path file = Files().front();
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().damage(bytes);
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

const Damage kDamages[] = {
    {"Empty", [](std::string& b) { b.clear(); }},
    {"CutInsideItsHeader", [](std::string& b) { b.resize(20); }},
    {"CutInsideItsTile", [](std::string& b) { b.resize(b.size() / 2); }},
    {"OneByteOfTheTileChanged", [](std::string& b) { b[b.size() - 40] ^= 0x5a; }},
    {"AnotherFormatNumber", [](std::string& b) { b[8] ^= 0x7f; }},
    {"BytesAfterTheTile", [](std::string& b) { b += "trailing"; }},
    {"AnotherProgramsFile", [](std::string& b) { b.replace(0, 8, "SQLite f"); }},
};
INSTANTIATE_TEST_SUITE_P(Damages, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A file in the cache folder whose last use was `age` ago.
void Plant(const fs::path& file, fs::file_time_type::duration age) {
    std::ofstream(file, std::ios::binary) << "x";
    fs::last_write_time(file, fs::file_time_type::clock::now() - age);
}

TEST_F(NavCacheTest, TheFirstUseOfTheFolderPrunesStaleFilesAndKeepsWhatIsFreshOrNotOurs) {
    using std::chrono::hours;
    using std::chrono::minutes;
    struct Case {
        const char* name;
        fs::file_time_type::duration age;
        bool stays;
    };
    const Case cases[] = {
        {"navmesh-00000000000000aa.bin", hours(24 * 40), false},           // unused for 40 days
        {"navmesh-00000000000000bb.bin", hours(24 * 2), true},             // used two days ago
        {"navmesh-00000000000000cc.bin.4242.part", minutes(1), true},      // another game writing now
        {"navmesh-00000000000000dd.bin.4242.part", hours(2), false},       // left by a stopped game
        {"navmesh-00000000000000ee.bin.x.part", hours(24 * 60), true},     // not a name we write
        {"navmesh-zz.bin", hours(24 * 60), true},                          // not a name we write
        {"notes.txt", hours(24 * 60), true},
    };
    for (const Case& c : cases) Plant(dir / c.name, c.age);
    BuildYard();
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.stays) << c.name;
    std::vector<fs::path> ours;
    for (const fs::path& f : Files())
        if (fs::file_size(f) > 1) ours.push_back(f);
    ASSERT_EQ(ours.size(), 1u) << "the yard's own file was written";

    // Reading the file marks it used, so an old one is fresh again for the next prune.
    Plant(dir / "navmesh-00000000000000ff.bin", hours(1));
    fs::last_write_time(ours[0], fs::file_time_type::clock::now() - hours(24 * 40));
    rs::nav::BuildCounts before = rs::nav::Counts();
    BuildYard();
    EXPECT_EQ(rs::nav::Counts().fromDisk, before.fromDisk + 1);
    EXPECT_TRUE(fs::exists(dir / "navmesh-00000000000000ff.bin")) << "the folder is pruned once a run";
    EXPECT_EQ(rs::nav::PruneCacheFolder(dir, {}), 0);
    EXPECT_TRUE(fs::exists(ours[0]));
}

TEST_F(NavCacheTest, PruningKeepsTheFilesInUseAndTheMostRecentlyUsed) {
    // Twelve files used an hour apart; file 11 is the oldest but in use.
    auto name = [](int i) {
        char n[40];
        std::snprintf(n, sizeof n, "navmesh-%016x.bin", i);
        return std::string(n);
    };
    for (int i = 0; i < 12; ++i) Plant(dir / name(i), std::chrono::hours(i + 1));
    rs::nav::PruneRules rules;
    rules.keepNewest = 5;
    EXPECT_EQ(rs::nav::PruneCacheFolder(dir, {dir / name(11)}, rules), 7);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(fs::exists(dir / name(i)), i < 4 || i == 11) << i;
}

}  // namespace
