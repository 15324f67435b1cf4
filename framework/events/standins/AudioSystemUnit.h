#pragma once
// Stand-in for a sound (a data asset of clips and playing settings): only its identity exists,
// so that handlers can reference sounds in content.
#include "engine/content/Asset.h"

class AudioSystemUnit : public engine::Asset {
    ENGINE_CLASS(AudioSystemUnit, engine::Asset)
};
