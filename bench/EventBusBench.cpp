// Sending one event-bus key to 100 subscribers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "framework/events/EventsManager.h"

namespace {

class CountingHandler final : public IEventHandler {
public:
    // The count is the handler's only work, so the measured time is nearly all the bus's own
    // dispatch.
    void OnEvent(const std::string&, const EventParameters&) override { ++calls; }
    long calls = 0;
};

void BM_EventBusSendToHundredSubscribers(benchmark::State& state) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock});
    EventsManager& bus = EventsManager::Instance();
    // Sized in full before the bus is given the elements' addresses; growing the vector later
    // could move the handlers.
    std::vector<CountingHandler> handlers(100);
    for (CountingHandler& handler : handlers) bus.Subscribe("Common/Game/Down", &handler);
    // Other keys in the dictionary, as in a running game.
    CountingHandler other;
    for (const char* key : {"Common/Game/Up", "Game/Down", "Game/Up", "CommonTransitionAnimationShowed"}) bus.Subscribe(key, &other);
    const std::string key = "Common/Game/Down";
    const EventParameters none;
    // One iteration is one send to all 100 handlers, so divide the reported time by 100 for the
    // cost per handler.
    for (auto _ : state) bus.Send(key, none);
    benchmark::DoNotOptimize(handlers.front().calls);
    // After 1000 sends the last handler must hold exactly 1000, so a doubled call fails too.
    if (handlers.back().calls != static_cast<long>(state.iterations())) state.SkipWithError("a subscriber was not called");
}
BENCHMARK(BM_EventBusSendToHundredSubscribers);

}  // namespace
