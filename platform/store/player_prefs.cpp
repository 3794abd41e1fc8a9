/*
 * Holds the process's one preference store and passes the static calls on to it. The
 * function-local pointer owns that store and starts out memory-only, so the accessors have an
 * object to use before a file is opened. OpenGlobal and CloseGlobal replace the store, and
 * destroying the old one commits what it still had queued.
 */
#include "platform/store/player_prefs.h"

#include "platform/store/pref_store.h"

namespace rs {
namespace {
std::unique_ptr<PrefStore>& Installed() {
    static std::unique_ptr<PrefStore> store = PrefStore::InMemory();
    return store;
}
}  // namespace

PrefStore& PlayerPrefs::Current() { return *Installed(); }

bool PlayerPrefs::OpenGlobal(const std::filesystem::path& dir, bool* folderInUse) {
    Installed().reset();  // the old store lets go of its file and folder before the new one opens
    PrefStore::OpenProblem problem;
    Installed() = PrefStore::Open(dir, &problem);
    if (folderInUse) *folderInUse = problem.folderInUse;
    if (Installed()) return true;
    // Open returned nullptr, and Current() dereferences the pointer unchecked, so a memory-only
    // store must take its place. It carries the reason along, which a later Flush then reports.
    Installed() = PrefStore::InMemory(problem.why);
    return false;
}

void PlayerPrefs::EndFrame() { Current().EndFrame(); }
bool PlayerPrefs::Flush(std::string* why) { return Current().Flush(why); }

void PlayerPrefs::CloseGlobal() { Installed() = PrefStore::InMemory(); }

bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Current().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

}  // namespace rs
