#pragma once
// Stand-in for the slicing package's blade component and its cut request: a request is only
// recorded (per runtime), so that the damage path that asks for a cut can be checked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class SlicerBlade : public engine::Behaviour {
    ENGINE_CLASS(SlicerBlade, engine::Behaviour)
};

struct SliceRequest {
    engine::Ref<engine::GameObject> Target;
    engine::Ref<SlicerBlade> Blade;
};

class SliceRequests {
public:
    static void Request(engine::GameObject& target, SlicerBlade& blade);
    static std::vector<SliceRequest>& All();
};
