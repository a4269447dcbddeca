/// Benchmark of the geochemical kernel (not a test).
///
/// Speciations of one grid block per second, each being what the coupling step does per
/// block: log K at the block's temperature and pressure (assign) and the Newton solve
/// (newtoneq), from the block's state towards totals changed by a transport step of a few per
/// cent. Two systems of the shipped database (examples/chem-data/thermok.dat, complexes
/// selected automatically):
///   calcite-CO2-NaCl: h2o h+ ca+2 hco3- na+ cl- with calcite and co2(g);
///   granite water: h2o h+ ca+2 mg+2 na+ k+ fe+2 al+3 sio2(aq) hco3- so4-2 cl- o2(aq) with
///   calcite and co2(g).
/// Printed per system: the numbers of species, speciations per second on one thread (the
/// median of the passes, with the slowest and fastest) and on all threads of the OpenMP
/// runtime, the speed-up and the mean Newton iterations. The scratch directory is removed at
/// the end. For steady figures on a shared machine count instructions instead of time:
///     valgrind --tool=callgrind env OMP_NUM_THREADS=1 bench_kernel 500 1
///     bench_kernel [blocks] [passes]
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/scratch.hpp"
#include "bench/timing.hpp"
#include "chemin/chemin.hpp"
#include "chemistry/block_solve.hpp"
#include "chemistry/kernel.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/fpmode.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "run/flowcalls.hpp"

namespace {

std::string slurp(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "";
  std::string s;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}
void spit(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

const char* UPPER_6 =
    "# benchmark\ncalcite, CO2 and NaCl\n'h2o' 0\n'h+' 0\n'ca+2' 0\n'hco3-' 0\n'na+' 0\n'cl-' 0\n*\n*\n*\n"
    "'calcite' 0 0 0 0\n0.0 0.0 0.0\n*\n'co2(g)' 0\n*\n*\n*\n*\n";
const char* WATER_6 =
    "1 0\n1 25.0 1.0\n'h2o' 1 1.0 1.0 ' ' 0\n'h+' 4 1e-7 1e-7 ' ' 0\n'ca+2' 2 1e-3 1e-3 'calcite' 0\n"
    "'hco3-' 2 2e-3 2e-3 'co2(g)' -2.0\n'na+' 1 0.1 0.1 ' ' 0\n'cl-' 1 0.1 0.1 ' ' 0\n*\n1\n1\n'calcite' "
    "0.05 0\n*\n"
    "*\n*\n*\n*\n*\n";  // no gas, permeability-porosity, adsorption, Kd or exchange zones
const char* UPPER_13 =
    "# benchmark\ngranite water\n'h2o' 0\n'h+' 0\n'ca+2' 0\n'mg+2' 0\n'na+' 0\n'k+' 0\n'fe+2' 0\n'al+3' 0\n"
    "'sio2(aq)' 0\n'hco3-' 0\n'so4-2' 0\n'cl-' 0\n'o2(aq)' 0\n*\n*\n*\n'calcite' 0 0 0 0\n0.0 0.0 0.0\n*\n"
    "'co2(g)' 0\n*\n*\n*\n*\n";
const char* WATER_13 =
    "1 0\n1 25.0 1.0\n'h2o' 1 1.0 1.0 ' ' 0\n'h+' 0 7.8 7.8 ' ' 0\n'ca+2' 2 5e-4 5e-4 'calcite' 0\n"
    "'mg+2' 1 1e-4 1e-4 ' ' 0\n'na+' 4 1e-3 1e-3 ' ' 0\n'k+' 1 5e-5 5e-5 ' ' 0\n'fe+2' 1 1e-17 1e-7 ' ' 0\n"
    "'al+3' 1 1e-17 1e-9 ' ' 0\n'sio2(aq)' 1 2e-4 2e-4 ' ' 0\n'hco3-' 1 2.5e-3 2.5e-3 ' ' 0\n"
    "'so4-2' 1 1e-4 1e-4 ' ' 0\n'cl-' 1 5e-4 5e-4 ' ' 0\n'o2(aq)' 1 1e-5 1e-5 ' ' 0\n*\n1\n1\n'calcite' 0.05 "
    "0\n*\n"
    "*\n*\n*\n*\n*\n";  // no gas, permeability-porosity, adsorption, Kd or exchange zones

/// The flow state of n blocks at 25 deg C (liquid 1000 kg/m3, porosity 0.3, one rock).
void flow_state(i64 n) {
  DIMS.NEL = n;
  DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6;
  derive_dims();
  ROCKTAB.MAT(1).set("ROCK1");
  FLOWCHEM.nel = n;
  for (i64 b = 1; b <= n; ++b) {
    char name[8];
    std::snprintf(name, sizeof name, "B%04d", static_cast<int>(b % 10000));
    ELEMTAB.ELEM(b).set(name);
    ELEMTAB.EMAT(b) = 1;
    ELEMTAB.PHI(b) = 0.3;
    ELEMTAB.TREF(b) = 25.0;
    par_word(b, 1, IPLIQ, PW_DEN) = 1000.0;
    par_word(b, 1, IPLIQ, PW_SAT) = 1.0;
    FLOWCHEM.sl_chem(b) = 1.0;
    ELEMCOPY.rho_solid(b) = 2.65;
    BLOCKCHEM.phit0(b) = 0.3;
    chemzones.IZIW(b) = chemzones.IZMI(b) = 1;
  }
}

/// One speciation of block n: its state, totals moved by a transport step, log K, the solve.
void speciate(kfix::BlockSolve& s, i64 n) {
  s.from_block(n);
  for (i64 i = 1; i <= chemsys.npri; ++i)
    if (i != chemsys.nw) s.tt(i) *= 1.0 + 0.05 * std::sin(0.7 * n + i);
  s.solve(n);
}

struct Figures {
  double per_s = 0, lo = 0, hi = 0, iters = 0;  ///< median rate, slowest and fastest pass
  i64 failed = 0;
};

/// One pass: every block speciated once on `threads` threads; its wall time.
double pass(i64 nblocks, int threads, i64& its, i64& failed) {
  const double t0 = omp_get_wtime();
#pragma omp parallel num_threads(threads) reduction(+ : its, failed)
  {
    kfix::BlockSolve s;
#pragma omp for schedule(guided)
    for (i64 n = 1; n <= nblocks; ++n) {
      speciate(s, n);
      its += s.iterch;
      failed += s.nonconv != 0;
    }
  }
  return omp_get_wtime() - t0;
}

/// One untimed pass on 1 and on `all` threads, then `reps` timed passes of each in turn (a
/// change of the machine's load or clock falls on both alike).
void measure(i64 nblocks, int all, int reps, Figures& one, Figures& many) {
  i64 its[2] = {0, 0}, failed[2] = {0, 0}, w_its = 0, w_failed = 0;
  pass(nblocks, 1, w_its, w_failed);
  pass(nblocks, all, w_its, w_failed);
  std::vector<double> rate[2];
  for (int r = 0; r < reps; ++r)
    for (int k = 0; k < 2; ++k)
      rate[k].push_back(static_cast<double>(nblocks) / pass(nblocks, k == 0 ? 1 : all, its[k], failed[k]));
  Figures* f[2] = {&one, &many};
  for (int k = 0; k < 2; ++k) {
    f[k]->per_s = bench::median(rate[k]);
    f[k]->lo = *std::min_element(rate[k].begin(), rate[k].end());
    f[k]->hi = *std::max_element(rate[k].begin(), rate[k].end());
    f[k]->iters = static_cast<double>(its[k]) / (static_cast<double>(nblocks) * reps);
    f[k]->failed = failed[k];
  }
}

void bench_system(const char* title, const char* upper, const char* waters, i64 nblocks, int reps) {
  spit("chemical.inp", std::string(upper) + waters);
  flow_state(nblocks);
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  i64 a = 0, b = 0, c = 0;
  init(area, par1, a, b, c, icon);
  const int all = omp_get_max_threads();
  Figures one, many;
  measure(nblocks, all, reps, one, many);
  std::printf("%-18s %4lld %5lld %4lld %12.0f %6.0f-%-6.0f %8.2f %4d %12.0f %8.2f %7lld\n", title,
              static_cast<long long>(chemsys.npri), static_cast<long long>(chemsys.naqx),
              static_cast<long long>(chemsys.nmin), one.per_s, one.lo / 1e3, one.hi / 1e3, one.iters, all,
              many.per_s, many.per_s / one.per_s, static_cast<long long>(one.failed + many.failed));
}

}  // namespace

int main(int argc, char** argv) {
  const i64 nblocks = argc > 1 ? std::atoll(argv[1]) : 5000;
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  return bench::in_scratch_dir("qv-bench-kernel", [&] {
    set_fp_mode();
    connect_calls();
    const std::string db = slurp(std::string(QV_SOURCE_DIR) + "/examples/chem-data/thermok.dat");
    if (db.empty()) {
      std::fprintf(stderr, "the shipped database is missing\n");
      return 1;
    }
    spit("thermok.dat", db);
    fio::open(UNIT_VERS, "VERS", fio::Status::Replace);
    fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
    SoluCtl& c = soluctl;
    c.MXITCH = 300, c.TOLCH = 1e-5, c.TOLMB = 1e-8, c.NDHIT = 1, c.stimax = 6.0, c.logstimax = std::log10(6.0);
    c.SLMINC = 1e-3;
    c.dbname(1).set("thermok.dat");
    STEPSTATE.DELTEX = 1e5;
    std::printf("Speciations of one grid block (assign + newtoneq), %lld blocks, TOLCH 1e-5; medians of %d "
                "passes after one untimed, 1 and all threads in turn\n",
                static_cast<long long>(nblocks), reps);
    std::printf("%-18s %4s %5s %4s %12s %13s %8s %4s %12s %8s %7s\n", "system", "npri", "naqx", "nmin",
                "1 thread/s", "range k/s", "mean its", "thr", "all/s", "speed-up", "failed");
    bench_system("calcite-CO2-NaCl", UPPER_6, WATER_6, nblocks, reps);
    bench_system("granite water", UPPER_13, WATER_13, nblocks, reps);
    return 0;
  });
}
