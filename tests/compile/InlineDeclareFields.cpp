// Compiled by the DeclareFieldsNeedsTheFieldCodecs tests only, never linked: a class that
// defines DeclareFields where the field codecs are not included must stop the build with a
// message naming the header, and compile once that header is included.
#include "engine/core/Component.h"
#ifdef WITH_FIELD_CODECS
#include "engine/core/FieldCodec.h"
#endif

class InlineFields : public engine::Behaviour {
    ENGINE_CLASS(InlineFields, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<InlineFields>& fields) { fields.Add("speed", &InlineFields::speed); }

    float speed = 1;
};

const engine::ClassInfo& InlineFieldsClass() { return InlineFields::StaticClass(); }
