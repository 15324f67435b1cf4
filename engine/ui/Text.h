#pragma once
// A graphic showing a plain text (no markup interpretation) at a font size in pixels.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    ENGINE_CLASS(Text, Graphic)

public:
    static void DeclareFields(FieldList<Text>& fields);

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    // At least 1.
    void SetFontSize(int fontSize);

private:
    std::string _text;
    int _fontSize = 14;
};

}  // namespace engine
