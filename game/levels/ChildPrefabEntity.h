#pragma once
// The root component of a child template that a level loads at initialisation
// (CommonLevelChildLoader). Load puts the new copy where its entry says.
#include <memory>

#include "engine/core/Component.h"
#include "game/levels/CommonChildPrefabInfo.h"

class ChildPrefabEntity : public engine::Behaviour {
    ENGINE_CLASS(ChildPrefabEntity, engine::Behaviour)

public:
    virtual std::unique_ptr<CommonChildPrefabInfo> DefaultInfoInstance() const { return std::make_unique<DefaultChildPrefabInfo>(); }
    // An editor step: fills an entry from this object. Does nothing here.
    virtual void FillInfo(CommonChildPrefabInfo& /*info*/) {}
    // World position and rotation, local scale.
    virtual void Load(const CommonChildPrefabInfo& info);
    virtual void Unload() {}
};
