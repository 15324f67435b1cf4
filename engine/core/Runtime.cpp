#include "engine/core/Runtime.h"

#include <cstdlib>
#include <unistd.h>

#include "engine/core/Task.h"
#include "engine/save/PreferencesStore.h"
#include "engine/save/SaveStore.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;

std::filesystem::path MakeTemporaryDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}
}  // namespace

Runtime& Runtime::Current() {
    if (g_current == nullptr) {
        StreamLogSink::Stderr()->Write(LogEntry{LogLevel::Error, "No engine::Runtime exists: create one before using the engine"});
        std::abort();
    }
    return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

Runtime::Runtime(RuntimeOptions options) : _options(std::move(options)), _time(_options.clock) {
    if (g_current != nullptr) {
        StreamLogSink::Stderr()->Write(LogEntry{LogLevel::Error, "A second engine::Runtime was created while one exists"});
        std::abort();
    }
    g_current = this;
    if (_options.logToStderr) _log.AddSink(StreamLogSink::Stderr());
    if (_options.dataDir.empty()) {
        _ownedDataDir = MakeTemporaryDataDir();
        _options.dataDir = _ownedDataDir;
    }
    if (_options.screenWidth <= 0) _options.screenWidth = 1080;
    if (_options.screenHeight <= 0) _options.screenHeight = 1920;
    _app.screenWidth = _options.screenWidth;
    _app.screenHeight = _options.screenHeight;
    _random.Seed(_options.randomSeed);
    _scenes.CreateScene("Untitled");
}

Random& GlobalRandom() { return Runtime::Current().GetRandom(); }

Runtime::~Runtime() {
    _tearingDown = true;
    _mainThread.Close();
    _scheduler.Clear();
    // Destroying a frame can release states whose waiters are other registered frames; copy
    // and re-check so each frame is destroyed once.
    while (!_taskFrames.empty()) {
        void* address = *_taskFrames.begin();
        _taskFrames.erase(_taskFrames.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    while (!_services.empty()) _services.pop_back();
    _prefs.reset();
    _save.reset();
    _objects.Clear();
    _scenes.Clear();
    if (!_ownedDataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_ownedDataDir, ignored);
    }
    g_current = nullptr;
}

SaveStore& Runtime::Save() {
    if (!_save) _save = std::make_unique<SaveStore>(_options.dataDir);
    return *_save;
}

PreferencesStore& Runtime::Prefs() {
    if (!_prefs) _prefs = std::make_unique<PreferencesStore>(_options.dataDir);
    return *_prefs;
}

void Runtime::StopWithContentError(const std::string& reason) {
    LogError("Start-up stopped: " + reason);
    _app.exitCode = 2;
    _app.quitRequested = true;
}

void Runtime::DestroyLater(ObjectId id, float scaledSeconds) {
    _lateDestroys.push_back(LateDestroy{_time.GetTime() + scaledSeconds, id});
}

void Runtime::AddFrameHook(FrameHook place, std::function<void()> hook) {
    if (hook) _hooks[static_cast<int>(place)].push_back(std::move(hook));
}

namespace {
void RunHooks(const std::vector<std::function<void()>>& hooks) {
    // A hook may add hooks (the vector may then move): run a copy, and only those present at
    // the start.
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::function<void()> hook = hooks[i];
        hook();
    }
}
}  // namespace

void Runtime::RunFrame() {
    // 1. Start of frame: clocks, scene operations, input sampling.
    _time.BeginFrame();
    _scenes.UpdateOperations();
    RunHooks(_hooks[static_cast<int>(FrameHook::FrameStart)]);
    // 2. First-frame hooks.
    _world.RunStarts();
    // 3. Physics steps.
    const int steps = _time.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        _time.SetInFixedStep(true);
        _world.RunFixedUpdate();
        RunHooks(_hooks[static_cast<int>(FrameHook::PhysicsStep)]);
        _scheduler.ResumeAfterFixedStep();
        _time.SetInFixedStep(false);
    }
    // 4. Update phase: interface dispatch, components, then the tween runner.
    RunHooks(_hooks[static_cast<int>(FrameHook::BeforeUpdate)]);
    _world.RunUpdate();
    RunHooks(_hooks[static_cast<int>(FrameHook::AfterUpdate)]);
    // 5. Routine resumption, then posted task continuations. A scene that activates in this
    // phase does so first, so the routine waiting for it sees it done in this same pass.
    _scenes.UpdateRoutinePhaseOperations();
    _scheduler.ResumeRoutinePhase();
    _mainThread.Drain();
    // 6. Late phase.
    _world.RunLateUpdate();
    // 7. Deferred destruction.
    if (!_lateDestroys.empty()) {
        const double now = _time.GetTime();
        std::vector<LateDestroy> due;
        std::erase_if(_lateDestroys, [&](const LateDestroy& entry) {
            if (entry.time > now) return false;
            due.push_back(entry);
            return true;
        });
        for (const LateDestroy& entry : due)
            if (Object* object = _objects.Resolve(entry.id)) Object::Destroy(object);
    }
    _objects.Flush();
    _world.Compact();
    // 8. Interface rebuild and rendering.
    RunHooks(_hooks[static_cast<int>(FrameHook::Rebuild)]);
    // 9. End of frame.
    _scheduler.ResumeEndOfFrame();
    _objects.Flush();
    _world.Compact();
}

void Runtime::NotifyPause(bool paused) {
    _world.SendPause(paused);
    // After the data savers have saved: writes that failed earlier get another try.
    if (paused && _save) _save->RetryPending();
    if (paused && _prefs) _prefs->RetryPending();
}
void Runtime::NotifyFocus(bool focused) { _world.SendFocus(focused); }
void Runtime::NotifyQuit() {
    _world.SendQuit();
    if (_save) _save->RetryPending();
    if (_prefs) _prefs->RetryPending();
}

namespace detail {

TaskStateBase::~TaskStateBase() {
    if (error && !observed) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            LogException(std::string("Unobserved task failure: ") + failure.what());
        } catch (...) {
            LogException("Unobserved task failure");
        }
    }
}

void TaskStateBase::Finish() {
    done = true;
    std::vector<std::coroutine_handle<>> resumed;
    resumed.swap(waiters);
    for (auto waiter : resumed) PostToMainThread(waiter);
}

void RegisterTaskFrame(std::coroutine_handle<> frame) {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->RegisterTaskFrame(frame);
}

void UnregisterTaskFrame(std::coroutine_handle<> frame) {
    if (Runtime* runtime = Runtime::TryCurrent()) runtime->UnregisterTaskFrame(frame);
}

namespace {
// A waiter never resumes in the frame whose work signalled it: what was posted during frame N
// (in its update, in a physics step, or by a continuation in its drain) waits for frame N + 1.
void ResumeAfterFrame(std::coroutine_handle<> frame, long postedInFrame) {
    Runtime& runtime = Runtime::Current();
    if (runtime.GetTime().FrameCount() == postedInFrame) {
        runtime.MainThread().Post([frame, postedInFrame] { ResumeAfterFrame(frame, postedInFrame); });
        return;
    }
    frame.resume();
}
}  // namespace

void PostToMainThread(std::coroutine_handle<> frame) {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr || runtime->IsTearingDown()) return;
    const long postedInFrame = runtime->GetTime().FrameCount();
    runtime->MainThread().Post([frame, postedInFrame] { ResumeAfterFrame(frame, postedInFrame); });
}

}  // namespace detail

void DelayAwaiter::await_suspend(std::coroutine_handle<> frame) const {
    Runtime& runtime = Runtime::Current();
    runtime.Routines().AddDelay(runtime.GetTime().RealtimeSinceStartup() + seconds, frame);
}

}  // namespace engine
