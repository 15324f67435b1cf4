/*
 * Registers the link asset's class and its one serialized field, and opens the stored link when
 * asked.
 */
#include "framework/values/UrlConfig.h"

#include "engine/core/Device.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(UrlConfig);

void UrlConfig::OpenLink() const {
    const std::string& link = _link.Value();
    if (link.empty()) return;
    engine::OpenUrl(link);
}

void UrlConfig::DeclareFields(engine::FieldList<UrlConfig>& fields) { fields.Add("_link", &UrlConfig::_link); }
