/*
 * Saves batches of keys and values on a thread of its own, with ticket numbers for progress.
 * Submit merges a batch into queued_ and raises submitted_; Run takes the whole queue into
 * pending_, commits it, then moves durable_ or failed_ up to that ticket and wakes Wait. mutex_
 * guards the queue, tickets and messages, while pending_ and the SQLite statements are the
 * thread's alone until Close has joined it.
 */
#include "platform/store/store_writer.h"

#include <algorithm>

namespace rs::store {

Writer::Writer(Connection connection, std::filesystem::path file)
    : connection_(std::move(connection)), file_(std::move(file)) {
    // Started in the body, not in the initializer list: thread_ is declared before mutex_ and the
    // condition variables, which Run uses at once.
    thread_ = std::thread([this] { Run(); });
}

Writer::~Writer() { Close(); }

std::uint64_t Writer::Submit(Batch&& batch, Report& report) {
    std::lock_guard lock(mutex_);
    const bool nothingToDo = batch.empty() && !failing_;
    if (queued_.empty()) {
        queued_.swap(batch);
    } else {
        // A newer value for a key replaces the one still waiting.
        for (auto& [key, value] : batch) queued_.insert_or_assign(key, std::move(value));
    }
    Collect(report);
    // An empty hand-over with nothing failed needs no commit: it is durable once the ones before are.
    if (nothingToDo) return submitted_;
    ++submitted_;
    wake_.notify_one();
    return submitted_;
}

void Writer::Poll(Report& report) {
    std::lock_guard lock(mutex_);
    Collect(report);
}

void Writer::Collect(Report& report) {
    report.failing = failing_;
    report.error = error_;
    std::move(lines_.begin(), lines_.end(), std::back_inserter(report.lines));
    lines_.clear();
}

bool Writer::Wait(std::uint64_t ticket, std::string& error) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return durable_ >= ticket || failed_ >= ticket; });
    // Success is tested first: if ticket 3 failed but 4 has succeeded by the time the waiter
    // wakes, the values of 3 went along with 4.
    if (durable_ >= ticket) return true;
    error = error_;
    return false;
}

Writer::Report Writer::Close() {
    Report report;
    if (closed_) return report;
    closed_ = true;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Raising the ticket gives Run one more round; otherwise it would stop with pending_
        // unsaved.
        if (failing_) ++submitted_;  // one last try for the values that failed
        wake_.notify_one();
    }
    thread_.join();
    report.failing = failing_;
    report.error = error_;
    report.lines = std::move(lines_);
    report.unsaved = pending_.size();
    // Statements go before the connection; closing folds the log into the file and empties it.
    connection_.upsert.reset();
    connection_.begin.reset();
    connection_.commit.reset();
    connection_.rollback.reset();
    sqlite3_close_v2(connection_.db);
    connection_.db = nullptr;
    return report;
}

void Writer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition compares counters, so a wake-up sent during a commit is not lost. If
        // tickets 4 to 6 arrive while 3 is being written, the next round takes all of them as 6.
        wake_.wait(lock, [&] { return stop_ || submitted_ != taken_; });
        if (submitted_ == taken_) break;  // stopping, and everything handed over is done
        Batch batch;
        batch.swap(queued_);
        const std::uint64_t ticket = submitted_;
        taken_ = ticket;
        lock.unlock();

        // Newer values overwrite those left from a failed commit, so a retry never brings back
        // stale ones.
        for (auto& [key, value] : batch) pending_.insert_or_assign(key, std::move(value));
        std::string error;
        const std::size_t count = pending_.size();
        // Nothing is pending when a retry was asked for while the failed values were just being
        // saved; that counts as success without a transaction.
        const bool ok = pending_.empty() || Commit(pending_, error);
        std::string firstKey;
        if (ok) {
            pending_.clear();
        } else {
            // pending_ is not empty here, because an empty one counts as ok.
            firstKey = std::min_element(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
                           return a.first < b.first;
                       })->first;
        }

        lock.lock();
        if (ok) {
            durable_ = ticket;
            if (failing_) {
                failing_ = false;
                error_.clear();
                lines_.emplace_back(LogLevel::Info, "store: saving to " + file_.string() + " works again; " +
                                                        std::to_string(count) +
                                                        " value(s) kept in memory are saved");
            }
        } else {
            failed_ = ticket;
            error_ = error;
            // One line per streak: a full disk would otherwise log at every frame that writes.
            if (!failing_) {
                failing_ = true;
                lines_.emplace_back(LogLevel::Error,
                                    "store: could not save " + std::to_string(count) + " value(s) (" +
                                        Quote(firstKey) + (count > 1 ? " and others" : "") + ") to " +
                                        file_.string() + " (" + error +
                                        "); the game goes on with them in memory and saves them with the next "
                                        "commit that succeeds (further failures are not logged until then)");
            }
        }
        done_.notify_all();
    }
}

bool Writer::Commit(const Batch& batch, std::string& error) {
    if (!Step(connection_.begin.get(), error)) return false;
    bool ok = true;
    sqlite3_stmt* upsert = connection_.upsert.get();
    for (auto it = batch.begin(); ok && it != batch.end(); ++it) {
        const int rc = BindRow(upsert, it->first, it->second);
        if (rc == SQLITE_OK) {
            ok = Step(upsert, error);
        } else {
            // A refused binding (a value too big for SQLite) must not let a NULL row be written instead.
            error = Describe(connection_.db, rc);
            ok = false;
        }
        sqlite3_clear_bindings(upsert);  // the bound bytes belong to the batch
    }
    ok = ok && Step(connection_.commit.get(), error);
    // SQLite ends the transaction itself on some errors, and a rollback would then fail. One that
    // is still open must go, or the next BEGIN is refused. The rollback's own error is dropped to
    // keep the first.
    if (!ok && !sqlite3_get_autocommit(connection_.db)) {
        std::string ignored;
        Step(connection_.rollback.get(), ignored);
    }
    return ok;
}

// Runs a statement once and resets it, after a failure too, so that it can be run again.
bool Writer::Step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) error = Describe(connection_.db, rc);
    sqlite3_reset(statement);
    return ok;
}

}  // namespace rs::store
