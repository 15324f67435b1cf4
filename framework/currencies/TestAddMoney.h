#pragma once
// Demo scenes only: adds 100 main money when it starts.
// Nothing in the game's own scenes carries it.
#include "engine/core/Component.h"

namespace Quenlow::ResourcesFramework::Demo {

class TestAddMoney : public engine::Behaviour {
    ENGINE_CLASS_IN("Quenlow.ResourcesFramework.Demo", TestAddMoney, engine::Behaviour)

public:
    static constexpr float Amount = 100;

    void Start() override;
};

}  // namespace Quenlow::ResourcesFramework::Demo
