/// The flow-state import (Get_FENRO_HT_Variables): the first call only fills the state
/// tables; later calls reconcile the flow's dissolved CO2 with the carbonate total by the
/// CO2 gas reaction, book the water it frees as a source, take the CO2 partial pressure
/// from the gas composition and the CO2 gas amount from the flow's gas phase, and leave what
/// they moved for the mass balance; without the carbonate species or the CO2 gas nothing is
/// moved.
#include <gtest/gtest.h>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowco2.hpp"
#include "common/rxfeed.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "coupling/couple.hpp"
#include "transport_fixture.hpp"

namespace test_fenro {

/// Components h2o (1), h+ (2), hco3- (3); the CO2 gas co2(g) = h+ + hco3- - h2o.
void carbonate_system() {
  ChemSys& S = chemsys;
  S.nw = 1;
  S.ico2_pri = 3;
  S.ngas = 1;
  S.igas_co2 = 1;
  RxTables& X = rxtables;
  X.ncomp_gas(1) = 3;
  const i64 comp[] = {2, 3, 1};
  const double stq[] = {1, 1, -1};
  for (i64 k = 1; k <= 3; ++k) {
    X.icomp_gas(1, k) = comp[k - 1];
    X.stq_gas(1, k) = stq[k - 1];
  }
}

/// The flow state of block n: temperature, liquid density [kg/m3], dissolved CO2 mass
/// fraction, gas saturation, gas CO2 mass fraction, pressure.
void flow_state(i64 n, double t, double rho, double xco2, double sg, double yco2, double p) {
  ELEMTAB.TREF(n) = t;
  ELEMTAB.PREF(n) = p;
  par_word(n, 1, IPLIQ, PW_DEN) = rho;
  par_word(n, 1, IPLIQ, PW_SAT) = 1 - sg;
  par_word(n, 1, IPGAS, PW_SAT) = sg;
  par_word(n, 1, IPLIQ, pw_mass(3)) = xco2;
  par_word(n, 1, IPGAS, pw_mass(3)) = yco2;
  par_word(n, 1, IPGAS, pw_mass(1)) = 1 - yco2;
}

class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    tfix::reset(4, 3);
    carbonate_system();
    COUPLEWORK.NCALL_IMPORT = 0;
    for (i64 n = 1; n <= 4; ++n) {
      const double start[] = {0.1, 0.2, 0.3};
      for (i64 j = 1; j <= 3; ++j) tfix::ut(n, j) = tfix::utold(n, j) = start[j - 1];
      BLOCKCHEM.pgas(n, 1) = 0.5;
      FLOWCHEM.dliq_chem(n) = 0;
      RXFEED.rsrc_h2o(n) = 9;
    }
    flow_state(1, 60, 1020, 0.01, 0.0, 0.0, 1e7);
    flow_state(2, 70, 990, 0.03, 0.4, 0.95, 2e7);
    flow_state(3, 50, 1000, 1e-5, 0.0, 0.0, 1e7);  // less CO2 than the chemistry holds
    flow_state(4, 50, 1000, 0.02, 0.0, 0.0, 1e7);
  }
};

TEST_F(Import, FirstCallFillsTheStateOnly) {
  FLOWCHEM.dliq_chem(2) = 2.5;
  FLOWCHEM.dliq_chem(3) = 1.05;
  Get_FENRO_HT_Variables();
  EXPECT_EQ(FLOWCHEM.tc_chem(1), 60.0);
  EXPECT_EQ(FLOWCHEM.tk_chem(1), 60.0 + 273.15);
  EXPECT_EQ(FLOWCHEM.dliq_chem(1), 1.02);
  EXPECT_EQ(FLOWCHEM.sg_chem(2), 0.4);
  EXPECT_EQ(FLOWCHEM.sl_chem(2), 0.6);
  EXPECT_EQ(FLOWCHEM.dliq_old(1), 1.0) << "a previous density of 0 gives 1";
  EXPECT_EQ(FLOWCHEM.dliq_old(2), 1.0) << "and one above 2 kg/L";
  EXPECT_EQ(FLOWCHEM.dliq_old(3), 1.05);
  for (i64 n = 1; n <= 4; ++n) {
    EXPECT_EQ(RXFEED.rsrc_h2o(n), 0.0);
    EXPECT_EQ(tfix::ut(n, 3), 0.3);
    EXPECT_EQ(BLOCKCHEM.pgas(n, 1), 0.5);
  }
}

TEST_F(Import, DissolvedCo2EntersTheTotals) {
  par_word(2, 1, IPGAS, PW_DEN) = 150;
  for (i64 n = 1; n <= 4; ++n) BLOCKCHEM.cgas(n, 1) = 0.01;  // the chemistry's gas before
  Get_FENRO_HT_Variables();
  Get_FENRO_HT_Variables();
  const double d2 = 1000 * 0.99 * 0.03 / 44 - 0.3;  // two-phase block
  EXPECT_DOUBLE_EQ(tfix::utold(2, 3), 1000 * 0.99 * 0.03 / 44) << "the carbonate total is the flow's CO2";
  EXPECT_DOUBLE_EQ(tfix::ut(2, 3), tfix::utold(2, 3));
  EXPECT_DOUBLE_EQ(tfix::utold(2, 2), 0.2 + d2) << "h+ by its coefficient";
  EXPECT_DOUBLE_EQ(tfix::utold(2, 1), 0.1 - d2) << "water by its coefficient";
  EXPECT_DOUBLE_EQ(RXFEED.rsrc_h2o(2), ELEMTAB.PHI(2) * 18.015 * 0.6 * -d2);
  const double y = 0.95 / 44, w = 0.05 / 18.015;
  EXPECT_DOUBLE_EQ(BLOCKCHEM.pgas(2, 1), y / (w + y) * 2e7 / 1e5);
  // Single-phase with less CO2 in the flow than in the chemistry: nothing moves.
  EXPECT_EQ(tfix::utold(3, 3), 0.3);
  EXPECT_EQ(RXFEED.rsrc_h2o(3), 0.0);
  EXPECT_EQ(BLOCKCHEM.pgas(3, 1), 0.5) << "without a gas phase the pressure is kept";
  // Single-phase with more CO2: the totals rise.
  EXPECT_DOUBLE_EQ(tfix::utold(4, 3), 1000 * 1.0 * 0.02 / 44);
  // The CO2 gas is the flow's gas-phase CO2 [mol/L medium]; none without a gas phase. What
  // moved into each block [mol] is left for the mass balance: the dissolved change with the
  // old water content and the change of the gas.
  const double cgas2 = ELEMTAB.PHI(2) * 0.4 * 150 * 0.95 / 44;
  EXPECT_DOUBLE_EQ(BLOCKCHEM.cgas(2, 1), cgas2);
  EXPECT_EQ(BLOCKCHEM.cgas(1, 1), 0.0);
  EXPECT_EQ(FLOWCO2.fresh, 1);
  for (i64 n = 1; n <= 4; ++n) {
    const double v = 1000 * ELEMTAB.EVOL(n), wc_old = FLOWCHEM.SLOLD(n) * ELEMTAB.PHIOLD(n);
    const double delta = 1000 * FLOWCHEM.dliq_chem(n) * par_word(n, 1, IPLIQ, pw_mass(3)) / 44 - 0.3;
    const double dissolved = n == 2 || delta > 0 ? delta : 0.0;  // a gas phase, or more CO2 in the flow
    const double gas = (n == 2 ? cgas2 : 0.0) - 0.01;
    EXPECT_NEAR(FLOWCO2.moved(n), v * (wc_old * dissolved + gas), 1e-12 * v) << n;
  }
  FLOWCO2.fresh = 0;
}

TEST_F(Import, OneCo2ZoneOnlyRaisesThePressure) {
  chemzonetab.ngz_co2 = 1;
  BLOCKCHEM.pgas(2, 1) = 500;
  Get_FENRO_HT_Variables();
  Get_FENRO_HT_Variables();
  EXPECT_EQ(BLOCKCHEM.pgas(2, 1), 500.0) << "a lower computed pressure does not replace the current one";
  chemzonetab.ngz_co2 = 0;
}

TEST_F(Import, WithoutCarbonateOrCo2GasNothingIsReconciled) {
  for (int which = 0; which < 2; ++which) {
    SetUp();
    if (which == 0)
      chemsys.ico2_pri = 0;
    else
      chemsys.igas_co2 = 0;
    Get_FENRO_HT_Variables();
    Get_FENRO_HT_Variables();
    for (i64 n = 1; n <= 4; ++n) {
      EXPECT_EQ(tfix::utold(n, 1), 0.1) << which;
      EXPECT_EQ(tfix::utold(n, 3), 0.3) << which;
      EXPECT_EQ(RXFEED.rsrc_h2o(n), 0.0) << which;
      EXPECT_EQ(BLOCKCHEM.pgas(n, 1), 0.5) << which;
    }
  }
}

}  // namespace test_fenro
