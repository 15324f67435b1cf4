#pragma once
// The one rule for JSON kept in a save file, applied on save and on load alike, so that the run
// that saves a value and every later run read the same thing: nested at most MaxDepth levels
// (its readers walk it recursively), valid UTF-8, finite numbers only. Pure functions; nothing
// here throws or logs.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine::savedjson {

constexpr int MaxDepth = 256;

// The nesting of a JSON text: its '[' and '{' outside strings.
int TextDepth(std::string_view text);
bool IsValidUtf8(std::string_view text);
// Empty when a load accepts the text as far as nesting and encoding go (whether it parses is
// the load's to say); otherwise why not.
std::string TextRefusal(std::string_view text);
// Empty when a load gives the value back as it is; otherwise what it would refuse or change.
std::string ValueRefusal(const nlohmann::json& value);

}  // namespace engine::savedjson
