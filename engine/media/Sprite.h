#pragma once
// An image asset: the rectangle of a texture, in pixels, and the PNG file holding its pixels
// (a path under the content folder; empty: a sprite of that size with no pixels, drawn as its
// colour alone).
#include <string>

#include "engine/content/Asset.h"

namespace engine {

class Sprite : public Asset {
    ENGINE_CLASS(Sprite, Asset)

public:
    static void DeclareFields(FieldList<Sprite>& fields);

    float Width() const { return _width; }
    float Height() const { return _height; }
    const std::string& Texture() const { return _texture; }
    void SetTexture(std::string path) { _texture = std::move(path); }

private:
    float _width = 0;
    float _height = 0;
    std::string _texture;
};

}  // namespace engine
