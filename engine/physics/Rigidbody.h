#pragma once
// A simulated body on a game object; the solid colliders of the same object are its shape.
// A kinematic body is moved by code, never by the simulation. The body is in the world while
// active and has at least one enabled solid collider; a body without one keeps its values but
// is not simulated. Angular velocities are in radians per second. Every vector input must be
// finite: a non-finite one logs an error and is ignored.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
    ENGINE_CLASS(Rigidbody, Component)

public:
    static void DeclareFields(FieldList<Rigidbody>& fields);
    ~Rigidbody() override;

    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);
    bool GetUseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float GetMass() const { return _mass; }
    void SetMass(float mass);
    float GetDrag() const { return _drag; }
    void SetDrag(float drag);
    bool GetDetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);

    Vector3 GetVelocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    float GetMaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float maximum);
    float Speed() const { return GetVelocity().Magnitude(); }

    // Moves body and transform together.
    Vector3 GetPosition() const;
    void SetPosition(Vector3 position);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Steps the world from the first body's fixed update: bodies run last in the fixed phase.
    int ExecutionOrder() const override { return 30000; }
    void FixedUpdate() override;

    PhysicsEntry* Entry() const { return _entry; }
    void ApplySettings();

private:
    void Leave();
    void Rebuild();

    bool _isKinematic = false;
    bool _useGravity = true;
    bool _detectCollisions = true;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _maxAngularVelocity = 7.0f;
    Vector3 _velocity;
    Vector3 _angularVelocity;
    PhysicsEntry* _entry = nullptr;
};

}  // namespace engine
