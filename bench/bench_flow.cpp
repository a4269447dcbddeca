/// Benchmark of the flow equations (not a test).
///
/// 3D CO2 injection into brine on 20x20x20 and 40x40x30 blocks of 10 m (two-phase around
/// the injector, hydrostatic pressure, gravity): per Newton iteration it prints the time of
/// the property evaluation, of the assembly MULTI (with the sources QU) and of the linear
/// solve LINEQ, the solver iterations, the microseconds per block and iteration of property
/// evaluation plus assembly, and at the end the peak memory of the process.
///
/// The property evaluation is the closed-form double of the flow tests (tests/flow), so the
/// figures of MULTI and LINEQ are those of the real routines on a realistic Jacobian, while
/// the property figure stands for the module until the benchmark drives EOS itself.
#include <omp.h>
#include <sys/resource.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include <cmath>
#include <cstdio>
#include <string>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/multi.hpp"
#include "flow/solvers/lineq.hpp"

namespace {

double peak_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void run(i64 nx, i64 ny, i64 nz, const std::string& dir) {
  ff::reset(4, 6);
  PARAMS.MOP(21) = 5;
  LSOLV.ISOLVR = 0;
  LINEQST.ICALL = 0;
  ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, 4.5e-10);
  const double d = 10.0;
  auto id = [&](i64 i, i64 j, i64 k) { return 1 + i + nx * (j + ny * k); };
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i) {
        double depth = d * (static_cast<double>(k) + 0.5);
        double r2 = std::pow(i - nx / 2.0, 2) + std::pow(j - ny / 2.0, 2) + std::pow(k - nz + 1.0, 2);
        bool gas = r2 < 16.0;  // a two-phase zone around the injector near the bottom
        ff::element({1.2e7 + 1050.0 * 9.80665 * depth, 0.15, gas ? 10.3 : 0.002, 45.0}, d * d * d, 0.2);
      }
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i) {
        if (i + 1 < nx) ff::connect(id(i, j, k), id(i + 1, j, k), d / 2, d / 2, d * d, 0.0, 1);
        if (j + 1 < ny) ff::connect(id(i, j, k), id(i, j + 1, k), d / 2, d / 2, d * d, 0.0, 2);
        if (k + 1 < nz) ff::connect(id(i, j, k), id(i, j, k + 1), d / 2, d / 2, d * d, 1.0, 3);
      }
  ff::source(id(nx / 2, ny / 2, nz - 1), "COM3 ", 5.0, 3.1e5);
  STEPSTATE.DELTEX = STEPSTATE.FORD = 1e5;
  ff::accold_now();
  fio::open(UNIT_OUT, dir + "/flow.out", fio::Status::Replace);
  fio::open(UNIT_LINEQ, dir + "/LINEQ", fio::Status::Replace);
  SIN();
  const i64 nel = DIMS.NEL;
  std::printf("\n%lld x %lld x %lld = %lld blocks, %lld connections, %lld equations\n",
              static_cast<long long>(nx), static_cast<long long>(ny), static_cast<long long>(nz),
              static_cast<long long>(nel), static_cast<long long>(DIMS.NCON),
              static_cast<long long>(nel * DIMS.NEQ));
  std::printf("  iter   props [s]   MULTI [s]   LINEQ [s]  solver its  props+MULTI [us/block]      RESMAX\n");
  for (i64 it = 1; it <= 4; ++it) {
    STEPSTATE.ITER = it;
    ff::set_delx(1e-8);
    double t0 = omp_get_wtime();
    ff::fake_eos();
    double t1 = omp_get_wtime();
    MULTI();
    double t2 = omp_get_wtime();
    double resmax = STEPSTATE.RESMAX;
    LINEQ();
    double t3 = omp_get_wtime();
    std::printf("  %4lld %11.4f %11.4f %11.4f %11lld %23.3f %11.3e%s\n", static_cast<long long>(it), t1 - t0,
                t2 - t1, t3 - t2, static_cast<long long>(LINEQST.IT),
                1e6 * (t2 - t0) / static_cast<double>(nel), resmax,
                STEPSTATE.IERFLG != 0 ? "  (solve failed)" : "");
    STEPSTATE.IERFLG = 0;
  }
  fio::close(UNIT_OUT);
  fio::close(UNIT_LINEQ);
  std::printf("  peak memory of the process so far: %.1f MB\n", peak_mb());
}

}  // namespace

int main() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
  std::string dir = "bench-flow-scratch";
  std::system(("mkdir -p " + dir).c_str());
  fio::open(11, dir + "/VERS", fio::Status::Replace);
  run(20, 20, 20, dir);
  run(40, 40, 30, dir);
  return 0;
}
