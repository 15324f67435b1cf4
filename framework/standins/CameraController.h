#pragma once
// Stand-in for the level camera's controller: presets by type, the current preset and the
// target the camera follows. A switch takes effect at once (setup callback, then switch
// callback); the full controller replaces this with following, tweened switches and shakes.
// The field names are the content's.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/singletons/Lifecycle.h"
#include "framework/standins/Camera.h"
#include "framework/standins/CameraInfo.h"

class CameraController : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CameraController, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CameraController>& fields);

    void Initialize() override {}
    void Dispose() override {}

    // The first preset of that type; an unknown type does nothing and calls nothing.
    void SetNewCameraInfo(const std::string& type, std::function<void()> switchCallback = {},
                          std::function<void()> setupCallback = {}, bool isForce = false);

    ::Camera* CurrentCamera() const { return currentCamera.Get(); }
    // Null before the first switch.
    const ::CameraInfo* CurrentCameraInfo() const;
    engine::Transform* CurrentTarget() const { return _currentTarget.Get(); }
    void SetCurrentTarget(engine::Transform* target) { _currentTarget = target; }

private:
    std::vector<::CameraInfo> cameraInfos;
    engine::Ref<::Camera> currentCamera;
    engine::Ref<engine::Transform> _currentTarget;
    int _currentCameraInfo = -1;
};
