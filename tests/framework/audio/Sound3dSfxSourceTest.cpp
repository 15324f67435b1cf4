/*
 * Checks a sound placed in the world whose volume falls with its distance from the playable centre
 * of the current game container. The fixture supplies a container with a movable centre and a
 * looping sound, and Place builds an emitter on a box collider whose half width is the radius. The
 * tests move the centre, step a frame and compare volumes. The emitter and the pooled source it
 * plays on are separate: when stopped, disabled or destroyed, the emitter lets its source go, and
 * that source plays on or fades by itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "framework/audio/Sound3dSfxSource.h"
#include "framework/states/GameContainer.h"
#include "tests/framework/audio/AudioFixture.h"
#include "tests/support/ConfigureFields.h"

namespace audiotest {
namespace {

// The scene container with a playable centre of the test's choosing, standing for a level.
class CentreContainer : public GameContainer {
    ENGINE_CLASS(CentreContainer, GameContainer)

public:
    // Null while no centre is set, which is how a test plays the state without a level.
    engine::Transform* PlayableGameCenterPoint() const override { return centre.Get(); }
    engine::Ref<engine::Transform> centre;
};
ENGINE_REGISTER(CentreContainer);

class Sound3dSfxSourceTest : public AudioFixture {
protected:
    Sound3dSfxSourceTest() {
        auto* container = engine::GameObject::Create("GameContainer")->AddComponent<CentreContainer>();
        container->CreateInitializeEntity();
        centre = &engine::GameObject::Create("Centre")->GetTransform();
        container->centre = centre;
        sound = Unit("Engine", 10, [](AudioSystemUnit& unit) { unit.IsLoop = true; });
    }

    // A 3D sound at x on a box ten wide (radius 5).
    Sound3dSfxSource* Place(float x, json fields = json::object()) {
        engine::GameObject* object = engine::GameObject::Create("Barrel");
        // Kept inactive while it is put together, so the component's first hooks run with the
        // collider and the fields already in place.
        object->SetActive(false);
        object->GetTransform().SetPosition({x, 0, 0});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({10, 1, 1});
        auto* source = object->AddComponent<Sound3dSfxSource>();
        const engine::ObjectId id = sound->GetInstanceId();
        // The unit was made in code, so it is referred to by its live handle instead of an asset
        // guid.
        fields["_sound"] = {{"handle", {id.index, id.generation}}};
        testsupport::ConfigureFields(*source, fields);
        object->SetActive(true);
        Frame();  // Start reads the radius
        return source;
    }
    float VoiceVolume(const Sound3dSfxSource& source) {
        const auto* voice = VoiceOf(source.Unit());
        // -1 stands for no voice and matches no volume a test expects.
        return voice != nullptr ? voice->settings.volume : -1;
    }

    engine::Transform* centre = nullptr;
    AudioSystemUnit* sound = nullptr;
};

TEST_F(Sound3dSfxSourceTest, TheVolumeFollowsTheDistanceFromThePlayableCentreWithinTheRadius) {
    Sound3dSfxSource* source = Place(2.5f);
    EXPECT_FLOAT_EQ(source->Radius(), 5);
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f) << "halfway out on the linear curve, at once";
    EXPECT_FLOAT_EQ(VoiceVolume(*source), 0.5f);

    // The distance is now 1, and 1 - 1/5 = 0.8.
    centre->SetPosition({1.5f, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    centre->SetPosition({-3, 0, 0});
    Frame();
    EXPECT_EQ(source->Volume(), 0) << "farther than the radius";
    EXPECT_TRUE(source->IsPlaying());

    // Right on the emitter the volume would be 1, so the 0 below can only come from the missing
    // centre.
    centre->SetPosition({2.5f, 0, 0});
    static_cast<CentreContainer*>(GameContainer::Instance())->centre = nullptr;
    Frame();
    EXPECT_EQ(source->Volume(), 0) << "without a level there is nothing to hear it from";
}

TEST_F(Sound3dSfxSourceTest, AStoppedFarSoundFadesFromItsOwnVolume) {
    Sound3dSfxSource* source = Place(4.75f);
    source->Play();
    // Kept because Stop clears Unit(), while the fade has to be watched on the source itself.
    AudioSystemAudioSource* playing = source->Unit();
    ASSERT_NE(playing, nullptr);
    EXPECT_NEAR(playing->AudioSource()->Volume(), 0.05f, 1e-5);
    source->Stop();
    EXPECT_EQ(source->Unit(), nullptr);
    ASSERT_TRUE(playing->IsStopping());
    float last = playing->AudioSource()->Volume();
    EXPECT_NEAR(last, 0.05f, 1e-5) << "never full volume while it fades";
    // The fade starts from 0.05, or 1 - 4.75/5, and loses 0.01 per frame: 0.04, 0.03, 0.02, 0.01.
    // The fifth frame ends it.
    for (int frame = 1; frame < 5; ++frame) {
        Frame();
        const float volume = playing->AudioSource()->Volume();
        EXPECT_LT(volume, last) << frame;
        EXPECT_NEAR(volume, 0.05f * (1 - 0.2f * frame), 1e-5) << frame;
        last = volume;
    }
    Frame();
    EXPECT_FALSE(playing->IsStopping());
    EXPECT_FALSE(playing->IsPlaying());
}

TEST_F(Sound3dSfxSourceTest, DisablingForgetsOrStopsAsItsDisableTypeSays) {
    Sound3dSfxSource* forgetting = Place(0);
    forgetting->Play();
    AudioSystemAudioSource* playsOn = forgetting->Unit();
    forgetting->SetEnabled(false);
    EXPECT_EQ(forgetting->Unit(), nullptr);
    EXPECT_TRUE(playsOn->IsPlaying()) << "ForgetUnit, the default, leaves the sound playing";
    EXPECT_FALSE(playsOn->IsStopping());

    Sound3dSfxSource* stopping = Place(0, {{"_disableType", 2}});
    stopping->Play();
    AudioSystemAudioSource* fades = stopping->Unit();
    stopping->SetEnabled(false);
    EXPECT_TRUE(fades->IsStopping());

    Sound3dSfxSource* destroyed = Place(0, {{"_disableType", 0}});
    destroyed->Play();
    AudioSystemAudioSource* dies = destroyed->Unit();
    engine::Object::Destroy(destroyed->GetGameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the source is let go.
    Frame();
    EXPECT_TRUE(dies->IsStopping()) << "destruction lets the source go";
}

TEST_F(Sound3dSfxSourceTest, ALoopingSoundStartsOneFrameAfterItStartsAndAnEndedOneIsForgotten) {
    Sound3dSfxSource* source = Place(0, {{"_loop", true}});
    EXPECT_FALSE(source->IsPlaying()) << "not in the frame it started";
    Frame();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 1);

    // Must come before Play: a looping clip would not end, and the emitter would hold its source
    // for good.
    sound->IsLoop = false;
    source->Play();
    AudioSystemAudioSource* first = source->Unit();
    // 520 frames of 0.02 s make 10.4 s.
    Frames(520);  // the ten-second clip has ended
    EXPECT_EQ(source->Unit(), nullptr);
    EXPECT_TRUE(first->IsFree());

    Sound3dSfxSource* gone = Place(0, {{"_loop", true}});
    // Counted while the looping start is still pending, so a start that survived its component
    // would raise the number.
    const std::size_t voices = Headless().Voices().size();
    engine::Object::DestroyImmediate(gone->GetGameObject());
    Frames(2);
    EXPECT_EQ(Headless().Voices().size(), voices) << "the pending start died with the component";
}

}  // namespace
}  // namespace audiotest
