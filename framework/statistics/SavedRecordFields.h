#pragma once
// Reading the fields of a record saved as a JSON object. Saved files are player-editable, so
// every field is checked: a missing field keeps the record's default silently (older saves),
// a field of the wrong type, a fraction where a whole number belongs, a whole number beyond
// 32 bits or a non-finite number keeps the default and adds a note to `problems`, which the
// caller logs once for the whole record.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace SavedRecordFields {

void Read(const nlohmann::json& record, const char* name, int& out, std::string& problems);
void Read(const nlohmann::json& record, const char* name, float& out, std::string& problems);
void Read(const nlohmann::json& record, const char* name, bool& out, std::string& problems);
// null reads as an absent text, which is not the same as an empty one.
void Read(const nlohmann::json& record, const char* name, std::optional<std::string>& out, std::string& problems);

// The JSON form of an optional text: the text, or null.
nlohmann::json Text(const std::optional<std::string>& text);
// The JSON form of a float: its shortest decimal, so 0.3f is saved as 0.3 rather than as the
// 17 digits of its double value. Reads back as the same float.
nlohmann::json Number(float value);

}  // namespace SavedRecordFields
