#pragma once
// A resource store that takes payloads of type A: amounts for currencies, skin grants and
// progress steps for skin families. Rewards grant through AddResource and take back through
// RemoveResource.
#include "framework/currencies/ResourceSingleton.h"

namespace Quenlow::ResourcesFramework {

template <class T, class A>
class ResourceHandler : public ResourceSingleton<T> {
public:
    virtual void AddResource(A addValue) = 0;
    virtual void RemoveResource(A removeValue) = 0;
};

}  // namespace Quenlow::ResourcesFramework
