#pragma once
// Scenes from content files, for SceneManager. A ".scene" file is {"guid": g, "objects":
// [tree, ...]} (trees as in AssetDatabase.h). Its trees are built inert, their fields read (so
// references resolve in any order), and then each root is brought to life in file order: a
// root's Awake and OnEnable run before the next root exists. The build list comes from
// "BuildSettings.json" at the content root: {"scenes": ["Assets/Scenes/Loading.scene", ...]},
// by build index.
#include <string>

namespace engine {

class Runtime;
class Scene;

// A SceneManager::SceneLoader. False (with an error line) when the file can't be used at all;
// faults inside it are reported and loading goes on.
bool LoadSceneFile(const std::string& scenePath, Scene& scene);

// Indexes the content (so content faults show at start-up), sets the scene loader and the
// build list. False, with an error line each, when the build settings are missing or malformed
// or name a scene that does not exist; the loader is set in any case.
bool InstallContent(Runtime& runtime);

// A start-up step of a layer above the content that reads its own settings file (the physics
// settings), run by InstallContent after indexing in the order registered. Registered before
// main by a static registrar, like classes, so the content layer needs no header of theirs;
// a step reports its own faults.
using ContentInstallStep = bool (*)(Runtime& runtime);
bool RegisterContentInstallStep(ContentInstallStep step);

}  // namespace engine
