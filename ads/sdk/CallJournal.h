#pragma once
// What a stand-in SDK was asked, one line per call, for tests and for a person debugging a
// run. Bounded: past Capacity lines the older half is dropped, so a long session (or a
// benchmark) does not grow it without end.
#include <cstddef>
#include <string>
#include <vector>

class CallJournal {
public:
    static constexpr std::size_t Capacity = 4096;

    void Add(std::string call) {
        if (_calls.size() >= Capacity) _calls.erase(_calls.begin(), _calls.begin() + Capacity / 2);
        _calls.push_back(std::move(call));
    }
    const std::vector<std::string>& Calls() const { return _calls; }

private:
    std::vector<std::string> _calls;
};
