/*
 * Copies a saved entry by its raw type tag and text without decoding the value, so the copy does
 * not depend on the value being readable.
 */
#include "framework/saving/UnreadableSaveEntry.h"

#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"

namespace SavedEntries {

std::string KeepUnreadableAside(std::string_view key, std::string_view file) {
    engine::SaveStore& store = engine::Runtime::Current().Save();
    const auto raw = store.ReadRaw(key, file);
    if (!raw) return {};
    std::string aside = std::string(key) + std::string(UnreadableSuffix);
    store.WriteRaw(aside, raw->typeTag, raw->text, file);
    return aside;
}

}  // namespace SavedEntries
