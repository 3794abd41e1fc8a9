#include "content/sounds.h"

#include "content/sounds/clip_library.h"

namespace content {

std::vector<Sound> GameSounds() {
    struct Entry {
        const char* name;
        float volume;
        bool loop;
    };
    // "patrol" (the pump running) and the spray tools run until stopped.
    static const Entry entries[] = {
        {"tap", 0.7f, false},
        {"cash", 0.9f, false},
        {"purchase", 0.9f, false},
        {"levelup", 1.0f, false},
        {"horn", 0.8f, false},
        {"patrol", 0.6f, true},
        {"carstart", 0.8f, false},
        {"trash", 0.8f, false},
        {"trashthrow", 0.9f, false},
        {"door", 0.8f, false},
        {"product", 0.8f, false},
        {"ring", 0.9f, false},
        {"ding", 0.8f, false},
        {content::kSpraySoundFoam, 0.6f, true},
        {content::kSpraySoundWater, 0.6f, true},
        {content::kSpraySoundDryer, 0.6f, true},
    };
    // The clips need not be made yet: a sound's first Play waits for its own.
    std::vector<Sound> out;
    for (const Entry& e : entries) {
        Sound s;
        s.name = e.name;
        s.pending = content::ClipLibrary::GameClip(e.name);
        if (s.pending.ready()) s.clip = s.pending.get();
        s.volume = e.volume;
        s.pitch = 1.0f;
        s.loop = e.loop;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace content
