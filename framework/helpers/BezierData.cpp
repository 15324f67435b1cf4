#include "framework/helpers/BezierData.h"

#include "engine/core/Log.h"

namespace {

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
