#pragma once
// The project's two cameras by kind: the current level's main camera and the interface
// camera. Neither manager is created by asking; without one (or without a current level) the
// answer is none.
#include "engine/render/Camera.h"
#include "framework/camera/ProjectCameraType.h"

class CameraUtils {
public:
    // Gui: the screens manager's interface camera; Default: the scene container's main camera.
    static engine::Camera* GetCamera(ProjectCameraType type);
};
