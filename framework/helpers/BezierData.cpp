/*
 * Turns three scene references into a plain curve value by reading each transform's position once,
 * so moving the transforms later does not change a value already returned.
 */
#include "framework/helpers/BezierData.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"

namespace {

// The text in which only names the point in the error line. With Point2 missing, the curve bends
// towards the world origin.
engine::Vector3 WorldPosition(const engine::Ref<engine::Transform>& point, const char* which) {
    if (const engine::Transform* transform = point.Get()) return transform->GetPosition();
    engine::LogError(std::string("BezierData: ") + which + " is missing; using the origin");
    return engine::Vector3::Zero();
}

}  // namespace

BezierDataInfo BezierData::Info() const {
    return BezierDataInfo{WorldPosition(Point1, "Point1"), WorldPosition(Point2, "Point2"), WorldPosition(Point3, "Point3"),
                          Amount};
}

void BezierData::DeclareFields(engine::FieldList<BezierData>& fields) {
    fields.Add("Point1", &BezierData::Point1)
        .Add("Point2", &BezierData::Point2)
        .Add("Point3", &BezierData::Point3)
        .Add("Amount", &BezierData::Amount);
}
