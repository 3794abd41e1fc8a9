/*
 * Records game events in memory and appends them as JSON lines to a file from a writer thread.
 * Record stores each event in the session list and pushes a timed copy to the Writer, whose thread
 * takes the whole queue at once and writes it as one batch. Two running counts, lines queued and
 * lines written, let Flush know when the thread has caught up. The session list and flags have no
 * lock, so they belong to one thread.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/log/json_text.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/services/main_thread.h"

namespace rs {
namespace {
constexpr size_t kMaxEvents = 10000;  // a long session must not grow without bound in memory

struct Line {
    long long millis;
    std::string name;
    std::string value;
    // Tells an event without a value from one whose value is an empty string, which is still
    // written.
    bool hasValue;
};

// The writer thread: takes lines from the queue and appends them to the file.
class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void SetPath(std::filesystem::path path) {
        // Lines recorded so far must reach the old file before the path changes.
        Flush();
        std::lock_guard lock(mutex_);
        path_ = std::move(path);
        failed_ = false;
    }
    void Push(Line line) {
        std::lock_guard lock(mutex_);
        // Dropped before being counted, so Flush does not wait for lines that will not be written.
        if (path_.empty()) return;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        queue_.push_back(std::move(line));
        ++queued_;
        wake_.notify_all();
    }
    void Flush() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return written_ == queued_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            // Stops only once the queue is empty, so lines pushed before shutdown still get
            // written.
            if (queue_.empty() && stop_) return;
            std::vector<Line> batch;
            batch.swap(queue_);
            std::filesystem::path path = path_;
            // Formatting and disk work happen without the lock, so Push does not wait for them.
            lock.unlock();
            std::string text;
            for (auto& l : batch) text += AnalyticsLine(l.millis, l.name, l.hasValue ? &l.value : nullptr) + "\n";
            bool ok = false;
            if (!path.empty()) {
                std::ofstream out(path, std::ios::app | std::ios::binary);
                out << text;
                out.flush();
                ok = static_cast<bool>(out);
            }
            lock.lock();
            // Warns once per path; SetPath clears the flag. The warning goes through the executor
            // because this is not the main thread.
            if (!ok && !failed_) {
                failed_ = true;
                std::string where = path.string();
                MainThreadExecutor::ExecuteInUpdate([where] {
                    LogWarning("analytics: cannot write to " + where + "; events are kept in memory only");
                });
            }
            // Counts a failed batch too, otherwise Flush would wait forever on a file that cannot
            // be written.
            written_ += batch.size();
            done_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Line> queue_;
    std::filesystem::path path_;
    size_t queued_ = 0, written_ = 0;
    bool stop_ = false, failed_ = false;
    std::thread thread_;
};

Writer& W() {
    static Writer w;
    return w;
}

bool g_started = false;
bool g_hooked = false;
std::vector<AnalyticsEvent> g_events;

long long NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Record(const std::string& name, const std::string* value) {
    // Event 10001 pushes the oldest out of memory; its line in the file is not affected.
    if (g_events.size() >= kMaxEvents) g_events.erase(g_events.begin());
    g_events.push_back({name, value ? *value : std::string()});
    W().Push({NowMillis(), name, value ? *value : std::string(), value != nullptr});
}
}  // namespace

// Splits the time into seconds and a remainder: 1777636800250 gives 1777636800 s and 250 ms,
// stamped 2026-05-01T12:00:00.250Z. A null `value` leaves the key out.
std::string AnalyticsLine(long long unixMillis, const std::string& name, const std::string* value) {
    std::time_t secs = static_cast<std::time_t>(unixMillis / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(unixMillis % 1000));
    std::string line = "{\"time\":\"" + std::string(stamp) + "\",\"event\":" + JsonQuoted(name);
    if (value) line += ",\"value\":" + JsonQuoted(*value);
    return line + "}";
}

void Analytics::SetOutputFile(const std::filesystem::path& path) {
    W().SetPath(path);
}

void Analytics::Initialize() {
    if (!g_hooked) {
        // Not cleared by Reset, so starting again after a reset records a new "start" without
        // adding the hook twice.
        g_hooked = true;
        Loop::AddResetHook(Reset);
    }
    if (g_started) return;
    g_started = true;
    Record("start", nullptr);
}

bool Analytics::initialized() {
    return g_started;
}

void Analytics::CustomEvent(const std::string& name, const std::string& value) {
    if (!g_started) return;
    Record(name, &value);
}

const std::vector<AnalyticsEvent>& Analytics::events() {
    return g_events;
}
void Analytics::Flush() {
    W().Flush();
}

void Analytics::Reset() {
    g_started = false;
    g_events.clear();
}

}  // namespace rs
