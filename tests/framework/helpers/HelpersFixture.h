#pragma once
// Shared by the helper suites: a frame-driven runtime, objects made inactive so components can
// be configured before they wake, and fields set the way content sets them (references to
// live objects go as handles).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "tests/framework/time/FrameFixture.h"
#include "tests/support/ConfigureFields.h"

namespace helperstest {

class HelpersFixture : public FrameFixture {
protected:
    static nlohmann::json Handle(const engine::Object* object) {
        const engine::ObjectId id = object->GetInstanceId();
        return {{"handle", {id.index, id.generation}}};
    }
    static void Configure(engine::Object& object, const nlohmann::json& fields) { testsupport::ConfigureFields(object, fields); }
    static engine::GameObject* Inactive(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        return object;
    }
    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
};

}  // namespace helperstest
