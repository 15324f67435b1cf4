/*
 * Maps an update type to the matching delta of the engine's clock.
 */
#include "framework/timescale/TimeUtils.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

float TimeUtils::DeltaTime(TimeUpdateType updateType) {
    const engine::Time& time = engine::Runtime::Current().GetTime();
    switch (updateType) {
        case TimeUpdateType::None: return 0;
        case TimeUpdateType::Default: return time.DeltaTime();
        case TimeUpdateType::Fixed: return time.GetFixedDeltaTime();
        case TimeUpdateType::Unscaled: return time.UnscaledDeltaTime();
    }
    // Reached only by a number cast to the enum without a named value, since each listed case
    // returns.
    engine::LogError("TimeUtils.DeltaTime: unknown update type " + std::to_string(static_cast<int>(updateType)) + "; using 0");
    return 0;
}
