#pragma once
// The one runtime: every piece of process-wide state (objects, scenes, clocks, routines, the
// main-thread queue, the log, services and singleton holders) lives here. The game makes one
// for the life of the process; each test makes a fresh one, which resets everything.
// Runtime::Current() is the runtime alive on this thread's process; making a second one while
// one lives is a programming error.
#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

class SaveStore;
class PreferencesStore;

struct RuntimeOptions {
    std::shared_ptr<IClock> clock;           // a real clock when empty
    std::filesystem::path dataDir;           // save files; a fresh temporary folder when empty
    std::filesystem::path contentDir;        // the content root
    bool logToStderr = false;
    // The global random generator's seed; runs with the same seed and input repeat exactly.
    std::uint32_t randomSeed = 1;
    // Screen size in pixels; never zero, headless runs included.
    float screenWidth = 1080;
    float screenHeight = 1920;
};

// Places in the frame where engine services plug in (input sampling, interface dispatch, the
// tween runner, interface rebuild, the physics simulation). Hooks of one place run in the
// order they were added. PhysicsStep runs once per fixed step, after the components'
// FixedUpdate and before the routines waiting for the step.
enum class FrameHook { FrameStart, BeforeUpdate, AfterUpdate, Rebuild, PhysicsStep };

// Application-level settings and flags read by the Parts.
struct ApplicationState {
    bool isPlaying = true;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool multiTouchEnabled = true;
    float screenWidth = 1080;
    float screenHeight = 1920;
    bool quitRequested = false;
    int exitCode = 0;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    const RuntimeOptions& Options() const { return _options; }
    Log& GetLog() { return _log; }
    ObjectTable& Objects() { return _objects; }
    World& GetWorld() { return _world; }
    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Scheduler& Routines() { return _scheduler; }
    MainThreadQueue& MainThread() { return _mainThread; }
    SceneManager& Scenes() { return _scenes; }
    ApplicationState& App() { return _app; }
    Random& GetRandom() { return _random; }
    // The save files and the preferences store in Options().dataDir, opened on first use.
    SaveStore& Save();
    PreferencesStore& Prefs();
    bool IsTearingDown() const { return _tearingDown; }

    // Per-runtime services and singleton holders, default-constructed on first use and
    // destroyed in reverse order of creation when the runtime goes.
    template <class T>
    T& Service() {
        const std::type_index key(typeid(T));
        for (auto& entry : _services)
            if (entry.key == key) return *static_cast<T*>(entry.object.get());
        auto object = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(object.get());
        _services.push_back(ServiceEntry{key, std::move(object)});
        return *raw;
    }
    template <class T>
    T* FindService() {
        const std::type_index key(typeid(T));
        for (auto& entry : _services)
            if (entry.key == key) return static_cast<T*>(entry.object.get());
        return nullptr;
    }

    // One frame in the fixed phase order (see ARCHITECTURE.md).
    void RunFrame();
    void AddFrameHook(FrameHook place, std::function<void()> hook);
    // Between frames.
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    void DestroyLater(ObjectId id, float scaledSeconds);
    // Unusable mandatory content: logs "Start-up stopped: " + reason and asks the executable to
    // stop with exit code 2 at the end of the frame.
    void StopWithContentError(const std::string& reason);

    // Task frames still suspended at teardown are destroyed here.
    void RegisterTaskFrame(std::coroutine_handle<> frame) { _taskFrames.insert(frame.address()); }
    void UnregisterTaskFrame(std::coroutine_handle<> frame) { _taskFrames.erase(frame.address()); }
    std::size_t SuspendedTaskCount() const { return _taskFrames.size(); }

private:
    struct ServiceEntry {
        std::type_index key;
        std::shared_ptr<void> object;
    };
    struct LateDestroy {
        double time;
        ObjectId id;
    };

    RuntimeOptions _options;
    Log _log;
    ObjectTable _objects;
    World _world;
    Time _time;
    Scheduler _scheduler;
    MainThreadQueue _mainThread;
    SceneManager _scenes;
    ApplicationState _app;
    Random _random;
    std::vector<ServiceEntry> _services;
    std::unique_ptr<SaveStore> _save;
    std::unique_ptr<PreferencesStore> _prefs;
    std::vector<LateDestroy> _lateDestroys;
    std::vector<std::function<void()>> _hooks[5];
    std::set<void*> _taskFrames;
    std::filesystem::path _ownedDataDir;
    bool _tearingDown = false;
};

}  // namespace engine
