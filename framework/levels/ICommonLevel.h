#pragma once
// What the framework reads of the level being played: the scene container hands these out to
// pools, effects, game states and the camera users. The level itself belongs to the action
// game's layer above the framework, which implements this. Queries only; each answer is the
// current one (hold a Ref to keep it across frames).
namespace engine {
class Transform;
}
class CameraController;

class ICommonLevel {
public:
    virtual ~ICommonLevel() = default;
    // Null when the level has none.
    virtual ::CameraController* CameraController() const = 0;
    virtual engine::Transform* SpawnObjectsRoot() const = 0;
    virtual engine::Transform* PlayableGameCenterPoint() const = 0;
};
