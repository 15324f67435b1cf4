/*
 * Resolves the name once; the sign test avoids an undefined shift by -1.
 */
#include "framework/helpers/LayerInfo.h"

#include "framework/helpers/LayerUtills.h"

LayerInfo::LayerInfo(std::string name) : _name(std::move(name)) {
    _layer = LayerUtills::GetLayer(_name);
    _layerMask = _layer < 0 ? 0u : 1u << _layer;
}
