#pragma once
/// Counting of the heap allocations of a whole program: replaces the global operator new.
/// Include in exactly one source file of a program (a test file or a benchmark).
#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_counter {
inline std::atomic<long> count{0};
/// Heap allocations (operator new) since the program started.
inline long heap_allocations() { return count.load(std::memory_order_relaxed); }
}  // namespace alloc_counter

void* operator new(std::size_t n) {
  alloc_counter::count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
