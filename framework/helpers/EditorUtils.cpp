/*
 * The body is empty, so callers may pass any pointer, null included.
 */
#include "framework/helpers/EditorUtils.h"

void EditorUtils::SetAssetDirty(engine::Object*) {}
