#pragma once
// The camera example scene's driver: buttons of the scene call Refresh (switch the controller
// to the configured preset, not forced) and Shake (the controller's default shake).
#include <string>

#include "engine/core/Component.h"
#include "framework/camera/CameraController.h"

class CameraTestController : public engine::Behaviour {
    ENGINE_CLASS(CameraTestController, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CameraTestController>& fields);

    void Refresh();
    void Shake();

private:
    engine::Ref<CameraController> _cameraController;
    std::string _cameraType;
};
