/*
 * Checks that a math value read from JSON is merged over the value the target already holds, and
 * that a failed read leaves the target as it was. Each test hands ReadValue some JSON, a target
 * and the shared context, which counts the errors and gives the log lines their file name. Two
 * tests also write a value and read it back.
 */
#include "engine/core/MathJson.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Math values refer to no objects, so both lookups can answer null.
class NoReferences : public ReadContext {
public:
    Object* ResolveLocal(const std::string&) override { return nullptr; }
    Object* ResolveGuid(const std::string&) override { return nullptr; }
};

class MathJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        _runtime.GetLog().AddSink(_log);
        _context.file = "test.json";
    }

    Runtime _runtime;
    std::shared_ptr<LogCapture> _log = std::make_shared<LogCapture>();
    NoReferences _context;
};

TEST_F(MathJsonTest, MembersLeftOutKeepTheDefault) {
    Vector3 v(1, 2, 3);
    ASSERT_TRUE(ReadValue(Json::parse(R"({"y": 5})"), v, _context));
    EXPECT_EQ(v, Vector3(1, 5, 3));
    Color c = Color::White();
    ASSERT_TRUE(ReadValue(Json::parse(R"({"r": 0.5, "a": 0})"), c, _context));
    EXPECT_EQ(c, Color(0.5f, 1, 1, 0));
    EXPECT_EQ(_context.ErrorCount(), 0);
}

TEST_F(MathJsonTest, WrongMemberTypeKeepsTheWholeValue) {
    Vector2 v(1, 1);
    // x is valid, yet v stays (1, 1) and does not become (4, 1): a value is taken whole or not at
    // all.
    EXPECT_FALSE(ReadValue(Json::parse(R"({"x": 4, "y": "up"})"), v, _context));
    EXPECT_EQ(v, Vector2(1, 1));
    EXPECT_FALSE(ReadValue(Json::parse("[1, 2]"), v, _context));
    Quaternion q;
    // Four zeros have no length and so make no rotation; q keeps its identity.
    EXPECT_FALSE(ReadValue(Json::parse(R"({"x": 0, "y": 0, "z": 0, "w": 0})"), q, _context));
    EXPECT_EQ(q, Quaternion::Identity());
    EXPECT_EQ(_context.ErrorCount(), 3);
    EXPECT_TRUE(_log->Contains("test.json"));
}

TEST_F(MathJsonTest, ABoxReadsItsCentreAndSizeAndABadMemberKeepsTheWholeBox) {
    Bounds box(Vector3(1, 1, 1), Vector3(2, 2, 2));
    // Only x is given, so y and z of the size stay 2.
    ASSERT_TRUE(ReadValue(Json::parse(R"({"size": {"x": 4}})"), box, _context));
    EXPECT_EQ(box.center, Vector3(1, 1, 1));
    EXPECT_EQ(box.Size(), Vector3(4, 2, 2));
    EXPECT_FALSE(ReadValue(Json::parse(R"({"center": {"x": 9}, "size": {"y": "tall"}})"), box, _context));
    EXPECT_EQ(box.center, Vector3(1, 1, 1)) << "the centre read before the fault is not kept either";
    EXPECT_TRUE(_log->Contains("size"));
    WriteContext write;
    Bounds back;
    ASSERT_TRUE(ReadValue(WriteValue(box, write), back, _context));
    EXPECT_EQ(back.center, box.center);
    EXPECT_EQ(back.Size(), box.Size());
}

TEST_F(MathJsonTest, CurveRoundTrip) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 1, 2, 5);
    WriteContext write;
    const Json json = WriteValue(curve, write);
    AnimationCurve back;
    ASSERT_TRUE(ReadValue(json, back, _context));
    EXPECT_EQ(back.Keys(), curve.Keys());
    // Halfway between (0, 1) and (2, 5): 1 + 4 / 2 = 3.
    EXPECT_FLOAT_EQ(back.Evaluate(1), 3.0f);
}

}  // namespace
}  // namespace engine
