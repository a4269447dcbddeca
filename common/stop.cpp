/// Ending the process from any place, on any thread.
#include "common/stop.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/arr.hpp"
#include "common/fortio.hpp"
#include "common/outhold.hpp"
#include "common/unitio.hpp"

void stop_run(int status) {
  // Taking the I/O lock (and never giving it back) lets a statement that another thread is
  // writing finish, and keeps every later statement out while the units are flushed.
  fio::lock();
  fio::out_hold_flush_on_stop();
  fio::stop_flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

void qv_index_fault(i64 i, i64 hi, const char* what) {
  std::fprintf(stderr, "index %lld outside 1..%lld (%s)\n", static_cast<long long>(i),
               static_cast<long long>(hi), what);
  std::fflush(stderr);
  std::abort();
}
