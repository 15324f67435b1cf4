/*
 * Defines two shared presets, each with a lock time of 0.05 seconds, and registers both fields for
 * content.
 */
#include "framework/pools/MulticallInfo.h"

#include "engine/core/FieldCodec.h"

const MulticallInfo MulticallInfo::Default{"", 0.05f};
const MulticallInfo MulticallInfo::CoinsFinishFlyIteraction{"coins_finish_fly_iteraction", 0.05f};

void MulticallInfo::DeclareFields(engine::FieldList<MulticallInfo>& fields) {
    fields.Add("Key", &MulticallInfo::Key).Add("LockTime", &MulticallInfo::LockTime);
}
