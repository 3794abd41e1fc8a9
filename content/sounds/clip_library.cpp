/*
 * Turns a fixed table of recipes into clips that are found by name. The shared game clips are
 * promised first and made later: GameClip can hand out a future before any work has begun, along
 * with StartGameClips as the means to begin it. StartGameClips fulfils each promise from a worker,
 * and Game gathers the results into one library. MakeClip and MakeGameClips stand apart from this
 * and make new clips on every call.
 */
#include "content/sounds/clip_library.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <system_error>

#include "content/sounds/clip_recipes.h"

namespace content {
using rs::AudioClip;
using rs::ClipPtr;
using rs::PendingClip;
namespace {

struct Recipe {
    // Views a string literal or constant, so it stays valid for the whole run.
    std::string_view name;
    AudioClip (*make)();
};

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"tap", recipes::Tap},
        {"cash", recipes::Cash},
        {"purchase", recipes::Purchase},
        {"levelup", recipes::LevelUp},
        {"horn", recipes::Horn},
        {"patrol", recipes::Patrol},
        {"carstart", recipes::CarStart},
        {"trash", recipes::Trash},
        {"trashthrow", recipes::TrashThrow},
        {"door", recipes::Door},
        {"product", recipes::Product},
        {"ring", recipes::Ring},
        {"ding", recipes::Ding},
        {kSpraySoundFoam, recipes::SprayFoam},
        {kSpraySoundWater, recipes::SprayWater},
        {kSpraySoundDryer, recipes::SprayDryer},
    };
    return recipes;
}

// The game clips, in the recipes' order: promised from the start, made once started.
struct Making {
    // Both lists are filled here and not resized afterwards, and index i means the same recipe in
    // each. Sharing the future lets several holders wait for one clip.
    Making() {
        for (size_t i = 0; i < Recipes().size(); ++i) {
            promised.push_back(std::make_shared<std::promise<ClipPtr>>());
            clips.push_back(promised.back()->get_future().share());
        }
    }
    std::once_flag started;
    // A promise cannot be copied, but the job that fulfils it is copied into std::async; the
    // shared pointer makes that possible.
    std::vector<std::shared_ptr<std::promise<ClipPtr>>> promised;
    std::vector<std::shared_future<ClipPtr>> clips;
    // Declared last, so destroyed first: a future from std::async blocks in its destructor until
    // its job is done.
    std::vector<std::future<void>> workers;  // waited for when the program ends
};
Making& GameClipsMaking() {
    // The recipes' list is made first, so it outlives the workers at exit.
    Recipes();
    static Making m;
    return m;
}

}  // namespace

void ClipLibrary::StartGameClips() {
    Making& m = GameClipsMaking();
    // Running this twice would set a promise a second time, which throws. Callers arriving
    // together wait until the jobs have been launched.
    std::call_once(m.started, [&m] {
        const std::vector<Recipe>& recipes = Recipes();
        for (size_t i = 0; i < recipes.size(); ++i) {
            auto make = [make = recipes[i].make, promise = m.promised[i]] {
                try {
                    promise->set_value(std::make_shared<const AudioClip>(make()));
                } catch (...) {
                    // Without this, waiters would hang: the promise lives on in m.promised, so its
                    // future would never become ready.
                    promise->set_exception(std::current_exception());  // rethrown to whoever waits
                }
            };
            try {
                m.workers.push_back(std::async(std::launch::async, make));
            } catch (const std::system_error&) {
                // The copy given to std::async was lost with the failure, but this one still holds
                // the same promise.
                make();  // no thread to be had: made here and now
            }
        }
    });
}

// Asking for a clip does not start the making; the position found in the recipes picks the
// matching future.
PendingClip ClipLibrary::GameClip(std::string_view name) {
    const std::vector<Recipe>& recipes = Recipes();
    for (size_t i = 0; i < recipes.size(); ++i)
        if (recipes[i].name == name) return PendingClip(GameClipsMaking().clips[i], &ClipLibrary::StartGameClips);
    return {};
}

const std::vector<std::string_view>& GameSoundNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Recipe& r : Recipes()) out.push_back(r.name);
        return out;
    }();
    return names;
}

ClipPtr MakeClip(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (r.name == name) return std::make_shared<const AudioClip>(r.make());
    return nullptr;
}

ClipLibrary ClipLibrary::MakeGameClips() {
    // The recipes share nothing, so they are made side by side: start-up waits for the slowest
    // one instead of all of them (about 100 ms one after another on a desktop).
    std::vector<std::future<AudioClip>> made;
    // Results are collected in launch order, so the library's order does not depend on which
    // recipe finishes first.
    for (const Recipe& r : Recipes()) made.push_back(std::async(std::launch::async, r.make));
    ClipLibrary lib;
    for (auto& m : made) lib.Add(std::make_shared<const AudioClip>(m.get()));
    return lib;
}

const ClipLibrary& ClipLibrary::Game() {
    // Built once, on first use; the first get() starts the making if nothing has yet, and the loop
    // then waits for each clip in turn.
    static const ClipLibrary lib = [] {
        ClipLibrary made;
        for (std::string_view name : GameSoundNames()) made.Add(GameClip(name).get());
        return made;
    }();
    return lib;
}

// Clips are matched by the name they carry, not by the recipe's. A replacement keeps the old
// position: adding tap, cash and tap again leaves two clips, tap first. Null is ignored, which
// lets Get read names unchecked.
void ClipLibrary::Add(ClipPtr clip) {
    if (!clip) return;
    auto same = [&](const ClipPtr& c) { return c->name == clip->name; };
    if (auto it = std::find_if(clips_.begin(), clips_.end(), same); it != clips_.end())
        *it = std::move(clip);
    else
        clips_.push_back(std::move(clip));
}

ClipPtr ClipLibrary::Get(std::string_view name) const {
    for (const ClipPtr& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

}  // namespace content
