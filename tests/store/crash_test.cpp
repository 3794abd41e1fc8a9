// A game killed at any instant loses no write that was acknowledged, and never a part of a frame.
// A child process plays frames: each frame writes a pair of keys with the frame's number (and a
// string of varying length, so pages split and overflow), every few frames it waits for the disk
// and reports the frame on a pipe. It is killed with SIGKILL at a random moment; the reopened
// store must hold at least the last reported frame, and both keys of a pair from the same frame.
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

namespace fs = std::filesystem;

// Frame n writes its pair to one of an odd number of slots, and the text key changes type (string
// on even frames, int on odd ones) from one round of slots to the next.
constexpr int kSlots = 31;

std::string Slot(int n, const char* half) { return std::string(half).append(std::to_string(n % kSlots)); }
std::string TextOf(int run, int n) {
    return std::to_string(run).append(":").append(std::to_string(n)).append(n % 900, '.');
}
int NumberOf(int run, int n) { return run * 1000000 + n; }

// True when slot n holds frame n's pair, both halves.
bool HoldsFrame(const PrefStore& store, int run, int n) {
    const bool first = store.Find(Slot(n, "a")) && store.GetInt(Slot(n, "a"), -1) == NumberOf(run, n);
    const bool second = n % 2 == 0 ? store.GetString(Slot(n, "b")) == TextOf(run, n)
                                   : store.Find(Slot(n, "b")) && store.GetInt(Slot(n, "b"), -1) == NumberOf(run, n);
    return first && second;
}

[[noreturn]] void PlayUntilKilled(const fs::path& dir, int run, int reportFd) {
    auto store = PrefStore::Open(dir);
    if (!store) _exit(3);
    for (int n = 0;; ++n) {
        store->SetInt(Slot(n, "a"), NumberOf(run, n));
        if (n % 2 == 0) {
            store->SetString(Slot(n, "b"), TextOf(run, n));
        } else {
            store->SetInt(Slot(n, "b"), NumberOf(run, n));
        }
        store->EndFrame();
        if (n % 3 != 0) continue;
        if (!store->Flush()) _exit(4);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(5);
    }
}

TEST(PrefStoreCrash, KilledGameLosesNoAcknowledgedFrameAndNoHalfFrame) {
    test::TempDir dir;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> killAfterUs(0, 30000);
    int acknowledged = 0;
    for (int run = 1; run <= 200; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(dir.path(), run, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself with " << WEXITSTATUS(status);

        int last = -1;
        for (int n; read(fds[0], &n, sizeof n) == sizeof n;) last = n;
        close(fds[0]);
        acknowledged += last >= 0 ? last / 3 + 1 : 0;

        test::LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(store->CanSave());
        // The newest frame on disk: every slot holds either a frame of this run or an older one.
        int newest = -1;
        for (int n = std::max(0, last); HoldsFrame(*store, run, n); ++n) newest = n;
        ASSERT_GE(newest, last) << "acknowledged frame " << last << " lost";
        // Each of the kSlots frames before it is there whole: a frame is committed in one piece.
        for (int n = std::max(0, newest - kSlots + 1); n <= newest; ++n) {
            ASSERT_TRUE(HoldsFrame(*store, run, n)) << "frame " << n << " of " << newest << " is missing or torn";
        }
        // Nothing is left beside the store: no copy of the log kept, nothing set aside.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "prefs.sqlite3" || name == "prefs.sqlite3-wal") << name;
        }
    }
    std::printf("%d acknowledged flushes checked\n", acknowledged);
    EXPECT_GT(acknowledged, 0);
}

}  // namespace
}  // namespace rs
