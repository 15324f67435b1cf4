#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER(Rigidbody);

void Rigidbody::DeclareFields(FieldList<Rigidbody>& fields) { fields.Add("isKinematic", &Rigidbody::_isKinematic); }

}  // namespace engine
