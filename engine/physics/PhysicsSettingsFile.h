#pragma once
// The project's physics settings: "PhysicsSettings.json" at the content root, read when content
// is installed. Every key is optional; what is left out keeps its built-in default:
//   {"layers": ["Default", "", "Ignore Raycast", ...],   up to 32 names by index, "" unnamed;
//                                                         0 must be "Default", 2 "Ignore Raycast"
//    "ignoredLayerPairs": [["Weapon", "Ragdoll"], ...],  pairs of named layers that don't collide
//    "gravity": {"x": 0, "y": -9.81, "z": 0},
//    "defaultSolverIterations": 6, "defaultSolverVelocityIterations": 1,   each at least 1
//    "defaultMaxDepenetrationVelocity": 10, "queriesHitTriggers": true}
// The file is taken whole or not at all: a bad one is one error line, and the built-in
// defaults hold. A missing file means the built-in defaults, without a word (tools and tests
// run without content).
#include <string>

namespace engine {

class Runtime;

inline constexpr const char* PhysicsSettingsFileName = "PhysicsSettings.json";

// False (with its one error line) when the file exists and is bad.
bool InstallPhysicsSettings(Runtime& runtime);
// The same from text, for the file's own checks; `source` names it in the error line.
bool ApplyPhysicsSettings(const std::string& text, const std::string& source);

}  // namespace engine
