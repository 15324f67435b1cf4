#pragma once
// Shared by the helper suites: a frame-driven runtime, objects made inactive so components can
// be configured before they wake, and fields set the way content sets them (references to
// live objects go as handles).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "tests/framework/time/FrameFixture.h"

namespace helperstest {

class HelpersFixture : public FrameFixture {
protected:
    static nlohmann::json Handle(const engine::Object* object) {
        const engine::ObjectId id = object->GetInstanceId();
        return {{"handle", {id.index, id.generation}}};
    }
    // Sets serialized fields; every fault fails the test.
    static void Configure(engine::Object& object, const nlohmann::json& fields) {
        class HandlesOnly final : public engine::ReadContext {
        public:
            engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
            engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
        } context;
        context.file = "test fields";
        engine::ReadObjectFields(object, fields, context);
        EXPECT_EQ(context.ErrorCount(), 0);
    }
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
