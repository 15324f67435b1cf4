/*
 * Picks a camera by kind, testing that the owning manager exists before asking for its instance.
 */
#include "framework/camera/CameraUtils.h"

#include "framework/screens/ScreensManager.h"
#include "framework/states/GameContainer.h"

engine::Camera* CameraUtils::GetCamera(ProjectCameraType type) {
    switch (type) {
        case ProjectCameraType::Gui: return ScreensManager::HasInstance() ? ScreensManager::Instance()->GuiCamera() : nullptr;
        case ProjectCameraType::Default: return GameContainer::HasInstance() ? GameContainer::Instance()->MainCamera() : nullptr;
    }
    // Reached only by a number outside the enum, such as 2.
    return nullptr;
}
