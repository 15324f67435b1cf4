/*
 * Fills an impact description from JSON, as content would, and checks that one trigger gives one
 * vibration and one voice. A second trigger in the same frame falls within the lock time and does
 * nothing. The recording vibrator and the headless audio output keep what was played, so it can be
 * counted.
 */
#include "engine/core/FieldCodec.h"
#include "framework/haptics/GameImpactInfo.h"

#include <gtest/gtest.h>

#include "engine/haptics/RecordingVibrator.h"
#include "framework/haptics/TapticManager.h"
#include "tests/framework/audio/AudioFixture.h"
#include "tests/support/ConfigureFields.h"

namespace hapticstest {
namespace {

class GameImpactInfoTest : public AudioFixture {};

// Encloses the info in a declared field, so that it is read through ReadFields under the name
// "info".
struct Holder {
    GameImpactInfo info;
    static void DeclareFields(engine::FieldList<Holder>& fields) { fields.Add("info", &Holder::info); }
};

TEST_F(GameImpactInfoTest, ALockedImpactTriggeredTwiceInOneFrameVibratesAndSoundsOnce) {
    engine::RecordingVibrator& vibrator = *engine::RecordingVibrator::Active();
    // Set before the first impact, because the haptics manager chooses its invoker when it is
    // first used. The text gives API level 30, enough for vibration.
    vibrator.SetKind(engine::VibratorKind::Android);
    vibrator.SetOperatingSystem("Android OS 11 / API-30 (RP1A)");
    AudioSystemUnit* thud = Unit("Thud");

    GameImpactInfo fresh;
    EXPECT_EQ(fresh.Taptic(), TapticPlugin::ImpactFeedback::None);
    EXPECT_EQ(fresh.Multicall().LockTime, 0.05f);

    // As content holds it.
    Holder holder;
    engine::FieldList<Holder> fields;
    Holder::DeclareFields(fields);
    class Handles final : public engine::ReadContext {
    public:
        engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
        // Nothing in this content refers to a local id or a GUID; the sound unit is given as a
        // live handle.
        engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
    } context;
    const engine::ObjectId id = thud->GetInstanceId();
    const json value = {{"info", {{"_taptic", 2}, {"_sfxUnit", {{"handle", {id.index, id.generation}}}}, {"_multicall", {{"Key", "thud"}, {"LockTime", 0.05}}}}}};
    ASSERT_TRUE(engine::ReadFields(fields.Fields(), &holder, value, context));

    holder.info.Impact();
    holder.info.Impact();
    EXPECT_EQ(vibrator.Calls().size(), 1u);
    EXPECT_EQ(vibrator.Calls()[0].amplitudes, (std::vector<int>{0, 255}));
    EXPECT_EQ(Headless().Voices().size(), 1u);
    Frames(5);  // past the lock
    holder.info.Impact();
    EXPECT_EQ(vibrator.Calls().size(), 2u);
}

}  // namespace
}  // namespace hapticstest
