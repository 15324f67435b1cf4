/*
 * Applies fog configurations to the global render settings and reads them back, either at once or
 * after driving frames. A time of zero or less applies immediately, and so does any change of the
 * on/off switch; a blend runs only when fog stays on and the time is positive. Each test first
 * applies red with no blend time, or a negative one, to have a known start, then moves on to
 * another configuration.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "framework/helpers/RendererUtils.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Color;
using engine::FogMode;

FogConfiguration Fog(bool on, Color color, FogMode mode, float density, float start, float end) {
    FogConfiguration config;
    config.IsFog = on;
    config.Color = color;
    config.Mode = mode;
    config.Density = density;
    config.Start = start;
    config.End = end;
    return config;
}

// The switch and the mode must match exactly, while blended numbers get a tolerance, wider for
// start and end because their values are larger. The text in when tells which of several checks in
// one test failed.
void ExpectFog(const FogConfiguration& actual, const FogConfiguration& expected, const char* when) {
    EXPECT_EQ(actual.IsFog, expected.IsFog) << when;
    EXPECT_EQ(actual.Mode, expected.Mode) << when;
    EXPECT_NEAR(actual.Color.r, expected.Color.r, 1e-4f) << when;
    EXPECT_NEAR(actual.Color.g, expected.Color.g, 1e-4f) << when;
    EXPECT_NEAR(actual.Color.b, expected.Color.b, 1e-4f) << when;
    EXPECT_NEAR(actual.Color.a, expected.Color.a, 1e-4f) << when;
    EXPECT_NEAR(actual.Density, expected.Density, 1e-4f) << when;
    EXPECT_NEAR(actual.Start, expected.Start, 1e-3f) << when;
    EXPECT_NEAR(actual.End, expected.End, 1e-3f) << when;
}

class RendererUtilsTest : public HelpersFixture {
protected:
    const FogConfiguration red = Fog(true, {1, 0, 0, 1}, FogMode::Linear, 0.2f, 10, 50);
    const FogConfiguration blue = Fog(true, {0, 0, 1, 1}, FogMode::Exponential, 0.6f, 30, 150);
};

TEST_F(RendererUtilsTest, ImmediateApplySetsEverythingOnlyWhenTheFogIsOn) {
    RendererUtils::Apply(red, -1);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), red, "fog on at once");

    // Every value differs from red, so any field copied along with the switch would show up in the
    // comparison.
    const FogConfiguration off = Fog(false, {0, 1, 0, 1}, FogMode::ExponentialSquared, 0.9f, 1, 2);
    RendererUtils::Apply(off, 0);
    FogConfiguration expected = red;
    expected.IsFog = false;
    ExpectFog(RendererUtils::CurrentFogConfiguration(), expected, "switching off keeps the other values");
}

TEST_F(RendererUtilsTest, BlendRunsLinearlyOnScaledTimeWhenTheSwitchStays) {
    RendererUtils::Apply(red, 0);
    RendererUtils::Apply(blue, 2);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), red, "a blend starts with the next frame");

    // Halfway between red and blue: density (0.2 + 0.6)/2 = 0.4, start (10 + 30)/2 = 20, end (50 +
    // 150)/2 = 100. The mode cannot be averaged and is already blue's.
    Frames(4, 0.25);  // 1 s of 2
    FogConfiguration halfway = Fog(true, {0.5f, 0, 0.5f, 1}, FogMode::Exponential, 0.4f, 20, 100);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), halfway, "halfway; the mode is the target's at every step");

    SetTimeScale(0);
    Frames(8, 0.25);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), halfway, "a paused game holds the blend");
    SetTimeScale(1);
    // One second of the blend is left and these frames add 1.25, so the run overshoots its end and
    // must stop exactly on blue.
    Frames(5, 0.25);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), blue, "the blend ends on the target");
}

TEST_F(RendererUtilsTest, SwitchChangeAppliesAtOnceEvenWithABlendTime) {
    RendererUtils::Apply(red, 0);
    RendererUtils::Apply(Fog(false, {0, 0, 1, 1}, FogMode::Exponential, 0.6f, 30, 150), 2);
    EXPECT_FALSE(engine::CurrentRenderSettings().Fog()) << "fog on to fog off is not blended";
    // Five seconds is well past the two-second time passed in, so a blend started by mistake would
    // have shown its effect by now.
    Frames(20, 0.25);
    FogConfiguration expected = red;
    expected.IsFog = false;
    ExpectFog(RendererUtils::CurrentFogConfiguration(), expected, "no blend ran afterwards");

    RendererUtils::Apply(blue, 2);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), blue, "fog off to fog on is applied at once too");
}

TEST_F(RendererUtilsTest, ALaterApplyEndsTheRunningBlend) {
    RendererUtils::Apply(red, 0);
    RendererUtils::Apply(blue, 2);
    Frames(4, 0.25);
    const FogConfiguration green = Fog(true, {0, 1, 0, 1}, FogMode::Linear, 0.1f, 5, 25);
    RendererUtils::Apply(green, -1);
    // The interrupted blend had one second left; these two seconds would let it finish and turn
    // the fog blue if it were still running.
    Frames(8, 0.25);
    ExpectFog(RendererUtils::CurrentFogConfiguration(), green, "the old blend must not overwrite the newer fog");
}

}  // namespace
}  // namespace helperstest
