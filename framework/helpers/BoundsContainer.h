#pragma once
// An axis-aligned box placed in content (centre and size, world units) with an axis mask, for
// code that keeps a point inside an area (a camera inside the playfield). The box is data
// only: moving the object does not move it.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "framework/values/VectorAxis.h"

class BoundsContainer : public engine::Behaviour {
    ENGINE_CLASS(BoundsContainer, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<BoundsContainer>& fields);

    VectorAxis Axis() const { return _axis; }
    const engine::Bounds& Bounds() const { return _bounds; }
    // Moves the box's centre by offset.
    void SetCenterOffset(engine::Vector3 offset);

private:
    VectorAxis _axis = VectorAxis::All;
    engine::Bounds _bounds;
};
