#pragma once
// Keeps a saved entry that could not be used beside its key before anything overwrites it, so
// a damaged or edited value is never lost silently: the raw entry (its type tag and stored
// text) is copied under key + ".unreadable" in the same file, replacing an earlier copy.
// Nothing ever reads those copies back; they are there for a person looking at the file.
// Main thread only.
#include <string>
#include <string_view>

namespace SavedEntries {

inline constexpr std::string_view UnreadableSuffix = ".unreadable";

// Returns the key of the copy (empty when the entry does not exist).
std::string KeepUnreadableAside(std::string_view key, std::string_view file = {});

}  // namespace SavedEntries
