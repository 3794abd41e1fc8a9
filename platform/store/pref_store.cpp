/*
 * Serves reads from a map in memory and queues changes for a writer that commits them to the file.
 * Set updates values_ and, when there is a writer, frame_ too; EndFrame, Flush and the destructor
 * pass frame_ on through HandOver, and Absorb turns the writer's report into log lines, state_ and
 * problem_. Whether a writer exists is settled in the constructor by the outcome of the open;
 * without one, writes stay in memory and Flush answers false.
 */
#include "platform/store/pref_store.h"

#include "platform/log/log.h"
#include "platform/store/store_files.h"
#include "platform/store/store_open.h"
#include "platform/store/store_writer.h"

namespace rs {
namespace fs = std::filesystem;

namespace {
// Logs what the store thread said and follows its state: Failing while commits fail, Saving again
// once one succeeds.
void Absorb(store::Writer::Report& report, StoreState& state, std::string& problem) {
    for (auto& [level, line] : report.lines) Log(level, line);
    if (report.failing) {
        state = StoreState::Failing;
        problem = "progress could not be saved (" + report.error + ")";
    } else if (state == StoreState::Failing) {
        // Only Failing is lifted here; a good report leaves the other states as they are.
        state = StoreState::Saving;
        problem.clear();
    }
}
}  // namespace

PrefStore::PrefStore() = default;

PrefStore::PrefStore(store::Opened&& opened)
    : file_(std::move(opened.file)),
      setAside_(std::move(opened.setAside)),
      damageCopy_(std::move(opened.damageCopy)),
      lock_(std::make_unique<FolderLock>(std::move(opened.lock))),
      values_(std::move(opened.values)),
      problem_(std::move(opened.problem)) {
    switch (opened.outcome) {
        case store::Opened::Outcome::Writable:
            state_ = StoreState::Saving;
            problem_.clear();
            // file_ is passed because opened.file has already been moved from. Members are
            // destroyed in reverse order of declaration, so writer_ goes before lock_ and the
            // folder stays locked until the writer is gone.
            writer_ = std::make_unique<store::Writer>(std::move(opened.connection), file_);
            break;
        case store::Opened::Outcome::NewerFormat: state_ = StoreState::NewerFormat; break;
        // In practice this is ReadOnly: Open returns before constructing a store for FolderInUse
        // and NoFile.
        default: state_ = StoreState::ReadOnly; break;
    }
}

std::unique_ptr<PrefStore> PrefStore::InMemory(std::string why) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->problem_ = std::move(why);
    return store;
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& dir, OpenProblem* problem) {
    store::Opened opened = store::OpenFiles(dir);
    if (problem) {
        problem->folderInUse = opened.outcome == store::Opened::Outcome::FolderInUse;
        problem->why = opened.problem;
    }
    // Returning here destroys `opened` and any folder lock in it, so a later Open can try the
    // folder again.
    if (opened.outcome == store::Opened::Outcome::FolderInUse || opened.outcome == store::Opened::Outcome::NoFile) {
        return nullptr;
    }
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(opened)));
}

PrefStore::~PrefStore() {
    if (!writer_) return;
    // Writes made since the last EndFrame are still in frame_ and must be handed over before the
    // writer closes.
    HandOver();
    store::Writer::Report report = writer_->Close();
    for (auto& [level, line] : report.lines) Log(level, line);
    if (report.unsaved > 0) {
        LogError("store: " + std::to_string(report.unsaved) + " value(s) could not be saved to " + file_.string() +
                 " before closing (" + report.error + "); they are lost");
    }
}

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

const PrefValue* PrefStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int PrefStore::GetInt(std::string_view key, int absent) const {
    const PrefValue* v = Find(key);
    // get_if gives nullptr for another type, so nothing is converted: a key holding 2.0f read with
    // GetInt(key, 5) answers 5.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : absent;
}

float PrefStore::GetFloat(std::string_view key, float absent) const {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : absent;
}

std::string PrefStore::GetString(std::string_view key, std::string_view absent) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(absent);
}

bool PrefStore::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // The value is copied here because it may be moved into frame_ below.
        it = values_.emplace(std::string(key), value).first;
    } else {
        it->second = value;
    }
    // Without a writer nothing would ever empty frame_, so it is left alone.
    if (writer_) {
        auto queued = frame_.find(key);
        if (queued == frame_.end()) {
            frame_.emplace(it->first, std::move(value));
        } else {
            // One entry per key: setting a key to 1, 2 and 3 within a frame hands over only the 3.
            queued->second = std::move(value);
        }
    }
    // While Failing this is false, yet the value has been queued and goes out with the next
    // hand-over.
    return CanSave();
}

// Uses writer_ unchecked; the callers return early or skip this when there is none.
std::uint64_t PrefStore::HandOver() {
    store::Writer::Report report;
    const std::uint64_t ticket = writer_->Submit(std::move(frame_), report);
    // A moved-from map has unspecified contents; clearing it makes sure the next frame starts
    // empty.
    frame_.clear();
    Absorb(report, state_, problem_);
    return ticket;
}

void PrefStore::EndFrame() {
    if (!writer_) return;
    if (!frame_.empty()) {
        HandOver();
        return;
    }
    // A frame without writes only hears the news: values that failed wait for the next write (or
    // Flush) to be tried again, rather than making the disk fail 60 times a second.
    store::Writer::Report report;
    writer_->Poll(report);
    Absorb(report, state_, problem_);
}

bool PrefStore::Flush(std::string* why) {
    if (!writer_) {
        if (why) *why = problem_;
        return false;
    }
    // Handed over even when frame_ is empty, so that values whose commit failed earlier are tried
    // again.
    const std::uint64_t ticket = HandOver();
    std::string error;
    const bool saved = writer_->Wait(ticket, error);
    store::Writer::Report report;
    // The report taken in HandOver predates the commit just waited for; polling again brings
    // state_ and problem_ up to date before returning.
    writer_->Poll(report);
    Absorb(report, state_, problem_);
    if (!saved && why) *why = "progress could not be saved (" + error + ")";
    return saved;
}

}  // namespace rs
