/*
 * Replaces the global operator new and delete so that each allocation through them first bumps a
 * per-thread counter and then goes to the C heap. The array, nothrow and aligned forms funnel into
 * two helpers, one for default and one for explicit alignment. In address sanitizer builds the
 * replacements drop out and the counter stays at zero. Frees never lower the count.
 */
#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GAME_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef GAME_COUNT_ALLOCATIONS
#define GAME_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local std::size_t allocations = 0;
}

namespace testsupport {
bool AllocationCountingAvailable() { return GAME_COUNT_ALLOCATIONS != 0; }
std::size_t AllocationCount() { return allocations; }
}  // namespace testsupport

#if GAME_COUNT_ALLOCATIONS
namespace {
void* Allocate(std::size_t size) {
    // Counted before the heap is asked, so a failed attempt counts too.
    ++allocations;
    // malloc(0) may return null, which would look like exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16 =
    // 32.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
// free() accepts blocks from both malloc and aligned_alloc, so every delete form can ignore size
// and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
