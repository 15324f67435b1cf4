#pragma once
// The result record of the addressable-content loader. Kept for content and code written against
// it; nothing in the framework fills or reads it.
#include "engine/core/Object.h"

namespace Quenlow::ResourcesFramework {

struct AddressableLoadInfo {
    engine::Ref<engine::Object> Result;
    bool IsDuplicateTransaction = false;
};

}  // namespace Quenlow::ResourcesFramework
