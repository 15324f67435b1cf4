/*
 * Keeps the parameters in a flat list searched from the front. The constructor adds through Set,
 * so a, b, a with values 1, 2, 3 ends as a = 3, b = 2.
 */
#include "ads/analytics/AnalyticsParameters.h"

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    _entries.reserve(entries.size());
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

AnalyticsParameters& AnalyticsParameters::Set(std::string key, AnalyticsValue value) {
    for (Entry& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The pointer leads into the list, so adding another key may invalidate it.
const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const {
    for (const Entry& entry : _entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}
