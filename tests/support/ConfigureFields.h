#pragma once
// Sets serialized fields on an object from JSON, as content would; references may only be
// handles ({"handle": [index, generation]}). Every fault fails the calling test.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/ObjectFields.h"

namespace testsupport {

inline void ConfigureFields(engine::Object& object, const nlohmann::json& fields) {
    class HandlesOnly final : public engine::ReadContext {
    public:
        engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
        engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
    } context;
    context.file = "test fields";
    engine::ReadObjectFields(object, fields, context);
    EXPECT_EQ(context.ErrorCount(), 0);
}

}  // namespace testsupport
