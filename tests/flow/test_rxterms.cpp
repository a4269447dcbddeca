/// The reaction feedback terms of the flow residuals: the CO2, water and heat of the mineral
/// reactions taken from the residual rows of the elements.
#include <gtest/gtest.h>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/solucontrol.hpp"
#include "flow/rxterms.hpp"

namespace test_rxterms {

struct Residuals : ::testing::Test {
  void SetUp() override {
    DIMS.NEL = 2, DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6;
    derive_dims();
    FLOWFEED.ICO2MOD = 1;
    for (i64 k = 1; k <= 8; ++k) JACOBIAN.R(k) = 0;
    for (i64 n = 1; n <= 2; ++n) {
      RXFEED.rsrc_gas(n) = 0.5 * n;
      RXFEED.rsrc_h2o(n) = 2.0 * n;
      RXFEED.rxheat(n) = 100.0 * n;
      ELEMTAB.EVOL(n) = 10.0;
    }
    OPTIONS.MOPR(25) = 0;
  }
  double r(i64 n, i64 k) const { return JACOBIAN.R((n - 1) * 4 + k); }
};

TEST_F(Residuals, Co2SourceAloneChangesTheCo2Equation) {
  soluctl.IRXSRC = 1;
  QLOSS_Rco2();
  for (i64 n = 1; n <= 2; ++n) {
    EXPECT_EQ(r(n, 3), -0.5 * n);
    EXPECT_EQ(r(n, 1), 0.0);
    EXPECT_EQ(r(n, 2), 0.0);
    EXPECT_EQ(r(n, 4), 0.0);
  }
}

TEST_F(Residuals, WaterSourceWithTwoOrThree) {
  for (i64 ir : {2, 3}) {
    SetUp();
    soluctl.IRXSRC = ir;
    QLOSS_Rco2();
    EXPECT_EQ(r(2, 3), -1.0) << ir;
    EXPECT_EQ(r(2, 1), -4.0) << ir;
  }
}

TEST_F(Residuals, TheOsmosisOptionSubtractsTheWaterOnce) {
  // As the flow assembly calls them in the full mode with MOPR(25) 1 and IRXSRC 2.
  soluctl.IRXSRC = 2;
  OPTIONS.MOPR(25) = 1;
  QLOSS_Rco2();
  QLOSS_Rh2o();
  EXPECT_EQ(r(1, 1), -2.0);
  EXPECT_EQ(r(1, 3), -0.5);
}

TEST_F(Residuals, ReactionHeatOfTheBlocksWithAVolume) {
  ELEMTAB.EVOL(2) = 1e20;
  Qreaction();
  EXPECT_EQ(r(1, 4), -10.0);
  EXPECT_EQ(r(2, 4), 0.0) << "a boundary block keeps its energy residual";
  SetUp();
  ELEMTAB.EVOL(1) = 0;
  Qreaction();
  EXPECT_EQ(r(1, 4), 0.0) << "no volume: no term";
  EXPECT_EQ(r(2, 4), -20.0);
  SetUp();
  DIMS.NEQ = 3;  // isothermal: no energy row
  Qreaction();
  for (i64 k = 1; k <= 8; ++k) EXPECT_EQ(JACOBIAN.R(k), 0.0) << k;
}

}  // namespace test_rxterms
