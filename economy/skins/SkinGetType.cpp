/*
 * Turns a way to obtain a skin into its JSON number and back; a read that fails reports an error
 * and leaves the output untouched.
 */
#include "economy/skins/SkinGetType.h"

#include "engine/core/FieldCodec.h"

bool engine::JsonCodec<SkinGetType>::Read(const Json& json, SkinGetType& out, ReadContext& context) {
    if (!json.is_number_integer() || !IsSkinGetType(json.get<std::int64_t>()))
        return context.Error("expected a way to obtain a skin (a whole number from 0 to 7)"), false;
    out = static_cast<SkinGetType>(json.get<std::int64_t>());
    return true;
}

engine::Json engine::JsonCodec<SkinGetType>::Write(SkinGetType value, WriteContext&) { return static_cast<std::int32_t>(value); }
