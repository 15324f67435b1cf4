#pragma once
// The parameters of one analytics event: keys in the order they were first set, each with an
// AnalyticsValue. Setting a key again replaces its value in place, as a dictionary does.
// Plain value type; copies are independent (waiting sends keep their own copy).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ads/analytics/AnalyticsValue.h"

class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<Entry> entries);

    AnalyticsParameters& Set(std::string key, AnalyticsValue value);
    // Null when the key is not set.
    const AnalyticsValue* Find(const std::string& key) const;

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    void Reserve(std::size_t count) { _entries.reserve(count); }

    friend bool operator==(const AnalyticsParameters&, const AnalyticsParameters&) = default;

private:
    std::vector<Entry> _entries;
};
