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

// Never destroyed: objects held by statics (a driver's reference, a cached prefab) give their
// blocks back during exit, after the statics of this file would be gone.
std::array<std::vector<void*>, kClasses>& lists() {
    static auto* l = new std::array<std::vector<void*>, kClasses>();
    return *l;
}

std::size_t classOf(std::size_t bytes) { return (bytes + kClassBytes - 1) / kClassBytes; }
}  // namespace

void* take(std::size_t bytes) {
    const std::size_t cls = classOf(bytes);
    if (!kPool || cls >= kClasses) return ::operator new(bytes);
    auto& list = lists()[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls * kClassBytes);
}

void give(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    const std::size_t cls = classOf(bytes);
    if (!kPool || cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    try {
        lists()[cls].push_back(p);
    } catch (...) {
        ::operator delete(p);  // no room to keep it: back to the heap
    }
}

}  // namespace eng::blockpool
