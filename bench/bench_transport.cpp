/// Benchmark of the aqueous transport of the coupling step (not a test).
///
/// On grids of 20,000 and 55,000 blocks (7-point stencil) it prints, against one
/// ILU(0)-BiCGSTAB solve of the flow system of the same grid (4 equations per element, 40
/// iterations, the triplet pattern remembered as from the second Newton iteration on):
///  - the assembly of the advective system with its saved copy (once per coupling call);
///  - one component: restore of the saved system, its diffusion, right-hand side, the
///    solve by LINEQC (once per component and pass);
///  - the conversion the flow's next solve makes when the transport solves in between:
///    with the transport's own pattern slot none (the flow pattern is reused), with a single
///    slot a full sort.
/// The goal of the ratios is 0.25 or less. The transport field is a uniform flow along x at
/// a Courant number of 1 with molecular diffusion. The units are written in a scratch
/// directory that is removed at the end.
#include <omp.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "bench/scratch.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/flowview.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/transport.hpp"
#include "flow/solvers/solvpkg.hpp"
#include "grid_jacobian.hpp"

namespace {

constexpr i64 FLOW_ITERATIONS = 40;  ///< iterations of the flow solve (bench_flow: 21 to 49)

/// The flow system's triplets as the assembly leaves them.
struct Saved {
  std::vector<i64> irn, icn;
  std::vector<double> co, r;
  void keep(i64 n) {
    const i64 nz = JACOBIAN.NZ;
    irn.assign(JACOBIAN.IRN.data(), JACOBIAN.IRN.data() + nz);
    icn.assign(JACOBIAN.ICN.data(), JACOBIAN.ICN.data() + nz);
    co.assign(JACOBIAN.CO.data(), JACOBIAN.CO.data() + nz);
    r.assign(JACOBIAN.R.data(), JACOBIAN.R.data() + n);
  }
  void put() const {
    JACOBIAN.NZ = static_cast<i64>(irn.size());
    std::copy(irn.begin(), irn.end(), JACOBIAN.IRN.data());
    std::copy(icn.begin(), icn.end(), JACOBIAN.ICN.data());
    std::copy(co.begin(), co.end(), JACOBIAN.CO.data());
    std::copy(r.begin(), r.end(), JACOBIAN.R.data());
  }
};

/// One flow solve of 40 iterations from the saved triplets; returns its wall time.
double flow_solve(const Saved& f, i64 n) {
  f.put();
  auto& S = LSOLV;
  for (i64 i = 1; i <= n; ++i) S.SOLX(i) = 0.0;
  double tol = 0.0, err = 0.0;
  i64 its = 0;
  const double t0 = omp_get_wtime();
  slv_solve(5, n, JACOBIAN.R.data(), S.SOLX.data(), JACOBIAN.NZ, JACOBIAN.IRN.data(), JACOBIAN.ICN.data(),
            JACOBIAN.CO.data(), tol, FLOW_ITERATIONS, its, err, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
  return omp_get_wtime() - t0;
}

/// The transport tables of the grid: blocks of 1 m3, porosity 0.3, saturated, a flow of
/// q along x, dt at a Courant number of 1, diffusion coefficient dm [m2/s], one component.
void transport_grid(i64 nx, i64 ny, i64 nz, double dm) {
  const i64 nel = nx * ny * nz;
  DIMS.NK = 3;
  DIMS.NPH = 3;
  DIMS.NEQ = 4;
  DIMS.NB = 6;
  DIMS.IEOS = 14;
  derive_dims();
  DIMS.NEL = DIMS.NELA = nel;
  DIMS.NOGN = 0;
  FLOWCHEM.nel = nel;
  const double q = 1e-6, phi = 0.3, dt = phi / q;  // dx = 1 m
  STEPSTATE.DELTEX = dt;
  chemsys.npri = 1;
  chemsys.trflag(1) = 0;
  SoluCtl& C = soluctl;
  C.SLMINC = 1e-4;
  C.WUPC = 1;
  C.DIFUN = dm;
  C.ITRSOLV = 5;
  LSOLV.CLOSUR = 1e-6;
  LSOLV.NMAXIT = std::max<i64>(20, nel / 10);
  LSOLV.ZPROCS = "Z0";
  LSOLV.OPROCS = "O0";
  CoupleWork& W = COUPLEWORK;
  for (i64 n = 1; n <= nel; ++n) {
    ELEMTAB.EVOL(n) = 1;
    ELEMTAB.PHI(n) = ELEMTAB.PHIOLD(n) = phi;
    FLOWCHEM.sl_chem(n) = FLOWCHEM.SLOLD(n) = 1;
    FLOWCHEM.dliq_chem(n) = 1;
    W.wcont(n) = W.wcont_old(n) = phi;
    W.wfrac(n) = 1;
    W.tort_blk(n) = 1;
    W.dtvol(n) = dt;
    W.dsp(1, n) = C.DIFUN;
    BLOCKCHEM.utold(n, 1) = n % nx == 1 ? 1.0 : 0.0;
  }
  i64 c = 0;
  auto id = [&](i64 i, i64 j, i64 k) { return 1 + i + nx * (j + ny * k); };
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i)
        for (int d = 0; d < 3; ++d) {
          const bool has = d == 0 ? i + 1 < nx : d == 1 ? j + 1 < ny : k + 1 < nz;
          if (!has) continue;
          ++c;
          CONNTAB.NEX1(c) = id(i, j, k);
          CONNTAB.NEX2(c) = d == 0 ? id(i + 1, j, k) : d == 1 ? id(i, j + 1, k) : id(i, j, k + 1);
          CONNTAB.DEL1(c) = CONNTAB.DEL2(c) = 0.5;
          CONNTAB.AREA(c) = 1;
          ADVFAC(c) = DIFFAC(c) = 1;
          for (i64 p = 1; p <= 3; ++p) VDARCY(p, c) = 0;
          if (d == 0) VDARCY(IPLIQ, c) = -q;  // from NEX1 to NEX2
        }
  DIMS.NCON = c;
}

template <class F>
double best_of(int reps, F f) {
  double b = 1e30;
  for (int r = 0; r < reps; ++r) b = std::min(b, f());
  return b;
}

}  // namespace

/// The benchmark, in its scratch directory.
int transport_benchmark() {
  _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero, as in a run
  // The units the routines write to (version lines, runlog.out, flow.out, LINEQ).
  for (auto [unit, name] : {std::pair<i64, const char*>{UNIT_VERS, "VERS"},
                            {UNIT_RUNLOG, "runlog.out"},
                            {UNIT_OUT, "flow.out"},
                            {UNIT_LINEQ, "LINEQ"}})
    fio::open(unit, name, fio::Status::Replace);
  std::printf("transport of the coupling step against one flow solve (%d threads for the block loops)\n",
              omp_get_max_threads());
  struct Grid {
    i64 nx, ny, nz;
  };
  for (Grid g : {Grid{40, 25, 20}, Grid{55, 50, 20}}) {
    const i64 nel = g.nx * g.ny * g.nz;
    // The flow system and its solve on a remembered pattern.
    const i64 n = build_grid_jacobian(g.nx, g.ny, g.nz);
    Saved flow;
    flow.keep(n);
    slv_forget_pattern();
    flow_solve(flow, n);
    const double tflow = best_of(3, [&] { return flow_solve(flow, n); });

    double tasm = 0, tcomp[2] = {0, 0};
    i64 its[2] = {0, 0};
    const double dm[2] = {1e-9, 10 * 1e-6 / 0.3};  // the second: D dt / dx^2 = 10
    for (int f = 0; f < 2; ++f) {
      transport_grid(g.nx, g.ny, g.nz, dm[f]);
      tasm = best_of(5, [] {
        const double t0 = omp_get_wtime();
        assemble_advective_system();
        return omp_get_wtime() - t0;
      });
      aqueous_pass();  // the transport's pattern is remembered from here on
      tcomp[f] = best_of(5, [] {
        const double t0 = omp_get_wtime();
        aqueous_pass();
        return omp_get_wtime() - t0;
      });
      its[f] = LINEQCST.IT;
    }

    // The flow's next conversion after a transport solve, with the transport's own slot
    // (the flow pattern is still remembered) and as a single slot would have it.
    flow.put();
    bool reused = false;
    double t0 = omp_get_wtime();
    slv_convert(n, JACOBIAN.NZ, JACOBIAN.IRN.data(), JACOBIAN.ICN.data(), JACOBIAN.CO.data(),
                LSOLV.RWORK.data(), LENW, reused);
    const double tkept = omp_get_wtime() - t0;
    const bool kept = reused;
    flow.put();
    slv_forget_pattern();
    t0 = omp_get_wtime();
    slv_convert(n, JACOBIAN.NZ, JACOBIAN.IRN.data(), JACOBIAN.ICN.data(), JACOBIAN.CO.data(),
                LSOLV.RWORK.data(), LENW, reused);
    const double tsort = omp_get_wtime() - t0;

    std::printf("\n%ld blocks (%ldx%ldx%ld), %ld connections; flow system N = %ld, %ld entries\n",
                static_cast<long>(nel), static_cast<long>(g.nx), static_cast<long>(g.ny),
                static_cast<long>(g.nz), static_cast<long>(DIMS.NCON), static_cast<long>(n),
                static_cast<long>(flow.irn.size()));
    char what[96];
    auto row = [&](const char* text, double t) {
      std::printf("  %-62s %9.2f ms   ratio %.3f\n", text, 1e3 * t, t / tflow);
    };
    std::snprintf(what, sizeof what, "flow solve (ILU(0)-BiCGSTAB, %ld iterations)",
                  static_cast<long>(FLOW_ITERATIONS));
    row(what, tflow);
    row("transport assembly with its saved copy", tasm);
    for (int f = 0; f < 2; ++f) {
      std::snprintf(what, sizeof what, "one component, %s (%ld it)",
                    f == 0 ? "molecular diffusion" : "dispersion 10x", static_cast<long>(its[f]));
      row(what, tcomp[f]);
    }
    std::snprintf(what, sizeof what, "next flow conversion, transport in its own slot (%s)",
                  kept ? "reused" : "SORTED");
    row(what, tkept);
    row("next flow conversion with one slot for both (full sort)", tsort);
  }
  return 0;
}

int main() { return bench::in_scratch_dir("qv-bench-transport", transport_benchmark); }
