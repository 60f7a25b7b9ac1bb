#include "engine/BlockPool.h"

#include <array>
#include <vector>

namespace eng::blockpool {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;  // let the sanitizer see every block's lifetime
#else
constexpr bool kPool = true;
#endif
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 256;  // blocks up to 4 KiB are pooled (coroutine frames among them)

// A size class: its free blocks, and how many blocks it has made. The free list never holds
// more than the blocks made, and it is reserved for all of them, so giving a block back never
// asks the heap.
struct SizeClass {
    std::vector<void*> free;
    std::size_t made = 0;
};

// Never destroyed: objects held by statics (a driver's reference, a cached prefab) give their
// blocks back during exit, after the statics of this file would be gone.
std::array<SizeClass, kClasses>& classes() {
    static auto* c = new std::array<SizeClass, kClasses>();
    return *c;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes; }

// A class with no free block gets a whole slab at once, as large as all its blocks so far (at
// least 8 blocks or 4 KiB): a park that reaches a new peak of floats, effects or routines finds
// the blocks already there, and a class doubles in a handful of heap calls over a run. Slabs are
// kept for the run, like the blocks in them.
constexpr std::size_t kMinSlabBlocks = 8;
constexpr std::size_t kMinSlabBytes = 4096;

void* takeFromNewSlab(SizeClass& c, std::size_t cls) {
    const std::size_t blockBytes = cls * kClassBytes;
    std::size_t n = c.made;
    if (n < kMinSlabBlocks) n = kMinSlabBlocks;
    if (n * blockBytes < kMinSlabBytes) n = kMinSlabBytes / blockBytes;
    c.free.reserve(c.made + n);
    auto* slab = static_cast<unsigned char*>(::operator new(n * blockBytes));
    c.made += n;
    // Lowest address last, so blocks are handed out from the start of the slab.
    for (std::size_t i = n; i-- > 1;) c.free.push_back(slab + i * blockBytes);
    return slab;
}
}  // namespace

void* take(std::size_t bytes) {
    const std::size_t cls = classOf(bytes);
    if (!kPool || cls >= kClasses) return ::operator new(bytes);
    if (cls == 0) return take(1);
    SizeClass& c = classes()[cls];
    if (c.free.empty()) return takeFromNewSlab(c, cls);
    void* p = c.free.back();
    c.free.pop_back();
    return p;
}

void give(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    const std::size_t cls = classOf(bytes);
    if (!kPool || cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    if (cls == 0) return give(p, 1);
    classes()[cls].free.push_back(p);  // within the capacity reserved when its slab was made
}

}  // namespace eng::blockpool
