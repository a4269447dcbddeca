/// The one failure of the threads' work areas: more threads than the pools hold.
#include "common/threadwork.hpp"

#include <cstdio>

#include "common/stop.hpp"

void thread_work_exhausted(const char* what) {
  std::fprintf(stderr,
               " Error: more than %lld threads need the work area of %s at once; run with at most "
               "%lld threads (OMP_NUM_THREADS) --- STOP EXECUTION\n",
               static_cast<long long>(MAX_WORK_THREADS), what, static_cast<long long>(MAX_WORK_THREADS));
  stop_run(EXIT_FAILED);
}
