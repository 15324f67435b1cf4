#pragma once
// An image asset: the rectangle of a texture, in pixels.
#include "engine/content/Asset.h"

namespace engine {

class Sprite : public Asset {
    ENGINE_CLASS(Sprite, Asset)

public:
    static void DeclareFields(FieldList<Sprite>& fields);

    float Width() const { return _width; }
    float Height() const { return _height; }

private:
    float _width = 0;
    float _height = 0;
};

}  // namespace engine
