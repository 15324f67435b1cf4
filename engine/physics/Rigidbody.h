#pragma once
// A physics body on a game object. For now it carries only the kinematic flag (a kinematic
// body is moved by code, never by the simulation); the physics core on Bullet grows it into
// the full body (gravity, drag, velocities, constraints, forces) and steps it then. Until
// that core exists nothing simulates, so the flag is plain state.
#include "engine/core/Component.h"

namespace engine {

class Rigidbody : public Component {
    ENGINE_CLASS(Rigidbody, Component)

public:
    static void DeclareFields(FieldList<Rigidbody>& fields);

    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic) { _isKinematic = isKinematic; }

private:
    bool _isKinematic = false;
};

}  // namespace engine
