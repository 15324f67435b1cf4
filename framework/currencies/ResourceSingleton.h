#pragma once
// The common base of resource stores (the currencies, the skin families): a data-saving
// singleton that loads once at creation and saves when the application goes to the background.
#include "framework/singletons/DataSaverSingleton.h"

namespace Quenlow::ResourcesFramework {

template <class T>
class ResourceSingleton : public DataSaverSingleton<T> {};

}  // namespace Quenlow::ResourcesFramework
