#pragma once
// Scenes by build index. Loading is asynchronous and additive or single: an operation's
// progress rises over frames to 0.9 and holds there while activation is held back; once
// allowed, the scene's objects are created (their Awake/OnEnable run) and the operation is
// done. Unloading destroys a scene's objects at the start of the next frame, except objects
// kept alive, which live in the "DontDestroyOnLoad" scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

class Scene {
public:
    int Handle() const { return _handle; }
    int BuildIndex() const { return _buildIndex; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // In sibling order. Read it afresh after destroying or moving roots.
    const std::vector<GameObject*>& RootObjects() const {
        if (_rootHoles) CompactRoots();
        return _roots;
    }

    // Internal: maintained by GameObject and Transform. Both take constant time (each root
    // knows its place), so a level of thousands of roots is built and torn down in linear time.
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);

private:
    friend class SceneManager;
    // Removed roots leave holes, closed on the next read.
    void CompactRoots() const;

    int _handle = 0;
    int _buildIndex = -1;
    std::string _name;
    bool _loaded = false;
    mutable std::vector<GameObject*> _roots;
    mutable bool _rootHoles = false;
};

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    Event<> Completed;

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    bool _unload = false;
    int _sceneHandle = 0;
    int _buildIndex = -1;
    LoadSceneMode _mode = LoadSceneMode::Single;
    std::size_t _step = 0;
};

// When a loaded scene's objects appear relative to the loading routine noticing "done":
// FrameStart creates them at the start of a frame (their first frame comes before routines see
// done); RoutinePhase creates them in the routine phase, after which done is seen at once and
// their first frame comes in the next frame.
enum class SceneActivationTiming { FrameStart, RoutinePhase };

class SceneManager {
public:
    using SceneLoader = std::function<bool(const std::string& scenePath, Scene& scene)>;

    SceneManager();
    ~SceneManager();

    // Content-relative scene file paths, by build index.
    void SetBuildList(std::vector<std::string> scenePaths) { _buildList = std::move(scenePaths); }
    const std::vector<std::string>& BuildList() const { return _buildList; }
    void SetLoader(SceneLoader loader) { _loader = std::move(loader); }
    // Progress values reported on the frames before activation; the last must be 0.9.
    void SetLoadProgressSteps(std::vector<float> steps) { _progressSteps = std::move(steps); }
    void SetActivationTiming(SceneActivationTiming timing) { _timing = timing; }

    Scene* GetActiveScene() const;
    bool SetActiveScene(Scene* scene);
    Scene* CreateScene(std::string name);
    Scene* FindScene(int handle) const;
    Scene* DontDestroyOnLoadScene() const { return FindScene(_dontDestroyHandle); }
    std::vector<Scene*> LoadedScenes() const;

    // Opens a scene on its own (unloading the others). Returns null on a bad build index.
    // Between frames it happens at once. Inside a frame or an application notification it waits
    // for the frame's flush point (the end of the notification): destroying every root at once
    // would free the handler that asked and the objects the running phase walks. The scene
    // returned then reads as not loaded until that point; a second call before it only changes
    // the build index.
    Scene* LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    void MoveToDontDestroyOnLoad(GameObject* object);
    // Active objects with exactly this name, in every loaded scene and the kept-alive set.
    GameObject* FindActiveObject(std::string_view name) const;

    // Frame loop.
    void UpdateOperations();
    void UpdateRoutinePhaseOperations();
    void ApplyDeferredLoad();
    // Teardown.
    void Clear();

private:
    bool Populate(Scene& scene, int buildIndex);
    Scene* LoadNow(int buildIndex);
    void UnloadNow(Scene& scene);
    void Advance(AsyncOperation& operation, bool routinePhase);

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::string> _buildList;
    std::vector<float> _progressSteps{0.5f, 0.9f};
    std::vector<std::shared_ptr<AsyncOperation>> _operations;
    SceneLoader _loader;
    SceneActivationTiming _timing = SceneActivationTiming::FrameStart;
    int _activeHandle = 0;
    int _dontDestroyHandle = 0;
    int _deferredHandle = 0;  // the scene a LoadScene inside a frame fills at the flush point
    int _deferredBuildIndex = -1;
    int _nextHandle = 0;
};

}  // namespace engine
