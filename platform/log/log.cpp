/*
 * Drops messages below the minimum level, then sends the rest to the sink or stderr, and also to
 * the log file if one is open. One mutex guards level, sink and file.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <mutex>

namespace rs {
namespace {
std::mutex g_mutex;
LogLevel g_level = LogLevel::Info;
LogSink g_sink;
FILE* g_file = nullptr;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    if (level < g_level) return;
    if (g_sink) {
        // Runs with g_mutex held, so a sink must not call Log or a setter here: the mutex is not
        // recursive.
        g_sink(level, message);
    } else {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "roadside [%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (g_file) {
        std::fprintf(g_file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
        std::fflush(g_file);
    }
}

void SetLogLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_level = level;
}

bool OpenLogFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    // The old file is already closed, so a failed open leaves file logging off.
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void SetLogSink(LogSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

}  // namespace rs
