/// Diffusion terms of the aqueous transport: the interface coefficient (equal coefficients
/// give h = q whatever the distances, a zero side gives none), two blocks that keep their sum
/// and lose their difference by 1/(1 + 2 g dt/(theta V)) per step, inactive rows, and the
/// membrane connections of the extended form.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/jacobian.hpp"
#include "common/solucontrol.hpp"
#include "coupling/transport.hpp"
#include "transport_fixture.hpp"

namespace test_diffusion {

/// Two blocks, one connection over distances d1, d2 and area a; species 1 with effective
/// coefficients q1, q2 (dsp with wcont = tort = 1).
void two_blocks(double d1, double d2, double a, double q1, double q2) {
  tfix::reset(2, 1, 100.0, 1.0);
  tfix::chain(1.0, a);
  CONNTAB.DEL1(1) = d1;
  CONNTAB.DEL2(1) = d2;
  soluctl.DIFUN = 1e-9;
  COUPLEWORK.dsp(1, 1) = q1;
  COUPLEWORK.dsp(1, 2) = q2;
  tfix::assemble();
}

TEST(Diffusion, InterfaceCoefficient) {
  // g = A h / (d1 + d2); the off-diagonal of row 1 is -g dtvol(1).
  struct Case {
    double d1, d2, q1, q2, h;
  } cases[] = {
      {0.5, 0.5, 2e-9, 2e-9, 2e-9},
      {0.2, 1.7, 3e-9, 3e-9, 3e-9},  // equal coefficients: h = q for any distances
      {0.2, 1.7, 3e-9, 1e-9, 1.9 * 3e-18 / (1.7 * 3e-9 + 0.2 * 1e-9)},
      {0.5, 0.5, 4e-9, 0.0, 0.0},  // a zero side: no diffusion
      {0.5, 0.5, 0.0, 4e-9, 0.0},
  };
  for (const Case& c : cases) {
    two_blocks(c.d1, c.d2, 2.0, c.q1, c.q2);
    DIFFUSION_LHS(1, COUPLEWORK.NZ0, COUPLEWORK.dtvol, COUPLEWORK.deff, JACOBIAN.CO);
    const double g = 2.0 * c.h / (c.d1 + c.d2);
    const double dtv = COUPLEWORK.dtvol(1);
    EXPECT_NEAR(JACOBIAN.CO(3), -g * dtv, 1e-12 * std::abs(g * dtv) + 1e-300) << c.d1 << " " << c.q2;
    EXPECT_NEAR(JACOBIAN.CO(1), 1.0 + g * dtv, 1e-15) << c.d1 << " " << c.q2;
    EXPECT_DOUBLE_EQ(JACOBIAN.CO(3), JACOBIAN.CO(4) * COUPLEWORK.dtvol(1) / COUPLEWORK.dtvol(2));
  }
}

TEST(Diffusion, TwoBlocksKeepTheirSumAndShrinkTheirDifference) {
  tfix::Files f("diff2");
  const double dd = 1e-9, a = 3.0, dx = 0.5, theta = 0.25;
  tfix::reset(2, 1, 3600.0, 0.5);
  tfix::chain(dx, a);
  for (i64 n = 1; n <= 2; ++n) tfix::water(n, 0.5, 0.5, 0.5, 0.5);
  soluctl.DIFUN = dd;
  COUPLEWORK.dsp(1, 1) = COUPLEWORK.dsp(1, 2) = dd;
  tfix::utold(1, 1) = 2e-3;
  tfix::utold(2, 1) = 0.5e-3;
  const double v = dx * a, g = a * dd * theta / dx;
  const double shrink = 1 / (1 + 2 * g * 3600.0 / (theta * v));
  double diff = 1.5e-3;
  for (int s = 1; s <= 4; ++s) {
    tfix::assemble();
    tfix::transport();
    diff *= shrink;
    EXPECT_NEAR(tfix::ut(1, 1) + tfix::ut(2, 1), 2.5e-3, 1e-17) << s;
    EXPECT_NEAR(tfix::ut(1, 1) - tfix::ut(2, 1), diff, 1e-15) << s;
    for (i64 n = 1; n <= 2; ++n) tfix::utold(n, 1) = tfix::ut(n, 1);
  }
}

TEST(Diffusion, InactiveRowsKeepDiagonalOneAndNoOffDiagonals) {
  two_blocks(0.5, 0.5, 1.0, 1e-9, 1e-9);
  FLOWCHEM.sl_chem(2) = soluctl.SLMINC;  // at the limit: dry
  tfix::assemble();
  DIFFUSION_LHS(1, COUPLEWORK.NZ0, COUPLEWORK.dtvol, COUPLEWORK.deff, JACOBIAN.CO);
  EXPECT_EQ(JACOBIAN.CO(2), 1.0);
  EXPECT_EQ(JACOBIAN.CO(4), 0.0) << "row 2 has no off-diagonal";
  EXPECT_LT(JACOBIAN.CO(3), 0.0) << "row 1 still carries its entry towards the dry block";
}

TEST(Diffusion, MembraneConnectionsTakeTheFreeCoefficient) {
  two_blocks(0.5, 0.5, 1.0, 1e-9, 1e-9);
  CONNTAB.ISOX(1) = 10;
  chemprops.diff_d0(1) = 5e-9;
  const CoupleWork& W = COUPLEWORK;
  DIFFUSION_LHS_EXT(1, W.NZ0, W.dtvol, W.deff, JACOBIAN.CO, W.aterm, 0, 0.0, BLOCKCHEM.aw, FLOWCHEM.tk_chem,
                    ELEMTAB.PREF, BLOCKCHEM.ut, W.wcont, chemprops.diff_d0, 0.0, BLOCKCHEM.phit0, 1.0);
  EXPECT_DOUBLE_EQ(JACOBIAN.CO(3), -5e-9 * W.dtvol(1)) << "h = diff_d0 through the membrane";
}

TEST(Diffusion, MembraneWaterFluxNeedsAWaterActivity) {
  // The osmotic water flux of a membrane connection: none for equal pressures and
  // activities, none when a block has no water activity or no initial porosity.
  struct Case {
    double aw1, aw2, p2, phit0;
    bool flux;
  } cases[] = {{1.0, 1.0, 1e5, 0.3, false},
               {0.9, 1.0, 1e5, 0.3, true},
               {0.0, 1.0, 1e5, 0.3, false},
               {0.9, 1.0, 1e5, 0.0, false},
               {1.0, 1.0, 3e5, 0.3, true}};
  for (const Case& c : cases) {
    two_blocks(0.5, 0.5, 1.0, 1e-9, 1e-9);
    CONNTAB.ISOX(1) = 10;
    BLOCKCHEM.aw(1) = c.aw1;
    BLOCKCHEM.aw(2) = c.aw2;
    ELEMTAB.PREF(2) = c.p2;
    BLOCKCHEM.phit0(1) = BLOCKCHEM.phit0(2) = c.phit0;
    CoupleWork& W = COUPLEWORK;
    W.aterm(1) = W.aterm(2) = 0.02;
    tfix::ut(1, 1) = tfix::ut(2, 1) = 50;
    DIFFUSION_LHS_EXT(1, W.NZ0, W.dtvol, W.deff, JACOBIAN.CO, W.aterm, 1, 55.5, BLOCKCHEM.aw,
                      FLOWCHEM.tk_chem, ELEMTAB.PREF, BLOCKCHEM.ut, W.wcont, chemprops.diff_d0, 0.0,
                      BLOCKCHEM.phit0, 1.0);
    EXPECT_EQ(tfix::ut(1, 1) != 50, c.flux) << c.aw1 << " " << c.p2 << " " << c.phit0;
    EXPECT_DOUBLE_EQ(tfix::ut(1, 1) + tfix::ut(2, 1), 100) << "what leaves one block enters the other";
    EXPECT_TRUE(std::isfinite(tfix::ut(1, 1)));
    EXPECT_EQ(JACOBIAN.CO(3), 0.0) << "the membrane carries water by the flux only";
    EXPECT_DOUBLE_EQ(JACOBIAN.CO(1), W.wcont(1) / 0.02);
  }
}

}  // namespace test_diffusion
