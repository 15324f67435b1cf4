/*
 * Keeps the list of scenes and moves it through creation, loading and unloading. A load takes one
 * of three paths: at once between frames, at the frame's flush point when requested during
 * dispatch, or as a queued operation advanced frame by frame; all of them end in Populate, which
 * hands the scene to the loader. Scenes are tracked by handle, so a stored request can outlive its
 * scene and simply find nothing. Operations advance at frame start and, under RoutinePhase timing,
 * again just before routines resume.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// The slot is believed when the entry there is this very object, since a number left from another
// scene's list could point at a different root. Adding a root twice therefore changes nothing.
void Scene::AddRoot(GameObject* object) {
    if (object->_rootSlot < _roots.size() && _roots[object->_rootSlot] == object) return;
    object->_rootSlot = _roots.size();
    _roots.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) {
    if (object->_rootSlot >= _roots.size() || _roots[object->_rootSlot] != object) {
        // Not where it says (or not a root here at all): search, so no stale root is left.
        auto it = std::find(_roots.begin(), _roots.end(), object);
        if (it == _roots.end()) return;
        object->_rootSlot = static_cast<std::size_t>(it - _roots.begin());
    }
    // Blanked, not erased: erasing would shift the later roots and make their stored slots wrong.
    _roots[object->_rootSlot] = nullptr;
    object->_rootSlot = GameObject::NoRootSlot;
    _rootHoles = true;
}

// Closes the holes in place, keeping sibling order. The write position never passes the read
// position, so no unread root is overwritten: [A, null, C] becomes [A, C], with C's slot going
// from 2 to 1.
void Scene::CompactRoots() const {
    std::size_t kept = 0;
    for (GameObject* root : _roots) {
        if (root == nullptr) continue;
        root->_rootSlot = kept;
        _roots[kept++] = root;
    }
    _roots.resize(kept);
    _rootHoles = false;
}

SceneManager::SceneManager() {
    // Created while _dontDestroyHandle is still 0, which is what stops CreateScene from making it
    // the active scene.
    Scene* keep = CreateScene("DontDestroyOnLoad");
    _dontDestroyHandle = keep->Handle();
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    // Handles start at 1, leaving 0 free to mean "no scene".
    scene->_handle = ++_nextHandle;
    scene->_name = std::move(name);
    scene->_loaded = true;
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    // With no active scene, the first ordinary one takes the place. In a new runtime the
    // kept-alive scene has handle 1 and "Untitled" gets 2, so 2 becomes active.
    if (_activeHandle == 0 && raw->_handle != _dontDestroyHandle && _dontDestroyHandle != 0) _activeHandle = raw->_handle;
    return raw;
}

Scene* SceneManager::FindScene(int handle) const {
    for (const auto& scene : _scenes)
        if (scene->_handle == handle) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() const {
    Scene* scene = FindScene(_activeHandle);
    return scene;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (scene == nullptr || !scene->IsLoaded() || scene->Handle() == _dontDestroyHandle) {
        LogError("SetActiveScene: the scene is not loaded");
        return false;
    }
    _activeHandle = scene->Handle();
    return true;
}

// Returns a separate list, so callers can unload while walking it although UnloadNow erases from
// _scenes. Leaving out the kept-alive scene is what lets it survive a Single load.
std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes)
        if (scene->_loaded && scene->_handle != _dontDestroyHandle) scenes.push_back(scene.get());
    return scenes;
}

bool SceneManager::Populate(Scene& scene, int buildIndex) {
    scene._buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    const std::string& path = _buildList[buildIndex];
    // Two stems strip a double extension: "levels/Main.scene.json" gives "Main". The name and
    // build index are set before the loader runs, so it can read them.
    scene._name = std::filesystem::path(path).stem().stem().string();
    if (!_loader) {
        LogError("No scene loader is set; can't load " + path);
        return false;
    }
    return _loader(path, scene);
}

namespace {
// Checked before anything is unloaded: a bad index must leave the loaded scenes alone.
bool InBuildList(int buildIndex, const std::vector<std::string>& buildList) {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(buildList.size())) return true;
    LogError("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return false;
}
}  // namespace

Scene* SceneManager::LoadScene(int buildIndex) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::LoadScene");
    if (!InBuildList(buildIndex, _buildList)) return nullptr;
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr || !runtime->IsDispatching()) return LoadNow(buildIndex);
    // Stored before the check for a waiting scene, so the last request wins: LoadScene(2) then
    // LoadScene(5) in one frame return the same scene, filled from index 5.
    _deferredBuildIndex = buildIndex;
    if (Scene* waiting = FindScene(_deferredHandle)) return waiting;
    Scene* scene = CreateScene("");
    // CreateScene marks scenes as loaded; undone here so that the flush doesn't unload this one
    // with the others and SetActiveScene refuses it until then.
    scene->_loaded = false;
    _deferredHandle = scene->Handle();
    return scene;
}

void SceneManager::ApplyDeferredLoad() {
    if (_deferredHandle == 0) return;
    // Taken and cleared in one step, so the second Flush of the frame doesn't open the same scene
    // again.
    Scene* scene = FindScene(std::exchange(_deferredHandle, 0));
    if (scene == nullptr) return;
    // Not loaded yet, so not among the scenes unloaded here.
    for (Scene* other : LoadedScenes()) UnloadNow(*other);
    scene->_loaded = true;
    _activeHandle = scene->Handle();
    Populate(*scene, _deferredBuildIndex);
}

Scene* SceneManager::LoadNow(int buildIndex) {
    for (Scene* scene : LoadedScenes()) UnloadNow(*scene);
    Scene* scene = CreateScene("");
    // Active before Populate, so code the loader runs already gets this scene from GetActiveScene.
    _activeHandle = scene->Handle();
    if (!Populate(*scene, buildIndex)) return nullptr;
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->_buildIndex = buildIndex;
    operation->_mode = mode;
    if (!InBuildList(buildIndex, _buildList)) {
        // Returned already finished and never queued, so a routine waiting for done doesn't hang.
        // Completed isn't raised for it.
        operation->_done = true;
        operation->_progress = 1;
        return operation;
    }
    _operations.push_back(operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->_unload = true;
    if (scene == nullptr || !scene->IsLoaded() || scene->Handle() == _dontDestroyHandle) {
        LogError("UnloadSceneAsync: the scene is not loaded");
        operation->_done = true;
        operation->_progress = 1;
        return operation;
    }
    // A handle, not the pointer: the scene may be gone by the next frame start, and Advance then
    // just finishes the operation.
    operation->_sceneHandle = scene->Handle();
    _operations.push_back(operation);
    return operation;
}

// Destroys the scene's roots, then the Scene itself; the reference and any pointer to it are dead
// on return.
void SceneManager::UnloadNow(Scene& scene) {
    // Handles: destroying a root removes it from the list, and its hooks may destroy others.
    const std::vector<Ref<GameObject>> roots(scene.RootObjects().begin(), scene.RootObjects().end());
    for (const Ref<GameObject>& root : roots) Object::DestroyImmediate(root.Get());
    scene._loaded = false;
    scene._roots.clear();
    const int handle = scene._handle;
    if (_activeHandle == handle) {
        // The oldest remaining loaded scene becomes active. If there is none, 0 stays and the next
        // CreateScene fills it.
        _activeHandle = 0;
        for (Scene* other : LoadedScenes())
            if (other->_handle != handle) {
                _activeHandle = other->_handle;
                break;
            }
    }
    std::erase_if(_scenes, [handle](const std::unique_ptr<Scene>& s) { return s->_handle == handle; });
}

void SceneManager::Advance(AsyncOperation& operation, bool routinePhase) {
    if (operation._done) return;
    if (operation._unload) {
        if (routinePhase) return;
        if (Scene* scene = FindScene(operation._sceneHandle)) UnloadNow(*scene);
        operation._progress = 1;
        operation._done = true;
        operation.Completed.RaiseOnce();
        return;
    }
    // _step counts frame starts: one per progress value, then one more once 0.9 has been shown
    // for a whole frame. Both timings activate in that next frame, at its start or in its
    // routine phase, never while the progress values are still being reported.
    const std::size_t held = _progressSteps.size() + 1;
    if (!routinePhase) {
        if (operation._step < _progressSteps.size()) {
            operation._progress = std::max(operation._progress, _progressSteps[operation._step++]);
            return;
        }
        // Covers a step list that is empty or ends below 0.9.
        if (operation._progress < 0.9f) operation._progress = 0.9f;
        if (operation._step < held) ++operation._step;
    } else if (operation._step < held) {
        return;
    }
    // _step stays at held while activation is withheld, so the first suitable pass after it is
    // allowed goes straight on.
    if (!operation._allowActivation) return;
    if (routinePhase != (_timing == SceneActivationTiming::RoutinePhase)) return;
    // The old scenes go before the new one is created; created earlier, it would count as loaded
    // and be unloaded too.
    if (operation._mode == LoadSceneMode::Single)
        for (Scene* scene : LoadedScenes()) UnloadNow(*scene);
    Scene* scene = CreateScene("");
    if (operation._mode == LoadSceneMode::Single) _activeHandle = scene->Handle();
    Populate(*scene, operation._buildIndex);
    // Set before the event, so its handlers see a finished operation.
    operation._progress = 1;
    operation._done = true;
    operation.Completed.RaiseOnce();
}

void SceneManager::UpdateOperations() {
    // Advancing can run hooks that queue more operations, which would invalidate a loop over
    // _operations itself. Those wait for a later pass.
    auto operations = _operations;
    for (auto& operation : operations) Advance(*operation, false);
    std::erase_if(_operations, [](const std::shared_ptr<AsyncOperation>& op) { return op->_done; });
}

void SceneManager::UpdateRoutinePhaseOperations() {
    if (_timing != SceneActivationTiming::RoutinePhase) return;
    auto operations = _operations;
    for (auto& operation : operations) Advance(*operation, true);
    std::erase_if(_operations, [](const std::shared_ptr<AsyncOperation>& op) { return op->_done; });
}

void SceneManager::MoveToDontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->IsTemplate()) return;
    Transform& transform = object->GetTransform();
    if (transform.GetParent() != nullptr) {
        LogWarning("Only root objects can be kept alive across scene changes: " + object->GetName());
        return;
    }
    // Removal comes first because an object has a single _rootSlot: done after AddRoot, it would
    // reset the slot just given by the kept-alive list.
    if (Scene* old = object->GetScene()) old->RemoveRoot(object);
    object->SetSceneRecursive(_dontDestroyHandle);
    DontDestroyOnLoadScene()->AddRoot(object);
}

namespace {
// Depth first, a parent before its children. An inactive object hides its whole subtree.
GameObject* FindActiveIn(GameObject* object, std::string_view name) {
    if (!object->ActiveInHierarchy()) return nullptr;
    if (object->GetName() == name) return object;
    for (Transform* child : object->GetTransform().Children())
        if (GameObject* found = FindActiveIn(child->GetGameObject(), name)) return found;
    return nullptr;
}
}  // namespace

// Scenes are searched in creation order, so a kept-alive object is found before one of the same
// name in an ordinary scene.
GameObject* SceneManager::FindActiveObject(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (!scene->_loaded) continue;
        for (GameObject* root : scene->RootObjects())
            if (GameObject* found = FindActiveIn(root, name)) return found;
    }
    return nullptr;
}

// Drops the scenes without destroying their roots; the runtime's teardown clears the object table
// just before this.
void SceneManager::Clear() {
    _deferredHandle = 0;
    _operations.clear();
    _scenes.clear();
    _activeHandle = 0;
}

}  // namespace engine
