#pragma once
// PlayerPrefs: the static store interface the game calls. It forwards to the one store the host
// installed with OpenGlobal; until then (or when it could not be opened) a store in memory only
// answers, so the game runs the same but nothing is saved.
//
// Absent keys read as 0, 0.0f and "" (or the `defaultValue` given). A key holds one type at a
// time: reading it as another type answers like an absent key, and writing it with another type
// replaces value and type. A write is in memory at once and on disk shortly after the end of its
// frame (the window is described in pref_store.h); a write that cannot be saved is logged and kept
// in memory. Main thread only.
#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

class PrefStore;

class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Called once at the end of every frame (the loop's StoreCommit slot): the frame's writes go to the store
    // thread as one transaction.
    static void EndFrame();
    // Waits until every write so far is on disk; false, with `why` set, when it could not be saved.
    static bool Flush(std::string* why = nullptr);

    // Opens dir/prefs.sqlite3 as the store PlayerPrefs uses (closing any open one). False when no
    // file can be used: PlayerPrefs then runs in memory only. `folderInUse` is set when another
    // running game holds the folder (nothing was touched or logged then).
    static bool OpenGlobal(const std::filesystem::path& dir, bool* folderInUse = nullptr);
    // Closes the installed store; PlayerPrefs goes back to a fresh in-memory store.
    static void CloseGlobal();
    // The store PlayerPrefs uses now (never null; memory-only when none is installed).
    static PrefStore& Current();
};

}  // namespace rs
