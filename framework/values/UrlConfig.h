#pragma once
// Settings asset holding one outside link (store page, privacy policy). Opening goes through
// engine::OpenUrl, which refuses anything but web and store links.
#include "engine/content/Asset.h"
#include "engine/core/ClassInfo.h"
#include "framework/values/MultiPlatformInfo.h"

class UrlConfig : public engine::Asset {
    ENGINE_CLASS(UrlConfig, engine::Asset)

public:
    // Does nothing for an empty link.
    void OpenLink() const;

    const MultiPlatformStringInfo& Link() const { return _link; }
    void SetLink(MultiPlatformStringInfo link) { _link = std::move(link); }

    static void DeclareFields(engine::FieldList<UrlConfig>& fields);

private:
    MultiPlatformStringInfo _link;
};
