#pragma once
// A simulated body on a game object; the solid colliders of its object and of the child objects
// without a body of their own are its shape (the body's object is the collided object). A
// kinematic body is moved by code, never by the simulation. The body is in the world while
// active with at least one enabled solid collider; a body without one keeps its values but is
// not simulated. Angular velocities are in radians per second at this API (not degrees).
// Constraints freeze world axes. Every vector input must be finite: a non-finite one logs an
// error and is ignored. Solver iterations and the depenetration cap left unset follow the
// world's defaults; the world solves with the largest iteration counts of its bodies. A new
// body and changes of kinematic, mass and collision detection are applied with the world's
// other changes before the next step, sync or query, or at once when a call of this body
// reads or drives the simulation (velocities, forces, pose).
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags, combinable with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Every continuous mode sweeps the body against the others between steps when it moves
// further than its own thickness in one step (for fast thrown weapons).
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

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

    RigidbodyConstraints GetConstraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    // The fastest the solver pushes this body out of an overlap, in metres per second.
    float GetMaxDepenetrationVelocity() const;
    void SetMaxDepenetrationVelocity(float maximum);
    int GetSolverIterations() const;
    void SetSolverIterations(int iterations);
    int GetSolverVelocityIterations() const;
    void SetSolverVelocityIterations(int iterations);
    CollisionDetectionMode GetCollisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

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

    PhysicsEntry* Entry() const { return _entry; }
    // The entry with its marked changes applied.
    PhysicsEntry* ReadyEntry() const;
    void ApplySettings();
    // Zeroes the velocity components of frozen axes (the simulation would still move them).
    void ApplyConstraintsToVelocities();

private:
    void Leave();
    void MarkModeChanged();

    bool _isKinematic = false;
    bool _useGravity = true;
    bool _detectCollisions = true;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _maxAngularVelocity = 7.0f;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
    float _maxDepenetrationVelocity = -1;  // below 0: the world's default
    int _solverIterations = 0;             // 0: the world's default
    int _solverVelocityIterations = 0;
    Vector3 _velocity;
    Vector3 _angularVelocity;
    PhysicsEntry* _entry = nullptr;
};

}  // namespace engine
