#pragma once
// The analytics client. The game has no server: each event becomes one JSON line, with the time
// it happened, in a file of the data folder (analytics.jsonl), written by a thread of its own so
// that no frame waits for the disk. The session's events are also kept in memory for the
// automation protocol and tests.
//   {"time":"2026-05-01T12:00:00.250Z","event":"start"}
//   {"time":"2026-05-01T12:00:09.000Z","event":"Quality","value":"Quality Selected= 1;"}
#include <filesystem>
#include <string>
#include <vector>

namespace rs {

struct AnalyticsEvent {
    std::string name;
    std::string value;
};

class Analytics {
public:
    // Where the lines go (appended); an empty path writes nothing. Stays across Reset.
    static void SetOutputFile(const std::filesystem::path& path);
    // Starts the client and records the "start" event; later calls do nothing.
    static void Initialize();
    static bool initialized();
    // Records one named event with a string value (ignored before Initialize).
    static void CustomEvent(const std::string& name, const std::string& value);
    static const std::vector<AnalyticsEvent>& events();
    // Waits until every line recorded so far is in the file (tests and shutdown only).
    static void Flush();
    // Forgets the session (loop reset); lines already recorded are still written.
    static void Reset();
};

// One event as its JSON line (without the newline); `unixMillis` is the time it happened.
std::string AnalyticsLine(long long unixMillis, const std::string& name, const std::string* value);

}  // namespace rs
