#pragma once
/// The scratch directory of a benchmark, removed when the benchmark ends, also when it ends
/// through the program's stop routine (which leaves the process at once, without exit
/// handlers): the benchmark runs in a child process inside a new directory under the system's
/// temporary area, and the parent removes the directory after the child and passes on its
/// exit status. Call it first in main, before any thread team or open unit exists.
///     int main() { return bench::in_scratch_dir("qv-bench-kernel", [&] { ...; return 0; }); }
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

template <class Body>
int in_scratch_dir(const char* tag, Body body) {
  namespace fs = std::filesystem;
  std::string tmpl = fs::temp_directory_path().string();
  tmpl += '/';
  tmpl += tag;
  tmpl += "-XXXXXX";
  if (!::mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path dir = tmpl;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) std::_Exit(1);
    const int status = body();
    std::exit(status);  // flushes the standard streams
  }
  int status = 1;
  if (child < 0) {
    std::perror("fork");
  } else {
    int ws = 0;
    pid_t got;
    while ((got = ::waitpid(child, &ws, 0)) < 0 && errno == EINTR) {
    }
    if (got == child) status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + (WIFSIGNALED(ws) ? WTERMSIG(ws) : 0);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return status;
}

}  // namespace bench
