// Linked programs kept as driver binaries: a new renderer (as the next run of the game starts)
// links every program from the cache folder and draws the same picture; a file that is damaged,
// foreign, for other sources or refused by the driver is compiled again, draws the same picture
// and is replaced; stale files are cleared away.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "demo_scene.h"
#include "platform/render/program_cache.h"
#include "platform/render/renderer.h"
#include "render_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pc = rs::program_cache;

constexpr int kPrograms = 8;  // the renderer's: three mesh levels, depth, sky, particle, ui, composite
// The file's layout: a 48-byte header (magic 8, layout version 4, binary format 4, key 16, binary
// size 8, binary checksum 8), then the binary.
constexpr size_t kHeader = 48, kFormatAt = 12, kChecksumAt = 40;

std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
uint64_t Fnv(const char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}
std::vector<fs::path> ProgramFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind("program-", 0) == 0) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ProgramCacheTest : public GlTest {
protected:
    fs::path folder;
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        if (!pc::DriverKeepsBinaries()) GTEST_SKIP() << "this driver hands out no program binaries";
        folder = TmpPath("program-cache-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        rs::ShaderProgram::SetCacheFolder(folder);
        demo::BuildStation();
    }
    void TearDown() override {
        rs::ShaderProgram::SetCacheFolder({});
        std::error_code ec;
        fs::remove_all(folder, ec);
        GlTest::TearDown();
    }
    // The station drawn by a renderer of its own, started afresh, once it has built every
    // program; `used`: what its programs did.
    rs::Texture Draw(pc::Counts& used) {
        const pc::Counts before = pc::counts();
        rs::Texture t;
        {
            rs::Renderer r;
            EXPECT_TRUE(r.Init());
            r.SetKeepFrameImage(true);
            r.Render(kW, kH, nullptr);
            for (int i = 0; i < kPrograms && r.programsPending(); ++i) r.Render(kW, kH, nullptr);
            EXPECT_FALSE(r.programsPending());
            EXPECT_TRUE(r.ReadPixels(t));
        }
        const pc::Counts& now = pc::counts();
        used = {now.loaded - before.loaded, now.compiled - before.compiled, now.refused - before.refused,
                now.ignored - before.ignored};
        return t;
    }
    static void ExpectSamePicture(const rs::Texture& a, const rs::Texture& b) {
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        ASSERT_FALSE(a.pixels.empty());
        size_t differ = 0;
        for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
        EXPECT_EQ(differ, 0u) << "bytes of the picture that differ";
    }
};

TEST_F(ProgramCacheTest, AWarmStartLinksEveryProgramFromTheCacheAndDrawsTheSamePicture) {
    pc::Counts first, second;
    rs::Texture cold = Draw(first);
    EXPECT_EQ(first.compiled, kPrograms);
    EXPECT_EQ(first.loaded, 0);
    EXPECT_EQ(ProgramFiles(folder).size(), static_cast<size_t>(kPrograms));
    rs::Texture warm = Draw(second);
    EXPECT_EQ(second.loaded, kPrograms);
    EXPECT_EQ(second.compiled, 0);
    ExpectSamePicture(cold, warm);
}

TEST_F(ProgramCacheTest, AFileThatIsDamagedForeignOrRefusedIsCompiledAgainAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&, const fs::path& other)> spoil;
        bool refused;  // our checks pass, the driver says no
    };
    const Case cases[] = {
        {"a byte of the binary changed",
         [](const fs::path& f, const fs::path&) {
             auto b = ReadAll(f);
             b[kHeader + b.size() / 3] ^= 0x40;
             WriteAll(f, b);
         },
         false},
        {"cut short", [](const fs::path& f, const fs::path&) { fs::resize_file(f, fs::file_size(f) / 2); }, false},
        {"empty", [](const fs::path& f, const fs::path&) { WriteAll(f, {}); }, false},
        {"another program's file under its name",
         [](const fs::path& f, const fs::path& other) { fs::copy_file(other, f, fs::copy_options::overwrite_existing); },
         false},
        {"a foreign binary with a checksum that matches",
         [](const fs::path& f, const fs::path&) {
             auto b = ReadAll(f);
             for (size_t i = kHeader; i < b.size(); ++i) b[i] = static_cast<char>(i * 7 + 3);
             uint64_t sum = Fnv(b.data() + kHeader, b.size() - kHeader);
             std::memcpy(b.data() + kChecksumAt, &sum, sizeof sum);
             WriteAll(f, b);
         },
         true},
        {"a binary format the driver does not have",
         [](const fs::path& f, const fs::path&) {
             auto b = ReadAll(f);
             uint32_t format = 0xdeadbeef;
             std::memcpy(b.data() + kFormatAt, &format, sizeof format);
             WriteAll(f, b);
         },
         true},
    };
    pc::Counts used;
    const rs::Texture reference = Draw(used);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> files = ProgramFiles(folder);
        ASSERT_EQ(files.size(), static_cast<size_t>(kPrograms));
        for (size_t i = 0; i < files.size(); ++i) c.spoil(files[i], files[(i + 1) % files.size()]);
        rs::Texture again = Draw(used);
        EXPECT_EQ(used.compiled, kPrograms);
        EXPECT_EQ(used.loaded, 0);
        EXPECT_EQ(c.refused ? used.refused : used.ignored, kPrograms);
        ExpectSamePicture(reference, again);
        Draw(used);
        EXPECT_EQ(used.loaded, kPrograms) << "the spoilt files were replaced";
    }
}

TEST_F(ProgramCacheTest, SomethingThatIsNoFileUnderAProgramsNameIsLeftAloneAndTheProgramCompiled) {
    pc::Counts used;
    const rs::Texture reference = Draw(used);
    const fs::path taken = ProgramFiles(folder).front();
    fs::remove(taken);
    fs::create_directory(taken);
    for (int run = 0; run < 2; ++run) {
        rs::Texture again = Draw(used);
        EXPECT_EQ(used.compiled, 1);
        EXPECT_EQ(used.loaded, kPrograms - 1);
        ExpectSamePicture(reference, again);
    }
    EXPECT_TRUE(fs::is_directory(taken));
}

// Pure housekeeping: no GL needed.
TEST(ProgramCacheFolder, PruneRemovesWhatIsStaleAndKeepsWhatIsNotOurs) {
    fs::path dir = fs::path(GlTest::TmpPath("program-prune-" + std::to_string(::getpid())));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto now = fs::file_time_type::clock::now();
    auto make = [&](const std::string& name, std::chrono::hours age) {
        WriteAll(dir / name, {'x'});
        fs::last_write_time(dir / name, now - age);
    };
    char name[64];
    for (int i = 0; i < 20; ++i) {  // 20 recent files, one hour apart: the 4 oldest go
        std::snprintf(name, sizeof name, "program-%016x.bin", i);
        make(name, std::chrono::hours(i));
    }
    make("program-aaaaaaaaaaaaaaaa.bin.123.part", std::chrono::hours(1));  // an old write: goes
    make("program-bbbbbbbbbbbbbbbb.bin.456.part", std::chrono::hours(0));  // a write in progress
    make("navmesh-0000000000000000.bin", std::chrono::hours(24 * 90));     // someone else's
    make("notes.txt", std::chrono::hours(24 * 90));
    make("program-dddddddddddddddd.bin", std::chrono::hours(24 * 31));  // not used for a month: goes
    // The one in use stays though it is old.
    make("program-cccccccccccccccc.bin", std::chrono::hours(24 * 40));
    const int removed = pc::Prune(dir, {dir / "program-cccccccccccccccc.bin"});
    EXPECT_EQ(removed, 5 + 1 + 1);  // 20 recent files for 15 places beside the one in use, the old write, the stale one
    EXPECT_FALSE(fs::exists(dir / "program-dddddddddddddddd.bin"));
    EXPECT_TRUE(fs::exists(dir / "program-cccccccccccccccc.bin"));
    EXPECT_TRUE(fs::exists(dir / "program-0000000000000000.bin"));
    EXPECT_FALSE(fs::exists(dir / "program-000000000000000f.bin"));
    EXPECT_TRUE(fs::exists(dir / "program-000000000000000e.bin"));
    EXPECT_FALSE(fs::exists(dir / "program-aaaaaaaaaaaaaaaa.bin.123.part"));
    EXPECT_TRUE(fs::exists(dir / "program-bbbbbbbbbbbbbbbb.bin.456.part"));
    EXPECT_TRUE(fs::exists(dir / "navmesh-0000000000000000.bin"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    fs::remove_all(dir);
}

}  // namespace
