/*
 * Writes settings files, installs them into the running engine and checks the layers, collision
 * matrix, gravity and solver values that result. A good file replaces the built-in values. A bad
 * one makes the install return false, logs one error and leaves the built-in values in force as a
 * whole. Having no file counts as success, and the file shipped with the game must agree with the
 * built-in values checked here.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentFile.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSettingsFile.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class PhysicsSettingsFileTest : public PhysicsFixture {
protected:
    // Shared by the tests below as the proof that nothing was changed. It reads the live layers,
    // world and settings, so a value applied from a rejected file shows up here.
    void ExpectBuiltInDefaults() {
        PhysicsLayers& layers = CurrentPhysicsLayers();
        EXPECT_EQ(layers.NameToLayer("Weapon"), 8);
        EXPECT_EQ(layers.NameToLayer("ObstacleForWeapon"), 13);
        for (int a = 0; a < PhysicsLayers::Count; ++a) EXPECT_EQ(layers.CollisionMask(a), PhysicsLayers::AllLayers);
        EXPECT_EQ(World().GetGravity(), (Vector3{0, -9.81f, 0}));
        EXPECT_EQ(CurrentPhysicsSettings().solverIterations, 6);
        EXPECT_FLOAT_EQ(World().GetDefaultMaxDepenetrationVelocity(), 10.0f);
    }
};

TEST_F(PhysicsSettingsFileTest, AGoodFileSetsLayersMatrixGravityAndSolverDefaults) {
    // A name's place in the list is its layer number, counted from 0: Sparks is 3 and Weapon is 8,
    // the numbers used in the checks below.
    WriteText(PhysicsSettingsFileName, R"({
        "layers": ["Default", "", "Ignore Raycast", "Sparks", "", "", "", "", "Weapon"],
        "ignoredLayerPairs": [["Weapon", "Sparks"], ["Sparks", "Sparks"]],
        "gravity": {"x": 0, "y": -20, "z": 1},
        "defaultSolverIterations": 12, "defaultSolverVelocityIterations": 3,
        "defaultMaxDepenetrationVelocity": 2.5, "queriesHitTriggers": false})");
    EXPECT_TRUE(InstallPhysicsSettings(runtime));
    PhysicsLayers& layers = CurrentPhysicsLayers();
    EXPECT_EQ(layers.NameToLayer("Sparks"), 3);
    EXPECT_EQ(layers.NameToLayer("Ragdoll"), -1) << "the file's names replace the built-in ones";
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(8, 3));
    // The file names the pair once, yet it is ignored in both orders. A layer may also be paired
    // with itself, as Sparks is.
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(3, 8));
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(8, 8));
    EXPECT_EQ(World().GetGravity(), (Vector3{0, -20, 1}));
    EXPECT_EQ(CurrentPhysicsSettings().solverIterations, 12);
    EXPECT_EQ(CurrentPhysicsSettings().solverVelocityIterations, 3);
    EXPECT_FLOAT_EQ(World().GetDefaultMaxDepenetrationVelocity(), 2.5f);
    EXPECT_FALSE(World().QueriesHitTriggers());

    // The matrix reaches the simulation: a spark falls through a weapon-layer floor.
    MakeFloor(8);
    GameObject* spark = MakeBox("Spark", {0, 2, 0}, 3);
    Frames(40);
    // The 40 frames are 0.8 s; at 20 m/s² that is a fall of about 6.4 m, far past the floor's top
    // at 0.
    EXPECT_LT(spark->GetTransform().GetPosition().y, -1.0f);
}

TEST_F(PhysicsSettingsFileTest, ABadFileIsOneErrorLineAndTheBuiltInDefaults) {
    // Each text has one fault: broken syntax, a root that is not an object, a changed name for
    // layer 0 or 2, a name used twice, an unknown layer, half a pair, a gravity of the wrong
    // shape, a number out of range, or an unknown key. The last one also holds a valid gravity of
    // -30, which must not be applied.
    const char* files[] = {
        "not json",
        R"(["Default"])",
        R"({"layers": ["Base", "", "Ignore Raycast"]})",
        R"({"layers": ["Default", "", "Raycast"]})",
        R"({"layers": ["Default", "A", "Ignore Raycast", "A"]})",
        R"({"ignoredLayerPairs": [["Weapon", "Nowhere"]]})",
        R"({"ignoredLayerPairs": [["Weapon"]]})",
        R"({"gravity": [0, -9.81, 0]})",
        R"({"defaultSolverIterations": 0})",
        R"({"defaultMaxDepenetrationVelocity": -1})",
        R"({"gravity": {"x": 0, "y": -30, "z": 0}, "Gravity": 1})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        WriteText(PhysicsSettingsFileName, text);
        EXPECT_FALSE(InstallPhysicsSettings(runtime));
        // The error names the file, whatever the fault was.
        ExpectErrors(1, "PhysicsSettings.json");
        ExpectBuiltInDefaults();
    }
}

TEST_F(PhysicsSettingsFileTest, WhatTheJsonLibraryRefusesIsOneErrorLineNamingTheField) {
    struct Case {
        std::string text;
        std::string line;  // a piece of the error line
    };
    // The expected pieces spell the path to the bad value, with dots for members and brackets for
    // list places counted from 0: layers[3] is the fourth name. The last text has no bad field but
    // lacks its closing brace; it is 20 characters long, so the error is at column 21, just past
    // its end.
    const Case cases[] = {
        {R"({"gravity": {"x": 0, "y": 1e400, "z": 0}})", "PhysicsSettings.json: 'gravity.y': not valid JSON: number overflow"},
        {R"({"defaultMaxDepenetrationVelocity": -1e999})", "'defaultMaxDepenetrationVelocity': not valid JSON"},
        {R"({"defaultSolverIterations": 1)" + std::string(400, '0') + "}", "'defaultSolverIterations': not valid JSON"},
        {"{\"layers\": [\"Default\", \"\", \"Ignore Raycast\", \"\xff\"]}", "'layers[3]': not valid JSON: parse error"},
        {R"({"ignoredLayerPairs": [["Weapon", "Ragdoll"], ["Weapon", 1e400]]})", "'ignoredLayerPairs[1][1]'"},
        {R"({"gravity": {"x": 0}, "queriesHitTriggers": tru})", "'queriesHitTriggers': not valid JSON"},
        {R"({"gravity": {"x": 0})", "not valid JSON: parse error at line 1, column 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteText(PhysicsSettingsFileName, c.text);
        EXPECT_FALSE(InstallPhysicsSettings(runtime));
        // The line must also end by saying which settings now apply, so it is counted by that part
        // before being matched by field.
        EXPECT_EQ(log->Count(LogLevel::Error, "; the built-in physics settings hold"), 1);
        ExpectErrors(1, c.line);
        ExpectBuiltInDefaults();
    }
}

TEST_F(PhysicsSettingsFileTest, NoFileMeansTheBuiltInDefaultsAndTheShippedFileIsGood) {
    EXPECT_TRUE(InstallPhysicsSettings(runtime));
    ExpectBuiltInDefaults();
    const auto shipped = ReadWholeFile(std::filesystem::path(GAME_CONTENT_DIR) / PhysicsSettingsFileName);
    // An assert and not an expect, because the next line dereferences the value.
    ASSERT_TRUE(shipped.has_value());
    EXPECT_TRUE(ApplyPhysicsSettings(*shipped, "shipped"));
    // Changing one of these values in the shipped file alone, or in the built-in defaults alone,
    // fails here; the two are kept in step by this check.
    ExpectBuiltInDefaults();
    EXPECT_EQ(CurrentPhysicsLayers().LayerToName(PhysicsLayers::IgnoreRaycastLayer), "Ignore Raycast");
}

}  // namespace
