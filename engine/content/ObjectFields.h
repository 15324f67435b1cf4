#pragma once
// Serialized fields of a whole object: its class's fields and those of every base. Reading
// looks a name up from the most derived class down (a derived field hides a base field of the
// same name); an unknown name or a bad value is one error line through the context and leaves
// the member at its current value. Writing gives base fields first, in declaration order;
// copying goes in the same order.
#include "engine/core/FieldCodec.h"

namespace engine {

// `fields` must be a JSON object; returns false when anything was reported.
bool ReadObjectFields(Object& object, const Json& fields, ReadContext& context);
Json WriteObjectFields(const Object& object, WriteContext& context);
// Every declared field of `from` into `to`, which is of the same class; false when a value
// could not be copied.
bool CopyObjectFields(const Object& from, Object& to, CopyContext& context);

}  // namespace engine
