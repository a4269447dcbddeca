/// A closed system through whole coupling steps with the chemistry of every block: a column
/// of eight blocks, a calcite-saturated water beside a near-pure one, calcite everywhere, no
/// wells, uniform temperature and pressure, no porosity change, dry-out or decay; the
/// species diffuse and calcite dissolves. Each component (in the water and in the minerals)
/// is kept to the kernel's tolerance over ten steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chem_fixture.hpp"
#include "coupling/couplecalls.hpp"
#include "common/chemprops.hpp"
#include "common/couplework.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/rxtables.hpp"
#include "transport_fixture.hpp"

namespace test_chemclosed {

using namespace cfix;

constexpr int N = 8;

/// Amount of component j in all blocks: water and minerals [mol].
double amount(i64 j) {
  const RxTables& T = rxtables;
  double s = 0;
  for (i64 n = 1; n <= N; ++n) {
    double a = COUPLEWORK.wcont(n) * BLOCKCHEM.ut(n, j);
    for (i64 m = 1; m <= chemsys.nmin; ++m)
      for (i64 r = 1; r <= T.ncomp_min(m); ++r)
        if (T.icomp_min(m, r) == j) a += T.stq_min(m, r) * BLOCKCHEM.pre(n, m);
    s += 1000.0 * ELEMTAB.EVOL(n) * a;
  }
  return s;
}

TEST(ClosedSystem, EveryComponentIsKeptOverTenSteps) {
  Blocks blk("closed");
  tfix::Files files("closed");
  tfix::reset(N, 1, 1e5, 0.3);
  blk.load(fixture_inp({calcite_water(-2.0), pure_water()}, 0.01), N, {1, 1, 1, 1, 2, 2, 2, 2});
  tfix::chain(1.0, 1.0);
  fio::open(UNIT_ITER, blk.run.dir + "/iter.out", fio::Status::Replace);
  OPTIONS.MOPR(1) = 0;
  ROCKTAB.TORT(1) = 0.5;
  soluctl.DIFUN = 1e-8;
  soluctl.ITRSOLV = 5;
  // No plot files or time series (their files are not open here): the balance is the test's.
  const CoupleCalls calls = COUPLECALLS;
  COUPLECALLS.WRITE_PLOT = [] {};
  COUPLECALLS.WRITE_TIME_TARNIK = [] {};
  tfix::ARGS.clear();
  const i64 cal = mineral("calcite");
  std::vector<double> start;
  for (i64 j = 1; j <= chemsys.npri; ++j) start.push_back(amount(j));
  const double ca_far = BLOCKCHEM.ut(N, pri("ca+2"));
  for (int step = 1; step <= 10; ++step) {
    STEPSTATE.KCYC = step;
    tfix::ARGS.icpl = 1;
    tfix::ARGS.call();
    ASSERT_EQ(tfix::ARGS.icpl, 1);
    for (i64 j = 1; j <= chemsys.npri; ++j) {
      if (j == pri("h2o")) continue;  // the water is the solvent, not transported
      const double s = start[static_cast<std::size_t>(j - 1)];
      EXPECT_NEAR(amount(j), s, 1e-9 * std::fabs(s) + 1e-12) << chemsys.name_pri(j).str() << " step " << step;
    }
  }
  EXPECT_GT(BLOCKCHEM.ut(N, pri("ca+2")), 10 * ca_far) << "calcite dissolved into the pure water";
  EXPECT_LT(BLOCKCHEM.pre(N, cal), BLOCKCHEM.pre0(N, cal));
  EXPECT_EQ(blk.runlog().find("Check results!"), std::string::npos);
  fio::close(UNIT_ITER);
  COUPLECALLS = calls;
}

}  // namespace test_chemclosed
