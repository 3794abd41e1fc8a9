#pragma once
// Scenes by build index (0 start, 1 station, 2 car wash), each built by a registered function.
// A load replaces every loaded scene: nothing of the scenes it replaces survives except objects
// kept with DontDestroyOnLoad, and the services' per-scene state is dropped (unload hooks).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rs {

// Progress of an asynchronous operation. A load's `progress` climbs with the steps of preparing
// the scene, to 0.9, and holds there until `allowSceneActivation` is true; the switch happens at
// the end of that frame, then progress is 1 and `isDone` true.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // `builder` makes the scene's objects; it runs inside a build scope, so Awake and OnEnable
    // of every object come after the whole scene exists. `prepare` are the slow steps that make
    // no objects (meshes, textures, sounds made ahead into their caches): an asynchronous load
    // runs one per frame and reports its progress by them; a load at once runs them all first.
    // `alsoMade` are the made-once values the scene needs (safe to ask for from any thread; they
    // may include what the steps make): they are not steps of the progress, but start on worker
    // threads whenever a load of the scene starts, so that its steps and its build find them made.
    static void Register(int buildIndex, std::string name, Builder builder, std::vector<Builder> prepare = {},
                         std::vector<Builder> alsoMade = {});
    static bool IsRegistered(int buildIndex);
    static int sceneCountInBuildSettings();

    // Starts the prepare steps of `buildIndex`, and `alsoNeeded` (say, the sounds), now, each on
    // a worker thread of its own, so that they run while the host makes its window: a load of
    // the scene then finds them done or waits for what is left. Only for steps that make values
    // of their own and touch no scene (the made-once caches of materials, pictures, meshes and
    // sounds, which are safe to ask for from two threads: asked for again, one waits for the
    // other's value). The load's switch ends the threads once the scene is built, as Reset() does.
    // A scene registered with `alsoMade` has those started instead of its steps.
    static void PrepareInBackground(int buildIndex, std::vector<Builder> alsoNeeded = {});
    // Loads at the end of the current frame (at once when called outside a frame).
    static void LoadScene(int buildIndex);
    // Starts preparing the scene in the background of the running one (one step a frame, at the
    // end of the frame). A later asynchronous load takes the place of an unfinished one. The
    // scene's `alsoMade` values start at once on worker threads, so a step's frame mostly finds
    // its value made; the progress moves a step a frame all the same, so a run repeats exactly.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Unloads a loaded scene at the end of the frame; unloading the active one leaves none
    // active. While a load is on its way the scene it replaces stays until that load switches
    // (the last loaded scene is never torn down before something can take its place), and the
    // unload is done then.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    // Build index of the active scene, -1 when none is loaded.
    static int GetActiveSceneIndex();
    static std::string GetActiveSceneName();
    // The asynchronous load on its way and its target, or null / -1.
    static std::shared_ptr<AsyncOperation> loading();
    static int loadingIndex();

    // Runs `hook(buildIndex)` whenever a scene's objects have been destroyed (services drop what
    // they kept for that scene).
    static void AddUnloadHook(std::function<void(int)> hook);
    // Scenes loaded so far (a reload of the active scene counts too): a host compares it from one
    // frame to the next to see that the scene changed.
    static unsigned long loadCount();

    // The loop calls this at the end of each frame.
    static void ProcessPending();
    static void Reset();
};

}  // namespace rs
