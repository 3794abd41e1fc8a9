#pragma once
// Shared by the store tests: a fresh folder per test and a capture of the log.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

}  // namespace rs::test
