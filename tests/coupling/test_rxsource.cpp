/// The reaction feedback of the chemistry to the flow: the CO2 and water the mineral
/// reactions release and the dissolved-solids fraction of the density feedback.
#include <gtest/gtest.h>

#include "chemistry/kernel.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/dims.hpp"
#include "common/primvar.hpp"
#include "common/solucontrol.hpp"
#include "coupling/medium.hpp"
#include "coupling/rxsource.hpp"

namespace test_rxsource {

/// Mineral tables of one equilibrium calcite (ca+2 2, hco3- 3, h+ 1 with -1) and one kinetic
/// mineral with two waters (h2o 4) and a carbonate.
struct Minerals {
  Arr1<i64, mmin> ncomp{};
  Arr2<i64, mmin, MPRI> icomp{};
  Arr2<double, mmin, MPRI> stq{};
  KMin dm{}, rate{};
  Minerals() {
    ncomp(1) = 3;
    icomp(1, 1) = 2, stq(1, 1) = 1;
    icomp(1, 2) = 3, stq(1, 2) = 1;
    icomp(1, 3) = 1, stq(1, 3) = -1;
    ncomp(2) = 2;
    icomp(2, 1) = 4, stq(2, 1) = 2;
    icomp(2, 2) = 3, stq(2, 2) = 1;
  }
};

TEST(RxSource, CalcitePrecipitatedTakesItsCo2FromTheFluid) {
  Minerals m;
  m.dm(1) = 0.01;
  double gas = 0, h2o = 0;
  const i64 nmequ = 1, nmkin = 0, npri_cap = MPRI, row = mmin, igas = 3, nw = 4;
  rxsrc_gas(1000.0, 1.0, nmequ, nmkin, npri_cap, row, igas, nw, m.dm, m.ncomp, m.icomp, m.rate, m.stq, gas,
            h2o, 44.0);
  EXPECT_DOUBLE_EQ(gas, -0.44);
  EXPECT_EQ(h2o, 0.0);
}

TEST(RxSource, AKineticMineralDissolvingReleasesItsWater) {
  Minerals m;
  m.rate(1) = 1e-9;  // kinetic mineral 1 is mineral 2
  double gas = 0, h2o = 0, h2o_only = 0;
  const i64 nmequ = 1, nmkin = 1, npri_cap = MPRI, row = mmin, igas = 3, nw = 4;
  rxsrc_gas(1000.0, 0.5, nmequ, nmkin, npri_cap, row, igas, nw, m.dm, m.ncomp, m.icomp, m.rate, m.stq, gas,
            h2o, 44.0);
  EXPECT_DOUBLE_EQ(h2o, 0.5 * 2e-6 * 18.015);
  EXPECT_DOUBLE_EQ(gas, 0.5 * 1e-6 * 44.0);
  rxsrc_h2o(1000.0, 0.5, nmequ, nmkin, npri_cap, row, nw, m.dm, m.ncomp, m.icomp, m.rate, m.stq, h2o_only);
  EXPECT_EQ(h2o_only, h2o);
}

struct Solids : ::testing::Test {
  void SetUp() override {
    DIMS.NEL = 2, DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6;
    derive_dims();
    ChemSys& S = chemsys;
    S = ChemSys{};
    // h2o h+ oh- na+ cl- o2(aq) e-, one complex nacl(aq)
    S.npri = S.npaq = 7, S.naqx = 1;
    S.nw = 1, S.nh = 2, S.noh = 3, S.no2aq = 6, S.ne = 7;
    const double mw[] = {18.015, 1.008, 17.007, 22.99, 35.45, 31.998, 0.0, 58.44};
    for (i64 j = 1; j <= 8; ++j) chemprops.mw_aq(j) = mw[j - 1];
    for (i64 n = 1; n <= 2; ++n) {
      for (i64 j = 1; j <= 8; ++j) BLOCKCHEM.c(n, j) = 0;
      BLOCKCHEM.c(n, 1) = H2O_MOL_PER_KG;
      BLOCKCHEM.c(n, 2) = BLOCKCHEM.c(n, 3) = 1e-7;
      BLOCKCHEM.c(n, 6) = 1e-4;
      PRIMVAR.X((n - 1) * 4 + 2) = 0.5;
    }
    soluctl.IDENRX = 1;
  }
};

TEST_F(Solids, DissolvedSolidsFraction) {
  BLOCKCHEM.c(1, 4) = BLOCKCHEM.c(1, 5) = 1.0;  // 58.44 g per kg water
  tds_update();
  EXPECT_DOUBLE_EQ(PRIMVAR.X(2), 58.44 / 1058.44);
  EXPECT_EQ(PRIMVAR.X(6), 0.0) << "pure water: water, h+, oh-, o2(aq) and e- are left out";
  BLOCKCHEM.c(2, 8) = 0.5;  // the complex counts with its own molar mass
  tds_update();
  EXPECT_DOUBLE_EQ(PRIMVAR.X(6), 29.22 / 1029.22);
}

TEST_F(Solids, PrecipitatedSaltAndOtherOptionsKeepTheVariable) {
  BLOCKCHEM.c(1, 4) = BLOCKCHEM.c(1, 5) = 1.0;
  PRIMVAR.X(2) = 10.2;  // a solid saturation of 0.2
  tds_update();
  EXPECT_EQ(PRIMVAR.X(2), 10.2);
  PRIMVAR.X(2) = 0.5;
  soluctl.IDENRX = 2;
  tds_update();
  EXPECT_EQ(PRIMVAR.X(2), 0.5);
}

}  // namespace test_rxsource
