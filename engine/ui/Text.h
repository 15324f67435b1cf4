#pragma once
// A graphic showing a plain text (no markup interpretation) at a font size in pixels, placed in
// its rectangle by its alignment and, with wrapping on, broken into lines at the rectangle's width.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/render/TextAnchor.h"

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
    TextAnchor Alignment() const { return _alignment; }
    // An unknown value is one error line; the alignment stays.
    void SetAlignment(TextAnchor alignment);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }

private:
    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wrap = true;
};

}  // namespace engine
