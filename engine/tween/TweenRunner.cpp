#include "engine/tween/TweenRunner.h"

#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

// The hook captures this runner: both belong to the runtime, and frames stop before its
// services are destroyed.
TweenRunner::TweenRunner() {
    Runtime::Current().SetFrameHook(FrameSlot::Tweens, [this] { Update(); });
}

TweenRunner& TweenRunner::Current() { return Runtime::Current().Service<TweenRunner>(); }

TweenHandle TweenRunner::Add(std::shared_ptr<Tween> tween) {
    if (!tween) return {};
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    _tweens.push_back(Entry{std::move(tween), Runtime::Current().GetTime().FrameCount()});
    return handle;
}

void TweenRunner::Update() {
    const Time& time = Runtime::Current().GetTime();
    const long frame = time.FrameCount();
    const float scaledDelta = time.DeltaTime();
    const float realDelta = time.UnscaledDeltaTime();
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy: callbacks may add tweens and move the list.
        const Entry entry = _tweens[i];
        if (!entry.tween->IsActive()) continue;
        float delta = entry.tween->IgnoresTimeScale() ? realDelta : scaledDelta;
        if (entry.createdFrame == frame) delta = 0;
        entry.tween->Advance(delta);
    }
    std::erase_if(_tweens, [](const Entry& entry) { return !entry.tween->IsActive(); });
}

}  // namespace engine
