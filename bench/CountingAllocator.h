#pragma once
// Counts every heap allocation of a benchmark program, so a steady frame can show that it made none.
// Include it in exactly one source file of each benchmark executable (it defines operator new and
// stands in for malloc).
//
// Every way into the heap is counted once, under its route, and in the total gAllocations:
//   gNewAllocations     operator new / new[] in all their forms (our code, the standard library, json)
//   gDetourAllocations  Detour's allocation hook (the crowd, path queries, mesh tiles)
//   gRecastAllocations  Recast's allocation hook (building the navigation mesh)
//   gSqliteAllocations  SQLite's allocator, installed through sqlite3_config before SQLite starts
//                       (allocations from a connection's lookaside slots need no allocator call and
//                       are not heap allocations)
//   gMallocAllocations  malloc, calloc, realloc and the aligned forms called by anything else in the
//                       process: C libraries (SDL, freetype, the GL driver, stb), libc itself, and the
//                       runtime's exception objects
// Each route ends in glibc's own allocator (__libc_malloc and friends), which is what every free in
// the process hands memory back to; so nothing is counted twice and every block is freed as before.
// Under a sanitizer, which brings its own malloc, only the hooks and operator new are counted.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <malloc.h>

#include <DetourAlloc.h>
#include <RecastAlloc.h>
#include <sqlite3.h>

// GCC cannot see that this operator new hands out malloc memory.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

inline constinit std::atomic<long long> gAllocations{0};
inline constinit std::atomic<long long> gNewAllocations{0};
inline constinit std::atomic<long long> gDetourAllocations{0};
inline constinit std::atomic<long long> gRecastAllocations{0};
inline constinit std::atomic<long long> gSqliteAllocations{0};
inline constinit std::atomic<long long> gMallocAllocations{0};

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace benchalloc {

inline void count(std::atomic<long long>& route) {
    route.fetch_add(1, std::memory_order_relaxed);
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}

inline void* newed(std::size_t n) {
    count(gNewAllocations);
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* newedAligned(std::size_t n, std::align_val_t align) {
    count(gNewAllocations);
    if (void* p = __libc_memalign(static_cast<std::size_t>(align), n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace benchalloc

void* operator new(std::size_t n) { return benchalloc::newed(n); }
void* operator new[](std::size_t n) { return benchalloc::newed(n); }
void* operator new(std::size_t n, std::align_val_t a) { return benchalloc::newedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return benchalloc::newedAligned(n, a); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    benchalloc::count(gNewAllocations);
    return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    benchalloc::count(gNewAllocations);
    return __libc_malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Stands in for glibc's malloc for the whole process (the executable's definitions come first).
extern "C" {
void* malloc(std::size_t n) noexcept {
    benchalloc::count(gMallocAllocations);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
    benchalloc::count(gMallocAllocations);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (n) benchalloc::count(gMallocAllocations);
    return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) noexcept {
    benchalloc::count(gMallocAllocations);
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
    benchalloc::count(gMallocAllocations);
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) noexcept {
    if (align < sizeof(void*) || (align & (align - 1))) return 22;  // EINVAL
    benchalloc::count(gMallocAllocations);
    void* p = __libc_memalign(align, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}
#endif

namespace benchalloc {

inline void* detourAlloc(std::size_t size, dtAllocHint) {
    count(gDetourAllocations);
    return __libc_malloc(size);
}
inline void* recastAlloc(std::size_t size, rcAllocHint) {
    count(gRecastAllocations);
    return __libc_malloc(size);
}
inline void hookFree(void* p) { __libc_free(p); }

inline void* sqliteMalloc(int n) {
    count(gSqliteAllocations);
    return __libc_malloc(static_cast<std::size_t>(n));
}
inline void sqliteFree(void* p) { __libc_free(p); }
inline void* sqliteRealloc(void* p, int n) {
    count(gSqliteAllocations);
    return __libc_realloc(p, static_cast<std::size_t>(n));
}
inline int sqliteSize(void* p) { return p ? static_cast<int>(malloc_usable_size(p)) : 0; }
inline int sqliteRoundup(int n) { return (n + 7) & ~7; }
inline int sqliteInit(void*) { return SQLITE_OK; }
inline void sqliteShutdown(void*) {}

// The counters at one moment; the difference of two tells what a stretch of code allocated, by route.
struct Counts {
    long long total = 0, newed = 0, detour = 0, recast = 0, sqlite = 0, malloced = 0;
    static Counts now() {
        return {gAllocations.load(), gNewAllocations.load(),    gDetourAllocations.load(),
                gRecastAllocations.load(), gSqliteAllocations.load(), gMallocAllocations.load()};
    }
    Counts operator-(const Counts& o) const {
        return {total - o.total,   newed - o.newed,   detour - o.detour,
                recast - o.recast, sqlite - o.sqlite, malloced - o.malloced};
    }
    Counts& operator+=(const Counts& o) {
        total += o.total;
        newed += o.newed;
        detour += o.detour;
        recast += o.recast;
        sqlite += o.sqlite;
        malloced += o.malloced;
        return *this;
    }
};

inline const bool detourCounted = (dtAllocSetCustom(detourAlloc, hookFree), true);
inline const bool recastCounted = (rcAllocSetCustom(recastAlloc, hookFree), true);
// SQLite is left unstarted, so that whatever the game puts on top of its allocator when it starts it
// (a pool of reused blocks) takes its blocks from these counting calls. False when SQLite had started
// before this (then its allocations go uncounted): a benchmark that uses the store checks it.
inline const bool sqliteCounted = [] {
    static const sqlite3_mem_methods methods{sqliteMalloc, sqliteFree,     sqliteRealloc, sqliteSize,
                                             sqliteRoundup, sqliteInit, sqliteShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}();

}  // namespace benchalloc
