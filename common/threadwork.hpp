#pragma once
/// Work areas of the threads in static storage: a thread takes a free slot of the pool of a
/// work type at its first use and gives it back when it ends.
///
/// Why not thread-local storage: the OpenMP runtime ends the threads that a smaller team
/// leaves idle and starts new ones for the next larger team, and every thread it starts
/// gets all thread-local storage of the program zero-filled on fresh pages, serially on the
/// thread that starts the team (11 ms for 13 threads with the chemistry's 1.9 MB each).
/// A slot given back keeps its pages for the next thread. A slot holds what its last user
/// left: every user sets what it reads before reading it.
///
/// Use: NewtonWork& w = thread_work<NewtonWork>("newtoneq");  (one pool per type)
/// Failure contract: more threads than MAX_WORK_THREADS holding a slot of one type at once
/// end the run with a message naming the user (stop_run).
#include <atomic>

#include "common/types.hpp"

constexpr i64 MAX_WORK_THREADS = 256;  ///< threads that may hold a work area of one type at once

/// The message for the user `what` when no slot is free, then the stop routine.
[[noreturn]] void thread_work_exhausted(const char* what);

/// The slots of type T, each on pages of its own: no cache line (nor page) is shared by two
/// threads' areas, whose last and first entries are written by different threads at once.
template <class T>
struct ThreadWorkPool {
  struct alignas(4096) Slot {
    T area;
  };
  static inline Slot slot[MAX_WORK_THREADS];
  static inline std::atomic<bool> taken[MAX_WORK_THREADS];
};

/// The calling thread's work area of type T.
template <class T>
T& thread_work(const char* what) {
  struct Claim {
    i64 k = -1;
    ~Claim() {
      if (k >= 0) ThreadWorkPool<T>::taken[k].store(false, std::memory_order_release);
    }
  };
  thread_local Claim claim;
  if (claim.k < 0) {
    for (i64 k = 0; k < MAX_WORK_THREADS; ++k) {
      bool free = false;
      if (ThreadWorkPool<T>::taken[k].compare_exchange_strong(free, true, std::memory_order_acquire)) {
        claim.k = k;
        break;
      }
    }
    if (claim.k < 0) thread_work_exhausted(what);
  }
  return ThreadWorkPool<T>::slot[claim.k].area;
}
