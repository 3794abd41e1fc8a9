// Store keys are named once, in progress/pref_keys.h. These tests read the game's sources and fail on
// a key written as a quoted literal anywhere else, so a misspelt key cannot hide in a string.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = RS_SOURCE_DIR;
const fs::path kKeysHeader = kRoot / "progress" / "pref_keys.h";

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every source of the game, the host, the demo player and the benchmarks; tests may spell keys out (that is how they check them).
std::vector<fs::path> GameSources() {
    std::vector<fs::path> out;
    for (const char* dir : {"app", "content", "core", "progress", "fuel", "station", "station_ui", "shop", "carwash",
                            "ads", "scenes", "platform", "demo", "bench"}) {
        if (!fs::exists(kRoot / dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h") && e.path() != kKeysHeader)
                out.push_back(e.path());
        }
    }
    return out;
}

// The keys the header names, as the quoted literal each one is.
std::set<std::string> HeaderKeys() {
    std::set<std::string> keys;
    const std::string text = Read(kKeysHeader);
    static const std::regex def(R"re(std::string_view\s+\w+\s*=\s*"([^"]+)")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), def); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1]);
    return keys;
}

// Line number of `offset` in `text`.
int LineOf(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

}  // namespace

TEST(StoreKeysInSource, TheHeaderNamesTheSavedKeys) {
    const auto keys = HeaderKeys();
    // A handful that the saved data depends on, with their odd spellings.
    for (const char* k : {"Doller", "TranshVanished", "Dfrontcolliderf", "DFrontCollided", "shelvepurchased",
                          "LoanPaidAmount", "totalTime", "MoreThan13"})
        EXPECT_TRUE(keys.count(k)) << k;
}

TEST(StoreKeysInSource, NoStoreCallTakesAQuotedKey) {
    // A literal as the key of any store operation, in any source outside the keys header (material
    // properties such as GetFloat("_Tile") are not store calls).
    static const std::regex call(R"re((PlayerPrefs::\w+|Current\(\)\.\w+|\bIsDone|\bMarkDone)\s*\(\s*")re");
    for (const auto& file : GameSources()) {
        if (file.string().find("/platform/store/") != std::string::npos) continue;  // the store itself
        const std::string text = Read(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
            ADD_FAILURE() << fs::relative(file, kRoot).string() << ":" << LineOf(text, it->position())
                          << ": a store key written as a literal; name it in progress/pref_keys.h";
    }
}

TEST(StoreKeysInSource, NoKeyIsSpelledOutElsewhere) {
    // Words that are also ordinary interface texts or protocol fields are left out; the distinct
    // spellings of the saved data are what must never be retyped.
    const std::set<std::string> ordinaryWords = {"RP", "Level", "quality", "logo", "username"};
    for (const auto& file : GameSources()) {
        const std::string text = Read(file);
        for (const auto& key : HeaderKeys()) {
            if (ordinaryWords.count(key)) continue;
            const std::string quoted = "\"" + key + "\"";
            for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1))
                ADD_FAILURE() << fs::relative(file, kRoot).string() << ":" << LineOf(text, at) << ": " << quoted
                              << " is a store key; use its name from progress/pref_keys.h";
        }
    }
}
