#pragma once
// Shared by the store tests: a fresh folder per test, a capture of the log, file bytes, and a
// "full disk".
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace rs::test {

// A new empty folder under $RS_TEST_TMP (or the system temp folder), removed afterwards.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("RS_TEST_TMP");
        const std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
        static int counter = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = root / ("store-" + std::string(info ? info->name() : "x") + "-" + std::to_string(getpid()) + "-" +
                        std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() {
        SetLogSink([this](LogLevel level, std::string_view m) { lines.emplace_back(level, std::string(m)); });
    }
    ~LogCapture() { SetLogSink({}); }
    // Number of lines at `level` that contain `text`.
    int Count(LogLevel level, std::string_view text = {}) const {
        int n = 0;
        for (const auto& [l, m] : lines) n += l == level && m.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::pair<LogLevel, std::string>> lines;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of a folder with its bytes, to show that nothing in it changed.
inline std::map<std::string, std::string> FolderBytes(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        out[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return out;
}

// While alive, no file of this process may grow past `bytes`; writes beyond fail with EFBIG. The
// tests run as root, where read-only files and folders do not stop writes, but this limit does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);  // the error code is what we want, not the signal
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

}  // namespace rs::test
