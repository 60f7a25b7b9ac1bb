#pragma once
// SqliteMemory: SQLite's memory, kept for reuse. Each statement SQLite runs takes its cursors and
// record buffers from its allocator and gives them back when it is reset (the system's SQLite is
// built without per-connection lookaside slots), so every preference write would cost about five
// heap allocations, a steady park several per frame. The pool keeps each freed block on the free
// list of its size class and hands it out again; a size class has four sizes per doubling, from 32
// bytes to 64 KiB (larger blocks go straight to the allocator beneath). A game that keeps writing
// the same few keys then writes them without touching the heap.
//
// The pool sits on top of the allocator SQLite was configured with before it started (its own, or
// one a program installed to count allocations) and takes new blocks from it; blocks are kept for
// the run, so memory stays at the most SQLite held at once. Calls may come from any thread.
//
// Installed once per process, before SQLite starts (the preference store does it before it opens
// its first connection). When SQLite has already started but holds no memory (a program started it
// early, e.g. to put a counting allocator in place), it is stopped and started again on the pool.
// When it holds memory, its allocator can no longer change and the pool stays out: SQLite works as
// before. Under the address sanitizer it stays out too, so the
// sanitizer sees every block's lifetime.
#include <cstddef>

namespace eng::sqlitememory {

// Makes the pool SQLite's allocator unless SQLite has started. True when the pool is SQLite's
// allocator (now or from an earlier call).
bool install();

// Blocks the pool has taken from the allocator beneath it since it was installed (those it handed
// out again are not counted).
std::size_t blocksMade();

}  // namespace eng::sqlitememory
