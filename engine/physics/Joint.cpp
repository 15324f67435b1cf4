/*
 * Builds, tunes and tears down the Bullet 6-DOF constraint behind a joint. Enabling registers the
 * joint with the physics world and tries to connect; one that can't connect yet stays registered,
 * and PrepareStep tries again. Connect stores the constraint, lets Configure set its axes, then
 * adds it to the world. A new connected body or anchor rebuilds the constraint from the current
 * poses, while motions, limits and drives are written to the live one. After a step, TakeBreak
 * takes out a constraint that Bullet has disabled.
 */
#include "engine/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/MathJson.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(FixedJoint);
ENGINE_REGISTER(ConfigurableJoint);

namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;

bool Simulated(const Rigidbody* body) {
    return body != nullptr && body->IsAlive() && !body->IsBeingDestroyed() && body->Entry() != nullptr &&
           body->Entry()->inWorld;
}

bool CheckForce(float value, const std::string& what) {
    if (!std::isnan(value) && value >= 0) return true;
    LogError(what + ": the value must not be negative");
    return false;
}

// Spring and damper go straight into the solver and must be finite, while maximumForce may be
// infinite, which PrepareStep takes as no cap.
bool CheckDrive(const JointDrive& drive, const char* what) {
    const bool ok = std::isfinite(drive.positionSpring) && drive.positionSpring >= 0 &&
                    std::isfinite(drive.positionDamper) && drive.positionDamper >= 0 && !std::isnan(drive.maximumForce) &&
                    drive.maximumForce >= 0;
    if (!ok) LogError(std::string("ConfigurableJoint::") + what + ": spring and damper must be finite, none negative");
    return ok;
}

// Lower above upper leaves the axis free; equal limits lock it.
void SetAxis(btGeneric6DofSpring2Constraint& constraint, int axis, ConfigurableJointMotion motion, float low, float high) {
    float lower = 1.0f;
    float upper = -1.0f;
    if (motion == ConfigurableJointMotion::Locked) lower = upper = 0.0f;
    if (motion == ConfigurableJointMotion::Limited) {
        // Sorted because a swapped pair would read as a free axis: 30 and -10 degrees become the
        // range -10 to 30.
        lower = std::min(low, high);
        upper = std::max(low, high);
    }
    constraint.setLimit(axis, lower, upper);
}

// Uses the same X-Y-Z decomposition as the constraint's own angles, since PrepareStep subtracts
// one from the other. Angles are in radians.
btVector3 EulerOf(Quaternion rotation) {
    btVector3 angles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(rotation.Normalized())), angles);
    return angles;
}

}  // namespace

void JointDrive::DeclareFields(FieldList<JointDrive>& fields) {
    fields.Add("positionSpring", &JointDrive::positionSpring);
    fields.Add("positionDamper", &JointDrive::positionDamper);
    fields.Add("maximumForce", &JointDrive::maximumForce);
}

void Joint::DeclareFields(FieldList<Joint>& fields) {
    fields.Add("connectedBody", &Joint::_connectedBody);
    fields.Add("breakForce", &Joint::_breakForce);
    fields.Add("breakTorque", &Joint::_breakTorque);
    fields.Add("anchor", &Joint::_anchor);
}

void Joint::ConstraintDeleter::operator()(btGeneric6DofSpring2Constraint* constraint) const { delete constraint; }

// Covers a joint that dies without OnDisable: the world's list holds raw pointers, so this one
// must leave it.
Joint::~Joint() {
    Disconnect();
    if (_registered)
        if (PhysicsWorld::Impl* world = LiveWorldImpl()) std::erase(world->joints, this);
}

// Registration comes before ConnectNow because Connect refuses an unregistered joint.
void Joint::OnEnable() {
    if (GetComponent<Rigidbody>() == nullptr) {
        LogError(std::string(GetClass().Name()) + " on '" + GetGameObject()->GetName() + "': needs a Rigidbody on its object");
        return;
    }
    if (!_registered) {
        CurrentPhysicsWorld().Internal().joints.push_back(this);
        _registered = true;
    }
    ConnectNow();
}

// Leaves _broken alone, so a broken joint does not reconnect when enabled again. A second call, as
// from OnDestroy, finds nothing to undo.
void Joint::OnDisable() {
    Disconnect();
    if (!_registered) return;
    _registered = false;
    if (PhysicsWorld::Impl* world = LiveWorldImpl()) std::erase(world->joints, this);
}

void Joint::OnDestroy() { OnDisable(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    // Without the null test, clearing the connection on an object that has no Rigidbody would
    // compare null with null and log an error.
    if (body != nullptr && body == GetComponent<Rigidbody>()) {
        LogError(std::string(GetClass().Name()) + "::SetConnectedBody: a body can't be joined to itself");
        return;
    }
    _connectedBody = body;
    Reconnect();
}

void Joint::SetBreakForce(float force) {
    if (!CheckForce(force, std::string(GetClass().Name()) + "::SetBreakForce")) return;
    _breakForce = force;
}

void Joint::SetBreakTorque(float torque) {
    if (!CheckForce(torque, std::string(GetClass().Name()) + "::SetBreakTorque")) return;
    _breakTorque = torque;
}

void Joint::SetAnchor(Vector3 anchor) {
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(anchor.z)) {
        LogError(std::string(GetClass().Name()) + "::SetAnchor: the value must be finite");
        return;
    }
    _anchor = anchor;
    // The frames are fixed when the constraint is built, so a new anchor needs a rebuild from the
    // current poses.
    Reconnect();
}

bool Joint::Touches(const PhysicsEntry& entry) const {
    const Rigidbody* own = GetComponent<Rigidbody>();
    if (own != nullptr && own->Entry() == &entry) return true;
    const Rigidbody* other = _connectedBody.Get();
    return other != nullptr && other->Entry() == &entry;
}

bool Joint::Holds(const btRigidBody& rigid) const {
    return _constraint != nullptr && (&_constraint->getRigidBodyA() == &rigid || &_constraint->getRigidBodyB() == &rigid);
}

// An early return changes no state, so a later PrepareStep can try again.
void Joint::Connect() {
    if (_constraint != nullptr || !_registered || _broken || !IsActiveAndEnabled()) return;
    Rigidbody* own = GetComponent<Rigidbody>();
    if (!Simulated(own)) return;
    Rigidbody* other = _connectedBody.Get();
    // A connected body on its way out counts as none and ties the joint to the world; one merely
    // not simulated makes it wait.
    if (other != nullptr && other->IsBeingDestroyed()) other = nullptr;
    if (other != nullptr && !Simulated(other)) return;
    PhysicsWorld::Impl* world = LiveWorldImpl();
    if (world == nullptr) return;
    // The own body is Bullet's B, so the constraint's angles are its rotation relative to the
    // connected frame.
    btRigidBody& rigid = *own->Entry()->rigid;
    const btTransform frameInOwn(btQuaternion::getIdentity(), ToBt(_anchor));
    if (other != nullptr) {
        btRigidBody& connected = *other->Entry()->rigid;
        // Both frames get the same world pose, so the offsets start at zero. With unrotated
        // bodies, own at x = 5, connected at x = 2 and anchor x = 1, the joint is at world x = 6,
        // or x = 4 in the connected body.
        const btTransform frameInConnected = connected.getWorldTransform().inverse() * rigid.getWorldTransform() * frameInOwn;
        _constraint.reset(new btGeneric6DofSpring2Constraint(connected, rigid, frameInConnected, frameInOwn));
    } else {
        // Bullet pairs the body with its own fixed body and derives the other frame from the
        // current pose.
        _constraint.reset(new btGeneric6DofSpring2Constraint(rigid, frameInOwn));
    }
    // _constraint must be set by now: ApplyDrives, called from ConfigurableJoint::Configure,
    // fetches it through Constraint() and would otherwise skip the drives.
    Configure(*_constraint);
    // True turns off collisions between the two joined bodies.
    world->world.addConstraint(_constraint.get(), true);
    // A sleeping body would not react to the new constraint, so it is woken.
    rigid.activate(true);
}

void Joint::Disconnect() {
    if (_constraint == nullptr) return;
    // The world keeps a raw pointer to the constraint, so it is removed there before it is
    // deleted.
    if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->world.removeConstraint(_constraint.get());
    _constraint.reset();
}

void Joint::Reconnect() {
    Disconnect();
    ConnectNow();
}

// Readies both bodies first, which the retry in PrepareStep does not do; a body enabled in this
// frame could otherwise fail the Simulated test.
void Joint::ConnectNow() {
    // Bodies made or changed in this frame are built first, so the frames are taken now.
    for (const Rigidbody* body : {GetComponent<Rigidbody>(), _connectedBody.Get()})
        if (body != nullptr) body->ReadyEntry();
    Connect();
}

void Joint::PrepareStep(float dt) {
    if (_constraint == nullptr) Connect();
    if (_constraint == nullptr) return;
    // Bullet has one breaking threshold per constraint, an impulse, so the lower limit times the
    // step length is used: 600 and 300 at 0.02 s give 6. An infinite limit becomes SIMD_INFINITY.
    const float limit = std::min(_breakForce, _breakTorque) * dt;
    _constraint->setBreakingImpulseThreshold(std::isfinite(limit) ? limit : SIMD_INFINITY);
}

// Bullet's solver disables a constraint whose impulse reaches the threshold, so a disabled one
// means a break. _broken keeps Connect from building it again.
bool Joint::TakeBreak() {
    if (_constraint == nullptr || _constraint->isEnabled()) return false;
    Disconnect();
    _broken = true;
    return true;
}

void FixedJoint::DeclareFields(FieldList<FixedJoint>&) {}

void FixedJoint::Configure(btGeneric6DofSpring2Constraint& constraint) {
    constraint.setLinearLowerLimit(btVector3(0, 0, 0));
    constraint.setLinearUpperLimit(btVector3(0, 0, 0));
    constraint.setAngularLowerLimit(btVector3(0, 0, 0));
    constraint.setAngularUpperLimit(btVector3(0, 0, 0));
}

void ConfigurableJoint::DeclareFields(FieldList<ConfigurableJoint>& fields) {
    fields.Add("xMotion", &ConfigurableJoint::_xMotion);
    fields.Add("yMotion", &ConfigurableJoint::_yMotion);
    fields.Add("zMotion", &ConfigurableJoint::_zMotion);
    fields.Add("angularXMotion", &ConfigurableJoint::_angularXMotion);
    fields.Add("angularYMotion", &ConfigurableJoint::_angularYMotion);
    fields.Add("angularZMotion", &ConfigurableJoint::_angularZMotion);
    fields.Add("linearLimit", &ConfigurableJoint::_linearLimit);
    fields.Add("lowAngularXLimit", &ConfigurableJoint::_lowAngularXLimit);
    fields.Add("highAngularXLimit", &ConfigurableJoint::_highAngularXLimit);
    fields.Add("angularYLimit", &ConfigurableJoint::_angularYLimit);
    fields.Add("angularZLimit", &ConfigurableJoint::_angularZLimit);
    fields.Add("angularXDrive", &ConfigurableJoint::_angularXDrive);
    fields.Add("angularYZDrive", &ConfigurableJoint::_angularYZDrive);
    fields.Add("targetRotation", &ConfigurableJoint::_targetRotation);
}

// Writes to the live constraint instead of reconnecting, which keeps the frames. With no
// constraint, the value waits until Connect calls Configure.
#define ENGINE_JOINT_MOTION_SETTER(Name, member)                           \
    void ConfigurableJoint::Set##Name(ConfigurableJointMotion motion) {    \
        member = motion;                                                   \
        if (Constraint() != nullptr) Configure(*Constraint());             \
    }
ENGINE_JOINT_MOTION_SETTER(XMotion, _xMotion)
ENGINE_JOINT_MOTION_SETTER(YMotion, _yMotion)
ENGINE_JOINT_MOTION_SETTER(ZMotion, _zMotion)
ENGINE_JOINT_MOTION_SETTER(AngularXMotion, _angularXMotion)
ENGINE_JOINT_MOTION_SETTER(AngularYMotion, _angularYMotion)
ENGINE_JOINT_MOTION_SETTER(AngularZMotion, _angularZMotion)
#undef ENGINE_JOINT_MOTION_SETTER

#define ENGINE_JOINT_LIMIT_SETTER(Name, member)                                                  \
    void ConfigurableJoint::Set##Name(float value) {                                             \
        if (!std::isfinite(value)) {                                                             \
            LogError("ConfigurableJoint::Set" #Name ": the value must be finite");               \
            return;                                                                              \
        }                                                                                        \
        member = value;                                                                          \
        if (Constraint() != nullptr) Configure(*Constraint());                                   \
    }
ENGINE_JOINT_LIMIT_SETTER(LinearLimit, _linearLimit)
ENGINE_JOINT_LIMIT_SETTER(LowAngularXLimit, _lowAngularXLimit)
ENGINE_JOINT_LIMIT_SETTER(HighAngularXLimit, _highAngularXLimit)
ENGINE_JOINT_LIMIT_SETTER(AngularYLimit, _angularYLimit)
ENGINE_JOINT_LIMIT_SETTER(AngularZLimit, _angularZLimit)
#undef ENGINE_JOINT_LIMIT_SETTER

void ConfigurableJoint::SetAngularXDrive(JointDrive drive) {
    if (!CheckDrive(drive, "SetAngularXDrive")) return;
    _angularXDrive = drive;
    ApplyDrives();
}

void ConfigurableJoint::SetAngularYZDrive(JointDrive drive) {
    if (!CheckDrive(drive, "SetAngularYZDrive")) return;
    _angularYZDrive = drive;
    ApplyDrives();
}

void ConfigurableJoint::SetTargetRotation(Quaternion rotation) {
    // Normalizing would divide by nearly zero for a quaternion shorter than about 1e-6; the test
    // uses the squared length, hence 1e-12.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || Quaternion::Dot(rotation, rotation) < 1e-12f) {
        LogError("ConfigurableJoint::SetTargetRotation: the rotation must be finite and not zero");
        return;
    }
    _targetRotation = rotation.Normalized();
    ApplyDrives();
}

void ConfigurableJoint::Configure(btGeneric6DofSpring2Constraint& constraint) {
    // The sign is dropped, so -0.5 and 0.5 both allow half a metre each way. With Limited, a limit
    // of 0 locks the axis.
    const float linear = std::fabs(_linearLimit);
    SetAxis(constraint, 0, _xMotion, -linear, linear);
    SetAxis(constraint, 1, _yMotion, -linear, linear);
    SetAxis(constraint, 2, _zMotion, -linear, linear);
    SetAxis(constraint, 3, _angularXMotion, _lowAngularXLimit * DegToRad, _highAngularXLimit * DegToRad);
    // Y is the middle angle of the X-Y-Z decomposition, which becomes ambiguous at 90 degrees. A
    // limit of 120 is cut to 89, about 1.553 radians.
    const float y = std::min(std::fabs(_angularYLimit), 89.0f) * DegToRad;
    SetAxis(constraint, 4, _angularYMotion, -y, y);
    const float z = std::fabs(_angularZLimit) * DegToRad;
    SetAxis(constraint, 5, _angularZMotion, -z, z);
    ApplyDrives();
}

void ConfigurableJoint::ApplyDrives() {
    btGeneric6DofSpring2Constraint* constraint = Constraint();
    if (constraint == nullptr) return;
    const btVector3 target = EulerOf(_targetRotation);
    for (int axis = 3; axis < 6; ++axis) {
        const JointDrive& drive = axis == 3 ? _angularXDrive : _angularYZDrive;
        // A damper alone also switches the spring on: with stiffness 0 it brakes the rotation
        // without pulling towards the target.
        const bool on = drive.positionSpring > 0 || drive.positionDamper > 0;
        constraint->enableSpring(axis, on);
        if (!on) continue;
        // False keeps Bullet from lowering the stiffness or damping on its own to suit the step
        // length.
        constraint->setStiffness(axis, drive.positionSpring, false);
        constraint->setDamping(axis, drive.positionDamper, false);
        constraint->setEquilibriumPoint(axis, target[axis - 3]);
    }
}

void ConfigurableJoint::PrepareStep(float dt) {
    Joint::PrepareStep(dt);
    btGeneric6DofSpring2Constraint* constraint = Constraint();
    if (constraint == nullptr) return;
    // With no finite cap the strengths from ApplyDrives stand; the setter that lifts a cap writes
    // them again, replacing any softened value.
    const bool capped = std::isfinite(_angularXDrive.maximumForce) || std::isfinite(_angularYZDrive.maximumForce);
    if (!capped) return;
    // Bullet's springs have no force cap: soften the spring for this step where the full one
    // would pull harder than the maximum.
    constraint->calculateTransforms();
    const btVector3 target = EulerOf(_targetRotation);
    for (int axis = 3; axis < 6; ++axis) {
        const JointDrive& drive = axis == 3 ? _angularXDrive : _angularYZDrive;
        if (drive.positionSpring <= 0) continue;
        const float error = std::fabs(constraint->getAngle(axis - 3) - target[axis - 3]);
        float stiffness = drive.positionSpring;
        // Spring 100, error 0.5 rad and maximum 20: the pull of 50 is too strong, so stiffness
        // becomes 40, and 40 × 0.5 = 20. An error of 0 gives no pull and so is not divided by.
        if (std::isfinite(drive.maximumForce) && stiffness * error > drive.maximumForce)
            stiffness = drive.maximumForce / error;
        // Written even when not softened, so an earlier step's reduced value does not linger once
        // the error shrinks.
        constraint->setStiffness(axis, stiffness, false);
    }
}

}  // namespace engine
