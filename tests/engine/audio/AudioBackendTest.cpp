/*
 * Checks the AudioBackend contract through its public calls, mostly against the headless back end,
 * which keeps voices and a journal of calls in memory. Play hands out an id, later calls name the
 * voice by it, and Frame() moves the voices on so that positions and loops can be computed by
 * hand. One test installs CountingAudio in place of the headless back end to see what passes the
 * shared argument checks. The fixture takes its references when it is built, so they stand for the
 * back end current at that moment.
 */
#include "engine/audio/AudioBackend.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/HeadlessAudio.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Counts what reaches an implementation past the checks.
class CountingAudio final : public AudioBackend {
public:
    int plays = 0;
    int changes = 0;
    // Written by both OnPlay and OnChange, so it shows the settings as they arrive after checking
    // and clamping, whichever call came last.
    VoiceSettings last;

protected:
    void OnPlay(VoiceId, const AudioClipInfo&, const VoiceSettings& settings) override {
        ++plays;
        last = settings;
    }
    void OnStop(VoiceId) override {}
    void OnPause(VoiceId) override {}
    void OnResume(VoiceId) override {}
    void OnChange(VoiceId, const VoiceSettings& settings) override {
        ++changes;
        last = settings;
    }
    bool OnIsPlaying(VoiceId) const override { return true; }
};

class AudioBackendTest : public RuntimeFixture {
protected:
    // Bound once for the whole test. A test that calls AudioBackend::Use has to fetch Current()
    // again instead of going on with this reference.
    AudioBackend& audio = AudioBackend::Current();
    HeadlessAudio& headless = *HeadlessAudio::Active();
    const AudioClipInfo hit{"Assets/Sounds/Hit.wav", 0.5f};
    const AudioClipInfo music{"Assets/Sounds/Music.ogg", 2.0f};
};

TEST_F(AudioBackendTest, VoicesPlayPauseResumeAndStopByIdAndIdsAreNeverReused) {
    const VoiceId first = audio.Play(hit, {0.8f, 1, false});
    const VoiceId second = audio.Play(music, {1, 1, true});
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));

    audio.Pause(second);
    EXPECT_FALSE(audio.IsPlaying(second)) << "a paused voice is not playing";
    ASSERT_NE(headless.Find(second), nullptr);
    EXPECT_TRUE(headless.Find(second)->paused);
    audio.Resume(second);
    EXPECT_TRUE(audio.IsPlaying(second));

    audio.Stop(first);
    EXPECT_FALSE(audio.IsPlaying(first));
    // Stopping removes the voice from the back end, while pausing keeps it and sets its flag.
    EXPECT_EQ(headless.Find(first), nullptr);
    const VoiceId third = audio.Play(hit, {});
    EXPECT_NE(third, first);
    EXPECT_FALSE(audio.IsPlaying(first)) << "a new voice never answers to an old id";

    // Calls naming no voice, or one that is gone, do nothing.
    audio.Stop(first);
    audio.Pause(0);
    audio.Resume(12345);
    audio.Change(first, {0.1f, 1, false});
    EXPECT_FALSE(audio.IsPlaying(0));
    // The voices left are `second` and `third`; the four calls above neither removed nor added
    // one.
    EXPECT_EQ(headless.Voices().size(), 2u);

    using Kind = HeadlessAudio::CallKind;
    std::vector<Kind> kinds;
    for (const HeadlessAudio::Call& call : headless.Calls()) kinds.push_back(call.kind);
    // The journal shows where a call is dropped. Stop(first), Resume(12345) and Change(first) name
    // voices that don't exist and are still recorded, but Pause(0) is missing: id 0 is filtered
    // out before it reaches the back end.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop, Kind::Play, Kind::Stop,
                                        Kind::Resume, Kind::Change}));
    EXPECT_EQ(headless.Calls().front().clip, hit.name);
    EXPECT_FLOAT_EQ(headless.Calls().front().settings.volume, 0.8f);
}

TEST_F(AudioBackendTest, VoicesRunOnRealTimeAtTheirPitchUntilTheirClipEnds) {
    runtime.GetTime().SetTimeScale(0);  // slow motion and pauses of the game do not reach sound
    const VoiceId once = audio.Play(hit, {1, 1, false});
    const VoiceId fast = audio.Play(hit, {1, 2, false});
    const VoiceId looping = audio.Play(hit, {1, 1, true});
    const VoiceId paused = audio.Play(hit, {1, 1, false});
    audio.Pause(paused);

    // After 0.2 s the voice at pitch 2 has moved 0.2 * 2 = 0.4 s into its 0.5 s clip, so it is
    // still playing.
    Frame(0.2);
    EXPECT_TRUE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(fast));
    EXPECT_NEAR(headless.Find(fast)->position, 0.4, 1e-6);
    Frame(0.1);
    EXPECT_TRUE(audio.IsPlaying(once));
    EXPECT_FALSE(audio.IsPlaying(fast)) << "0.5 s at pitch 2 is over after 0.25 s";
    // 0.55 s have now passed in all. The plain voice is past its 0.5 s, and the looping one has
    // wrapped once and stands at 0.55 - 0.5 = 0.05 s.
    Frame(0.25);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looping));
    EXPECT_EQ(headless.Find(looping)->loops, 1);
    EXPECT_NEAR(headless.Find(looping)->position, 0.05, 1e-6);
    EXPECT_EQ(headless.Find(paused)->position, 0) << "a paused voice keeps its place";

    // Changed to stop looping, the voice ends at the end of its clip.
    audio.Change(looping, {0.5f, 1, false});
    // From 0.05 s another 0.5 s would reach 0.55 s, past the end, and with looping off the voice
    // ends there instead of wrapping.
    Frame(0.5);
    EXPECT_FALSE(audio.IsPlaying(looping));

    // A clip of no length that does not loop is over at once.
    EXPECT_FALSE(audio.IsPlaying(audio.Play({"Assets/Sounds/Click.wav", 0}, {})));
}

TEST_F(AudioBackendTest, TestsControlTheClipEndAndThePlayingState) {
    const VoiceId once = audio.Play(music, {});
    const VoiceId looping = audio.Play(music, {1, 1, true});
    const VoiceId dropped = audio.Play(music, {1, 1, true});
    const VoiceId paused = audio.Play(music, {});
    audio.Pause(paused);
    Frame(0.5);

    // EndClip acts as if the clip had run out: the voice that doesn't loop is gone, and the
    // looping one goes back to position 0 with one more loop counted.
    headless.EndClip(once);
    headless.EndClip(looping);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looping));
    EXPECT_EQ(headless.Find(looping)->position, 0);
    EXPECT_EQ(headless.Find(looping)->loops, 1);

    // Setting a voice to not playing removes it, unlike a pause, and setting a paused voice to
    // playing resumes it. With `once` and `dropped` gone, `looping` and `paused` are the two
    // voices counted below.
    headless.SetPlaying(dropped, false);
    headless.SetPlaying(paused, true);
    EXPECT_FALSE(audio.IsPlaying(dropped));
    EXPECT_TRUE(audio.IsPlaying(paused));
    headless.EndClip(dropped);  // gone: nothing happens
    EXPECT_EQ(headless.Voices().size(), 2u);
}

TEST_F(AudioBackendTest, ValuesNoBackEndCanUseAreRefusedAndVolumesClamped) {
    auto owned = std::make_unique<CountingAudio>();
    CountingAudio& counting = *owned;
    // Use takes ownership, so the plain reference is made first, to read the counters afterwards.
    // It must not be used once another back end has been installed.
    AudioBackend::Use(std::move(owned));
    ASSERT_EQ(&AudioBackend::Current(), &counting);
    EXPECT_EQ(HeadlessAudio::Active(), nullptr);
    AudioBackend& checked = AudioBackend::Current();

    struct Case {
        const char* name;
        AudioClipInfo clip;
        VoiceSettings settings;
        const char* error;
    };
    // A refused Play returns id 0, logs one error holding the given text and never calls OnPlay,
    // which is why `plays` is still 0 after the loop. The first four cases break a rule about the
    // clip, the last two one about the settings.
    const Case refused[] = {
        {"no clip", {"", 1}, {}, "without a clip"},
        {"a negative length", {"a.wav", -1}, {}, "length -1"},
        {"a length that is not a number", {"a.wav", NaN}, {}, "is refused"},
        {"an endless length", {"a.wav", Infinity}, {}, "is refused"},
        {"a volume that is not a number", {"a.wav", 1}, {NaN, 1, false}, "not a finite number"},
        {"an endless pitch", {"a.wav", 1}, {1, Infinity, false}, "not a finite number"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checked.Play(c.clip, c.settings), 0u);
        ExpectErrors(1, c.error);
    }
    EXPECT_EQ(counting.plays, 0);

    // Volume is clamped and pitch is not: 1.5 arrives as 1, while -0.5 arrives unchanged.
    const VoiceId loud = checked.Play({"a.wav", 1}, {1.5f, -0.5f, false});
    EXPECT_NE(loud, 0u);
    EXPECT_EQ(counting.last.volume, 1);
    EXPECT_EQ(counting.last.pitch, -0.5f) << "any finite pitch goes through";
    // A volume of -3 is clamped to 0 and counts as a change. NaN can't be clamped to anything
    // meaningful, so that call is refused with an error and `changes` stays at 1.
    checked.Change(loud, {-3, 1, false});
    EXPECT_EQ(counting.last.volume, 0);
    checked.Change(loud, {NaN, 1, false});
    ExpectErrors(1, "Change with volume NaN");
    EXPECT_EQ(counting.changes, 1);
    checked.Change(0, {0.5f, 1, false});
    EXPECT_EQ(counting.changes, 1) << "voice 0 names no voice";
    EXPECT_FALSE(checked.IsPlaying(0));

    // Passing null brings a headless back end back. `counting` and `checked` are not touched after
    // this.
    AudioBackend::Use(nullptr);
    EXPECT_NE(HeadlessAudio::Active(), nullptr);
}

TEST_F(AudioBackendTest, TheJournalKeepsTheLatestCallsOnly) {
    // The ids run from 1 to MaxCalls + 10. The ten oldest calls fall out, so the first one kept
    // names voice 11. Stops of voices that don't exist are enough here, because they are recorded
    // too.
    for (std::size_t i = 0; i < HeadlessAudio::MaxCalls + 10; ++i) audio.Stop(i + 1);
    ASSERT_EQ(headless.Calls().size(), HeadlessAudio::MaxCalls);
    EXPECT_EQ(headless.Calls().front().voice, 11u);
    EXPECT_EQ(headless.Calls().back().voice, HeadlessAudio::MaxCalls + 10);
    headless.ClearCalls();
    EXPECT_TRUE(headless.Calls().empty());
}

}  // namespace
