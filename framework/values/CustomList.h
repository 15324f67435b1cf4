#pragma once
// A growable list over an array the caller may read directly (Items), with a write version.
// Growth: 4 for an empty array, doubling below BigCapacity, then 4 more at a time, so very
// large lists stop doubling their memory. The two failures it raises are the out-of-range
// errors "Out of range in CustomList": an index outside 0..Count-1, and a capacity below Count.
#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class CustomList {
public:
    static constexpr int DefaultCapacity = 4;
    static constexpr int DefaultBigCapacity = 10000;

    CustomList() = default;
    explicit CustomList(int capacity) {
        if (capacity > 0) _items.resize(static_cast<std::size_t>(capacity));
    }
    CustomList(int capacity, int bigCapacity) : CustomList(capacity) { _bigCapacity = bigCapacity; }

    int Count() const { return _size; }
    int Capacity() const { return static_cast<int>(_items.size()); }
    void SetCapacity(int capacity) {
        if (capacity == Capacity()) return;
        if (capacity < _size) throw std::out_of_range("Out of range in CustomList");
        if (capacity <= 0) {
            _items.clear();
            _items.shrink_to_fit();
            return;
        }
        std::vector<T> resized(static_cast<std::size_t>(capacity));
        std::move(_items.begin(), _items.begin() + _size, resized.begin());
        _items = std::move(resized);
    }
    int BigCapacity() const { return _bigCapacity; }
    int Version() const { return _version; }

    // The backing array: Capacity() slots, of which the first Count() are items. A view, so
    // that callers can write slots but never resize the array under the list.
    std::span<T> Items() { return _items; }
    std::span<const T> Items() const { return _items; }

    // Reads only; writes go through Set so that each one moves the version on.
    const T& operator[](int index) const { return _items[Checked(index)]; }
    void Set(int index, T item) {
        _items[Checked(index)] = std::move(item);
        ++_version;
    }

    void Add(T item) {
        if (_size == Capacity()) Grow(_size + 1);
        _items[static_cast<std::size_t>(_size)] = std::move(item);
        ++_size;
        ++_version;
    }

    void Clear() {
        std::fill(_items.begin(), _items.begin() + _size, T{});
        _size = 0;
        ++_version;
    }

private:
    std::size_t Checked(int index) const {
        if (index < 0 || index >= _size) throw std::out_of_range("Out of range in CustomList");
        return static_cast<std::size_t>(index);
    }

    void Grow(int needed) {
        const int old = Capacity();
        int capacity = old == 0 ? DefaultCapacity : (old < _bigCapacity ? old * 2 : old + DefaultCapacity);
        SetCapacity(std::max(capacity, needed));
    }

    std::vector<T> _items;
    int _size = 0;
    int _version = 0;
    int _bigCapacity = DefaultBigCapacity;
};
