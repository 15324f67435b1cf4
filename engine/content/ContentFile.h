#pragma once
// Files of the content tree. Paths are '/'-separated and relative to the content root
// ("Assets/Resources/Prefabs/DelayManager.prefab"); resource paths are the part after the first
// "Resources/", without extension ("Prefabs/DelayManager"). A path that could leave the content
// root (empty, absolute, with a ".." part, a NUL or a backslash) is refused with one error
// line before any file is touched. Runtime-independent, so the guids tool can use it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentJson.h"

namespace engine {

// Empty when the path is acceptable, else why it is not.
std::string ContentPathProblem(std::string_view path);
// Logs "Refused <what> '<path>': <reason>" for an unsafe path.
bool CheckContentPath(std::string_view path, std::string_view what);
// The path with NUL bytes shown as "\0", for log lines.
std::string PrintablePath(std::string_view path);

// The part of a project path after the first "Resources/", without extension; empty when the
// path has no "Resources/".
std::string ResourcePathOf(std::string_view projectPath);
// The file name without directory and extension.
std::string FileStem(std::string_view projectPath);
std::string_view Extension(std::string_view projectPath);

// The whole file, or nothing when it can't be opened or is a folder.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// Drops a leading UTF-8 byte order mark.
std::string DropBom(std::string text);
// 32 lower-case hexadecimal digits.
bool IsGuid(std::string_view text);

}  // namespace engine
