#pragma once
// The store thread: commits the writes handed to it, one transaction per hand-over, so the thread
// that plays never waits for the disk. Hand-overs that arrive while a commit is under way go
// together into the next transaction (group commit): a slow disk makes transactions bigger, never
// the game slower, and a hand-over is never split across transactions.
//
// Values whose commit failed (full disk, I/O error) stay with the thread and go again with the
// next transaction; the first failure of a streak and its end are reported once each. The thread
// logs nothing itself: what it has to say is collected by Submit and Close, on the caller's thread.
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/log.h"
#include "platform/store/pref_store.h"
#include "platform/store/store_rows.h"

namespace rs::store {

using Batch = PrefMap;

// An open connection ready for writing, with the statements the thread reuses.
struct Connection {
    sqlite3* db = nullptr;
    Statement upsert, begin, commit, rollback;
};

class Writer {
public:
    struct Report {
        bool failing = false;  // the last commit failed
        std::string error;     // why, when failing
        std::vector<std::pair<LogLevel, std::string>> lines;
        std::size_t unsaved = 0;  // values left unsaved (Close only)
    };

    // Takes over `connection` and starts the thread. `file` names the store in messages.
    Writer(Connection connection, std::filesystem::path file);
    // Close() if not done yet.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Hands `batch` over (it may be empty: that asks for a retry of failed values) and returns the
    // ticket it is committed under. Adds what the thread reported since the last call to `report`.
    std::uint64_t Submit(Batch&& batch, Report& report);
    // Adds what the thread reported since the last call to `report`, handing nothing over.
    void Poll(Report& report);
    // Waits until every hand-over up to `ticket` is on disk (true) or the commit that carried it
    // failed (false, `error` says why).
    bool Wait(std::uint64_t ticket, std::string& error);
    // Commits what is left (one last try for failed values), stops the thread and closes the
    // connection, folding the log into the file. Returns the thread's last report.
    Report Close();

private:
    void Run();
    void Collect(Report& report);  // with mutex_ held
    bool Commit(const Batch& batch, std::string& error);
    bool Step(sqlite3_stmt* statement, std::string& error);

    Connection connection_;
    std::filesystem::path file_;
    std::thread thread_;

    std::mutex mutex_;
    std::condition_variable wake_;  // work for the thread
    std::condition_variable done_;  // a commit finished
    Batch queued_;                  // handed over, not yet taken
    std::uint64_t submitted_ = 0;   // ticket of the last hand-over
    std::uint64_t taken_ = 0;       // ticket of the last hand-over the thread took
    std::uint64_t durable_ = 0;     // every hand-over up to this ticket is on disk
    std::uint64_t failed_ = 0;      // the commit carrying hand-overs up to this ticket failed
    bool stop_ = false;
    bool failing_ = false;
    std::string error_;
    std::vector<std::pair<LogLevel, std::string>> lines_;

    Batch pending_;  // thread only: values taken whose commit has not succeeded yet
    bool closed_ = false;
};

}  // namespace rs::store
