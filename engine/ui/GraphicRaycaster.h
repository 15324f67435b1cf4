#pragma once
// A canvas's input receiver: the graphics of a canvas take hits only while the raycaster on
// that canvas's object is enabled. A canvas without one of its own takes hits through its
// nearest ancestor canvas's raycaster; none at all, no hits. The hit test itself is
// EventSystem::RaycastAll.
#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Behaviour {
    ENGINE_CLASS(GraphicRaycaster, Behaviour)
};

}  // namespace engine
