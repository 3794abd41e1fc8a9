// What the game relies on: absent keys, one type per key, values that survive a restart, and
// PlayerPrefs finding the installed store.
#include "platform/store/pref_store.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "platform/store/player_prefs.h"
#include "tests/store/store_test_support.h"

namespace rs {
namespace {

using test::LogCapture;
using test::TempDir;

// Compares bit for bit where it matters: NaN equals NaN, -0.0 differs from 0.0.
void ExpectSame(const PrefValue& want, const PrefValue* got, const std::string& key) {
    // ASSERT_NE and ASSERT_EQ return from this helper only, so `got` is not dereferenced when
    // null, while the caller's loop still goes on to the next key. Messages give the key's size
    // because some keys hold a NUL, invalid UTF-8 or 5000 characters.
    ASSERT_NE(got, nullptr) << "missing key of size " << key.size();
    // The types must agree before the value is read: std::get<float> on a variant holding another
    // type throws instead of failing the check.
    ASSERT_EQ(want.index(), got->index()) << "type changed for key of size " << key.size();
    if (const float* f = std::get_if<float>(&want)) {
        const float g = std::get<float>(*got);
        // NaN is unequal even to itself, so EXPECT_EQ would reject a NaN that came back correctly.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(g));
        } else {
            EXPECT_EQ(*f, g);
            // 0.0f == -0.0f is true, so only the sign bit shows whether the "-zero" row kept its
            // sign.
            EXPECT_EQ(std::signbit(*f), std::signbit(g));
        }
    } else {
        EXPECT_TRUE(want == *got) << "value changed for key of size " << key.size();
    }
}

TEST(PrefStore, AbsentKeysReadAsZeroEmptyOrTheGivenDefault) {
    TempDir dir;
    // The file store and the memory store must answer alike. The array is declared after `dir`, so
    // the stores close before the folder is removed.
    std::unique_ptr<PrefStore> stores[] = {PrefStore::Open(dir.path()), PrefStore::InMemory()};
    for (auto& store : stores) {
        ASSERT_NE(store, nullptr);
        for (const char* key : {"Doller", "gasup", "", "never written"}) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(store->HasKey(key));
            EXPECT_EQ(store->Find(key), nullptr);
            EXPECT_EQ(store->GetInt(key), 0);
            EXPECT_EQ(store->GetFloat(key), 0.0f);
            EXPECT_EQ(store->GetString(key), "");
            EXPECT_EQ(store->GetInt(key, 1250), 1250);
            EXPECT_EQ(store->GetFloat(key, 2.5f), 2.5f);
            EXPECT_EQ(store->GetString(key, "Gas Station"), "Gas Station");
        }
    }
}

TEST(PrefStore, ReadingAnotherTypeAnswersAsAbsentAndWritingAnotherTypeReplaces) {
    // -1, -1.0f and "none" are the defaults passed to the reads below, so in a row they mean
    // "stored as another type". For 2.5f, GetInt("key", -1) must give -1, not a converted 2, and
    // GetString must give "none", not "2.5".
    struct Case {
        PrefValue stored;
        int asInt;
        float asFloat;
        std::string asString;
    };
    const Case cases[] = {
        {PrefValue(7), 7, -1.0f, "none"},
        {PrefValue(2.5f), -1, 2.5f, "none"},
        {PrefValue(std::string("7")), -1, -1.0f, "7"},
    };
    TempDir dir;
    auto store = PrefStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.index());
        // The same key goes through every type in turn: each write replaces the last type.
        ASSERT_TRUE(store->Set("key", c.stored));
        EXPECT_TRUE(store->HasKey("key"));
        EXPECT_EQ(store->GetInt("key", -1), c.asInt);
        EXPECT_EQ(store->GetFloat("key", -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString("key", "none"), c.asString);
        // Without a default, the mismatched reads are the absent reads.
        EXPECT_EQ(store->GetInt("key"), c.asInt == -1 ? 0 : c.asInt);
        EXPECT_EQ(store->GetString("key"), c.asString == "none" ? "" : c.asString);
    }
    // Close first: in `store = PrefStore::Open(...)` the right side runs before the old store is
    // released, so two stores would have the file open at once.
    store.reset();
    store = PrefStore::Open(dir.path());
    EXPECT_EQ(store->GetString("key"), "7");
    // The last case stored the string "7". It must come back as a string after the restart and
    // must not be parsed into the int 7.
    EXPECT_EQ(store->GetInt("key", -1), -1);
    // Three writes of three types under one key leave one entry, not one for each type.
    EXPECT_EQ(store->Size(), 1u);
}

TEST(PrefStore, EveryKindOfKeyAndValueSurvivesCloseAndReopen) {
    // The length is given because a constructor taking only the literal would stop at the NUL and
    // keep just "a".
    const std::string nulInside("a\0b", 3);
    // The keys must stay distinct, since the size check below expects one entry for each row. The
    // values sit at the edges of their types: both int limits, the largest and smallest positive
    // floats, an empty string, bytes that are not UTF-8 and a string of 1 << 20 = 1048576 bytes.
    const std::pair<std::string, PrefValue> rows[] = {
        {"Doller", 1250},
        {"doller", -3},  // keys differ by case
        {"Level", std::numeric_limits<int>::max()},
        {"RP", std::numeric_limits<int>::min()},
        {"totalTime", 123.456f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"-inf", -std::numeric_limits<float>::infinity()},
        {"-zero", -0.0f},
        {"max", FLT_MAX},
        {"tiny", FLT_TRUE_MIN},
        {"username", std::string("Tankstelle \xE2\x9B\xBD \xE5\x90\x8D")},
        {"", std::string("empty key")},
        {"\xE2\x9B\xBD key", std::string()},
        {nulInside, nulInside},
        {"bad utf-8 \xFF\xFE", std::string("\xC3\x28\xFF")},
        {std::string(5000, 'k'), std::string(1 << 20, 'v')},
    };
    TempDir dir;
    {
        // Nothing calls Flush in this block, so the rows reach the disk only if closing the store
        // saves them.
        auto store = PrefStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : rows) {
            ASSERT_TRUE(store->Set(key, 0));  // overwritten below: the last write wins
            ASSERT_TRUE(store->Set(key, value));
        }
    }
    auto store = PrefStore::Open(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Size(), std::size(rows));
    for (const auto& [key, value] : rows) ExpectSame(value, store->Find(key), key);
}

TEST(PrefStore, AFolderThatCannotBeCreatedLeavesNoStoreAndSaysWhy) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so creating "roadside" below it fails
    // even for root, whom folder permissions would not stop.
    test::WriteBytes(dir.path() / "plain-file", "x");
    LogCapture log;
    EXPECT_EQ(PrefStore::Open(dir.path() / "plain-file" / "roadside"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot create the data folder"), 1);
}

TEST(PlayerPrefs, UsesTheInstalledStoreAndMemoryOtherwise) {
    TempDir dir;
    // The installed store is shared by the whole process, so the test starts by removing whatever
    // may be installed.
    PlayerPrefs::CloseGlobal();
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
    PlayerPrefs::SetInt("Doller", 5);  // memory only: works, saves nothing
    EXPECT_EQ(PlayerPrefs::GetInt("Doller"), 5);

    ASSERT_TRUE(PlayerPrefs::OpenGlobal(dir.path()));
    EXPECT_TRUE(PlayerPrefs::Current().IsPersistent());
    // The 5 written while no store was installed is not carried over into the store just opened.
    EXPECT_FALSE(PlayerPrefs::HasKey("Doller"));
    PlayerPrefs::SetInt("Doller", 1250);
    PlayerPrefs::SetFloat("totalTime", 3.5f);
    PlayerPrefs::SetString("MoreThan13", "true");

    PlayerPrefs::CloseGlobal();
    // Neither the 1250 in the closed store nor the earlier 5 is visible now: closing leaves an
    // empty memory store behind.
    EXPECT_FALSE(PlayerPrefs::HasKey("Doller"));
    ASSERT_TRUE(PlayerPrefs::OpenGlobal(dir.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("Doller"), 1250);
    EXPECT_EQ(PlayerPrefs::GetFloat("totalTime"), 3.5f);
    EXPECT_EQ(PlayerPrefs::GetString("MoreThan13"), "true");
    // The key exists but holds the string "true", so the int read answers with the default 9.
    EXPECT_EQ(PlayerPrefs::GetInt("MoreThan13", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("absent", "Gas Station"), "Gas Station");

    LogCapture log;
    test::WriteBytes(dir.path() / "plain-file", "x");
    // The store opened above is still installed when this call fails. It must not stay in use:
    // afterwards Current() is memory only, and the game can still set and read values.
    EXPECT_FALSE(PlayerPrefs::OpenGlobal(dir.path() / "plain-file"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
    PlayerPrefs::SetInt("Doller", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Doller"), 7);
    PlayerPrefs::CloseGlobal();
}

TEST(DefaultDataDir, FollowsXdgDataHomeElseHome) {
    // nullopt means the variable is unset, which differs from set but empty. Both must fall back
    // to HOME, and so must a relative path.
    struct Case {
        std::optional<std::string> xdg;
        std::string want;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/roadside"},
        {"", "/home/player/.local/share/roadside"},
        {"relative/ignored", "/home/player/.local/share/roadside"},
        {std::nullopt, "/home/player/.local/share/roadside"},
    };
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied before the first setenv, because the pointers from getenv may no
    // longer be valid once the environment changes.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        if (c.xdg) {
            setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.want));
    }
    // A variable that was unset is removed again rather than set to "", so later tests see the
    // environment as it was. The EXPECT checks in the loop do not return early, so this is reached
    // even when a case fails.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
}  // namespace rs
