// content/ builds the scenes and wires them; the rules that run each frame live in the game
// folders, where a newcomer looks for them. These tests read content/'s sources and fail on a
// class there that takes part in the frame, so a rule cannot settle into a scene builder again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kContent = fs::path(RS_SOURCE_DIR) / "content";

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each place in `text` the pattern matches, as "file:line: the line".
std::vector<std::string> Matches(const fs::path& file, const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        size_t at = static_cast<size_t>(it->position());
        size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        size_t from = text.rfind('\n', at) + 1, to = text.find('\n', at);
        out.push_back(fs::relative(file, RS_SOURCE_DIR).string() + ":" + std::to_string(line) + ": " +
                      text.substr(from, to - from));
    }
    return out;
}

std::vector<std::string> InContent(const std::regex& pattern) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(kContent)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        for (auto& m : Matches(e.path(), Read(e.path()), pattern)) found.push_back(m);
    }
    return found;
}

TEST(ContentInSource, NoClassInContentOverridesUpdateOrLateUpdate) {
    ASSERT_TRUE(fs::is_directory(kContent));
    const std::regex hook(R"(\b(Update|LateUpdate)\s*\(\s*\)\s*(const\s*)?(override|final)\b)");
    for (const std::string& m : InContent(hook))
        ADD_FAILURE() << m << "\n  a component with an Update belongs in its game folder; content/ only adds it";
}

// The check above must see what it looks for: the same pattern finds the hooks in a game folder.
TEST(ContentInSource, ThePatternFindsTheHooksWhereTheyAre) {
    const std::regex hook(R"(\b(Update|LateUpdate)\s*\(\s*\)\s*(const\s*)?(override|final)\b)");
    const fs::path readouts = fs::path(RS_SOURCE_DIR) / "carwash" / "hud_readouts.h";
    EXPECT_EQ(1u, Matches(readouts, Read(readouts), hook).size());
    const std::string sample = "class X : public rs::Component {\n    void Update() override { }\n};";
    EXPECT_EQ(1u, Matches(readouts, sample, hook).size());
}

}  // namespace
