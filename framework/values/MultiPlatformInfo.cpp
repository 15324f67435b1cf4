/*
 * Each typed variant forwards to the same base template helper, so all four declare the same two
 * field names and differ only in the value type.
 */
#include "framework/values/MultiPlatformInfo.h"

#include "engine/core/FieldCodec.h"

void MultiPlatformBoolInfo::DeclareFields(engine::FieldList<MultiPlatformBoolInfo>& fields) {
    DeclarePlatformFields(fields);
}

void MultiPlatformFloatInfo::DeclareFields(engine::FieldList<MultiPlatformFloatInfo>& fields) {
    DeclarePlatformFields(fields);
}

void MultiPlatformIntInfo::DeclareFields(engine::FieldList<MultiPlatformIntInfo>& fields) {
    DeclarePlatformFields(fields);
}

void MultiPlatformStringInfo::DeclareFields(engine::FieldList<MultiPlatformStringInfo>& fields) {
    DeclarePlatformFields(fields);
}
