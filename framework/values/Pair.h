#pragma once
// Two values. Reading by index is one of the two errors the framework raises itself:
// any index other than 0 or 1 throws std::out_of_range.
#include <any>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/values/ValueText.h"

template <class T, class U>
class Pair {
public:
    Pair() = default;
    Pair(T item1, U item2) : _item1(std::move(item1)), _item2(std::move(item2)) {}

    const T& Item1() const { return _item1; }
    void SetItem1(T item) { _item1 = std::move(item); }
    const U& Item2() const { return _item2; }
    void SetItem2(U item) { _item2 = std::move(item); }
    static constexpr int Length() { return 2; }

    // A copy of the item, type-erased.
    std::any operator[](int index) const {
        if (index == 0) return _item1;
        if (index == 1) return _item2;
        throw std::out_of_range("Index was outside the bounds of the array.");
    }

    // "(3, x)"
    std::string ToString() const { return "(" + ValueText(_item1) + ", " + ValueText(_item2) + ")"; }

    friend bool operator==(const Pair&, const Pair&) = default;

private:
    T _item1{};
    U _item2{};
};
