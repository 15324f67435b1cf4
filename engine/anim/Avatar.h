#pragma once
// The skeleton description an animator maps humanoid clips through. Our clips address bones
// by path, so an avatar carries nothing yet: it is a value fighters and skins hand to their
// animators (an asset of class "Avatar"), kept so content and code can set it.
#include "engine/content/Asset.h"

namespace engine {

class Avatar : public Asset {
    ENGINE_CLASS(Avatar, Asset)
};

}  // namespace engine
