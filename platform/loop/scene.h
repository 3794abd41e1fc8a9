#pragma once
// Scenes by build index (0 start, 1 station, 2 car wash), each built by a registered function.
// A load replaces every loaded scene; objects kept with DontDestroyOnLoad survive.
#include <functional>
#include <memory>
#include <string>

namespace rs {

// Progress of an asynchronous load: `progress` climbs to 0.9 and holds there until
// `allowSceneActivation` is true; the switch happens at the end of that frame, then progress
// is 1 and `isDone` true.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // `builder` makes the scene's objects; it runs inside a build scope, so Awake and OnEnable
    // of every object come after the whole scene exists.
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(int buildIndex);
    static int sceneCountInBuildSettings();

    // Loads at the end of the current frame (at once when called outside a frame).
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Unloads a loaded scene at the end of the frame; unloading the active one leaves none active.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    // Build index of the active scene, -1 when none is loaded.
    static int GetActiveSceneIndex();
    static std::string GetActiveSceneName();

    // The loop calls this at the end of each frame.
    static void ProcessPending();
    static void Reset();
};

}  // namespace rs
