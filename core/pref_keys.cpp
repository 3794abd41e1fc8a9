/*
 * Reads and sets progress flags in PlayerPrefs; only a stored 1 counts as done.
 */
#include "core/pref_keys.h"

#include "platform/store/player_prefs.h"

namespace keys {

bool IsDone(std::string_view key) {
    return rs::PlayerPrefs::GetInt(key) == 1;
}

void MarkDone(std::string_view key) {
    if (!IsDone(key)) rs::PlayerPrefs::SetInt(key, 1);
}

}  // namespace keys
