// A damaged store file must never stop the game nor be lost: it is set aside whole, one line
// says so, and play starts from an empty store that works as usual.
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <random>

#include <gtest/gtest.h>

#include "platform/store/pref_store.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(gen());
    return out;
}

// The bytes of a real store file holding enough values to fill many pages.
std::string FullStoreBytes() {
    TempDir dir;
    {
        auto store = PrefStore::Open(dir.path());
        for (int i = 0; i < 300; ++i) store->SetString("product" + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    return ReadBytes(dir.path() / PrefStore::kFileName);
}

std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A database that SQLite opens happily but whose prefs table is not ours.
std::string ForeignDatabaseBytes() {
    TempDir dir;
    const fs::path file = dir.path() / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, colour TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(file);
}

struct BadFile {
    const char* name;
    std::string bytes;
    std::string wal;  // a side file to keep with it, if any
};

TEST(PrefStoreBadFile, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    const std::string full = FullStoreBytes();
    ASSERT_GT(full.size(), 16u * 4096u);
    std::string damagedPage = full;
    for (std::size_t i = 4096; i < 2 * 4096; ++i) damagedPage[i] = static_cast<char>(0xA5);

    const BadFile cases[] = {
        {"random bytes", RandomBytes(10000, 1), RandomBytes(3000, 2)},
        {"truncated database", full.substr(0, full.size() / 2), ""},
        {"damaged page", damagedPage, ""},
        {"empty file", "", ""},
        {"foreign database", ForeignDatabaseBytes(), ""},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / PrefStore::kFileName;
        WriteBytes(file, c.bytes);
        if (!c.wal.empty()) WriteBytes(fs::path(file.string() + "-wal"), c.wal);

        LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->Size(), 0u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "moved it to " + file.string() + ".corrupt-"), 1);

        // Opening a WAL-mode file makes empty -wal and -shm files; they go aside with it, and a
        // -wal that was there keeps its bytes.
        const std::vector<fs::path> aside = AsideFiles(dir.path());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        EXPECT_EQ(store->SetAsideFile(), aside[0]) << "the game can tell the player where it went";
        const fs::path asideWal = aside[0].string() + "-wal";
        EXPECT_EQ(fs::exists(asideWal) ? ReadBytes(asideWal) : "", c.wal);
        for (const fs::path& side : aside) {
            EXPECT_TRUE(side == aside[0] || side == asideWal || side == aside[0].string() + "-shm") << side;
        }

        // The fresh file is a working store: a value written now is there at the next start.
        ASSERT_TRUE(store->SetInt("Doller", 1250));
        store.reset();
        store = PrefStore::Open(dir.path());
        EXPECT_EQ(store->GetInt("Doller"), 1250);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(AsideFiles(dir.path()).size(), aside.size());
    }
}

TEST(PrefStoreBadFile, AWalWithoutItsDatabaseIsSetAsideNotReplayed) {
    TempDir dir;
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    const std::string bytes = RandomBytes(5000, 3);
    WriteBytes(wal, bytes);
    LogCapture log;
    auto store = PrefStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "without its database"), 1);
    const std::vector<fs::path> aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].string().ends_with("-wal"));
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
}

// Something under the file's name that is no file: a pipe or a device would hold an open or a
// read for good, so the start would never end. It is set aside by name, whatever it is, never
// opened, and the store starts empty and works.
TEST(PrefStoreBadFile, WhatIsNoFileIsSetAsideWithoutBeingOpened) {
    struct Case {
        const char* name;
        const char* kind;                       // as the log names it
        void (*make)(const fs::path& file);     // puts it under the name
        bool onLog;                             // under the log's name, beside a sound file
    };
    const Case cases[] = {
        {"named pipe", "named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, false},
        {"link to /dev/null", "character device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }, false},
        {"directory", "directory", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"named pipe as the log", "named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, true},
    };
    // A fault here would hang the test, not fail it: a watchdog ends the process instead.
    struct Watchdog {
        std::atomic<bool> finished = false;
        std::thread thread{[this] {
            for (int i = 0; i < 600 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!finished) {
                std::fputs("opening the store hung on something that is no file\n", stderr);
                std::_Exit(1);
            }
        }};
        ~Watchdog() {
            finished = true;
            thread.join();
        }
    } watchdog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / PrefStore::kFileName;
        if (c.onLog) {
            PrefStore::Open(dir.path())->SetInt("Doller", 700);
            fs::remove(file.string() + "-wal");
            c.make(file.string() + "-wal");
        } else {
            c.make(file);
        }
        LogCapture log;
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.kind), 1);
        EXPECT_EQ(store->GetInt("Doller"), 0);
        const std::vector<fs::path> aside = AsideFiles(dir.path());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(store->SetAsideFile(), aside[0]) << "the player is told where it went";
        if (c.onLog) {
            EXPECT_EQ(fs::status(aside[0].string() + "-wal").type(), fs::file_type::fifo);
        } else {
            EXPECT_NE(fs::symlink_status(aside[0]).type(), fs::file_type::regular) << "the thing itself, kept";
        }
        ASSERT_TRUE(store->SetInt("Doller", 1250));
        store.reset();
        EXPECT_EQ(PrefStore::Open(dir.path())->GetInt("Doller"), 1250);
    }
}

TEST(PrefStoreBadFile, ASecondBadFileKeepsTheFirstOne) {
    TempDir dir;
    const fs::path file = dir.path() / PrefStore::kFileName;
    LogCapture log;
    for (unsigned seed : {1u, 2u}) {
        WriteBytes(file, RandomBytes(5000, seed));
        ASSERT_NE(PrefStore::Open(dir.path()), nullptr);
    }
    const std::vector<fs::path> aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
    EXPECT_EQ(log.Count(LogLevel::Error, "moved it to"), 2);
}

}  // namespace
}  // namespace rs
