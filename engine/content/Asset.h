#pragma once
// Base of settings and data assets: engine objects made from ".asset" files. The asset
// database keeps one live instance per asset file for the run, shared by every reference, so an
// asset may carry run-time state. Assets belong to no scene and receive no frame hooks.
#include "engine/core/ClassInfo.h"

namespace engine {

class Asset : public Object {
    ENGINE_CLASS(Asset, Object)
};

}  // namespace engine
