#include "engine/SqliteMemory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <sqlite3.h>

namespace eng::sqlitememory {

namespace {

// Every block starts with this header; SQLite's part follows it, 16-byte aligned like the block.
struct alignas(16) Header {
    std::size_t usable;   // bytes SQLite may use
    std::uint32_t cls;    // size class, or kLarge
};
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

// Four sizes per doubling: 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, ... 65536 usable bytes.
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kLargest = 65536;
constexpr std::size_t kClasses = 4 * 11 + 1;  // 32 … 65536

constexpr std::size_t classSize(std::size_t cls) {
    const std::size_t doubling = cls / 4, step = cls % 4;
    const std::size_t base = kSmallest << doubling;
    return base + step * (base / 4);
}

std::size_t classOf(std::size_t bytes) {
    std::size_t cls = 0;
    while (classSize(cls) < bytes) ++cls;
    return cls;
}

// A freed block holds the link to the next free block of its class where SQLite's bytes were.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    sqlite3_mem_methods beneath{};
    std::mutex lock;
    std::array<FreeBlock*, kClasses> free{};
    std::atomic<std::size_t> made{0};
    bool installed = false;
};

// Never destroyed: SQLite may free its last blocks while the process exits.
Pool& pool() {
    static Pool* p = new Pool();
    return *p;
}

Header* headerOf(void* p) { return static_cast<Header*>(p) - 1; }

void* fresh(std::size_t usable, std::uint32_t cls) {
    Pool& p = pool();
    const std::size_t total = sizeof(Header) + usable;
    if (total > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    void* raw = p.beneath.xMalloc(static_cast<int>(total));
    if (!raw) return nullptr;
    p.made.fetch_add(1, std::memory_order_relaxed);
    auto* h = static_cast<Header*>(raw);
    h->usable = usable;
    h->cls = cls;
    return h + 1;
}

void* take(int bytes) {
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
    if (n > kLargest) return fresh(n, kLarge);
    const std::size_t cls = classOf(n);
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        if (FreeBlock* b = p.free[cls]) {
            p.free[cls] = b->next;
            return b;
        }
    }
    return fresh(classSize(cls), static_cast<std::uint32_t>(cls));
}

void give(void* q) {
    if (!q) return;
    Pool& p = pool();
    Header* h = headerOf(q);
    if (h->cls == kLarge) {
        p.beneath.xFree(h);
        return;
    }
    std::lock_guard<std::mutex> hold(p.lock);
    auto* b = static_cast<FreeBlock*>(q);
    b->next = p.free[h->cls];
    p.free[h->cls] = b;
}

void* resize(void* q, int bytes) {
    if (!q) return take(bytes);
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
    const Header* h = headerOf(q);
    if (n <= h->usable) return q;  // a shrink, or growth within the block's class
    void* moved = take(bytes);
    if (!moved) return nullptr;  // SQLite keeps the old block
    std::memcpy(moved, q, n < h->usable ? n : h->usable);
    give(q);
    return moved;
}

int sizeOf(void* q) { return q ? static_cast<int>(headerOf(q)->usable) : 0; }

int roundUp(int bytes) {
    const std::size_t n = bytes > 0 ? static_cast<std::size_t>(bytes) : 1;
    if (n > kLargest) return static_cast<int>((n + 15) & ~std::size_t{15});
    return static_cast<int>(classSize(classOf(n)));
}

int init(void*) {
    const sqlite3_mem_methods& b = pool().beneath;
    return b.xInit ? b.xInit(b.pAppData) : SQLITE_OK;
}

void shutdown(void*) {
    const sqlite3_mem_methods& b = pool().beneath;
    if (b.xShutdown) b.xShutdown(b.pAppData);
}

// SQLite counts the memory it holds unless it was built not to; without that count nothing tells
// whether it holds any.
bool memoryTracked() { return !sqlite3_compileoption_used("DEFAULT_MEMSTATUS=0"); }

}  // namespace

bool install() {
#if defined(__SANITIZE_ADDRESS__)
    return false;  // let the sanitizer see every block's lifetime
#else
    static std::mutex once;
    std::lock_guard<std::mutex> hold(once);
    Pool& p = pool();
    if (p.installed) return true;
    // SQLite refuses a new allocator once it has started. A program may start it early (to be sure
    // its own allocator is the one in place); while SQLite holds no memory at all (no connection,
    // no statement) stopping it and starting it again loses nothing, and the pool then goes on top
    // of that allocator. Otherwise the allocator stays as it is.
    // Starting again registers SQLite's own file systems anew, the first as the default; a file
    // system registered as the default before (a test's watched disk) is made the default again.
    sqlite3_vfs* defaultVfs = nullptr;
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &p.beneath) != SQLITE_OK) {
        if (!memoryTracked() || sqlite3_memory_used() != 0) return false;
        defaultVfs = sqlite3_vfs_find(nullptr);
        if (sqlite3_shutdown() != SQLITE_OK) return false;
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &p.beneath) != SQLITE_OK) p.beneath = {};
    }
    if (p.beneath.xMalloc && p.beneath.xFree) {
        static const sqlite3_mem_methods methods{take, give, resize, sizeOf, roundUp, init, shutdown, nullptr};
        p.installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }
    if (defaultVfs && sqlite3_initialize() == SQLITE_OK && sqlite3_vfs_find(nullptr) != defaultVfs)
        sqlite3_vfs_register(defaultVfs, 1);
    return p.installed;
#endif
}

std::size_t blocksMade() { return pool().made.load(std::memory_order_relaxed); }

}  // namespace eng::sqlitememory
