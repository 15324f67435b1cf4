// Cost of starting a pooled sound effect (target: at most 2 us): SfxAudioSystem::Play of a unit
// whose source is found in a pool of eight, `busy` of which already play, routed through the
// mixer's "Additional" group, on the headless back end. Each iteration also stops the voice
// at the engine source, so the same source is free for the next start; the figure includes it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "framework/audio/SfxAudioSystem.h"

namespace {

void BM_SfxPlayPooled(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    SfxAudioSystem& channel = *SfxAudioSystem::Instance();  // no settings registry: unrouted until given a mixer
    auto* mixer = runtime.Objects().Create<engine::AudioMixer>();
    mixer->SetGroups({"Additional"}, {{"Master", "Master"}});
    channel.Pool().Initialize(mixer);

    const auto unit = [&](const char* clip, bool loop) {
        auto* made = runtime.Objects().Create<AudioSystemUnit>();
        made->Clips = {engine::AudioClip::Create(clip, 22050, 1, 22050)};
        made->IsLoop = loop;
        return made;
    };
    AudioSystemUnit* ambience = unit("Assets/Audio/Clips/Ambience.wav", true);
    for (int i = 0; i < 8; ++i) channel.Play(ambience);
    const auto& sources = channel.Pool().Sources();
    for (std::size_t i = static_cast<std::size_t>(state.range(0)); i < sources.size(); ++i) sources[i]->AudioSource()->Stop();

    AudioSystemUnit* hit = unit("Assets/Audio/Clips/Hit.wav", false);
    hit->HasPitch = true;
    hit->PitchStartValue = 1;
    for (auto _ : state) {
        AudioSystemAudioSource* source = channel.Play(hit);
        benchmark::DoNotOptimize(source);
        source->AudioSource()->Stop();
    }
    if (channel.Pool().Sources().size() != 8) state.SkipWithError("the pool grew: a source was not free again");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SfxPlayPooled)->ArgName("busy")->Arg(0)->Arg(4)->Arg(7);

}  // namespace
