#pragma once
// List helpers: random choice through the runtime's random source (integers drawn in
// [0, size)), clamped and circular indexes, an in-place shuffle. Random picks from an empty
// collection give T's default. The operations that need a non-empty list (LastItem,
// GetElementSafeByIndex, Average) log an error and return the default instead of reading
// past the end.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/core/Random.h"
#include "framework/values/ValueText.h"

class ListUtills {
public:
    template <class T, class R>
    static void Add(std::vector<T>& target, const R& list) {
        for (const auto& element : list) target.push_back(element);
    }

    template <class T>
    static T GetElementSafeByIndex(const std::vector<T>& list, int index, bool takeNearest) {
        if (list.empty()) {
            engine::LogError("ListUtills.GetElementSafeByIndex: the list is empty");
            return T{};
        }
        return list[static_cast<std::size_t>(takeNearest ? ClampIndex(list, index) : ClampIndexCircle(list, index))];
    }

    // A negative count gives an empty list.
    template <class T>
    static std::vector<T> GetFirstNElements(const std::vector<T>& list, int count) {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), list.size());
        return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    }

    template <class R>
    static int GetRandomIndex(const R& collection) {
        return engine::GlobalRandom().Range(0, Size(collection));
    }

    template <class R>
    static auto GetRandomElement(const R& collection) {
        int index;
        return GetRandomElement(collection, &index);
    }

    // The out index is a pointer so that a collection of ints cannot confuse it with the
    // excluded-element form. It is -1 for an empty collection.
    template <class R>
    static auto GetRandomElement(const R& collection, int* index) {
        using T = std::ranges::range_value_t<R>;
        *index = -1;
        if (Size(collection) == 0) return T{};
        *index = GetRandomIndex(collection);
        return T(*std::next(std::begin(collection), *index));
    }

    // The excluded element converts to the element type ("a" for a list of strings).
    template <class R, class T = std::ranges::range_value_t<R>>
    static T GetRandomElement(const R& collection, const std::type_identity_t<T>& excludedElement) {
        std::vector<T> left;
        for (const auto& element : collection)
            if (!(element == excludedElement)) left.push_back(element);
        return GetRandomElement(left);
    }

    template <class R, class E>
        requires std::ranges::range<E> && std::same_as<std::ranges::range_value_t<E>, std::ranges::range_value_t<R>>
    static auto GetRandomElement(const R& collection, const E& excludedElements) {
        using T = std::ranges::range_value_t<R>;
        std::vector<T> left;
        for (const auto& element : collection)
            if (!Holds(excludedElements, element)) left.push_back(element);
        return GetRandomElement(left);
    }

    template <class T>
    static T LastItem(const std::vector<T>& list) {
        if (list.empty()) {
            engine::LogError("ListUtills.LastItem: the list is empty");
            return T{};
        }
        return list.back();
    }

    template <class T>
    static T LastItemOrDefault(const std::vector<T>& list, T defaultValue) {
        return list.empty() ? std::move(defaultValue) : list.back();
    }

    // For a from n down to 2: swap the element at a random r in [0, a) with the one at a - 1.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        if (n < 2) return;
        for (int a = n; a >= 2; --a) {
            const int r = engine::GlobalRandom().Range(0, a);
            using std::swap;
            swap(list[static_cast<std::size_t>(r)], list[static_cast<std::size_t>(a - 1)]);
        }
    }

    template <class R, class Selector>
    static std::string ToJoinedString(const R& collection, Selector selector, std::string_view separator) {
        std::string result;
        bool first = true;
        for (const auto& element : collection) {
            if (!first) result += separator;
            first = false;
            result += ValueText(selector(element));
        }
        return result;
    }

    template <class R>
    static int ClampIndex(const R& collection, int index) {
        const int size = Size(collection);
        if (index < 0) return 0;
        if (index > size - 1) return size - 1;
        return index;
    }

    template <class R>
    static int ClampIndexCircle(const R& collection, int index) {
        const int size = Size(collection);
        if (index >= size) return 0;
        if (index < 0) return size - 1;
        return index;
    }

    // |index| is taken in 64 bits, so the most negative index does not overflow.
    template <class R>
    static int ClampIndexByRemainder(const R& collection, int index) {
        const std::int64_t absolute = index < 0 ? -static_cast<std::int64_t>(index) : index;
        const int size = Size(collection);
        if (size == 0) return static_cast<int>(std::min<std::int64_t>(absolute, std::numeric_limits<int>::max()));
        return static_cast<int>(absolute % size);
    }

    // The component-wise mean; the zero vector with an error line for an empty collection.
    template <class R>
    static auto Average(const R& vectors) {
        using V = std::ranges::range_value_t<R>;
        V sum{};
        int count = 0;
        for (const auto& v : vectors) {
            sum += v;
            ++count;
        }
        if (count == 0) {
            engine::LogError("ListUtills.Average: the collection is empty");
            return V{};
        }
        return sum / static_cast<float>(count);
    }

private:
    template <class R>
    static int Size(const R& collection) {
        return static_cast<int>(std::ranges::distance(std::begin(collection), std::end(collection)));
    }

    template <class E, class T>
    static bool Holds(const E& container, const T& element) {
        if constexpr (requires { container.contains(element); }) {
            return container.contains(element);
        } else {
            return std::find(std::begin(container), std::end(container), element) != std::end(container);
        }
    }
};
