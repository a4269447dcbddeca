/// The advective system of the aqueous transport (MATRIXC_IMPLICIT): triplet layout and
/// upstream weights, a mesh without connections, inactive rows, injection and withdrawal by
/// the sources (liquid and steam, the water component, deliverability wells), the bases of
/// injected water (its mass) and withdrawn liquid (its volume), and the debug dump only on
/// request.
#include <gtest/gtest.h>

#include <cmath>

#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "transport_fixture.hpp"

namespace test_matrixc {

const JacobianTab& J = JACOBIAN;

/// Source s at block n: type code, rate [kg/s], enthalpy [J/kg], liquid flow fraction.
void source(i64 s, i64 n, i64 type, double gx, double ex, double ffl = 1.0) {
  GenTab& G = GENTAB;
  DIMS.NOGN = std::max(DIMS.NOGN, s);
  G.NEXG(s) = n;
  G.ITYPG(s) = type;
  G.GX(s) = gx;
  G.EX(s) = ex;
  G.FF(IPLIQ, s) = ffl;
}

TEST(Assembly, TripletLayoutAndUpstreamWeights) {
  tfix::Files f("asm");
  tfix::reset(3, 1, 10.0);
  tfix::chain(2.0, 1.5);
  VDARCY(IPLIQ, 1) = 1e-5;   // from block 2 into block 1
  VDARCY(IPLIQ, 2) = -4e-6;  // from block 2 into block 3
  tfix::assemble();
  ASSERT_EQ(J.NZ, 3 + 2 * 2);
  for (i64 j = 1; j <= 3; ++j) {
    EXPECT_EQ(J.IRN(j), j);
    EXPECT_EQ(J.ICN(j), j);
  }
  EXPECT_EQ(J.IRN(4), 1);
  EXPECT_EQ(J.ICN(4), 2);
  EXPECT_EQ(J.IRN(5), 2);
  EXPECT_EQ(J.ICN(5), 1);
  const double dtv = COUPLEWORK.dtvol(1), f1 = 1.5 * 1e-5, f2 = 1.5 * -4e-6;
  EXPECT_DOUBLE_EQ(J.CO(4), -f1 * dtv) << "row K takes the inflow from L";
  EXPECT_EQ(J.CO(5), 0.0) << "WUPC 1, u >= 0: no entry in row L";
  EXPECT_DOUBLE_EQ(J.CO(1), 0.3) << "the diagonal of K is unchanged by an inflow";
  // Block 2 loses to both neighbours: its diagonal grows by both outflows.
  EXPECT_DOUBLE_EQ(J.CO(2), 0.3 + f1 * dtv - f2 * dtv);
  EXPECT_EQ(J.CO(6), 0.0);
  EXPECT_DOUBLE_EQ(J.CO(7), f2 * dtv);
  EXPECT_DOUBLE_EQ(J.CO(3), 0.3);
  EXPECT_EQ(f.runlog(), "") << "MOPR(2) 0: no dump";
}

TEST(Assembly, CentredWeightsAndNoConnections) {
  tfix::reset(2, 1, 10.0);
  tfix::chain(1.0, 1.0);
  soluctl.WUPC = 0.5;
  VDARCY(IPLIQ, 1) = 2e-3;
  tfix::assemble();
  const double x = 2e-3 * 10.0;
  EXPECT_DOUBLE_EQ(J.CO(3), -0.5 * x);
  EXPECT_DOUBLE_EQ(J.CO(4), 0.5 * x);
  EXPECT_DOUBLE_EQ(J.CO(1), 0.3 - 0.5 * x);
  EXPECT_DOUBLE_EQ(J.CO(2), 0.3 + 0.5 * x);
  tfix::reset(4, 1);
  tfix::assemble();
  EXPECT_EQ(J.NZ, 4) << "without connections a diagonal system";
}

TEST(Assembly, InactiveRows) {
  tfix::reset(3, 1, 10.0);
  tfix::chain(1.0, 1.0);
  tfix::flow_along(-1e-4);  // from block 3 towards block 1
  ELEMTAB.EVOL(2) = 0;
  tfix::set_dt(10.0);
  FLOWCHEM.sl_chem(3) = soluctl.SLMINC;
  tfix::assemble();
  EXPECT_EQ(J.CO(2), 1.0);
  EXPECT_EQ(J.CO(3), 1.0);
  EXPECT_EQ(J.CO(5), 0.0) << "row 2 (zero volume) has no off-diagonal";
  EXPECT_EQ(J.CO(7), 0.0) << "row 3 (dry) has no off-diagonal";
  EXPECT_NE(J.CO(4), 0.0) << "the neighbour's row still carries its entry towards the block";
}

TEST(Assembly, InjectionOfTheZoneWater) {
  tfix::reset(2, 3, 100.0);
  tfix::liquid_density(1, 1.25);  // the injected solute does not depend on the liquid's density
  chemsys.nw = 1;
  chemzones.IZBW(1) = 2;
  for (i64 i = 1; i <= 3; ++i) COUPLEWORK.ub(2, i) = 1e-3 * static_cast<double>(i);
  source(1, 1, 1, 0.5, 1.8e6 - 1);  // liquid: carries the water's solutes
  source(2, 1, 1, 0.5, 1.8e6);      // steam: carries none
  source(3, 2, 1, 0.5, 1e5);        // no injection-water zone in block 2
  tfix::assemble();
  const double q = 0.5 * 100.0 / 1000.0;  // kg of water per litre of block
  const double base = 0.3 * 0.0;          // utold is 0
  EXPECT_EQ(COUPLEWORK.rhand(1, 1), base) << "the water component receives no solute";
  EXPECT_DOUBLE_EQ(COUPLEWORK.rhand(1, 2), q * 2e-3);
  EXPECT_DOUBLE_EQ(COUPLEWORK.rhand(1, 3), q * 3e-3);
  EXPECT_EQ(COUPLEWORK.rhand(2, 2), 0.0);
  chemsys.nw = 0;
  tfix::assemble();
  EXPECT_DOUBLE_EQ(COUPLEWORK.rhand(1, 1), q * 1e-3) << "without a water component every species is injected";
  DIMS.NOGN = 0;
}

TEST(Assembly, WithdrawalByRateAndDeliverability) {
  tfix::reset(3, 1, 100.0);
  tfix::liquid_density(1, 1.25);
  source(1, 1, 1, -0.5, 1e5);                 // rate: the volume of water withdrawn
  source(2, 2, DIMS.NK1 + 1, -2.0, 0, 0.25);  // deliverability: its liquid share
  source(3, 3, DIMS.NK1 + 1, -2.0, 0, -0.5);  // a positive product changes nothing
  tfix::assemble();
  EXPECT_DOUBLE_EQ(J.CO(1), 0.3 + 0.5 * 100.0 / (1000.0 * 1.25));
  EXPECT_DOUBLE_EQ(J.CO(2), 0.3 + 2.0 * 0.25 * 100.0 / 1000.0);
  EXPECT_EQ(J.CO(3), 0.3);
  DIMS.NOGN = 0;
}

TEST(Assembly, BlockFedAndDrainedByItsOwnWaterKeepsItsTotal) {
  // A block of brine (1.1 kg/L of liquid, 80 % of it water) fed with the injection water of
  // its own composition (2e-3 mol per kg of water) and drained at the rate of liquid that
  // keeps its water: the block's total per litre of liquid, 2e-3 x 1.1 x 0.8, stays. The
  // source brings the water's mass times the water's totals per kg; the sink takes the
  // liquid's volume (mass over density) times the block's totals per litre of liquid. Were
  // the injection taken per litre of liquid, or the totals of the water per litre, the
  // block would drift towards 2e-3 x 0.8 or 2e-3 x 1.1 / 0.8.
  tfix::Files f("feeddrain");
  constexpr double RHO = 1.1, WFRAC = 0.8, MOLAL = 2e-3, WATER = 0.02;
  const double per_litre = MOLAL * RHO * WFRAC;
  for (i64 type : {i64{1}, DIMS.NK1 + 1}) {
    tfix::reset(1, 2, 3600.0);
    chemsys.nw = 0;
    tfix::liquid_density(1, RHO);
    COUPLEWORK.wfrac(1) = WFRAC;
    chemzones.IZBW(1) = 1;
    COUPLEWORK.ub(1, 1) = COUPLEWORK.ub(1, 2) = MOLAL;
    tfix::utold(1, 1) = tfix::utold(1, 2) = per_litre;
    source(1, 1, 1, WATER, 1e5);
    source(2, 1, type, -WATER / WFRAC, 1e5, 1.0);
    for (int s = 0; s < 3; ++s) {
      tfix::assemble();
      tfix::transport();
      for (i64 j = 1; j <= 2; ++j) {
        EXPECT_NEAR(tfix::ut(1, j), per_litre, 1e-15) << "type " << type << " step " << s;
        tfix::utold(1, j) = tfix::ut(1, j);
      }
    }
    DIMS.NOGN = 0;
  }
}

TEST(Assembly, DumpOnRequest) {
  tfix::Files f("asmdump");
  tfix::reset(2, 1, 10.0);
  tfix::chain(1.0, 1.0);
  OPTIONS.MOPR(2) = 1;
  tfix::assemble();
  const std::string log = f.runlog();
  EXPECT_NE(log.find("      PHIOLD         PHI       SLOLD          SL         VOL     izonebw\n"),
            std::string::npos);
  EXPECT_NE(log.find(" nel  NPRi      DELTEX      TIMETOT\n"), std::string::npos);
  EXPECT_NE(log.find("   IRN    ICN    CO------MATRIX-----\n     1     1  0.3000E+00\n"), std::string::npos);
  OPTIONS.MOPR(2) = 0;
}

}  // namespace test_matrixc
