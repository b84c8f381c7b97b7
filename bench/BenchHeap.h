#pragma once
// The bytes a benchmark run holds on the heap: every allocation of the
// process (ours, Qt's, the client library's) passes through the functions
// below, which hand it to the C library's own allocator and count the bytes
// it gave (its usable size), so a run's peak is the most bytes held at once
// during the run less what was held when it began.
//
// This measures what a run needs, whether or not the allocator keeps freed
// memory for later: a run is measured warm, as a user's second opening is,
// and nothing is trimmed or faulted in afresh before it.
//
// Included through BenchCompare.h, which every benchmark program includes in
// its one source file: the functions are defined once per program, in the
// program itself, so they replace the C library's for the whole process (the
// C library supports replacing malloc so; its own calls go through them too).
#include <atomic>
#include <cstddef>
#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace bench::heap {

inline std::atomic<long long> g_held{0};
inline std::atomic<long long> g_peak{0};

inline void add(void* p)
{
    if (!p) return;
    const long long n = static_cast<long long>(malloc_usable_size(p));
    const long long now = g_held.fetch_add(n, std::memory_order_relaxed) + n;
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

inline void remove(void* p)
{
    if (p) g_held.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

// Bytes held now.
inline long long held() { return g_held.load(std::memory_order_relaxed); }
// The peak starts again from what is held now.
inline void resetPeak() { g_peak.store(held(), std::memory_order_relaxed); }
// The most bytes held since the last resetPeak.
inline long long peak() { return g_peak.load(std::memory_order_relaxed); }

} // namespace bench::heap

extern "C" {

void* malloc(std::size_t n)
{
    void* p = __libc_malloc(n);
    bench::heap::add(p);
    return p;
}

void* calloc(std::size_t n, std::size_t size)
{
    void* p = __libc_calloc(n, size);
    bench::heap::add(p);
    return p;
}

void* realloc(void* old, std::size_t n)
{
    const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    // Null: failed (the old block stays), or a zero size freed the old block.
    if (!p && !(old && n == 0)) return p;
    bench::heap::g_held.fetch_sub(before, std::memory_order_relaxed);
    bench::heap::add(p);
    return p;
}

void free(void* p)
{
    bench::heap::remove(p);
    __libc_free(p);
}

void* memalign(std::size_t align, std::size_t n)
{
    void* p = __libc_memalign(align, n);
    bench::heap::add(p);
    return p;
}

void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }

int posix_memalign(void** out, std::size_t align, std::size_t n)
{
    void* p = memalign(align, n);
    if (!p) return 12;   // ENOMEM
    *out = p;
    return 0;
}

void* valloc(std::size_t n) { return memalign(4096, n); }

void* pvalloc(std::size_t n) { return memalign(4096, (n + 4095) / 4096 * 4096); }

} // extern "C"
