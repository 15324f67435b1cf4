/*
 * Names the currency asset's private default balance and icon for the field codec; other code
 * reads them through the getters.
 */
#include "framework/currencies/CurrencyDataConfig.h"

#include "engine/core/FieldCodec.h"

namespace Quenlow::ResourcesFramework {

ENGINE_REGISTER(CurrencyDataConfig);

void CurrencyDataConfig::DeclareFields(engine::FieldList<CurrencyDataConfig>& fields) {
    fields.Add("defaultValue", &CurrencyDataConfig::defaultValue).Add("sprite", &CurrencyDataConfig::sprite);
}

}  // namespace Quenlow::ResourcesFramework
