/*
 * Asks the store on every frame whether something went wrong and shows the first message it gets
 * for nine seconds. g_told then stops the asking, across scene loads, until a loop reset clears
 * it.
 */
#include "station_ui/save_notice.h"

#include "platform/loop/loop.h"
#include "platform/store/player_prefs.h"
#include "platform/store/pref_store.h"
#include "platform/ui/text.h"

namespace {
// Whether this run has told already. Scene loads keep it; a reset of the loop (a new game in
// the same process, as the tests run them) forgets it.
bool g_told = false;

void ForgetOnReset() {
    // A static initialiser runs once per process, so the hook is added once however many notices
    // start.
    static const bool installed = [] {
        rs::Loop::AddResetHook([] { g_told = false; });
        return true;
    }();
    (void)installed;
}
}  // namespace

// The first match wins, and as a run tells one message, a lost save outranks a damaged part, a
// newer format and a store that cannot write.
std::string SaveNoticeMessage(const rs::PrefStore& store) {
    if (!store.SetAsideFile().empty())
        return "Your saved game could not be read. It was kept as " + store.SetAsideFile().filename().string() +
               " and a new game has begun.";
    if (!store.DamageCopy().empty())
        return "Part of your saved game was damaged and could not be read. A copy was kept as " +
               store.DamageCopy().filename().string() + ".";
    if (store.State() == rs::StoreState::NewerFormat)
        return "This saved game was made by a newer version of Roadside. It is shown but not changed: progress made "
               "now is not kept.";
    if (!store.CanSave())
        return "Progress cannot be saved on this device right now: you can play, but nothing is kept.";
    return {};
}

void SaveNotice::Start() {
    ForgetOnReset();
    if (box) box->SetActive(false);
    Check();
}

void SaveNotice::Update() {
    Check();
}

void SaveNotice::Check() {
    if (g_told || !box || !label) return;
    const std::string message = SaveNoticeMessage(rs::PlayerPrefs::Current());
    if (message.empty()) return;
    // Set only when there is a message, so a write that fails later is still told.
    g_told = true;
    label->SetText(message);
    box->SetActive(true);
    rs::Ref<rs::GameObject> shown = box;
    Invoke(
        [shown] {
            if (shown) shown->SetActive(false);
        },
        9.0f);
}
