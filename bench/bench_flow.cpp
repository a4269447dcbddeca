/// Benchmark of the flow Newton iteration (not a test).
///
/// A whole run of the program (its own input, EOS start-up on the shipped CO2TAB, time loop)
/// of CO2 injected at 1 kg/s near the bottom centre of a 3D block of brine (10 m blocks, 15 %
/// NaCl, 45 deg C, hydrostatic from 12 MPa at the top, a two-phase zone around the injector,
/// van Genuchten/Corey curves, gravity), on 20x20x20 and 40x40x30 blocks, each on one thread
/// and on all threads (OMP_NUM_THREADS if set, else every processor). The time loop's calls
/// of EOS, MULTI (with the sources QU) and LINEQ are timed through its call table; per Newton
/// iteration it prints their times, the solver iterations, the microseconds per block and
/// iteration of EOS + MULTI and per unknown of the whole iteration, then the means and the
/// peak memory of the run. Each run is a child process.
///
/// Usage: bench_flow [nx ny nz [threads]] (no arguments: the four standard runs).
#include <omp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/flow_deck.hpp"
#include "common/dims.hpp"
#include "common/lsolver.hpp"
#include "common/stepstate.hpp"
#include "flow/solvers/lineq.hpp"
#include "run/flowcalls.hpp"
#include "run/main.hpp"
#include "support/testutil.hpp"

namespace {

/// flow.inp of the nx by ny by nz problem, steps time steps.
std::string input(int nx, int ny, int nz, int steps) {
  deck::Rock r = deck::two_phase_rock();
  r.name = "AQUI1";
  r.k = 1e-13;
  r.kz = 1e-14;
  r.compr = 4.5e-10;
  deck::Param p;
  p.mcyc = steps;
  p.mcypr = 9999;
  p.timax = 1e9;
  p.delten = 1e5;
  p.deltmx = 1e6;
  p.gf = 9.80665;
  p.re1 = 1e-5;
  p.dep = {1.2e7, 0.15, 0, 45};
  deck::Block3d b;
  b.nx = nx;
  b.ny = ny;
  b.nz = nz;
  const std::string inj = deck::block_name(deck::block_injector(b));
  return "CO2 injection into a 3D block of brine\n" + deck::rocks({r}) + deck::param(p) + deck::block3d(b) +
         deck::block("GENER", deck::source(inj, "INJ 1", "COM3", 1.0, 3.146e5)) + "START\nENDCY\n";
}

// ---- timing of the time loop's calls (in the child) ---------------------------------------

/// One Newton iteration: its assembly, solve and property update.
struct Iter {
  long kcyc = 0, iter = 0, its = 0;
  double multi = 0, lineq = 0, eos = 0;
  bool solved = false, updated = false;
};
std::vector<Iter> ROWS;
FlowCalls REAL;
double now() { return omp_get_wtime(); }

void timed_multi() {
  Iter r;
  r.kcyc = STEPSTATE.KCYC;
  r.iter = STEPSTATE.ITER;
  const double t = now();
  REAL.MULTI();
  r.multi = now() - t;
  ROWS.push_back(r);
}
void timed_lineq() {
  const double t = now();
  REAL.LINEQ();
  if (ROWS.empty()) return;
  ROWS.back().lineq = now() - t;
  ROWS.back().its = LINEQST.IT;
  ROWS.back().solved = true;
}
void timed_eos() {
  const double t = now();
  REAL.EOS();
  const double d = now() - t;
  // The update after a solve belongs to its iteration; start-up and restore calls do not.
  if (!ROWS.empty() && ROWS.back().solved && !ROWS.back().updated && STEPSTATE.ITER == ROWS.back().iter) {
    ROWS.back().eos = d;
    ROWS.back().updated = true;
  }
}

double peak_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

/// The run in this (child) process; its figures go to the error stream.
int child(int nx, int ny, int nz, int threads, const std::string& dir) {
  omp_set_num_threads(threads);
  std::filesystem::current_path(dir);
  if (!std::freopen("console.txt", "w", stdout)) return 2;
  REAL = FLOWCALLS;
  FLOWCALLS.MULTI = timed_multi;
  FLOWCALLS.LINEQ = timed_lineq;
  FLOWCALLS.EOS = timed_eos;
  ROWS.reserve(1000);
  const double t0 = now();
  const int status = MAIN();
  const double wall = now() - t0;
  std::fflush(stdout);
  const long nel = DIMS.NEL, nun = DIMS.NEL * DIMS.NEQ;
  std::FILE* o = stderr;
  std::fprintf(o, "\n%d x %d x %d = %ld blocks, %ld connections, %ld unknowns, %d thread%s (status %d)\n", nx, ny,
               nz, nel, static_cast<long>(DIMS.NCON), nun, threads, threads == 1 ? "" : "s", status);
  std::fprintf(o, "  step iter     EOS [s]   MULTI [s]   LINEQ [s]  its  EOS+MULTI [us/block]  whole [us/unknown]\n");
  double se = 0, sm = 0, sl = 0;
  long sits = 0, n = 0;
  for (const Iter& r : ROWS) {
    if (!r.updated) continue;
    const double em = r.eos + r.multi, all = em + r.lineq;
    std::fprintf(o, "  %4ld %4ld %11.4f %11.4f %11.4f %4ld %21.3f %19.3f\n", r.kcyc, r.iter, r.eos, r.multi, r.lineq,
                 r.its, 1e6 * em / static_cast<double>(nel), 1e6 * all / static_cast<double>(nun));
    se += r.eos;
    sm += r.multi;
    sl += r.lineq;
    sits += r.its;
    ++n;
  }
  if (n > 0) {
    const double k = 1.0 / static_cast<double>(n);
    std::fprintf(o, "  mean of %ld iterations: EOS %.4f s, MULTI %.4f s, LINEQ %.4f s, %.1f solver its;\n", n, se * k,
                 sm * k, sl * k, static_cast<double>(sits) * k);
    std::fprintf(o, "  EOS+MULTI %.3f us/block, whole iteration %.3f us/unknown\n",
                 1e6 * (se + sm) * k / static_cast<double>(nel), 1e6 * (se + sm + sl) * k / static_cast<double>(nun));
  }
  std::fprintf(o, "  whole run %.2f s, peak memory %.1f MB\n", wall, peak_mb());
  return status;
}

void run(int nx, int ny, int nz, int threads) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qv-bench-flow-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testutil::spit((dir / "flow.inp").string(), input(nx, ny, nz, 5));
  fs::copy_file(testutil::source_path("data/CO2TAB"), dir / "CO2TAB");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(child(nx, ny, nz, threads, dir.string()));
  int st = 0;
  waitpid(pid, &st, 0);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    std::printf("run failed (status %d): %s kept\n", st, dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  const int all = [] {
    const char* e = std::getenv("OMP_NUM_THREADS");
    return e && std::atoi(e) > 0 ? std::atoi(e) : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  }();
  if (argc >= 4) {
    run(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), argc >= 5 ? std::atoi(argv[4]) : all);
    return 0;
  }
  for (int t : {1, all}) {
    run(20, 20, 20, t);
    run(40, 40, 30, t);
  }
  return 0;
}
