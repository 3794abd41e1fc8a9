#pragma once
// The analytics client. The game has no server: events are kept in memory for the session (the
// automation protocol and tests read them); nothing leaves the device.
#include <string>
#include <vector>

namespace rs {

struct AnalyticsEvent {
    std::string name;
    std::string value;
};

class Analytics {
public:
    // Starts the client; later calls do nothing. Safe before any event.
    static void Initialize();
    static bool initialized();
    // Records one named event with a string value (ignored before Initialize).
    static void CustomEvent(const std::string& name, const std::string& value);
    static const std::vector<AnalyticsEvent>& events();
    static void Reset();
};

}  // namespace rs
