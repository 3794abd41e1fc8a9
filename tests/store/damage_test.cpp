// Damage inside a store that SQLite's own check lets through (changed bytes in values, keys or
// the log of recent commits) must never change a value unnoticed: a damaged value reads as absent,
// the loss is logged, and the bytes as found are kept in a copy before anything is written.
#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using test::FolderBytes;
using test::LogCapture;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using Values = std::map<std::string, PrefValue>;

// What a played game holds: money and levels, a name, the loan clock, many stock counts.
Values PlayedGame(int products) {
    Values v{{"Doller", 0x01234567}, {"Level", 7}, {"username", std::string("marker-station-name-0001")},
             {"totalTime", 1234.5f}};
    for (int i = 0; i < products; ++i) v["product" + std::to_string(i)] = i * 37;
    return v;
}

// The bytes of a cleanly closed store holding `values`.
std::string StoreBytes(const Values& values) {
    TempDir dir;
    {
        auto store = PrefStore::Open(dir.path());
        for (const auto& [key, value] : values) store->Set(key, value);
    }
    return ReadBytes(dir.path() / PrefStore::kFileName);
}

std::size_t Find(const std::string& bytes, const std::string& what) {
    const std::size_t at = bytes.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    EXPECT_EQ(bytes.find(what, at + 1), std::string::npos) << what << " is in the file twice";
    return at;
}

// The files a store may leave beside itself, other than kept copies.
int KeptCopies(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        n += entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
             !entry.path().string().ends_with("-wal");
    }
    return n;
}

TEST(PrefStoreDamage, AValueThatFailsItsChecksumReadsAsAbsentAndTheFileIsCopiedFirst) {
    const Values game = PlayedGame(10);
    const std::string clean = StoreBytes(game);
    struct Case {
        const char* name;
        std::string find;  // bytes in the file to change: their middle byte flips
        std::string lost;  // the key that must read as absent
    };
    const Case cases[] = {
        {"a changed string value", "marker-station-name-0001", "username"},
        {"a changed int value", std::string("\x01\x23\x45\x67", 4), "Doller"},
        {"a changed key", "product7", "product7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = clean;
        damaged[Find(damaged, c.find) + c.find.size() / 2] ^= 0x04;
        TempDir dir;
        const fs::path file = dir.path() / PrefStore::kFileName;
        WriteBytes(file, damaged);
        {
            LogCapture log;
            auto store = PrefStore::Open(dir.path());
            ASSERT_NE(store, nullptr);
            EXPECT_TRUE(store->CanSave());
            EXPECT_FALSE(store->HasKey(c.lost));
            for (const auto& [key, value] : game) {
                if (key == c.lost) continue;
                EXPECT_TRUE(store->Find(key) && *store->Find(key) == value) << key;
            }
            EXPECT_EQ(store->Size(), game.size() - 1) << "a changed key is not a new key";
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, "1 saved value(s)"), 1);
            ASSERT_FALSE(store->DamageCopy().empty());
            EXPECT_EQ(log.Count(LogLevel::Error, store->DamageCopy().string()), 1);
            EXPECT_EQ(ReadBytes(store->DamageCopy()), damaged) << "the copy holds the file as it was found";
            EXPECT_TRUE(store->SetAsideFile().empty()) << "the rest of the progress stays in play";
            store->Set(c.lost, game.at(c.lost));
        }
        // Reported once: the damaged row is gone from the file, the copy is kept.
        LogCapture log;
        auto store = PrefStore::Open(dir.path());
        EXPECT_EQ(log.lines.size(), 0u);
        EXPECT_EQ(store->Size(), game.size());
        EXPECT_TRUE(store->DamageCopy().empty());
        EXPECT_EQ(KeptCopies(dir.path()), 1);
    }
}

TEST(PrefStoreDamage, RandomDamageNeverChangesAValueUnnoticed) {
    const Values game = PlayedGame(329);  // 333 values
    const std::string clean = StoreBytes(game);
    constexpr std::size_t kPage = 4096;
    ASSERT_GT(clean.size(), 4 * kPage);
    enum Kind { kBitFlips, kHalfCutLastPage, kZeroedPage };
    std::mt19937 random(15);
    int noticed = 0;
    for (int round = 0; round < 120; ++round) {
        const Kind kind = static_cast<Kind>(round % 3);
        SCOPED_TRACE("round " + std::to_string(round) + ", damage kind " + std::to_string(kind));
        std::string damaged = clean;
        if (kind == kBitFlips) {
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i) damaged[random() % damaged.size()] ^= static_cast<char>(1 << (random() % 8));
        } else if (kind == kHalfCutLastPage) {
            damaged.resize(damaged.size() - kPage / 2);
        } else {
            const std::size_t page = random() % (damaged.size() / kPage);
            std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(page * kPage), kPage, '\0');
        }
        TempDir dir;
        const fs::path file = dir.path() / PrefStore::kFileName;
        WriteBytes(file, damaged);
        LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        std::size_t lost = 0;
        for (const auto& [key, value] : game) {
            const PrefValue* got = store->Find(key);
            if (!got) {
                ++lost;
                continue;
            }
            ASSERT_TRUE(*got == value) << key << " changed";
        }
        EXPECT_EQ(store->Size(), game.size() - lost) << "keys appeared that were never written";
        if (lost == 0) continue;
        ++noticed;
        EXPECT_GE(log.Count(LogLevel::Error), 1) << lost << " value(s) lost without a word";
        // The bytes as found are kept: set aside, copied, or left in place by a store that only reads.
        const fs::path kept = !store->SetAsideFile().empty() ? store->SetAsideFile()
                              : !store->DamageCopy().empty() ? store->DamageCopy()
                                                              : file;
        if (kept == file) {
            EXPECT_FALSE(store->CanSave());
        }
        EXPECT_EQ(ReadBytes(kept), damaged);
    }
    EXPECT_GT(noticed, 20) << "the damage should reach values in most rounds";
}

// The files a game killed after `commits` acknowledged commits leaves behind: the file, and its
// log holding every commit (one frame each).
std::map<std::string, std::string> KilledAfterCommits(int commits) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    for (int i = 0; i < commits; ++i) {
        store->SetInt("Doller", 1000 + i);
        store->SetInt("step" + std::to_string(i), i);
        EXPECT_TRUE(store->Flush());
    }
    auto files = FolderBytes(dir.path());
    return files;
}

TEST(PrefStoreDamagedLog, ALogThatLostCommitsIsReportedAndKeptWithItsFile) {
    constexpr int kCommits = 6;
    constexpr std::size_t kFrame = 24 + 4096;
    const auto found = KilledAfterCommits(kCommits);
    const std::string& log = found.at("prefs.sqlite3-wal");
    ASSERT_EQ((log.size() - 32) % kFrame, 0u);
    ASSERT_GE((log.size() - 32) / kFrame, static_cast<std::size_t>(kCommits));
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool reported;
        int doller;  // what reads back (-1: absent)
    };
    const Case cases[] = {
        {"intact", [](std::string&) {}, false, 1000 + kCommits - 1},
        {"killed inside the last commit", [](std::string& w) { w.resize(w.size() - kFrame / 2); }, false,
         1000 + kCommits - 2},
        {"a damaged frame in the middle", [](std::string& w) { w[32 + 2 * kFrame + 24 + 2000] ^= 0x10; }, true, 1001},
        {"a damaged header", [](std::string& w) { w[17] ^= 0x01; }, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string damagedLog = log;
        c.damage(damagedLog);
        WriteBytes(dir.path() / "prefs.sqlite3", found.at("prefs.sqlite3"));
        WriteBytes(dir.path() / "prefs.sqlite3-wal", damagedLog);
        LogCapture lines;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->CanSave());
        EXPECT_EQ(store->GetInt("Doller", -1), c.doller);
        EXPECT_EQ(lines.Count(LogLevel::Error), c.reported ? 1 : 0);
        EXPECT_EQ(lines.Count(LogLevel::Error, "log of recent changes"), c.reported ? 1 : 0);
        if (c.reported) {
            ASSERT_FALSE(store->DamageCopy().empty());
            EXPECT_EQ(ReadBytes(store->DamageCopy()), found.at("prefs.sqlite3"));
            EXPECT_EQ(ReadBytes(store->DamageCopy().string() + "-wal"), damagedLog);
        } else {
            EXPECT_TRUE(store->DamageCopy().empty());
        }
        // Once open, the store works as usual and says nothing more at the next start.
        store->SetInt("Doller", 5);
        store.reset();
        lines.lines.clear();
        EXPECT_EQ(PrefStore::Open(dir.path())->GetInt("Doller"), 5);
        EXPECT_EQ(lines.lines.size(), 0u);
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path())) names.insert(entry.path().filename().string());
        EXPECT_EQ(names.size(), c.reported ? 4u : 2u) << "the store, its log, and a kept pair when reported";
    }
}

}  // namespace
}  // namespace rs
