#pragma once
// The named parameters of one animator: floats, ints, bools and triggers, addressed by name
// or by name hash. The hash is CRC-32 of the UTF-8 name read as a signed 32-bit integer, so
// it is stable across runs and machines and can be stored in content. Setting or reading a
// parameter that does not exist, or with the wrong type, logs one warning and does nothing
// (reads give 0 / false). A trigger stays set until the state machine consumes it or it is reset.
// The animator component holds one of these; main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterInfo {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
};

class AnimatorParameters {
public:
    static int StringToHash(std::string_view name);

    // A second parameter with the same name is refused with an error line.
    bool AddParameter(std::string name, AnimatorParameterType type);
    const std::vector<AnimatorParameterInfo>& Parameters() const { return _infos; }
    bool HasParameter(int nameHash) const { return Find(nameHash) >= 0; }

    void SetFloat(std::string_view name, float value);
    void SetFloat(int nameHash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int nameHash) const;

    void SetInteger(std::string_view name, int value);
    void SetInteger(int nameHash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int nameHash) const;

    void SetBool(std::string_view name, bool value);
    void SetBool(int nameHash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int nameHash) const;

    void SetTrigger(std::string_view name);
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int nameHash);
    bool IsTriggerSet(int nameHash) const;
    // True once per SetTrigger: reads and clears the trigger.
    bool ConsumeTrigger(int nameHash);

private:
    struct Slot {
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;
    };
    int Find(int nameHash) const;
    // Null after a warning when the parameter is missing or of another type; `name` (may be
    // empty) only makes the warning readable.
    Slot* Access(int nameHash, std::string_view name, AnimatorParameterType type);
    const Slot* Access(int nameHash, std::string_view name, AnimatorParameterType type) const;

    std::vector<AnimatorParameterInfo> _infos;
    std::vector<Slot> _slots;
};

std::string_view AnimatorParameterTypeName(AnimatorParameterType type);

}  // namespace engine
