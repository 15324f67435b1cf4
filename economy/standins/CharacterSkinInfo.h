#pragma once
// Stand-in for the fighter skins' look data: for now only the renderer elements of its base;
// the avatar, colours, shine and spawned parts come with the fighter's look.
#include "economy/skins/RendererSkinInfo.h"

class CharacterSkinInfo : public RendererSkinInfo {};
