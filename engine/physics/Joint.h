#pragma once
// Joints tie the body on their own object to a connected body, or to the world when there is
// none (never set, set to none, or destroyed). A joint needs a body on its own object (an
// error line at enable otherwise). It holds while active; the frames are taken from the poses
// at the moment it connects (enable, a new connected body or anchor, or either body coming
// into the simulation), so it keeps the bodies as they were then; a body's new colliders, mass
// or kinematic flag keep the frames. A connected body that is not simulated (inactive, no
// collider, or built only at the next step) leaves the joint waiting. A joint whose load passes its break force or torque
// breaks: IJointBreakHandler::OnJointBreak on its object, then it is destroyed. Both kinds are
// Bullet 6-DOF spring constraints; the joint frame is the own body's local frame at `anchor`.
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btGeneric6DofSpring2Constraint;

namespace engine {

class Rigidbody;
struct PhysicsEntry;

class Joint : public Component {
    ENGINE_CLASS(Joint, Component)

public:
    static void DeclareFields(FieldList<Joint>& fields);
    ~Joint() override;

    Rigidbody* GetConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    float GetBreakForce() const { return _breakForce; }
    void SetBreakForce(float force);
    float GetBreakTorque() const { return _breakTorque; }
    void SetBreakTorque(float torque);
    Vector3 GetAnchor() const { return _anchor; }
    void SetAnchor(Vector3 anchor);
    // True while the constraint is in the world.
    bool IsConnected() const { return _constraint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics internals.
    bool Touches(const PhysicsEntry& entry) const;
    // True while connected to this Bullet body (cheaper than Touches, for connected joints).
    bool Holds(const btRigidBody& rigid) const;
    // Connects when both bodies are simulated as they stand (their marked changes waiting).
    void Connect();
    void Disconnect();
    // Before a step: break threshold for this step length, drive strengths.
    virtual void PrepareStep(float dt);
    // After a step: true when the constraint broke (it is then already out of the world).
    bool TakeBreak();

protected:
    // The degrees of freedom and drives of this kind of joint.
    virtual void Configure(btGeneric6DofSpring2Constraint& constraint) = 0;
    void Reconnect();
    void ConnectNow();
    btGeneric6DofSpring2Constraint* Constraint() const { return _constraint.get(); }

private:
    struct ConstraintDeleter {
        void operator()(btGeneric6DofSpring2Constraint* constraint) const;
    };

    Ref<Rigidbody> _connectedBody;
    bool _hadConnectedBody = false;
    float _breakForce = std::numeric_limits<float>::infinity();
    float _breakTorque = std::numeric_limits<float>::infinity();
    Vector3 _anchor;
    std::unique_ptr<btGeneric6DofSpring2Constraint, ConstraintDeleter> _constraint;
    bool _registered = false;
    bool _broken = false;
};

// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
    ENGINE_CLASS(FixedJoint, Joint)

public:
    static void DeclareFields(FieldList<FixedJoint>& fields);

protected:
    void Configure(btGeneric6DofSpring2Constraint& constraint) override;
};

enum class ConfigurableJointMotion { Locked, Limited, Free };

// A spring towards the target: torque = spring × angle error − damper × angular speed, never
// above maximumForce.
struct JointDrive {
    static void DeclareFields(FieldList<JointDrive>& fields);
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::infinity();
};

// Each axis locked, limited or free; angular springs drive the body towards `targetRotation`,
// the body's rotation relative to the connected frame as it was when the joint connected
// (identity: back to that pose). X turns about the joint's X axis (angularXDrive), Y and Z
// share angularYZDrive. Limits are in metres (linear, symmetric) and degrees; the Y limit is
// kept within 89 degrees, as the Bullet constraint needs.
class ConfigurableJoint : public Joint {
    ENGINE_CLASS(ConfigurableJoint, Joint)

public:
    static void DeclareFields(FieldList<ConfigurableJoint>& fields);

    ConfigurableJointMotion GetXMotion() const { return _xMotion; }
    void SetXMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion GetYMotion() const { return _yMotion; }
    void SetYMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion GetZMotion() const { return _zMotion; }
    void SetZMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion GetAngularXMotion() const { return _angularXMotion; }
    void SetAngularXMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion GetAngularYMotion() const { return _angularYMotion; }
    void SetAngularYMotion(ConfigurableJointMotion motion);
    ConfigurableJointMotion GetAngularZMotion() const { return _angularZMotion; }
    void SetAngularZMotion(ConfigurableJointMotion motion);
    float GetLinearLimit() const { return _linearLimit; }
    void SetLinearLimit(float limit);
    float GetLowAngularXLimit() const { return _lowAngularXLimit; }
    void SetLowAngularXLimit(float degrees);
    float GetHighAngularXLimit() const { return _highAngularXLimit; }
    void SetHighAngularXLimit(float degrees);
    float GetAngularYLimit() const { return _angularYLimit; }
    void SetAngularYLimit(float degrees);
    float GetAngularZLimit() const { return _angularZLimit; }
    void SetAngularZLimit(float degrees);

    JointDrive GetAngularXDrive() const { return _angularXDrive; }
    void SetAngularXDrive(JointDrive drive);
    JointDrive GetAngularYZDrive() const { return _angularYZDrive; }
    void SetAngularYZDrive(JointDrive drive);
    Quaternion GetTargetRotation() const { return _targetRotation; }
    void SetTargetRotation(Quaternion rotation);

    void PrepareStep(float dt) override;

protected:
    void Configure(btGeneric6DofSpring2Constraint& constraint) override;

private:
    void ApplyDrives();

    ConfigurableJointMotion _xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularZMotion = ConfigurableJointMotion::Free;
    float _linearLimit = 0;
    float _lowAngularXLimit = 0;
    float _highAngularXLimit = 0;
    float _angularYLimit = 0;
    float _angularZLimit = 0;
    JointDrive _angularXDrive;
    JointDrive _angularYZDrive;
    Quaternion _targetRotation;
};

}  // namespace engine
