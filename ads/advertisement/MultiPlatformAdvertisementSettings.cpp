/*
 * Passes its field list on to DeclarePlatformFields and adds no field here.
 */
#include "ads/advertisement/MultiPlatformAdvertisementSettings.h"

#include "engine/core/FieldCodec.h"

void MultiPlatformAdvertisementSettings::DeclareFields(engine::FieldList<MultiPlatformAdvertisementSettings>& fields) {
    DeclarePlatformFields(fields);
}
