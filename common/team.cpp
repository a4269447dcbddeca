/// The share of the machine the flow loops may take now (common/team.hpp).
#include "common/team.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr double SAMPLE_EVERY = 0.1;  ///< seconds between two looks at the machine
double LAST_SAMPLE = -1.0;            ///< wall time of the last look (main thread)
int FREE = 0;                         ///< processors free at the last look (0: not known)

/// The text of a small file of /proc in buf (at most n - 1 characters); false when it
/// cannot be read.
bool read_small(const char* path, char* buf, std::size_t n) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t got = read(fd, buf, n - 1);
  close(fd);
  if (got <= 0) return false;
  buf[got] = '\0';
  return true;
}

/// The free processors of the machine as /proc/loadavg tells them, this process's own
/// running threads not counted as taking any.
int free_processors() {
  const int own = team_own_running();
  char buf[128];
  if (!read_small("/proc/loadavg", buf, sizeof buf)) return 0;
  return team_free_of(buf, omp_get_num_procs(), own);
}

}  // namespace

int team_own_running() {
  const int dir = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return 0;
  alignas(8) static char ents[16384];
  int running = 0;
  for (;;) {
    const long n = syscall(SYS_getdents64, dir, ents, sizeof ents);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(ents + at);
      at += d->d_reclen;
      if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
      char path[300], stat[512];
      std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", d->d_name);
      if (!read_small(path, stat, sizeof stat)) continue;
      // "tid (name) S ...": the state follows the last ')'.
      const char* p = std::strrchr(stat, ')');
      if (p != nullptr && p[1] == ' ' && p[2] == 'R') ++running;
    }
  }
  close(dir);
  return running;
}

int team_free_of(const char* loadavg, int nprocs, int own) {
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
  const long others = running - (own > 1 ? own : 1);
  const long free = static_cast<long>(nprocs) - (others > 0 ? others : 0);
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
