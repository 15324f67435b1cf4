#pragma once
// Editor marker: the kind of asset a resource-link field accepts, as a registered class name
// ("Object", the base of every asset, when not given). Data only.
#include <string>

struct ResourceLinkAttribute {
    std::string ResourceType = "Object";
};
