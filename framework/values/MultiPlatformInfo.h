/*
 * One template holds the pair of values, their accessors and the field declaration. The concrete
 * classes fix the value type and give each one its own DeclareFields, which passes its own list
 * type down to the shared helper.
 */
#pragma once
// A value edited per target platform. The game ships the Android values on every desktop
// build, so Value() is always the Android one; the iOS value is kept for content round trips.
#include <string>
#include <utility>

#include "engine/core/ClassInfo.h"

template <class T>
class MultiPlatformInfo {
public:
    MultiPlatformInfo() = default;
    MultiPlatformInfo(T android, T ios) : _android(std::move(android)), _ios(std::move(ios)) {}

    // Returns a reference into this object, so it must not outlive it.
    const T& Value() const { return _android; }
    const T& AndroidValue() const { return _android; }
    const T& IosValue() const { return _ios; }

protected:
    // Self is the concrete class whose list is being filled, while the member pointers are taken
    // here, where the protected fields are accessible.
    template <class Self>
    static void DeclarePlatformFields(engine::FieldList<Self>& fields) {
        fields.Add("_android", &MultiPlatformInfo::_android).Add("_ios", &MultiPlatformInfo::_ios);
    }

    // The braces value-initialize, so a default-constructed bool, int or float variant holds false
    // or 0, not an indeterminate value.
    T _android{};
    T _ios{};
};

class MultiPlatformBoolInfo : public MultiPlatformInfo<bool> {
public:
    static void DeclareFields(engine::FieldList<MultiPlatformBoolInfo>& fields);
    MultiPlatformBoolInfo() = default;
    MultiPlatformBoolInfo(bool android, bool ios) : MultiPlatformInfo(android, ios) {}
    static const MultiPlatformBoolInfo AllInclude;
};

// Defined after the class because its type is still incomplete inside its own body; inline allows
// the header to be included in many source files.
inline const MultiPlatformBoolInfo MultiPlatformBoolInfo::AllInclude{true, true};

class MultiPlatformFloatInfo : public MultiPlatformInfo<float> {
public:
    static void DeclareFields(engine::FieldList<MultiPlatformFloatInfo>& fields);
    MultiPlatformFloatInfo() = default;
    MultiPlatformFloatInfo(float android, float ios) : MultiPlatformInfo(android, ios) {}
};

class MultiPlatformIntInfo : public MultiPlatformInfo<int> {
public:
    static void DeclareFields(engine::FieldList<MultiPlatformIntInfo>& fields);
    MultiPlatformIntInfo() = default;
    MultiPlatformIntInfo(int android, int ios) : MultiPlatformInfo(android, ios) {}
};

class MultiPlatformStringInfo : public MultiPlatformInfo<std::string> {
public:
    static void DeclareFields(engine::FieldList<MultiPlatformStringInfo>& fields);
    MultiPlatformStringInfo() = default;
    MultiPlatformStringInfo(std::string android, std::string ios) : MultiPlatformInfo(std::move(android), std::move(ios)) {}
};
