#include "platform/services/analytics.h"

#include "platform/log/log.h"

namespace rs {
namespace {
bool g_started = false;
std::vector<AnalyticsEvent> g_events;
constexpr size_t kMaxEvents = 10000;  // a long session must not grow without bound
}  // namespace

void Analytics::Initialize() {
    if (g_started) return;
    g_started = true;
    LogDebug("analytics started");
}

bool Analytics::initialized() { return g_started; }

void Analytics::CustomEvent(const std::string& name, const std::string& value) {
    if (!g_started) return;
    if (g_events.size() >= kMaxEvents) g_events.erase(g_events.begin());
    g_events.push_back({name, value});
}

const std::vector<AnalyticsEvent>& Analytics::events() { return g_events; }

void Analytics::Reset() {
    g_started = false;
    g_events.clear();
}

}  // namespace rs
