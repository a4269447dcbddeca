/// The share of the machine the flow loops may take now (common/team.hpp).
#include "common/team.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr double SAMPLE_EVERY = 0.1;  ///< seconds between two looks at the machine
double LAST_SAMPLE = -1.0;            ///< wall time of the last look (main thread)
int FREE = 0;                         ///< processors free at the last look (0: not known)

/// The free processors of the machine as /proc/loadavg tells them.
int free_processors() {
  const int fd = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[128];
  const ssize_t n = read(fd, buf, sizeof(buf) - 1);
  close(fd);
  if (n <= 0) return 0;
  buf[n] = '\0';
  return team_free_of(buf, omp_get_num_procs());
}

}  // namespace

int team_free_of(const char* loadavg, int nprocs) {
  // "0.50 0.40 0.30 3/812 12345": the running count follows the third space.
  int spaces = 0;
  const char* p = loadavg;
  while (*p && spaces < 3)
    if (*p++ == ' ') ++spaces;
  long running = 0;
  bool digits = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    running = running * 10 + (*p - '0');
    digits = true;
  }
  if (!digits || *p != '/') return 0;
  const long free = static_cast<long>(nprocs) - (running - 1);
  return free < 1 ? 1 : static_cast<int>(free);
}

int team_room() {
  const int most = omp_get_max_threads();
  if (most == 1 || omp_in_parallel()) return most;
  const double now = omp_get_wtime();
  if (LAST_SAMPLE < 0.0 || now - LAST_SAMPLE >= SAMPLE_EVERY) {
    LAST_SAMPLE = now;
    FREE = free_processors();
  }
  return FREE > 0 && FREE < most ? FREE : most;
}
