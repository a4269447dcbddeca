/// Benchmark of the chemistry of all grid blocks (not a test).
///
/// One chemistry pass of the coupling step (COUPLE_omp7) over a calcite-CO2 system of the
/// shipped database (h2o h+ ca+2 hco3- na+ cl- with calcite and co2(g), complexes selected
/// by the database reader) in every block, its totals moved by a transport step of a few per
/// cent, on 1, 2, 4, 8 and all threads of the OpenMP runtime. Every thread count makes one
/// untimed pass, then the counts take turns pass by pass, each pass after the same restore of
/// the state. Printed per thread count: blocks per second (the median of the timed passes,
/// with the slowest and fastest), the speed-up over one thread and the efficiency (speed-up /
/// threads; the goal is 0.8 or more up to the physical cores), and the CPU time of the
/// process per block (waits that spin included; OMP_WAIT_POLICY=passive leaves them out, and
/// the figure shows whether the work of a block grows with the threads). The last line is
/// the largest count with each pass after a team of two threads, which makes the runtime
/// start the other threads anew. The wall-clock figures need a machine without other load.
/// The scratch directory is removed at the end.
///     bench_chemistry [blocks (48000)] [timed passes (7)] [thread counts (1 2 4 8 all)]
///
/// What the machine itself gives: one thread alone runs faster than each of many threads
/// together (clock boost, shared caches and memory), whatever the program does. The machine
/// mode measures that in rounds: the pass on all threads of one process (and on one thread,
/// the usual reference), then as many separate one-thread processes at once, each on its
/// share of the blocks, started together. Their summed rate is what the machine does with
/// that many independent one-thread jobs; the pass on all threads against it shows what the
/// program's own parallel loop loses (serial parts, waits, shared lines).
///     bench_chemistry machine [blocks (48000)] [rounds (3)] [processes (all)]
#include <omp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/scratch.hpp"
#include "bench/timing.hpp"
#include "chemin/chemin.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowfeed.hpp"
#include "common/flowview.hpp"
#include "common/fortio.hpp"
#include "common/fpmode.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/chempass.hpp"
#include "run/flowcalls.hpp"

namespace {

const char* CHEMICAL_INP =
    "# benchmark\ncalcite, CO2 and NaCl\n'h2o' 0\n'h+' 0\n'ca+2' 0\n'hco3-' 0\n'na+' 0\n'cl-' 0\n*\n*\n*\n"
    "'calcite' 0 0 0 0\n0.0 0.0 0.0\n*\n'co2(g)' 0\n*\n*\n*\n*\n"
    "1 0\n1 25.0 1.0\n'h2o' 1 1.0 1.0 ' ' 0\n'h+' 4 1e-7 1e-7 ' ' 0\n'ca+2' 2 1e-3 1e-3 'calcite' 0\n"
    "'hco3-' 2 2e-3 2e-3 'co2(g)' -2.0\n'na+' 1 0.1 0.1 ' ' 0\n'cl-' 1 0.1 0.1 ' ' 0\n*\n1\n1\n'calcite' "
    "0.05 0\n*\n*\n*\n*\n*\n*\n";

bool copy_file(const std::string& from, const std::string& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary);
  out << in.rdbuf();
  return in.good() || in.eof();
}

/// Physical cores: distinct (package, core) pairs of /proc/cpuinfo, else the processors.
int physical_cores() {
  std::ifstream f("/proc/cpuinfo");
  std::set<std::pair<int, int>> cores;
  std::string line;
  int pkg = 0;
  while (std::getline(f, line)) {
    if (line.rfind("physical id", 0) == 0) pkg = std::atoi(line.substr(line.find(':') + 1).c_str());
    if (line.rfind("core id", 0) == 0)
      cores.insert({pkg, std::atoi(line.substr(line.find(':') + 1).c_str())});
  }
  return cores.empty() ? omp_get_num_procs() : static_cast<int>(cores.size());
}

/// n liquid-saturated blocks at 25 deg C and 1 bar, one pass per step.
void blocks(i64 n) {
  DIMS.NEL = DIMS.NELA = n;
  DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6, DIMS.IEOS = 14;
  derive_dims();
  ROCKTAB.MAT(1).set("ROCK1");
  FLOWCHEM.nel = n;
  for (i64 b = 1; b <= n; ++b) {
    char name[8];
    std::snprintf(name, sizeof name, "B%04d", static_cast<int>(b % 10000));
    ELEMTAB.ELEM(b).set(name);
    ELEMTAB.EMAT(b) = 1;
    ELEMTAB.PHI(b) = ELEMTAB.PHIOLD(b) = 0.3;
    ELEMTAB.TREF(b) = 25.0;
    ELEMTAB.PREF(b) = 1e5;
    ELEMTAB.EVOL(b) = 1.0;
    ELEMTAB.FUGCO2(b) = 1.0;
    AFRAC(b) = 1.0;
    par_word(b, 1, IPLIQ, PW_DEN) = 1000.0;
    par_word(b, 1, IPLIQ, PW_SAT) = 1.0;
    FlowChem& F = FLOWCHEM;
    F.sl_chem(b) = F.SLOLD(b) = 1.0;
    F.tc_chem(b) = 25.0, F.tk_chem(b) = 298.15, F.dliq_chem(b) = 1.0;
    ELEMCOPY.rho_solid(b) = 2.65;
    BLOCKCHEM.phit0(b) = 0.3;
    chemzones.IZIW(b) = chemzones.IZMI(b) = 1;
    CoupleWork& W = COUPLEWORK;
    W.wfrac(b) = 1.0, W.wcont(b) = 0.3, W.rtgas(b) = 24.0, W.blkfac(b) = 1;
  }
  FLOWFEED.ICO2MOD = 1;
  COUPLESTATE.ITSQ = 1;
}

/// The block state after the chemistry input, kept to start every repetition alike.
struct State {
  std::vector<double> c, ut, pre, si;
};
State save(i64 n) {
  State s;
  const ChemSys& S = chemsys;
  for (i64 b = 1; b <= n; ++b) {
    for (i64 k = 1; k <= S.npri + S.naqx; ++k) s.c.push_back(BLOCKCHEM.c(b, k));
    for (i64 k = 1; k <= S.npri; ++k) s.ut.push_back(BLOCKCHEM.ut(b, k));
    for (i64 m = 1; m <= S.nmin; ++m)
      s.pre.push_back(BLOCKCHEM.pre(b, m)), s.si.push_back(BLOCKCHEM.si_blk(b, m));
  }
  return s;
}
/// The saved state with the totals of a transport step (a few per cent, block by block).
void restore(const State& s, i64 n) {
  const ChemSys& S = chemsys;
  std::size_t ic = 0, iu = 0, im = 0;
  for (i64 b = 1; b <= n; ++b) {
    for (i64 k = 1; k <= S.npri + S.naqx; ++k) BLOCKCHEM.c(b, k) = s.c[ic++];
    for (i64 k = 1; k <= S.npri; ++k, ++iu)
      BLOCKCHEM.ut(b, k) = k == S.nw ? s.ut[iu] : s.ut[iu] * (1.0 + 0.05 * std::sin(0.7 * b + k));
    for (i64 m = 1; m <= S.nmin; ++m, ++im)
      BLOCKCHEM.pre(b, m) = BLOCKCHEM.preold(b, m) = s.pre[im], BLOCKCHEM.si_blk(b, m) = s.si[im];
  }
}

/// CPU time of the process [s] (all threads, waits that spin included).
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// One way of running the pass: a team size, and whether each pass follows a region of a
/// team of two threads (as a loop that sizes its team to its work would leave it: the
/// runtime has ended the other threads and starts them anew for the pass).
struct Config {
  int threads;
  bool shrink;
  std::vector<double> rate, cpu;  ///< blocks per second, CPU us per block of each timed pass
  double iters = 0;
  i64 failed = 0;
};

/// One pass of the configuration from the saved state; timed unless `warm_up`.
void pass(const State& s, i64 n, Config& c, bool warm_up) {
  omp_set_num_threads(c.threads);
  restore(s, n);
  if (c.shrink) {
#pragma omp parallel num_threads(2)
    { asm volatile(""); }
  }
  const double t0 = omp_get_wtime(), c0 = cpu_seconds();
  ChemPassResult res{};
  COUPLE_omp7(res);
  const double dt = omp_get_wtime() - t0, dc = cpu_seconds() - c0;
  if (warm_up) return;
  c.rate.push_back(res.nsolved / dt);
  c.cpu.push_back(1e6 * dc / std::max(res.nsolved, 1.0));
  c.iters = static_cast<double>(res.niter) / std::max(res.nsolved, 1.0);
  c.failed = COUPLEWORK.nfail;
}

/// The program's tables for n blocks after the chemistry input (false: no database).
bool set_up(i64 n) {
  set_fp_mode();
  connect_calls();
  std::string db = QV_SOURCE_DIR;
  db += "/examples/chem-data/thermok.dat";
  if (!copy_file(db, "thermok.dat")) {
    std::fprintf(stderr, "the shipped database is missing\n");
    return false;
  }
  std::ofstream("chemical.inp") << CHEMICAL_INP;
  fio::open(UNIT_VERS, "VERS", fio::Status::Replace);
  fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
  SoluCtl& c = soluctl;
  c.MXITCH = 300, c.TOLCH = 1e-5, c.TOLMB = 1e-8, c.NDHIT = 1, c.stimax = 6.0, c.logstimax = std::log10(6.0);
  c.SLMINC = 1e-3, c.ICOUPL = 2, c.MXITTR = 1;
  c.dbname(1).set("thermok.dat");
  STEPSTATE.DELTEX = 1e5;
  blocks(n);
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  i64 a = 0, b = 0, cc = 0;
  init(area, par1, a, b, cc, icon);
  return true;
}

int chemistry_benchmark(i64 n, int reps, std::vector<int> counts) {
  if (!set_up(n)) return 1;
  const State s = save(n);
  const int all = omp_get_max_threads(), cores = physical_cores();
  std::printf(
      "Chemistry of all grid blocks (COUPLE_omp7): %lld blocks, calcite-CO2-NaCl, npri %lld, "
      "naqx %lld; %d physical cores, %d threads available; medians of %d passes after one untimed\n",
      static_cast<long long>(n), static_cast<long long>(chemsys.npri), static_cast<long long>(chemsys.naqx),
      cores, all, reps);
  std::printf("%8s %12s %15s %9s %10s %13s %9s %7s\n", "threads", "blocks/s", "range k/s", "speed-up",
              "efficiency", "CPU us/block", "mean its", "failed");
  if (counts.empty()) {
    counts = {1, 2, 4, 8};
    if (std::find(counts.begin(), counts.end(), all) == counts.end()) counts.push_back(all);
  }
  if (counts.front() != 1) counts.insert(counts.begin(), 1);  // the reference of the ratios
  // Every configuration once untimed (thread teams, pages of the tables), then the timed
  // passes in turn, configuration after configuration, so that a change of the machine's
  // load or clock during the run falls on all of them alike.
  std::vector<Config> configs;
  for (int t : counts) configs.push_back(Config{t, false, {}, {}});
  if (counts.back() > 2) configs.push_back(Config{counts.back(), true, {}, {}});
  for (Config& c : configs) pass(s, n, c, true);
  for (int r = 0; r < reps; ++r)
    for (Config& c : configs) pass(s, n, c, false);
  const double one = bench::median(configs.front().rate);
  for (const Config& c : configs) {
    const double rate = bench::median(c.rate);
    std::printf("%8d %12.0f %7.0f-%-7.0f %9.2f %10.2f %13.2f %9.2f %7lld%s\n", c.threads, rate,
                *std::min_element(c.rate.begin(), c.rate.end()) / 1e3,
                *std::max_element(c.rate.begin(), c.rate.end()) / 1e3, rate / one, rate / one / c.threads,
                bench::median(c.cpu), c.iters, static_cast<long long>(c.failed),
                c.shrink ? "   each pass after a team of 2" : "");
  }
  return 0;
}

/// One of the machine mode's one-thread processes: set up n blocks, say so on `ready`, wait
/// for `go` to close, then reps timed passes; the median rate [blocks/s] goes to `out`.
int one_thread_job(i64 n, int reps, int ready, int go, int out) {
  if (!set_up(n)) return 1;
  const State s = save(n);
  Config c{1, false, {}, {}};
  pass(s, n, c, true);
  const char r = 'r';
  if (::write(ready, &r, 1) != 1) return 1;
  char g;
  while (::read(go, &g, 1) > 0) {
  }
  for (int i = 0; i < reps; ++i) pass(s, n, c, false);
  const double rate = bench::median(c.rate);
  return ::write(out, &rate, sizeof rate) == static_cast<ssize_t>(sizeof rate) ? 0 : 1;
}

/// procs one-thread processes at once, each on n / procs blocks: the sum of their rates.
double machine_rate(i64 n, int procs, int reps) {
  int ready[2], go[2], out[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe(out) != 0) return 0;
  std::fflush(nullptr);
  std::vector<pid_t> kids;
  for (int p = 0; p < procs; ++p) {
    const pid_t k = ::fork();
    if (k == 0) {
      ::close(go[1]);
      if (std::freopen("/dev/null", "w", stdout) == nullptr) std::_Exit(1);  // the input's messages
      const i64 share = std::max<i64>(1, n / procs);
      std::_Exit(bench::in_scratch_dir("qv-bench-chemistry",
                                       [&] { return one_thread_job(share, reps, ready[1], go[0], out[1]); }));
    }
    if (k > 0) kids.push_back(k);
  }
  ::close(ready[1]);
  ::close(go[0]);
  ::close(out[1]);
  char r;
  for (std::size_t p = 0; p < kids.size(); ++p)
    if (::read(ready[0], &r, 1) != 1) break;  // every job set up (or gone)
  ::close(go[1]);                              // all start together
  double sum = 0, rate;
  while (::read(out[0], &rate, sizeof rate) == static_cast<ssize_t>(sizeof rate)) sum += rate;
  for (pid_t k : kids) ::waitpid(k, nullptr, 0);
  ::close(ready[0]);
  ::close(out[0]);
  return kids.size() == static_cast<std::size_t>(procs) ? sum : 0;
}

/// The rates of one run of the usual mode on 1 and all threads (its printed table), run as a
/// new process of this program (no shell).
bool team_rates(i64 n, int reps, int threads, double& one, double& all) {
  int fd[2];
  if (::pipe(fd) != 0) return false;
  std::fflush(nullptr);
  const pid_t k = ::fork();
  if (k < 0) return false;
  if (k == 0) {
    ::close(fd[0]);
    if (::dup2(fd[1], STDOUT_FILENO) < 0) std::_Exit(127);
    const std::string a1 = std::to_string(n), a2 = std::to_string(reps), a4 = std::to_string(threads);
    char* const args[] = {const_cast<char*>("bench_chemistry"), const_cast<char*>(a1.c_str()),
                          const_cast<char*>(a2.c_str()), const_cast<char*>("1"), const_cast<char*>(a4.c_str()),
                          nullptr};
    ::execv("/proc/self/exe", args);
    std::_Exit(127);
  }
  ::close(fd[1]);
  std::FILE* p = ::fdopen(fd[0], "r");
  one = all = 0;
  char line[512];
  while (p && std::fgets(line, sizeof line, p)) {
    int t = 0;
    double rate = 0;
    if (std::strstr(line, "each pass after") == nullptr && std::sscanf(line, "%d %lf", &t, &rate) == 2) {
      if (t == 1) one = rate;
      if (t == threads) all = rate;
    }
  }
  if (p) std::fclose(p);
  int st = 0;
  ::waitpid(k, &st, 0);
  return WIFEXITED(st) && WEXITSTATUS(st) == 0 && one > 0 && all > 0;
}

/// Timed passes of each measurement of the machine mode (their median is taken).
constexpr int MACHINE_PASSES = 5;

int machine_mode(i64 n, int rounds, int procs) {
  std::printf("Chemistry of all grid blocks against the machine: %lld blocks, %d threads in one process "
              "and %d one-thread processes at once on %lld blocks each, %d rounds, medians of %d passes\n",
              static_cast<long long>(n), procs, procs, static_cast<long long>(n / procs), rounds, MACHINE_PASSES);
  std::printf("%6s %14s %14s %16s %11s %11s\n", "round", "1 thread", "team", "processes", "team/1/N",
              "team/procs");
  std::vector<double> vs_one, vs_machine;
  for (int r = 1; r <= rounds; ++r) {
    double one = 0, team = 0;
    if (!team_rates(n, MACHINE_PASSES, procs, one, team)) {
      std::fprintf(stderr, "the run on threads failed\n");
      return 1;
    }
    const double machine = machine_rate(n, procs, MACHINE_PASSES);
    if (machine <= 0) {
      std::fprintf(stderr, "the one-thread processes failed\n");
      return 1;
    }
    vs_one.push_back(team / one / procs);
    vs_machine.push_back(team / machine);
    std::printf("%6d %12.0f/s %12.0f/s %14.0f/s %11.2f %11.2f\n", r, one, team, machine, vs_one.back(),
                vs_machine.back());
    std::fflush(stdout);
  }
  std::printf("median: efficiency against one thread alone %.2f, against the machine's %d one-thread "
              "processes %.2f (the machine itself: %.2f of %d lone threads)\n",
              bench::median(vs_one), procs, bench::median(vs_machine),
              bench::median(vs_one) / bench::median(vs_machine), procs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "machine") {
    const i64 n = argc > 2 ? std::atoll(argv[2]) : 48000;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int procs = argc > 4 && std::atoi(argv[4]) > 0 ? std::atoi(argv[4]) : static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN));
    return machine_mode(n, rounds, procs);
  }
  const i64 n = argc > 1 ? std::atoll(argv[1]) : 48000;
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::vector<int> counts;
  for (int a = 3; a < argc; ++a)
    if (std::atoi(argv[a]) > 0) counts.push_back(std::atoi(argv[a]));
  return bench::in_scratch_dir("qv-bench-chemistry", [&] { return chemistry_benchmark(n, reps, counts); });
}
