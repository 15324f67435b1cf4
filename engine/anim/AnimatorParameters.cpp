/*
 * Stores an animator's parameters in two parallel vectors, one describing name, hash and type, the
 * other holding the values. Names are turned into CRC-32 hashes, and a lookup by name or by hash
 * ends in the same linear search. The typed setters and getters go through Access, which checks
 * existence and type and returns the slot or null. A parameter must therefore be added before it
 * is set or read.
 */
#include "engine/anim/AnimatorParameters.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

namespace engine {
namespace {

// Precomputes the CRC step for each byte value: eight shifts to the right, XORing in the reversed
// CRC-32 polynomial whenever a 1 bit drops out. For 128, seven shifts leave 1 and the eighth drops
// it, so the entry is 0xEDB88320 itself.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr auto CrcTable = MakeCrcTable();

}  // namespace

std::string_view AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the enum.
    return "Float";
}

// Standard CRC-32, with all bits inverted at the start and at the end. The text "123456789" gives
// 0xCBF43926, which as a signed integer is -873187034. Changing this would break hashes already
// stored in content.
int AnimatorParameters::StringToHash(std::string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : name) crc = CrcTable[(crc ^ c) & 0xFF] ^ (crc >> 8);
    return static_cast<int>(static_cast<std::int32_t>(crc ^ 0xFFFFFFFFu));
}

bool AnimatorParameters::AddParameter(std::string name, AnimatorParameterType type) {
    const int hash = StringToHash(name);
    // Compares hashes, not text, so a different name that happens to share a hash is refused too.
    // This keeps each hash unique, which Find relies on when it returns the first match.
    if (Find(hash) >= 0) {
        LogError("Animator parameter '" + name + "' already exists");
        return false;
    }
    // Both vectors grow together, because an index found in _infos is used directly in _slots.
    _infos.push_back(AnimatorParameterInfo{std::move(name), hash, type});
    _slots.emplace_back();
    return true;
}

int AnimatorParameters::Find(int nameHash) const {
    for (std::size_t i = 0; i < _infos.size(); ++i)
        if (_infos[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

const AnimatorParameters::Slot* AnimatorParameters::Access(int nameHash, std::string_view name,
                                                           AnimatorParameterType type) const {
    const int index = Find(nameHash);
    if (index < 0) {
        const std::string shown = name.empty()
                                      ? "with hash " + ToInvariantString(static_cast<std::int32_t>(nameHash))
                                      : "'" + std::string(name) + "'";
        LogWarning("Animator parameter " + shown + " does not exist");
        return nullptr;
    }
    // The match is exact. Bools and triggers both use boolValue, yet SetBool on a trigger is
    // refused, as is SetFloat on an int.
    if (_infos[index].type != type) {
        LogWarning("Animator parameter '" + _infos[index].name + "' is a " +
                   std::string(AnimatorParameterTypeName(_infos[index].type)) + ", not a " +
                   std::string(AnimatorParameterTypeName(type)));
        return nullptr;
    }
    // The pointer goes stale when AddParameter grows the vector, so callers use it at once and
    // don't keep it.
    return &_slots[index];
}

AnimatorParameters::Slot* AnimatorParameters::Access(int nameHash, std::string_view name, AnimatorParameterType type) {
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting the const away is allowed because this object is not const here.
    return const_cast<Slot*>(std::as_const(*this).Access(nameHash, name, type));
}

using Type = AnimatorParameterType;

// The name is passed along only for the warning; the overloads taking a hash pass an empty one,
// and their warning shows the number instead.
void AnimatorParameters::SetFloat(std::string_view name, float value) {
    if (Slot* s = Access(StringToHash(name), name, Type::Float)) s->floatValue = value;
}
void AnimatorParameters::SetFloat(int nameHash, float value) {
    if (Slot* s = Access(nameHash, {}, Type::Float)) s->floatValue = value;
}
// A result of 0 can be a stored value or a failed lookup; HasParameter tells a missing parameter
// apart.
float AnimatorParameters::GetFloat(std::string_view name) const {
    const Slot* s = Access(StringToHash(name), name, Type::Float);
    return s ? s->floatValue : 0.0f;
}
float AnimatorParameters::GetFloat(int nameHash) const {
    const Slot* s = Access(nameHash, {}, Type::Float);
    return s ? s->floatValue : 0.0f;
}

void AnimatorParameters::SetInteger(std::string_view name, int value) {
    if (Slot* s = Access(StringToHash(name), name, Type::Int)) s->intValue = value;
}
void AnimatorParameters::SetInteger(int nameHash, int value) {
    if (Slot* s = Access(nameHash, {}, Type::Int)) s->intValue = value;
}
int AnimatorParameters::GetInteger(std::string_view name) const {
    const Slot* s = Access(StringToHash(name), name, Type::Int);
    return s ? s->intValue : 0;
}
int AnimatorParameters::GetInteger(int nameHash) const {
    const Slot* s = Access(nameHash, {}, Type::Int);
    return s ? s->intValue : 0;
}

void AnimatorParameters::SetBool(std::string_view name, bool value) {
    if (Slot* s = Access(StringToHash(name), name, Type::Bool)) s->boolValue = value;
}
void AnimatorParameters::SetBool(int nameHash, bool value) {
    if (Slot* s = Access(nameHash, {}, Type::Bool)) s->boolValue = value;
}
bool AnimatorParameters::GetBool(std::string_view name) const {
    const Slot* s = Access(StringToHash(name), name, Type::Bool);
    return s && s->boolValue;
}
bool AnimatorParameters::GetBool(int nameHash) const {
    const Slot* s = Access(nameHash, {}, Type::Bool);
    return s && s->boolValue;
}

// A trigger is a flag, not a counter: setting it twice before it is consumed still fires once.
void AnimatorParameters::SetTrigger(std::string_view name) {
    if (Slot* s = Access(StringToHash(name), name, Type::Trigger)) s->boolValue = true;
}
void AnimatorParameters::SetTrigger(int nameHash) {
    if (Slot* s = Access(nameHash, {}, Type::Trigger)) s->boolValue = true;
}
void AnimatorParameters::ResetTrigger(std::string_view name) {
    if (Slot* s = Access(StringToHash(name), name, Type::Trigger)) s->boolValue = false;
}
void AnimatorParameters::ResetTrigger(int nameHash) {
    if (Slot* s = Access(nameHash, {}, Type::Trigger)) s->boolValue = false;
}
// Looks without clearing, so conditions can be tested before it is decided to consume the trigger.
bool AnimatorParameters::IsTriggerSet(int nameHash) const {
    const Slot* s = Access(nameHash, {}, Type::Trigger);
    return s && s->boolValue;
}
bool AnimatorParameters::ConsumeTrigger(int nameHash) {
    Slot* s = Access(nameHash, {}, Type::Trigger);
    if (!s || !s->boolValue) return false;
    s->boolValue = false;
    return true;
}

}  // namespace engine
