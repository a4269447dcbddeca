/// The chemistry of all grid blocks (COUPLE_omp7) on the fixture system: a block through the
/// pass is the kernel's speciation of its water (against the independent oracle); which
/// blocks are solved; the totals and start values handed to the kernel; the sums of the pass
/// on one and on several threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>

#include "chem_fixture.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/flowchem.hpp"
#include "common/solucontrol.hpp"
#include "props/props.hpp"

namespace {

using namespace cfix;

struct Pass : ::testing::Test {
  Blocks blk{"chempass"};
  i64 ca = 0, hc = 0, h = 0, cal = 0;
  void load(int n, double logp = -2.0, double vf = 0.01) {
    blk.load(fixture_inp({calcite_water(logp)}, vf), n);
    ca = pri("ca+2"), hc = pri("hco3-"), h = pri("h+"), cal = mineral("calcite");
  }
  void SetUp() override { omp_set_num_threads(2); }
  ChemPassResult pass() {
    ChemPassResult r{};
    COUPLE_omp7(r);
    return r;
  }
};

TEST_F(Pass, OneBlockIsTheSpeciationOfItsWater) {
  for (double logp : {-3.5, -2.0, 0.0}) {
    load(1, logp);
    const double ph0 = BLOCKCHEM.pH(1);
    // The block holds the water's totals: the pass finds the same water again.
    BLOCKCHEM.pH(1) = 0;
    for (i64 k = 1; k <= chemsys.npri; ++k) BLOCKCHEM.ctot(1, k) = 0;
    const ChemPassResult r = pass();
    EXPECT_EQ(r.nsolved, 1.0);
    EXPECT_GE(r.niter, 1);
    EXPECT_EQ(COUPLEWORK.itch_blk(1), r.niter);
    char key[32];
    std::snprintf(key, sizeof key, "%g", logp);
    const double ph = BLOCKCHEM.pH(1);
    EXPECT_NEAR(ph, ph0, 1e-8) << logp;
    EXPECT_NEAR(ph, kfix::oracle(std::string("calcite_ph_") + key), 2e-5) << logp;
    EXPECT_NEAR(BLOCKCHEM.ctot(1, ca), kfix::oracle(std::string("calcite_ca_") + key),
                1e-5 * BLOCKCHEM.ctot(1, ca));
    EXPECT_NEAR(BLOCKCHEM.ctot(1, hc), kfix::oracle(std::string("calcite_ct_") + key),
                1e-5 * BLOCKCHEM.ctot(1, hc));
    EXPECT_NEAR(BLOCKCHEM.pre(1, cal), BLOCKCHEM.preold(1, cal), 1e-12) << "at equilibrium nothing reacts";
    EXPECT_EQ(BLOCKCHEM.ctot(1, pri("h2o")), H2O_MOL_PER_KG);
    // ut = ctot x the water per litre of the solve, one factor for every component.
    const double xh2o = BLOCKCHEM.ut(1, pri("h2o")) / H2O_MOL_PER_KG;
    EXPECT_NEAR(xh2o, 1.0, 1e-3);
    for (i64 k = 1; k <= chemsys.npri; ++k) EXPECT_DOUBLE_EQ(BLOCKCHEM.ut(1, k), BLOCKCHEM.ctot(1, k) * xh2o) << k;
    EXPECT_EQ(blk.runlog(), "") << "no warning";
  }
}

}  // namespace
