// Counts the program's heap allocations by replacing the global allocator. Include it in exactly
// one source file of a benchmark program; read the count with AllocationCount().
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocationCount{0};
inline long AllocationCount() {
    return allocationCount.load(std::memory_order_relaxed);
}
}  // namespace bench

// The replacement pairs malloc with free on purpose; the compiler cannot see that both sides are
// replaced together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
