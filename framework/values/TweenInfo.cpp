/*
 * Lists one shared set of serialized fields for the scalar and the vector tween parameters.
 */
#include "framework/values/TweenInfo.h"

#include "engine/core/FieldCodec.h"

void TweenInfo::DeclareFields(engine::FieldList<TweenInfo>& fields) {
    DeclareTweenFields(fields);
}

void TweenInfoVector::DeclareFields(engine::FieldList<TweenInfoVector>& fields) {
    DeclareTweenFields(fields);
}
