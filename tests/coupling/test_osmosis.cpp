/// The osmotic membrane option: its files, the water terms before the transport (membrane
/// term, diffusion coefficients inside and outside the "ROmem" domain, a block without
/// totals), and the water balance after it (boundary blocks, the water source, the
/// cumulative masses, the output only at print-out and writing steps).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/rxfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplesteps.hpp"
#include "support/testutil.hpp"
#include "transport_fixture.hpp"

namespace test_osmosis {

CoupleWork& W = COUPLEWORK;
BlockChem& B = BLOCKCHEM;

// SetUp enters the scratch directory before osmosis_open, and TearDown closes both units before it
// changes back, so nothing stays open under that directory when the files member is destroyed.
class Osmosis : public ::testing::Test {
 protected:
  tfix::Files files{"osmo"};
  void SetUp() override {
    tfix::reset(4, 2, 100.0);
    ChemSys& S = chemsys;
    // Species 1 is the water component, which leaves species 2 as the only solute.
    S.nw = 1;
    OPTIONS.MOPR(25) = 1;
    ROCKTAB.NM = 3;
    ROCKTAB.MAT(2) = "ROmem";
    ROCKTAB.MAT(3) = "perm1";
    // Block 2 lies in the membrane domain and block 3 in another named domain, so one call covers
    // both choices of coefficient.
    ELEMTAB.EMAT(2) = 2;
    ELEMTAB.EMAT(3) = 3;
    chemprops.diff_d0(1) = 1e-10;
    chemprops.diff_d0(2) = 3e-11;
    for (i64 n = 1; n <= 4; ++n) tfix::utold(n, 2) = 0.5;
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(chdir(files.dir.c_str()), 0);  // the files are opened by name
    osmosis_open();
  }
  void TearDown() override {
    fio::close(UNIT_OSMOFLUX);
    fio::close(UNIT_PERMEATE);
    OPTIONS.MOPR(25) = 0;
    EXPECT_EQ(chdir(cwd), 0);
  }
  char cwd[4096] = {};
  // Flushes both units first, since records still in the buffers would be missing from the text
  // read back.
  std::string file(const char* name) {
    fio::flush(UNIT_OSMOFLUX);
    fio::flush(UNIT_PERMEATE);
    return testutil::slurp(files.dir + "/" + name);
  }
};

TEST_F(Osmosis, FilesAndWaterTerms) {
  EXPECT_EQ(file("osmo-flux.dat") + file("permeate.out"), tfix::oracle("osmo_heads"));
  for (i64 n = 1; n <= 4; ++n) EXPECT_EQ(B.osm_fac(n), 1.0);
  ELEMTAB.PREF(4) = 2e6;
  osmosis_prepare();
  // The sum is 56.00929781, so the term of block 1 is about 0.01785.
  const double s = 55.50929781 + 0.5;  // water total (wfrac 1, density 1) and the solute
  EXPECT_DOUBLE_EQ(tfix::utold(1, 1), 55.50929781);
  EXPECT_DOUBLE_EQ(W.aterm(1), 1.0 / s) << "at 1e5 Pa the pressure factor is 1";
  // At 2e6 Pa the pressure difference is 20 - 1 = 19 bar, which makes the exponent about 4.11
  // divided by the temperature in kelvin.
  EXPECT_DOUBLE_EQ(W.aterm(4), std::exp((2e6 * 1e-5 - 1) * 0.018 / 0.083144 / FLOWCHEM.tk_chem(4)) / s);
  EXPECT_DOUBLE_EQ(W.dsp(1, 1), 2.3e-9 / W.aterm(1)) << "outside the membrane";
  EXPECT_DOUBLE_EQ(W.dsp(1, 2), 1e-10 / W.aterm(2)) << "inside: the water's own coefficient";
  EXPECT_EQ(W.dsp(2, 2), 3e-11) << "inside: every species its database coefficient";
}

TEST_F(Osmosis, BlockWithoutTotalsAddsNoOsmoticTerm) {
  // Zero density removes the water total and the next line the solute, so the sum to divide by is
  // 0. The term then becomes 0 and the coefficient stays unscaled.
  FLOWCHEM.dliq_chem(1) = 0;
  tfix::utold(1, 2) = 0;
  osmosis_prepare();
  EXPECT_EQ(W.aterm(1), 0.0);
  EXPECT_EQ(W.dsp(1, 1), 2.3e-9);
  tfix::ut(1, 1) = 3.0;
  osmosis_balance();
  EXPECT_EQ(RXFEED.rsrc_h2o(1), 0.0);
  EXPECT_EQ(tfix::ut(1, 1), 3.0);
}

TEST_F(Osmosis, WaterBalance) {
  osmosis_prepare();
  ELEMTAB.EVOL(4) = 1e20;  // a boundary block
  // The transported water value is the total times aterm; osmosis_balance divides it out again and
  // leaves 56.
  for (i64 n = 1; n <= 4; ++n) tfix::ut(n, 1) = 56.0 * W.aterm(n);
  STEPSTATE.IPRNT = 0;
  STEPSTATE.KCYC = 3;
  soluctl.NWFREQ = 5;
  osmosis_balance();
  // The gain is 0.49070219 mol, about 8.84 g, per unit of water content.
  const double m = W.wcont(1) * 18.015 * (56.0 - 55.50929781);
  EXPECT_DOUBLE_EQ(tfix::ut(1, 1), 56.0);
  EXPECT_DOUBLE_EQ(RXFEED.rsrc_h2o(1), m);
  EXPECT_DOUBLE_EQ(W.osmo_cum(1), ELEMTAB.EVOL(1) * m);
  EXPECT_EQ(RXFEED.rsrc_h2o(4), 0.0) << "a boundary block has no water source";
  EXPECT_EQ(W.osmo_cum(4), 0.0);
  EXPECT_EQ(file("osmo-flux.dat") + file("permeate.out"), tfix::oracle("osmo_heads"))
      << "neither a print-out nor a writing step: nothing written";
  osmosis_restore();
  EXPECT_EQ(W.osmo_cum(1), 0.0) << "a repeated pass does not count the water twice";
  STEPSTATE.KCYC = 5;
  // The first balance overwrote these values with plain totals, so they must be scaled again.
  for (i64 n = 1; n <= 4; ++n) tfix::ut(n, 1) = 56.0 * W.aterm(n);
  osmosis_balance();
  const std::string perm = file("permeate.out");
  // Two lines are the heading and one record. The flux file still holds only its heading, because
  // IPRNT is 0.
  EXPECT_EQ(std::count(perm.begin(), perm.end(), '\n'), 2) << "a writing step: one permeate record";
  EXPECT_EQ(file("osmo-flux.dat"),
            tfix::oracle("osmo_heads").substr(0, tfix::oracle("osmo_heads").find('\n') + 1));
}

}  // namespace test_osmosis
