// A write that cannot reach the disk must not stop the game: the value stays readable, the
// failure is logged once and answered by Flush, and the value is saved as soon as writing works
// again. The disk is made "full" with RLIMIT_FSIZE.
#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

using test::FileSizeLimit;

TEST(PrefStoreFailedWrite, KeepsTheValueLogsOnceAndSavesItLater) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Doller", 1250));
    ASSERT_TRUE(store->Flush());
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    ASSERT_GT(fs::file_size(wal), 0u);

    LogCapture log;
    {
        // Every commit appends to the WAL, so no commit fits under its current size.
        FileSizeLimit full(fs::file_size(wal));
        store->SetInt("Doller", 2000);
        std::string why;
        EXPECT_FALSE(store->Flush(&why));
        EXPECT_NE(why.find("could not be saved"), std::string::npos) << why;
        EXPECT_EQ(store->State(), StoreState::Failing);
        EXPECT_FALSE(store->CanSave()) << "the game shows its notice from here";
        // Later frames keep failing quietly; the values stay readable.
        EXPECT_FALSE(store->SetString("username", "Joe's Gas"));
        store->EndFrame();
        EXPECT_FALSE(store->SetFloat("totalTime", 12.0f));
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->GetInt("Doller"), 2000);
        EXPECT_EQ(store->GetString("username"), "Joe's Gas");
        EXPECT_EQ(store->GetFloat("totalTime"), 12.0f);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Doller\""), 1);

    // Room again: the next commit takes every value kept in memory along.
    store->SetInt("Level", 2);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->State(), StoreState::Saving);
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 1);
    store.reset();

    store = PrefStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("Doller"), 2000);
    EXPECT_EQ(store->GetString("username"), "Joe's Gas");
    EXPECT_EQ(store->GetFloat("totalTime"), 12.0f);
    EXPECT_EQ(store->GetInt("Level"), 2);
}

TEST(PrefStoreFailedWrite, ANewStreakIsLoggedAgain) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    store->SetInt("Doller", 1);
    ASSERT_TRUE(store->Flush());
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    LogCapture log;
    for (int streak = 0; streak < 2; ++streak) {
        {
            FileSizeLimit full(fs::file_size(wal));
            store->SetInt("Doller", 10 + streak);
            EXPECT_FALSE(store->Flush());
        }
        store->SetInt("RP", streak);
        EXPECT_TRUE(store->Flush());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 2);
}

TEST(PrefStoreFailedWrite, ValuesStillFailingAtCloseAreReportedLost) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    store->SetInt("Doller", 1);
    ASSERT_TRUE(store->Flush());
    LogCapture log;
    {
        FileSizeLimit full(fs::file_size(dir.path() / "prefs.sqlite3-wal"));
        store->SetInt("Doller", 2);
        store->SetInt("RP", 3);
        store.reset();
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "2 value(s) could not be saved"), 1);
    EXPECT_EQ(PrefStore::Open(dir.path())->GetInt("Doller"), 1);
}

}  // namespace
}  // namespace rs
