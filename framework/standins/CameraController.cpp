/*
 * Selects camera presets by type and remembers the choice as an index into cameraInfos, which
 * CurrentCameraInfo turns back into a pointer.
 */
#include "framework/standins/CameraController.h"

#include <utility>

ENGINE_REGISTER(CameraController);

void CameraController::DeclareFields(engine::FieldList<CameraController>& fields) {
    fields.Add("cameraInfos", &CameraController::cameraInfos).Add("currentCamera", &CameraController::currentCamera);
}

void CameraController::SetNewCameraInfo(const std::string& type, std::function<void()> switchCallback,
                                        std::function<void()> setupCallback, bool /*isForce*/) {
    for (std::size_t i = 0; i < cameraInfos.size(); ++i) {
        if (cameraInfos[i].Type != type) continue;
        // Stored before the callbacks run, so both already see the new preset through
        // CurrentCameraInfo.
        _currentCameraInfo = static_cast<int>(i);
        if (setupCallback) setupCallback();
        if (switchCallback) switchCallback();
        return;
    }
}

const ::CameraInfo* CameraController::CurrentCameraInfo() const {
    // The index is -1 until a switch succeeds; the upper check covers a list shorter than the
    // stored index.
    if (_currentCameraInfo < 0 || _currentCameraInfo >= static_cast<int>(cameraInfos.size())) return nullptr;
    return &cameraInfos[static_cast<std::size_t>(_currentCameraInfo)];
}
