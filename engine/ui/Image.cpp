#include "engine/ui/Image.h"

#include "engine/core/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Image);

void Image::DeclareFields(FieldList<Image>& fields) {
    fields.Add("sprite", &Image::_sprite)
        .Add("type", &Image::_type)
        .AddAccessor("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float fillAmount) { _fillAmount = Clamp01(fillAmount); }

void Image::SetNativeSize() {
    const Sprite* sprite = _sprite.Get();
    RectTransform* rect = GetRectTransform();
    if (sprite == nullptr || rect == nullptr) return;
    // The native size is a plain size, so the anchors collapse to one point first.
    rect->SetAnchorMax(rect->AnchorMin());
    rect->SetSizeDelta({sprite->Width(), sprite->Height()});
}

}  // namespace engine
