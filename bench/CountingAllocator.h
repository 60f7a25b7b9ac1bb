#pragma once
// Counts every heap allocation of a benchmark program, so a steady frame can show that it made none.
// Include it in exactly one source file of each benchmark executable: it replaces the global
// operator new and delete. Detour allocates through its own hook, which is counted too.
#include <atomic>
#include <cstdlib>
#include <new>

#include <DetourAlloc.h>

// GCC cannot see that this operator new hands out malloc memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline std::atomic<long long> gAllocations{0};

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace benchalloc {
inline void* countedDetourAlloc(std::size_t size, dtAllocHint) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void detourFree(void* p) { std::free(p); }
inline const bool detourCounted = (dtAllocSetCustom(countedDetourAlloc, detourFree), true);
}  // namespace benchalloc
