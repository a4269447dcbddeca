/// Benchmark of the flow Newton iteration (not a test).
///
/// Whole runs of the program (its own input, EOS start-up on the shipped CO2TAB, time loop),
/// each in a child process in a scratch directory that is removed afterwards. The time loop's
/// calls of EOS, MULTI (with the sources QU) and LINEQ are timed through its call table; per
/// Newton iteration it prints their times (properties, assembly, solve), the solver
/// iterations, the microseconds per block of EOS + MULTI and per unknown of the whole
/// iteration, then the means and the peak memory of the run.
///
/// Decks:
///   block20, block40  CO2 injected at 1 kg/s near the bottom centre of a 3D block of brine
///                     (10 m blocks, 15 % NaCl, 45 deg C, hydrostatic from 12 MPa at the top,
///                     a two-phase zone around the injector, van Genuchten/Corey curves,
///                     gravity), 20x20x20 and 40x40x30 blocks, 5 steps
///   anchor            40x40x30 blocks of 5 x 5 x 3.333 m, 100 mD / 10 mD, 10 % NaCl, 45 deg C
///                     isothermal, Corey curves without capillary pressure, the lateral
///                     boundary columns' volumes multiplied by 1948.72, 1 kg/s of CO2 shared
///                     by the 7 bottom blocks of the centre column; 20 steps from 1 day up
///                     to 30 days (the comparison problem of the peer's case_b deck)
///   radial            one layer of 200 rings of 0.5 m and 50 logarithmic ones, CO2 at
///                     1 kg/s into the first, 30 days
///
/// Usage:
///   bench_flow                       block20 and block40, on one and on all threads
///   bench_flow DECK [threads [steps]]  one run (threads: OMP_NUM_THREADS or every processor)
///   bench_flow nx ny nz [threads]    a block deck of that size
///   bench_flow threads [rounds]      radial and anchor on 1, 4 and all threads, idle and
///                                    with every processor kept busy by spinning child
///                                    processes, interleaved; each time against the 1-thread
///                                    time of the same load (the limit: 1.10)
///   bench_flow peer [rounds]         anchor against the peer (the program `flow` of
///                                    libopm-simulators-bin on shared/anchors/case_b.DATA beside
///                                    the source tree, or QV_PEER_DECK), interleaved,
///                                    on one and on all threads: time per Newton iteration (whole
///                                    run over Newton iterations, on both sides; also processor time)
#include <omp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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
std::string block_input(int nx, int ny, int nz, int steps) {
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

/// The peer's comparison problem (see the head of the file), steps time steps.
std::string anchor_input(int steps) {
  constexpr int NX = 40, NY = 40, NZ = 30;
  constexpr double DX = 5.0, DZ = 3.3333333, MULT = 1948.72, P0 = 1.2e7, RHO = 1070.0, G = 9.80665;
  deck::Rock r;
  r.name = "AQUI1";
  r.k = 1e-13;
  r.kz = 1e-14;
  r.compr = 4.5e-10;
  r.irp = 3;
  r.rp = {0.3, 0.05};
  r.icp = 8;
  deck::Param p;
  p.isothermal = true;
  p.mcyc = steps;
  p.mcypr = 9999;
  p.timax = 300 * 86400.0;
  p.delten = 86400.0;
  p.deltmx = 30 * 86400.0;
  p.gf = G;
  p.re1 = 1e-5;
  p.dep = {P0, 0.10, 0, 45};
  auto id = [](int i, int j, int k) { return 1 + i + NX * (j + static_cast<long>(NY) * k); };
  std::string els, cons, inc, gen;
  const double v = DX * DX * DZ, ax = DX * DZ, az = DX * DX;
  for (int k = 0; k < NZ; ++k)
    for (int j = 0; j < NY; ++j)
      for (int i = 0; i < NX; ++i) {
        const std::string n = deck::block_name(id(i, j, k));
        const double depth = DZ * (k + 0.5);
        const bool edge = i == 0 || j == 0 || i == NX - 1 || j == NY - 1;
        els += deck::element(n, r.name, edge ? v * MULT : v, DX * (i + 0.5), DX * (j + 0.5), -depth);
        inc += deck::incon(n, {P0 + RHO * G * depth, 0.10, 0.0, 45.0});
        if (i + 1 < NX) cons += deck::connection(n, deck::block_name(id(i + 1, j, k)), 1, DX / 2, DX / 2, ax);
        if (j + 1 < NY) cons += deck::connection(n, deck::block_name(id(i, j + 1, k)), 2, DX / 2, DX / 2, ax);
        if (k + 1 < NZ) cons += deck::connection(n, deck::block_name(id(i, j, k + 1)), 3, DZ / 2, DZ / 2, az, 1.0);
      }
  for (int k = NZ - 7; k < NZ; ++k)
    gen += deck::source(deck::block_name(id(NX / 2 - 1, NY / 2 - 1, k)), deck::name("INJ", k - NZ + 8), "COM3",
                        1.0 / 7.0, 3.146e5);
  // QV_BENCH_SOLVR: the record of a SOLVR block to try other solver settings on this deck.
  const char* solvr = std::getenv("QV_BENCH_SOLVR");
  return "CO2 injection into a 40x40x30 block of brine with open lateral boundaries\n" + deck::rocks({r}) +
         deck::param(p) + (solvr ? "SOLVR\n" + std::string(solvr) + "\n" : "") + deck::block("ELEME", els) + deck::block("CONNE", cons) + deck::block("INCON", inc) +
         deck::block("GENER", gen) + "START\nENDCY\n";
}

/// One radial layer: 200 rings of 0.5 m and 50 logarithmic ones to 10 km, 10 m thick, CO2
/// at 1 kg/s into the innermost ring, up to 30 days.
std::string radial_input(int steps) {
  deck::Rock r = deck::two_phase_rock();
  r.name = "AQUI1";
  r.compr = 4.5e-10;
  deck::Param p;
  p.mcyc = steps;
  p.mcypr = 9999;
  p.timax = 30 * 86400.0;
  p.delten = 1e3;
  p.deltmx = 1e5;
  p.re1 = 1e-5;
  p.dep = {1.2e7, 0.15, 0, 45};
  const std::string mesh = "MESHM\nRZ2D \nRADII\n    1\n1.0000E-01\nEQUID\n  200     5.0000E-01\nLOGAR\n"
                           "   50     1.0000E+04\nLAYER\n    1\n1.0000E+01\n\n";
  return "CO2 injection around one well\n" + deck::rocks({r}) + deck::param(p) + mesh +
         deck::block("GENER", deck::source("A1  1", "INJ 1", "COM3", 1.0, 3.146e5)) + "START\nENDCY\n";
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

/// Processor seconds (user and system) of this process, or of its waited-for children.
double cpu_seconds(int who) {
  rusage u{};
  getrusage(who, &u);
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return sec(u.ru_utime) + sec(u.ru_stime);
}

/// The figures of one run, as the parent reads them back.
struct Figures {
  bool ok = false;
  long iterations = 0;      ///< Newton iterations with a solve
  double wall = 0;          ///< whole run [s]
  double cpu = 0;           ///< processor time of the whole run [s]
  double loop = 0;          ///< EOS + MULTI + LINEQ of those iterations [s]
  double eos = 0, multi = 0, lineq = 0, its = 0;
};

/// The run in this (child) process; its figures go to the error stream (unless quiet) and
/// to figures.txt.
int child(const std::string& title, int threads, bool quiet, const std::string& dir) {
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
  const long nel = DIMS.NELA, nun = DIMS.NELA * DIMS.NEQ;
  std::FILE* o = quiet ? std::fopen("/dev/null", "w") : stderr;
  std::fprintf(o, "\n%s: %ld blocks, %ld connections, %ld unknowns, %d thread%s (status %d)\n", title.c_str(), nel,
               static_cast<long>(DIMS.NCON), nun, threads, threads == 1 ? "" : "s", status);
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
    std::fprintf(o, "  mean of %ld Newton iterations: properties (EOS) %.4f s, assembly (MULTI) %.4f s, solve (LINEQ) %.4f s,\n"
                 "  %.1f linear iterations per Newton iteration; %.4f s per Newton iteration,\n", n, se * k, sm * k, sl * k,
                 static_cast<double>(sits) * k, (se + sm + sl) * k);
    std::fprintf(o, "  EOS+MULTI %.3f us/block, whole iteration %.3f us/unknown\n",
                 1e6 * (se + sm) * k / static_cast<double>(nel), 1e6 * (se + sm + sl) * k / static_cast<double>(nun));
  }
  std::fprintf(o, "  whole run %.2f s, peak memory %.1f MB\n", wall, peak_mb());
  if (quiet) std::fclose(o);
  if (std::FILE* f = std::fopen("figures.txt", "w")) {
    std::fprintf(f, "%ld %.9g %.9g %.9g %.9g %.9g %ld %.9g\n", n, wall, se + sm + sl, se, sm, sl, sits,
                 cpu_seconds(RUSAGE_SELF));
    std::fclose(f);
  }
  return status;
}

/// Run the deck text in a child process on `threads` threads; its scratch directory is
/// removed afterwards (also after a failed run, whose console is shown first).
Figures run(const std::string& title, const std::string& inp, int threads, bool quiet = false) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qv-bench-flow-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  testutil::spit((dir / "flow.inp").string(), inp);
  fs::copy_file(testutil::source_path("data/CO2TAB"), dir / "CO2TAB");
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) std::_Exit(child(title, threads, quiet, dir.string()));
  int st = 0;
  waitpid(pid, &st, 0);
  Figures f;
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) {
    std::printf("%s: run failed (status %d); the end of its console:\n%s\n", title.c_str(), st,
                testutil::slurp((dir / "console.txt").string()).substr(0, 4000).c_str());
  } else if (std::ifstream in(dir / "figures.txt"); in) {
    long sits = 0;
    in >> f.iterations >> f.wall >> f.loop >> f.eos >> f.multi >> f.lineq >> sits >> f.cpu;
    f.its = f.iterations > 0 ? static_cast<double>(sits) / static_cast<double>(f.iterations) : 0;
    f.ok = f.iterations > 0;
  }
  fs::remove_all(dir);
  return f;
}

std::string deck_input(const std::string& name, int steps, bool& known) {
  known = true;
  if (name == "block20") return block_input(20, 20, 20, steps > 0 ? steps : 5);
  if (name == "block40") return block_input(40, 40, 30, steps > 0 ? steps : 5);
  if (name == "anchor") return anchor_input(steps > 0 ? steps : 20);
  if (name == "radial") return radial_input(steps > 0 ? steps : 2000);
  known = false;
  return "";
}

// ---- other processes that keep every processor busy -----------------------------------------

std::vector<pid_t> SPINNERS;
void start_load(int n) {
  std::fflush(nullptr);
  for (int k = 0; k < n; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the benchmark
      volatile unsigned long x = 0;
      for (;;) x = x + 1;
    }
    SPINNERS.push_back(pid);
  }
}
void stop_load() {
  for (pid_t pid : SPINNERS) kill(pid, SIGKILL);
  for (pid_t pid : SPINNERS) waitpid(pid, nullptr, 0);
  SPINNERS.clear();
}

/// Time per Newton iteration of the radial and anchor decks on 1, 4 and all threads, idle and
/// loaded, in rounds of interleaved runs; the medians against the 1-thread median of the same
/// deck and load.
void thread_rounds(int all, int rounds) {
  const std::vector<std::string> decks = {"radial", "anchor"};
  std::vector<int> counts = {1, 4, all};
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  for (bool loaded : {false, true}) {
    for (const std::string& d : decks) {
      bool known = false;
      const std::string inp = deck_input(d, d == "anchor" ? 3 : 0, known);
      std::vector<std::vector<double>> t(counts.size());
      for (int r = 0; r < rounds; ++r)
        for (std::size_t c = 0; c < counts.size(); ++c) {
          if (loaded) start_load(all);
          const Figures f = run(d, inp, counts[c], true);
          if (loaded) stop_load();
          if (f.ok) t[c].push_back(f.wall);
        }
      auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
      };
      const double one = median(t[0]);
      std::printf("%-7s %-6s", d.c_str(), loaded ? "loaded" : "idle");
      for (std::size_t c = 0; c < counts.size(); ++c) {
        const double m = median(t[c]);
        std::printf("  %2d thr %8.3f s (x%.2f)", counts[c], m, one > 0 ? m / one : 0.0);
      }
      std::printf("   [whole runs, median of %d]\n", rounds);
      std::fflush(stdout);
    }
  }
}

/// The peer's time per Newton iteration on its deck: "Total time" over the Newton iterations
/// of its closing block (and its processor time over them in cpu); 0 when it cannot be run.
double peer_run(const std::string& deckpath, int threads, long& newton, long& linear, double& cpu) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qv-bench-peer-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string log = (dir / "log.txt").string();
  const std::string cmd = "cd " + dir.string() + " && OMP_NUM_THREADS=" + std::to_string(threads) + " flow " +
                          deckpath + " --output-dir=" + dir.string() + " --threads-per-process=" +
                          std::to_string(threads) + " > " + log + " 2>&1";
  const double cpu0 = cpu_seconds(RUSAGE_CHILDREN);
  const int st = std::system(cmd.c_str());
  cpu = cpu_seconds(RUSAGE_CHILDREN) - cpu0;
  double total = 0;
  newton = linear = 0;
  std::istringstream in(testutil::slurp(log));
  std::string line;
  bool end = false;
  while (std::getline(in, line)) {
    if (line.find("End of simulation") != std::string::npos) end = true;
    if (!end) continue;
    auto value = [&](const char* key, auto& v) {
      const auto at = line.find(key);
      if (at == std::string::npos) return;
      const auto colon = line.find(':', at);
      if (colon != std::string::npos) std::istringstream(line.substr(colon + 1)) >> v;
    };
    if (total == 0) value("Total time", total);
    if (newton == 0) value("Overall Newton Iterations", newton);
    if (linear == 0) value("Overall Linear Iterations", linear);
  }
  fs::remove_all(dir);
  if (newton > 0) cpu /= static_cast<double>(newton);
  return st == 0 && newton > 0 ? total / static_cast<double>(newton) : 0.0;
}

void peer_rounds(int all, int rounds) {
  // The deck: QV_PEER_DECK, else shared/anchors beside the source tree (a clone of main) or
  // two levels up (a work tree under wt/).
  const char* e = std::getenv("QV_PEER_DECK");
  std::string deckpath = e ? e : testutil::source_path("../shared/anchors/case_b.DATA");
  if (!e && !std::filesystem::exists(deckpath)) deckpath = testutil::source_path("../../shared/anchors/case_b.DATA");
  bool known = false;
  const std::string inp = deck_input("anchor", 0, known);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  std::printf("Time per Newton iteration, wall clock (processor time in brackets: on one thread it hardly\n"
              "depends on the load of the machine), ours on the anchor deck, the peer's on %s\n", deckpath.c_str());
  for (int threads : {1, all}) {
    std::vector<double> ours, theirs, ourcpu, theircpu;
    for (int r = 0; r < rounds; ++r) {
      long pn = 0, pl = 0;
      double pcpu = 0;
      const double p = peer_run(deckpath, threads, pn, pl, pcpu);
      if (p > 0) {
        theirs.push_back(p);
        theircpu.push_back(pcpu);
      }
      const Figures f = run("anchor", inp, threads, true);
      if (f.ok) {
        ours.push_back(f.wall / static_cast<double>(f.iterations));  // the whole run, as the peer counts
        ourcpu.push_back(f.cpu / static_cast<double>(f.iterations));
      }
      std::printf("  round %d, %2d thread%s: ours %.4f s [%.4f] in %ld its (%.1f linear its each), peer %.4f s [%.4f] in %ld (%.1f)\n",
                  r + 1, threads, threads == 1 ? " " : "s", f.ok ? ours.back() : 0.0, f.ok ? ourcpu.back() : 0.0,
                  f.iterations, f.its, p, pcpu, pn, pn > 0 ? static_cast<double>(pl) / static_cast<double>(pn) : 0.0);
      std::fflush(stdout);
    }
    if (ours.empty() || theirs.empty()) {
      std::printf("  %d threads: no ratio (the peer %s)\n", threads, theirs.empty() ? "did not run" : "ran, ours not");
      continue;
    }
    const double o = median(ours), t = median(theirs), oc = median(ourcpu), tc = median(theircpu);
    std::printf("anchor, %2d thread%s: ours %.4f s, peer %.4f s per Newton iteration, ratio %.2f; processor time "
                "%.4f s and %.4f s, ratio %.2f [medians of %zu rounds]\n",
                threads, threads == 1 ? " " : "s", o, t, o / t, oc, tc, oc / tc, ours.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int all = [] {
    const char* e = std::getenv("OMP_NUM_THREADS");
    return e && std::atoi(e) > 0 ? std::atoi(e) : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
  }();
  const std::string a1 = argc >= 2 ? argv[1] : "";
  if (a1 == "threads") {
    thread_rounds(all, argc >= 3 ? std::atoi(argv[2]) : 3);
    return 0;
  }
  if (a1 == "peer") {
    peer_rounds(all, argc >= 3 ? std::atoi(argv[2]) : 3);
    return 0;
  }
  if (argc >= 4 && std::isdigit(static_cast<unsigned char>(a1[0]))) {
    run(a1 + " x " + argv[2] + " x " + argv[3], block_input(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), 5),
        argc >= 5 ? std::atoi(argv[4]) : all);
    return 0;
  }
  if (argc >= 2) {
    bool known = false;
    const std::string inp = deck_input(a1, argc >= 4 ? std::atoi(argv[3]) : 0, known);
    if (!known) {
      std::printf("unknown deck %s (block20, block40, anchor, radial; or nx ny nz; threads; peer)\n", a1.c_str());
      return 1;
    }
    run(a1, inp, argc >= 3 ? std::atoi(argv[2]) : all);
    return 0;
  }
  for (int t : {1, all}) {
    run("block20", block_input(20, 20, 20, 5), t);
    run("block40", block_input(40, 40, 30, 5), t);
  }
  return 0;
}
