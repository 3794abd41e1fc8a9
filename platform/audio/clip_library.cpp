/*
 * Keeps one table that pairs each sound name with the function that makes the clip, and derives
 * the name list, single clips and the full library from it. MakeGameClips runs the table's
 * functions on worker threads and gathers their results into a library; Game does this on its
 * first call and returns that same library from then on. A library is searched by the name stored
 * in the clip itself, not by the name in the table.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <future>

#include "platform/audio/clip_recipes.h"

namespace rs {
namespace {

struct Recipe {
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

}  // namespace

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
    for (const Recipe& r : Recipes()) made.push_back(std::async(std::launch::async, r.make));
    ClipLibrary lib;
    // Results are collected in table order, whichever finishes first, so the clip order does not
    // depend on thread timing. An exception thrown by a recipe comes out of get() here.
    for (auto& m : made) lib.Add(std::make_shared<const AudioClip>(m.get()));
    return lib;
}

const ClipLibrary& ClipLibrary::Game() {
    static const ClipLibrary lib = MakeGameClips();
    return lib;
}

void ClipLibrary::Add(ClipPtr clip) {
    if (!clip) return;
    auto same = [&](const ClipPtr& c) { return c->name == clip->name; };
    // A replacement takes the old clip's place, so the order of first adding holds.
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

}  // namespace rs
