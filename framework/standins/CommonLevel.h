#pragma once
// Stand-in for the level base: only the references the scene container hands out (the level
// camera's controller and the spawn root). The level's strings, life state and events come
// with the action game's level classes. The field names are the content's.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/camera/CameraController.h"

class CommonLevel : public engine::Behaviour {
    ENGINE_CLASS(CommonLevel, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CommonLevel>& fields);

    ::CameraController* CameraController() const { return _cameraController.Get(); }
    virtual engine::Transform* SpawnObjectsRoot() const { return _spawnObjectsRoot.Get(); }
    // The camera controller's transform; null without a controller.
    virtual engine::Transform* PlayableGameCenterPoint() const;

protected:
    engine::Ref<::CameraController> _cameraController;
    engine::Ref<engine::Transform> _spawnObjectsRoot;
};
