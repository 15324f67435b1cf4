#pragma once
// Draws one sprite in the world, tinted by its colour, in the renderer's sorting place.
#include "engine/math/Color.h"
#include "engine/media/Sprite.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
    ENGINE_CLASS(SpriteRenderer, Renderer)

public:
    static void DeclareFields(FieldList<SpriteRenderer>& fields);

    // Null when none is set.
    engine::Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(engine::Sprite* sprite) { _sprite = sprite; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

private:
    Ref<engine::Sprite> _sprite;
    Color _color = Color::White();
};

}  // namespace engine
