#pragma once
// A text file of the content tree (its GUID in a "<file>.meta" sidecar), read whole as UTF-8
// with a leading byte order mark dropped. Named after the file without extension.
#include <string>

#include "engine/content/Asset.h"

namespace engine {

class TextAsset : public Asset {
    ENGINE_CLASS(TextAsset, Asset)

public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    std::string _text;
};

}  // namespace engine
