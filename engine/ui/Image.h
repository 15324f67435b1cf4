#pragma once
// A graphic showing a sprite (may be none: a plain coloured rectangle), optionally filled
// only in part (fill amount 0..1, used by filled images such as progress bars).
#include "engine/core/Object.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class Image : public Graphic {
    ENGINE_CLASS(Image, Graphic)

public:
    static void DeclareFields(FieldList<Image>& fields);

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float fillAmount);

    // The sprite's size in pixels, the anchors joined at the minimum anchor; without a sprite,
    // nothing changes.
    void SetNativeSize() override;

private:
    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    float _fillAmount = 1;
};

}  // namespace engine
