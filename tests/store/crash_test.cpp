// A game killed at any instant loses no write that had returned. A child process writes numbered
// values and reports each one on a pipe the moment its call returns; it is killed with SIGKILL
// at a random moment, and the reopened store must hold everything it reported.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

// Write n of a run goes to one of an odd number of keys, so every key changes type (int on even
// n, string on odd n) from one round of keys to the next.
constexpr int kKeys = 61;

// (Built with append: GCC 12 at -O3 warns falsely on "literal" + std::string temporaries.)
std::string KeyOf(int n) { return std::string("k").append(std::to_string(n % kKeys)); }
// Strings of varying length make pages split and overflow, not just change in place.
std::string TextOf(int run, int n) {
    return std::to_string(run).append(":").append(std::to_string(n)).append(n % 900, '.');
}

bool Holds(const PrefStore& store, int run, int n) {
    const std::string key = KeyOf(n);
    if (n % 2 == 0) return store.Find(key) && store.GetInt(key, -1) == run * 1000000 + n;
    return store.GetString(key) == TextOf(run, n);
}

[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int run, int reportFd) {
    auto store = PrefStore::Open(dir);
    if (!store) _exit(3);
    for (int n = 0;; ++n) {
        const bool saved = n % 2 == 0 ? store->SetInt(KeyOf(n), run * 1000000 + n)
                                      : store->SetString(KeyOf(n), TextOf(run, n));
        if (!saved) _exit(4);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(5);
    }
}

TEST(PrefStoreCrash, KilledWriterLosesNoReportedWrite) {
    test::TempDir dir;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> killAfterUs(0, 30000);
    int reportedTotal = 0;
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir.path(), run, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

        int last = -1;
        for (int n; read(fds[0], &n, sizeof n) == sizeof n;) {
            ASSERT_EQ(n, last + 1);
            last = n;
        }
        close(fds[0]);
        reportedTotal += last + 1;

        test::LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // Each key holds its last reported value, or the one write that may have been committed
        // without being reported.
        const int unreported = last + 1;
        for (int n = std::max(0, last - kKeys + 1); n <= last; ++n) {
            if (KeyOf(n) == KeyOf(unreported) && Holds(*store, run, unreported)) continue;
            ASSERT_TRUE(Holds(*store, run, n)) << "write " << n << " of " << last << " lost";
        }
    }
    std::printf("%d reported writes checked\n", reportedTotal);
    EXPECT_GT(reportedTotal, 0);
}

}  // namespace
}  // namespace rs
