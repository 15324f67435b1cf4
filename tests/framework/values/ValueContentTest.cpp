/*
 * Checks that settings can be filled from JSON, both as plain records through ReadValue and as
 * registered classes through ReadFields. Keys are matched to fields by name, so renaming a field
 * here would cut it off from content already written. A read gets a context that resolves
 * references and counts errors; the one used here resolves nothing.
 */
#include "engine/core/FieldCodec.h"
#include "framework/values/DeviceSpecificSettingsStorage.h"
#include "framework/values/FogConfiguration.h"
#include "framework/values/MinMaxInt.h"
#include "framework/values/TweenInfo.h"
#include "framework/values/UrlConfig.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

// Answers null for both kinds of reference. That is enough because the JSON in these tests holds
// only plain values and no references.
class NoReferences : public engine::ReadContext {
public:
    engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
    engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
};

class ValueContentTest : public ValuesTest {
protected:
    NoReferences _context;
};

TEST_F(ValueContentTest, RecordsReadTheirFieldsByName) {
    FogConfiguration fog;
    ASSERT_TRUE(engine::ReadValue(
        engine::Json::parse(R"({"IsFog": true, "Color": {"r": 0.5, "g": 0.25, "b": 1}, "Mode": 3, "End": 80})"), fog,
        _context));
    EXPECT_TRUE(fog.IsFog);
    // The JSON gives no "a", and the alpha is expected to be 0, not 1.
    EXPECT_EQ(fog.Color, engine::Color(0.5f, 0.25f, 1, 0));
    // The enum is read from its number, 3, so the numbering of the modes is part of the content
    // format.
    EXPECT_EQ(fog.Mode, engine::FogMode::ExponentialSquared);
    EXPECT_EQ(fog.End, 80.0f);

    MinMaxInt range;
    ASSERT_TRUE(engine::ReadValue(engine::Json::parse(R"({"Min": 2, "Max": 5})"), range, _context));
    EXPECT_EQ(range, (MinMaxInt{2, 5}));

    TweenInfoVector tween;
    ASSERT_TRUE(engine::ReadValue(
        engine::Json::parse(R"({"Duration": 0.3, "Value": {"x": 1, "y": 2, "z": 3},
                               "Curve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})"),
        tween, _context));
    EXPECT_EQ(tween.Value, engine::Vector3(1, 2, 3));
    // A curve is written as an array of keys, and Length() counts those keys.
    EXPECT_EQ(tween.Curve.Length(), 2);
    // The same context served all three reads, so this one check covers them together.
    EXPECT_EQ(_context.ErrorCount(), 0);
}

TEST_F(ValueContentTest, SettingsAssetsAreRegisteredWithTheirFields) {
    const engine::ClassInfo* info = engine::ClassRegistry::Find("UrlConfig");
    ASSERT_NE(info, nullptr);
    // The object is made through the registry by class name, as a generic loader would do it,
    // without naming the type.
    auto object = info->Create();
    ASSERT_TRUE(engine::ReadFields(info->OwnFields(), object.get(),
                                   engine::Json::parse(R"({"_link": {"_android": "https://a", "_ios": "https://i"}})"),
                                   _context));
    // A static_cast checks nothing at run time; it holds because the object came from the entry
    // found under "UrlConfig".
    const auto& config = static_cast<const UrlConfig&>(*object);
    EXPECT_EQ(config.Link().Value(), "https://a");
    EXPECT_EQ(config.Link().IosValue(), "https://i");

    for (const char* name : {"TextsSettings", "CurvesStorage", "DeviceSpecificSettingsStorage"})
        EXPECT_NE(engine::ClassRegistry::Find(name), nullptr) << name;
    const engine::ClassInfo* storage = engine::ClassRegistry::Find("DeviceSpecificSettingsStorage");
    ASSERT_NE(storage->FindField("QualityInfos"), nullptr);
}

}  // namespace
