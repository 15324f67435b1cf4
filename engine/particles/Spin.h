#pragma once
// Turns its object about its own local axes every frame, on scaled time: `rotateVector` holds
// degrees per second about X, Y and Z. Flying weapons write it every physics step to match
// their speed; the turn itself is a look and moves no body.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Spin : public Behaviour {
    ENGINE_CLASS(Spin, Behaviour)

public:
    static void DeclareFields(FieldList<Spin>& fields);

    Vector3 RotateVector() const { return _rotateVector; }
    // A non-finite component is refused with an error line.
    void SetRotateVector(Vector3 degreesPerSecond);

    // Turns by `deltaTime` seconds' worth (the frame does this in Update).
    void Turn(float deltaTime);
    void Update() override;

private:
    Vector3 _rotateVector;
};

}  // namespace engine
