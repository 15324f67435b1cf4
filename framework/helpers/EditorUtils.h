#pragma once
// Editor-only services. The game has no editor at run time, so these do nothing there; they
// exist so that shared code can call them unconditionally.
#include "engine/core/Object.h"

class EditorUtils {
public:
    // Marks an asset changed for the editor to save.
    static void SetAssetDirty(engine::Object* object);
};
