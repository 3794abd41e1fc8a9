// A write that cannot reach the disk must not stop the game: the value stays readable, the
// failure is logged once, and the value is saved as soon as writing works again.
//
// The disk is made "full" with RLIMIT_FSIZE: the tests run as root, where read-only files and
// folders do not stop writes, but the file size limit still does.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// While alive, no file of this process may grow past `bytes`; writes beyond fail with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // the error code is what we want, not the signal
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST(PrefStoreFailedWrite, KeepsTheValueLogsOnceAndSavesItLater) {
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Doller", 1250));
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    ASSERT_TRUE(fs::exists(wal));

    LogCapture log;
    {
        // Every commit appends to the WAL, so no commit fits under its current size.
        FileSizeLimit full(fs::file_size(wal));
        EXPECT_FALSE(store->SetInt("Doller", 2000));
        EXPECT_FALSE(store->SetString("username", "Joe's Gas"));
        EXPECT_FALSE(store->SetFloat("totalTime", 12.0f));
        EXPECT_EQ(store->GetInt("Doller"), 2000);
        EXPECT_EQ(store->GetString("username"), "Joe's Gas");
        EXPECT_EQ(store->GetFloat("totalTime"), 12.0f);
        EXPECT_EQ(store->UnsavedCount(), 3u);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Doller\""), 1);

    // Room again: the next write takes every value kept in memory along.
    EXPECT_TRUE(store->SetInt("Level", 2));
    EXPECT_EQ(store->UnsavedCount(), 0u);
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
    ASSERT_TRUE(store->SetInt("Doller", 1));
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    LogCapture log;
    for (int streak = 0; streak < 2; ++streak) {
        {
            FileSizeLimit full(fs::file_size(wal));
            EXPECT_FALSE(store->SetInt("Doller", 10 + streak));
        }
        EXPECT_TRUE(store->SetInt("RP", streak));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, "works again"), 2);
}

}  // namespace
}  // namespace rs
