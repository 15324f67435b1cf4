#pragma once
// Values kept under string keys, with their sum and product folded by the variant's own
// operations in insertion order. UniqueCount counts every key ever added (removal does not
// lower it). An empty list multiplies to Default(), not to DefaultMult().
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

template <class T>
class ValuesList {
public:
    virtual ~ValuesList() = default;

    // Adds to (or, with shouldResetExisted, replaces) the value under key.
    void AddValue(const std::string& key, const T& value, bool shouldResetExisted) {
        const auto it = _valuesIndexes.find(key);
        if (it != _valuesIndexes.end()) {
            T& stored = _values[static_cast<std::size_t>(it->second)];
            stored = shouldResetExisted ? value : SumValues(stored, value);
        } else {
            ++_uniqueCount;
            _values.push_back(value);
            _valuesIndexes[key] = static_cast<int>(_values.size()) - 1;
        }
        _isChanged = true;
    }
    void SetValue(const std::string& key, const T& value) { AddValue(key, value, true); }
    void RemoveValue(const std::string& key) {
        const auto it = _valuesIndexes.find(key);
        if (it == _valuesIndexes.end()) return;
        const int removed = it->second;
        _values.erase(_values.begin() + removed);
        _valuesIndexes.erase(it);
        for (auto& [otherKey, index] : _valuesIndexes)
            if (index > removed) --index;
        _isChanged = true;
    }
    T GetValue(const std::string& key) const {
        const auto it = _valuesIndexes.find(key);
        return it == _valuesIndexes.end() ? Default() : _values[static_cast<std::size_t>(it->second)];
    }

    T Sum() {
        Refresh();
        return _lastSum;
    }
    T Multiplication() {
        Refresh();
        return _lastMult;
    }
    const std::vector<T>& Values() const { return _values; }
    int UniqueCount() const { return _uniqueCount; }
    // True when the values changed since Sum or Multiplication last folded them.
    bool IsChanged() const { return _isChanged; }

protected:
    virtual T Default() const = 0;
    virtual T DefaultMult() const = 0;
    virtual T SumValues(const T& oldValue, const T& newValue) const = 0;
    virtual T MultValues(const T& oldValue, const T& newValue) const = 0;

private:
    void Refresh() {
        if (!_isChanged) return;
        T sum = Default();
        T mult = DefaultMult();
        for (const T& value : _values) {
            sum = SumValues(sum, value);
            mult = MultValues(mult, value);
        }
        _lastSum = sum;
        _lastMult = _values.empty() ? Default() : mult;
        _isChanged = false;
    }

    T _lastSum{};
    T _lastMult{};
    bool _isChanged = true;
    int _uniqueCount = 0;
    std::vector<T> _values;
    std::map<std::string, int> _valuesIndexes;
};

class IntValuesList : public ValuesList<int> {
protected:
    int Default() const override { return 0; }
    int DefaultMult() const override { return 1; }
    // Saturating: an overflowing sum or product would be undefined behaviour.
    int SumValues(const int& a, const int& b) const override { return Saturate(std::int64_t{a} + b); }
    int MultValues(const int& a, const int& b) const override { return Saturate(std::int64_t{a} * b); }

private:
    static int Saturate(std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};

class FloatValuesList : public ValuesList<float> {
protected:
    float Default() const override { return 0; }
    float DefaultMult() const override { return 1; }
    float SumValues(const float& a, const float& b) const override { return a + b; }
    float MultValues(const float& a, const float& b) const override { return a * b; }
};

// The product is the cross product, folded from (1, 1, 1).
class Vector3ValuesList : public ValuesList<engine::Vector3> {
protected:
    engine::Vector3 Default() const override { return engine::Vector3::Zero(); }
    engine::Vector3 DefaultMult() const override { return engine::Vector3::One(); }
    engine::Vector3 SumValues(const engine::Vector3& a, const engine::Vector3& b) const override { return a + b; }
    engine::Vector3 MultValues(const engine::Vector3& a, const engine::Vector3& b) const override {
        return engine::Vector3::Cross(a, b);
    }
};
