#pragma once
// BlockPool: storage for what the engine makes and throws away all the time (objects and
// components copied from templates for every float, every effect; coroutine frames). A freed
// block goes back to the list of its size class and the next allocation of that class takes
// it, so a park that spawns and destroys the same kinds of things over and over stops asking the
// heap.
// Only storage is reused: every object is still constructed and destroyed as usual. A size class
// grows by whole slabs, each as large as the class already is, so a new peak of live blocks
// seldom reaches the heap. Blocks are kept for the run. Single-threaded, like the world.
#include <cstddef>
#include <new>

namespace eng::blockpool {

void* take(std::size_t bytes);
void give(void* p, std::size_t bytes) noexcept;

// A standard allocator over the pool, for std::allocate_shared (an object and its control
// block in one pooled block, given back once the last weak reference is gone).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace eng::blockpool
