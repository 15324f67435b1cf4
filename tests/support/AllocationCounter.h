#pragma once
// Counts heap allocations made through operator new on the calling thread, for tests that pin
// "no allocation in a steady frame". Counting replaces the global operator new, so it is
// compiled out of sanitizer builds (their allocator must see every allocation); there
// AllocationCountingAvailable() is false and such tests skip.
#include <cstddef>

namespace testsupport {

bool AllocationCountingAvailable();
// Allocations made on this thread since the program started.
std::size_t AllocationCount();

// Allocations made on this thread during the scope's life.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    std::size_t Count() const { return AllocationCount() - _start; }

private:
    std::size_t _start;
};

}  // namespace testsupport
