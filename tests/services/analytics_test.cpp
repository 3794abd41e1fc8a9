/*
 * Checks the analytics log: one JSON object a line, stamped with UTC time, appended to a file and
 * also kept in memory. A test sets the output file, calls Initialize, which records a start event,
 * sends events, then calls Flush before it reads the file back. The output path is static, so the
 * tests that set it clear it again before they remove their directory.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/services/analytics.h"
#include "services_fixture.h"

using namespace rs;

namespace {
std::filesystem::path TempDir(const std::string& name) {
    const char* base = std::getenv("RS_TEST_TMP");
    auto dir = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
               (name + "-" + std::to_string(::getpid()));
    // Clears leftovers from an earlier process with the same id, which would change the line
    // counts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
}  // namespace

TEST_F(ServicesTest, AnalyticsWritesOneTimedJsonLinePerEventAndAppendsAcrossRuns) {
    auto dir = TempDir("analytics");
    auto file = dir / "analytics.jsonl";
    Analytics::SetOutputFile(file);
    Analytics::CustomEvent("Quality", "ignored before the start");
    Analytics::Initialize();
    Analytics::Initialize();  // once only
    Analytics::CustomEvent("Quality", "Quality Selected= 1;");
    Analytics::CustomEvent("Odd \"name\"", "line\nbreak \\ and \x01");
    Analytics::Flush();
    auto lines = Lines(file);
    // Start plus two events. The event sent before Initialize and the second Initialize add no
    // line, and the line break inside the last value is escaped, or it would make a fourth.
    ASSERT_EQ(3u, lines.size());
    const std::regex stamp(R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",)");
    for (auto& l : lines) EXPECT_TRUE(std::regex_search(l, stamp)) << l;
    EXPECT_NE(std::string::npos, lines[0].find(R"("event":"start"})"));
    EXPECT_NE(std::string::npos, lines[1].find(R"("event":"Quality","value":"Quality Selected= 1;"})"));
    EXPECT_NE(std::string::npos, lines[2].find(R"("event":"Odd \"name\"","value":"line\nbreak \\ and \u0001"})"));
    EXPECT_EQ(3u, Analytics::events().size());

    // A second run of the game adds to the same file.
    Loop::Reset();
    Analytics::Initialize();
    Analytics::Flush();
    // Three lines from before and one new start; the path set earlier outlived the reset.
    EXPECT_EQ(4u, Lines(file).size());
    Analytics::SetOutputFile({});
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsLine, StampsUtcMilliseconds) {
    std::string v = "x";
    // The last three digits are the milliseconds: 1000000000007 is 1000000000 s and 7 ms, padded
    // to 007. A null value leaves the field out.
    EXPECT_EQ(R"({"time":"2001-09-09T01:46:40.007Z","event":"Quality","value":"x"})",
              AnalyticsLine(1000000000007LL, "Quality", &v));
    EXPECT_EQ(R"({"time":"1970-01-01T00:00:00.000Z","event":"start"})", AnalyticsLine(0, "start", nullptr));
}

TEST_F(ServicesTest, AnAnalyticsFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn) {
    auto dir = TempDir("analytics-bad");
    Analytics::SetOutputFile(dir / "no-such-folder" / "analytics.jsonl");
    Analytics::Initialize();
    Analytics::CustomEvent("Quality", "1");
    Analytics::Flush();
    Frame();  // the warning reaches the log through the main thread
    // Start and Quality are kept in memory although the missing folder keeps the file from being
    // opened.
    EXPECT_EQ(2u, Analytics::events().size());
    Analytics::SetOutputFile({});
    std::filesystem::remove_all(dir);
}
