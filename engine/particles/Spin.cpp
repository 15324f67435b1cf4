/*
 * Update hands the frame's scaled time to Turn, which scales the stored per-axis speeds by it and
 * multiplies the result onto the local rotation.
 */
#include "engine/particles/Spin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/MathJson.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(Spin);

void Spin::DeclareFields(FieldList<Spin>& fields) { fields.AddAccessor("rotateVector", &Spin::RotateVector, &Spin::SetRotateVector); }

void Spin::SetRotateVector(Vector3 degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond.x) || !std::isfinite(degreesPerSecond.y) || !std::isfinite(degreesPerSecond.z)) {
        LogError("Spin on '" + GetName() + "': the rotate vector is not finite; it stays as it was");
        return;
    }
    _rotateVector = degreesPerSecond;
}

void Spin::Turn(float deltaTime) {
    // Negated so that a NaN step is refused too, along with zero and negative ones.
    if (!(deltaTime > 0)) return;
    Transform& transform = GetTransform();
    // At 90 degrees per second about Y, a step of 0.02 seconds adds 1.8 degrees.
    transform.SetLocalRotation(transform.GetLocalRotation() * Quaternion::Euler(_rotateVector * deltaTime));
}

void Spin::Update() { Turn(Runtime::Current().GetTime().DeltaTime()); }

}  // namespace engine
