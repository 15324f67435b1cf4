#pragma once
// Which of the project's two cameras a caller means (see CameraUtils). Stored in content as
// its number, so the values never change.
enum class ProjectCameraType {
    Default = 0,  // the current level's main camera
    Gui = 1,      // the interface camera
};
