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
#include <vector>

#include "engine/log/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ThreadCheck.h"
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

// Places in the frame where hooks run. PhysicsStep runs once per fixed step, after the
// components' FixedUpdate and before the routines waiting for the step.
enum class FrameHook { FrameStart, BeforeUpdate, AfterUpdate, Rebuild, PhysicsStep };

// The engine services' fixed slots, in frame order. Each runs at its place whichever service
// was used first; a place runs its slots first, then the hooks added with AddFrameHook.
enum class FrameSlot {
    InputSampling,      // FrameStart, after the scene operations
    PhysicsSimulation,  // PhysicsStep: the world's step and its contact notifications
    Animators,          // AfterUpdate
    Tweens,             // AfterUpdate, after the animators
    DebugLines,         // Rebuild: expired debug lines are dropped
};
inline constexpr int FrameSlotCount = 5;
// The place each slot runs at.
FrameHook FrameSlotPlace(FrameSlot slot);

// Application-level settings and flags read by the game and its framework.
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
    // destroyed in reverse order of creation when the runtime goes. A lookup is one indexed
    // load: every service type gets a process-wide number on its first use.
    template <class T>
    T& Service() {
        ENGINE_ASSERT_MAIN_THREAD("Runtime::Service");
        const std::size_t index = ServiceIndexOf<T>();
        if (index < _serviceByIndex.size() && _serviceByIndex[index] != nullptr) return *static_cast<T*>(_serviceByIndex[index]);
        auto object = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(object.get());
        // The constructor may have made other services (and grown the table) meanwhile.
        if (index >= _serviceByIndex.size()) _serviceByIndex.resize(index + 1, nullptr);
        _serviceByIndex[index] = raw;
        _services.push_back(ServiceEntry{index, std::move(object)});
        return *raw;
    }
    template <class T>
    T* FindService() {
        ENGINE_ASSERT_MAIN_THREAD("Runtime::FindService");
        const std::size_t index = ServiceIndexOf<T>();
        return index < _serviceByIndex.size() ? static_cast<T*>(_serviceByIndex[index]) : nullptr;
    }

    // One frame in the fixed phase order (see ARCHITECTURE.md).
    void RunFrame();
    // True while a frame or an application notification is being delivered: hooks and handlers
    // run on the stack of the objects they may change.
    bool IsDispatching() const { return _dispatchDepth > 0; }
    // Fills a service's slot (a second hook for a filled slot is refused with an error line).
    void SetFrameHook(FrameSlot slot, std::function<void()> hook);
    // A hook without a slot: runs at its place after the slots, in the order added.
    void AddFrameHook(FrameHook place, std::function<void()> hook);
    // Between frames: to every live component that is active and enabled, its first frame run
    // or not (a component made in the frame of a pause still saves).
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
        std::size_t index;
        std::shared_ptr<void> object;
    };
    static std::size_t NextServiceIndex();
    template <class T>
    static std::size_t ServiceIndexOf() {
        static const std::size_t index = NextServiceIndex();
        return index;
    }
    void RunHooks(FrameHook place);
    // The frame's flush point: a deferred scene load, then deferred destruction.
    void Flush();
    // Application notifications and the scene changes they asked for.
    template <class Send>
    void Notify(Send send);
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
    std::vector<ServiceEntry> _services;   // in creation order
    std::vector<void*> _serviceByIndex;     // by service number; null where none was made
    std::unique_ptr<SaveStore> _save;
    std::unique_ptr<PreferencesStore> _prefs;
    std::vector<LateDestroy> _lateDestroys;
    std::function<void()> _slots[FrameSlotCount];
    // Boxed: a hook may add hooks while it runs, and must not move.
    std::vector<std::unique_ptr<std::function<void()>>> _hooks[5];
    std::set<void*> _taskFrames;
    std::filesystem::path _ownedDataDir;
    int _dispatchDepth = 0;
    bool _tearingDown = false;
};

}  // namespace engine
