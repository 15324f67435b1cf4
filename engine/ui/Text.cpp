/*
 * Declares the text's fields and keeps font size and alignment within their limits. Both are
 * declared through their setters, so values arriving as fields meet the same checks as values set
 * by code.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"

namespace engine {

ENGINE_REGISTER(Text);

void Text::DeclareFields(FieldList<Text>& fields) {
    fields.Add("text", &Text::_text).AddAccessor("fontSize", &Text::FontSize, &Text::SetFontSize)
        .AddAccessor("alignment", &Text::Alignment, &Text::SetAlignment)
        .Add("wrap", &Text::_wrap);
}

void Text::SetAlignment(TextAnchor alignment) {
    // Relies on UpperLeft and LowerRight being the lowest and highest values of the enum.
    if (alignment < TextAnchor::UpperLeft || alignment > TextAnchor::LowerRight) {
        LogError("Text alignment " + std::to_string(static_cast<int>(alignment)) + " of " + GetName() + " does not exist; it stays " +
                 std::to_string(static_cast<int>(_alignment)));
        return;
    }
    _alignment = alignment;
}

void Text::SetFontSize(int fontSize) {
    // Zero and negative sizes are logged and stored as 1.
    if (fontSize < 1) {
        LogError("Font size " + std::to_string(fontSize) + " of " + GetName() + " is below 1; 1 is used");
        fontSize = 1;
    }
    _fontSize = fontSize;
}

}  // namespace engine
