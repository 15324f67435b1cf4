#pragma once
// Content files as JSON objects, parsed with limits that broken or hostile files can't pass.
// No exception of the JSON library leaves here; each fault is one error line naming the file:
// - a number too large for a double ("1e400") names the member that holds it; that member is
//   dropped, so its field keeps its default, and the rest of the file is read;
// - nesting deeper than MaxContentJsonDepth levels, bad syntax or bad UTF-8 leave the whole
//   file out, so no reader or copy of a document recurses without bound.
// Runtime-independent, so the guids tool can use it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Room for an object tree Transform::MaxDepth levels deep (two levels of JSON per object)
// with its fields.
inline constexpr int MaxContentJsonDepth = 1024;

// The file's one JSON object; logs "<file>: not valid JSON: ...", "<file>: expected a JSON
// object" or the refusal of a nesting too deep, and gives nothing otherwise. Dropped members
// are reported only with reportDropped: the content scan parses files that the loader parses
// and reports again.
std::optional<nlohmann::json> ParseContentJson(const std::string& text, const std::string& file, bool reportDropped = true);

}  // namespace engine
