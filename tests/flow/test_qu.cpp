/// Sinks and sources: injection of each component and of heat, production at a rate and with
/// the option letter, time-table sources, deliverability wells of one and three layers with
/// the gravity correction; signs, enthalpies and the Jacobian entries.
#include <gtest/gtest.h>

#include <cmath>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/qu.hpp"

namespace test_qu {

using ff::Prim;

// Both states share pressure (first entry) and temperature (last entry); the third entry alone
// decides whether a gas phase stands beside the liquid.
constexpr Prim TWO_PHASE{1.2e7, 0.12, 10.35, 45.0};
constexpr Prim AQUEOUS{1.2e7, 0.12, 0.01, 45.0};

/// Residual and dense Jacobian of a one-element problem with and without its sources.
struct Delta {
  // Differences "with sources minus without": dr has one entry for each equation, dj one for each
  // entry of the dense Jacobian.
  std::vector<double> dr, dj;
};
// Assembles the same problem twice, first with NOGN = 0 so that no source is visited, then with
// the saved count, and subtracts. Accumulation and flow terms cancel, leaving the source terms
// alone. The run with sources must come last: the tests read GENTAB and the secondary parameters
// afterwards and expect the values it left behind.
Delta source_effect() {
  i64 nogn = DIMS.NOGN;
  DIMS.NOGN = 0;
  std::vector<double> r0 = ff::residuals(), j0 = ff::dense_jacobian();
  DIMS.NOGN = nogn;
  std::vector<double> r1 = ff::residuals(), j1 = ff::dense_jacobian();
  Delta d;
  for (std::size_t i = 0; i < r0.size(); ++i) d.dr.push_back(r1[i] - r0[i]);
  for (std::size_t i = 0; i < j0.size(); ++i) d.dj.push_back(j1[i] - j0[i]);
  return d;
}

// Reads parameter set 1, the state before any primary variable is incremented, so expected values
// refer to the unperturbed residual.
double phase_word(i64 n, i64 ip, i64 w) { return par_word(n, 1, ip, w); }

// Sources, options and step state live in globals, so each test starts from a reset. The listing
// is captured for the tests that check printed text.
class Qu : public ::testing::Test {
 protected:
  ff::Listing out{"qu"};
  void SetUp() override { ff::reset(); }
};

TEST_F(Qu, InjectionOfEachComponentWithAndWithoutEnthalpy) {
  struct Case {
    const char* type;
    i64 neq, k;
    double enth;
  } cases[] = {{"COM1 ", 4, 1, 1e5},
               {"COM2 ", 4, 2, 1e5},
               {"COM3 ", 4, 3, 0.0},
               {"COM2 ", 3, 2, 1e5},
               {"COM3 ", 3, 3, 2e5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " NEQ " + std::to_string(c.neq));
    // The reset inside the loop removes the element and source of the previous case and sets the
    // number of equations.
    ff::reset(c.neq);
    ff::element(AQUEOUS, 10.0);
    ff::source(1, c.type, 1.0, c.enth);
    Delta d = source_effect();
    for (i64 i = 1; i <= c.neq; ++i) {
      // A source enters as -rate * FORD / volume, here -1 * 100 / 10 = -10. The energy row takes
      // the same factor times the enthalpy: -10 * 1e5 = -1e6. With three equations there is no row
      // 4, so the enthalpy given has no effect.
      double want = i == c.k ? -10.0 : (i == 4 ? -1e6 * c.enth / 1e5 : 0.0);
      EXPECT_NEAR(d.dr[i - 1], want, 1e-9 * std::abs(want) + 1e-9) << "equation " << i;
    }
    // A fixed injection rate and enthalpy do not depend on the primary variables, so no derivative
    // may appear.
    for (double v : d.dj) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(GENTAB.GRATE(1), 1.0);
  }
}

TEST_F(Qu, HeatInjectionAndItsAbsenceInIsothermalRuns) {
  ff::element(AQUEOUS, 10.0);
  ff::source(1, "HEAT ", 500.0);
  Delta d = source_effect();
  EXPECT_EQ(d.dr[0], 0.0);
  // For a heat source the rate is itself the energy term: no enthalpy multiplies it, and no mass
  // row changes.
  EXPECT_DOUBLE_EQ(d.dr[3], -500.0 * 100.0 / 10.0);
  ff::reset(3);
  ff::element(AQUEOUS, 10.0);
  ff::source(1, "HEAT ", 500.0);
  d = source_effect();
  for (double v : d.dr) EXPECT_EQ(v, 0.0);
}

// A producing source without option letter takes the fluid as it stands in the block. MOP(9) = 0
// weighs the phases by kr * rho / mu, MOP(9) = 1 by saturation * rho; the normalized weights then
// split both the component masses and the enthalpy.
TEST_F(Qu, ProductionSharesByMobilityOrByMassInPlace) {
  for (i64 mop9 : {0, 1}) {
    SCOPED_TRACE("MOP(9) = " + std::to_string(mop9));
    ff::reset();
    PARAMS.MOP(9) = mop9;
    ff::element(TWO_PHASE, 10.0);
    ff::source(1, "COM1 ", -2.0);
    Delta d = source_effect();
    double w[2];
    for (i64 p = 1; p <= 2; ++p) {
      double kr = phase_word(1, p, PW_KREL), mu = phase_word(1, p, PW_VIS), rho = phase_word(1, p, PW_DEN);
      w[p - 1] = mop9 == 0 ? kr * rho / mu : phase_word(1, p, PW_SAT) * rho;
    }
    // The shares must sum to 1, so that the total withdrawn equals the prescribed rate whatever
    // the weighting.
    double ff1 = w[0] / (w[0] + w[1]), ff2 = w[1] / (w[0] + w[1]);
    EXPECT_NEAR(GENTAB.FF(1, 1), ff1, 1e-6);  // the shares of the last (temperature) set
    EXPECT_NEAR(GENTAB.FF(2, 1), ff2, 1e-6);
    // The rate of 2 over a step factor of 100 and a volume of 10 gives 20, positive because
    // production has the opposite sign to injection.
    double fac = 2.0 * 100.0 / 10.0;
    for (i64 k = 1; k <= 3; ++k) {
      double want = fac * (ff1 * phase_word(1, 1, pw_mass(k)) + ff2 * phase_word(1, 2, pw_mass(k)));
      EXPECT_NEAR(d.dr[k - 1], want, 1e-6 * std::abs(want) + 1e-12) << "component " << k;
      EXPECT_GT(d.dr[k - 1], 0.0);  // withdrawal raises the residual
    }
    // The produced enthalpy is the share-weighted mean of the phase enthalpies; QU also leaves it
    // in EX, replacing the input value.
    double h = ff1 * phase_word(1, 1, PW_ENTH) + ff2 * phase_word(1, 2, PW_ENTH);
    EXPECT_NEAR(d.dr[3], fac * h, 1e-6 * fac * h);
    EXPECT_NEAR(GENTAB.EX(1), h, 1e-6 * h);
    EXPECT_EQ(GENTAB.GRATE(1), -2.0);
    std::string what;
    EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
  }
}

// MOP(9) = 2 selects neither weighting, so both phase shares stay zero and the negative rate
// reaches no row of the residual or the Jacobian.
TEST_F(Qu, ProductionChoiceTwoWithdrawsNothing) {
  PARAMS.MOP(9) = 2;
  ff::element(TWO_PHASE, 10.0);
  ff::source(1, "COM1 ", -2.0);
  Delta d = source_effect();
  for (double v : d.dr) EXPECT_EQ(v, 0.0);
  for (double v : d.dj) EXPECT_EQ(v, 0.0);
}

TEST_F(Qu, ProductionWithTheOptionLetterWithdrawsAtTheGivenEnthalpy) {
  ff::element(TWO_PHASE, 10.0);
  // The fifth character of the type is the option letter. With it only component 3 is withdrawn,
  // at the fixed enthalpy 3e5: 0.5 * 100 / 10 = 5 in row 3 and 5 * 3e5 in row 4, with no
  // dependence on the state.
  ff::source(1, "COM3X", -0.5, 3e5);
  Delta d = source_effect();
  EXPECT_DOUBLE_EQ(d.dr[2], 5.0);
  EXPECT_DOUBLE_EQ(d.dr[3], 5.0 * 3e5);
  EXPECT_EQ(d.dr[0], 0.0);
  for (double v : d.dj) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(GENTAB.EX(1), 3e5);
}

TEST_F(Qu, InactiveOrUnknownElementAddsNothingButIsListed) {
  // MOP(4) = 2 switches on the QU printout that is compared below.
  PARAMS.MOP(4) = 2;
  ff::element(AQUEOUS, 10.0);
  ff::element(AQUEOUS, 10.0);
  // Only element 1 stays active. The first source sits in inactive element 2, the second has
  // element index 0, which stands for a name not found in the mesh.
  ff::set_active(1);
  ff::source(2, "COM1 ", 1.0, 1e5);
  ff::source(0, "COM1 ", 1.0, 1e5);
  Delta d = source_effect();
  for (double v : d.dr) EXPECT_EQ(v, 0.0);
  std::string t = out.text();
  EXPECT_NE(t.find(" QQQQQQQQQQ SUBROUTINE QU QQQQQQQQQQQQQQQQQQQQ --- [KCYC,ITER] = [   3,  5]\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find(" ELEMENT E1002   SOURCE S1001   ---  FLOW RATE = , 1.00000E+00   SPECIFIC ENTHALPY =  "
                   "1.00000E+05\n"
                   " FNP1 =  0.00000E+00   FNP2 =  0.00000E+00   FNP3 =  0.00000E+00   FNP4 = \n"),
            std::string::npos)
      << t;
}

TEST_F(Qu, TimeTableRateAndEnthalpy) {
  ff::element(AQUEOUS, 10.0);
  // With a blank letter the table supplies the rate alone and the enthalpy 7e4 is kept; the letter
  // B of the next source makes the table supply both.
  i64 a = ff::source(1, "COM1 ", 0.0, 7e4);
  ff::time_table(a, {0, 2000}, {0, 4});
  i64 b = ff::source(1, "COM3B", 0.0, 0.0);
  ff::time_table(b, {0, 2000}, {2, 2}, {1e5, 3e5});
  // The step runs from 900 to 1100. The first table gives 1.8 and 2.2 at its ends, mean 2.0; the
  // second gives enthalpies 1.9e5 and 2.1e5, mean 2e5.
  STEPSTATE.SUMTIM = 900;
  STEPSTATE.DELTEX = 200;
  Delta d = source_effect();
  EXPECT_DOUBLE_EQ(GENTAB.GX(a), 2.0);
  EXPECT_DOUBLE_EQ(GENTAB.EX(a), 7e4);
  EXPECT_DOUBLE_EQ(GENTAB.GX(b), 2.0);
  EXPECT_DOUBLE_EQ(GENTAB.EX(b), 2e5);
  double fac = STEPSTATE.FORD / 10.0;
  EXPECT_DOUBLE_EQ(d.dr[0], -fac * 2.0);
  EXPECT_DOUBLE_EQ(d.dr[2], -fac * 2.0);
  EXPECT_DOUBLE_EQ(d.dr[3], -fac * 2.0 * (7e4 + 2e5));
}

TEST_F(Qu, TimeTableFailureEndsTheSourcesAtOnce) {
  ff::element(AQUEOUS, 10.0);
  i64 a = ff::source(1, "COM1 ", 0.0);
  ff::time_table(a, {0, 500}, {1, 1});
  ff::source(1, "COM2 ", 1.0);
  ff::fake_eos();
  // QU is called directly and adds into R, so the rows are cleared by hand. Row 2 staying zero
  // shows that the valid second source was not reached after the failure.
  for (i64 i = 1; i <= 4; ++i) JACOBIAN.R(i) = 0.0;
  QU();
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  for (i64 i = 1; i <= 4; ++i) EXPECT_EQ(JACOBIAN.R(i), 0.0);
  EXPECT_NE(out.text().find("EXCEED GENERATION TIME TABLE AT ELEMENT E1001 (SOURCE S1001)"),
            std::string::npos);
}

// For DELV items the rate field carries the productivity index and the enthalpy field the
// bottomhole pressure. The flow of a phase is mobility * index * (phase pressure - bottomhole
// pressure), and a negative drive counts as zero, so the well cannot inject.
TEST_F(Qu, DeliverabilityDriveIsClippedAndGivesTheRate) {
  ff::element(TWO_PHASE, 10.0);
  double pi = 1e-12, pwb = 1.15e7;
  ff::source(1, "DELV ", pi, pwb);
  Delta d = source_effect();
  // 1.2e7 - 1.15e7 = 5e5 for the gas; the liquid drive differs from it by the capillary pressure
  // word.
  double drive = TWO_PHASE[0] - pwb;
  double pc = phase_word(1, IPLIQ, PW_PCAP);
  auto mob = [&](i64 p) {
    return phase_word(1, p, PW_KREL) * phase_word(1, p, PW_DEN) / phase_word(1, p, PW_VIS);
  };
  double qg = mob(1) * pi * drive, ql = mob(2) * pi * (drive + pc);
  // GX holds the rate of the last set (temperature incremented): the same drive.
  EXPECT_NEAR(GENTAB.GX(1), -(qg + ql), 1e-5 * (qg + ql));
  EXPECT_EQ(GENTAB.GRATE(1), GENTAB.GX(1));
  EXPECT_GT(d.dr[2], 0.0);
  std::string what;
  EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
  // Below the bottomhole pressure nothing flows.
  GENTAB.PWB(1) = 1.3e7;
  // The drive is now 1.2e7 - 1.3e7 = -1e6. Rate and phase shares must be written as zero, not left
  // over from the flowing case.
  d = source_effect();
  for (double v : d.dr) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(GENTAB.GX(1), 0.0);
  EXPECT_EQ(GENTAB.FF(1, 1), 0.0);
}

/// A layered deliverability well: items 1..L at elements 1..L (deepest first) with liquid
/// densities rho and thicknesses hx; the top item's PWB is ptop.
void layered_well(const std::vector<double>& rho, const std::vector<double>& hx, double ptop) {
  i64 L = static_cast<i64>(rho.size());
  for (i64 l = 1; l <= L; ++l) ff::element(AQUEOUS, 10.0);
  // Only the top item carries a pressure; the lower ones start at 0 and depend on the correction
  // in QU.
  for (i64 l = 1; l <= L; ++l) ff::source(l, "DELV ", 1e-12, l == L ? ptop : 0.0, hx[l - 1], L);
  ff::fake_eos();
  // The densities are set after fake_eos, which fills the secondary parameters and would replace
  // them.
  for (i64 l = 1; l <= L; ++l) par_word(l, 1, IPLIQ, PW_DEN) = rho[l - 1];
}

TEST_F(Qu, GravityCorrectionOfLayeredWells) {
  STEPSTATE.ITER = 1;
  layered_well({1000, 1000}, {10, 10}, 1e7);
  QU();
  EXPECT_DOUBLE_EQ(GENTAB.PWB(2), 1e7);
  // The head between layer centres is half of each layer: 0.5 * 9.80665 * (10 * 1000 + 10 * 1000)
  // = 98066.5.
  EXPECT_NEAR(GENTAB.PWB(1), 1e7 + 98066.5, 1e-6);

  ff::reset();
  STEPSTATE.ITER = 1;
  layered_well({1200, 1100, 1000}, {30, 20, 10}, 1e7);
  // An item placed directly behind the three layers, with a marker pressure, catches a correction
  // that runs past the end of the well.
  ff::source(1, "COM1 ", 1.0);
  GENTAB.PWB(4) = -123.0;
  QU();
  double p2 = 1e7 + 0.5 * 9.80665 * (10 * 1000 + 20 * 1100);
  double p1 = p2 + 0.5 * 9.80665 * (20 * 1100 + 30 * 1200);
  EXPECT_DOUBLE_EQ(GENTAB.PWB(3), 1e7);  // the later layers do not correct again
  EXPECT_NEAR(GENTAB.PWB(2), p2, 1e-6);
  EXPECT_NEAR(GENTAB.PWB(1), p1, 1e-6);
  EXPECT_EQ(GENTAB.PWB(4), -123.0);  // the item after the well is not touched

  // Later iterations of the step keep the corrected pressures.
  STEPSTATE.ITER = 2;
  GENTAB.PWB(1) = 5.0;
  QU();
  EXPECT_EQ(GENTAB.PWB(1), 5.0);
}

// The fluid in the bore at a layer is what has entered there and below, so its density is weighted
// with phase flows summed from the deepest layer upwards. The unequal indices 2e-12 and 1e-12 make
// a sum from the other end give a different result.
TEST_F(Qu, GravityCorrectionWeighsPhasesByMobilityFromTheBottomUp) {
  STEPSTATE.ITER = 1;
  for (int l = 0; l < 2; ++l) ff::element(TWO_PHASE, 10.0);
  ff::source(1, "DELV ", 2e-12, 0.0, 10.0, 2);
  ff::source(2, "DELV ", 1e-12, 1e7, 10.0, 2);
  ff::fake_eos();
  // The flow weights use the full element pressure, not the drawdown, as the lower bottomhole
  // pressures are still being computed.
  auto c = [&](i64 e, i64 p) { return ff::x(e, 1) * par_word(e, 1, p, PW_KREL) / par_word(e, 1, p, PW_VIS); };
  double cg1 = 2e-12 * c(1, 1), cl1 = 2e-12 * c(1, 2);
  double cg2 = cg1 + 1e-12 * c(2, 1), cl2 = cl1 + 1e-12 * c(2, 2);
  auto rho = [&](i64 e, i64 p) { return par_word(e, 1, p, PW_DEN); };
  double rg1 = 9.80665 * (rho(1, 1) * cg1 + rho(1, 2) * cl1) / (cg1 + cl1);
  double rg2 = 9.80665 * (rho(2, 1) * cg2 + rho(2, 2) * cl2) / (cg2 + cl2);
  QU();
  EXPECT_NEAR(GENTAB.PWB(1), 1e7 + 0.5 * (10 * rg2 + 10 * rg1), 1e-6);
}

TEST_F(Qu, LayerWithoutMobilePhaseTakesTheDensityAbove) {
  STEPSTATE.ITER = 1;
  layered_well({1200, 1100, 1000}, {10, 10, 10}, 1e7);
  par_word(1, 1, IPLIQ, PW_KREL) = 0.0;  // the deepest layer: nothing mobile
  QU();
  double p2 = 1e7 + 0.5 * 9.80665 * (10 * 1000 + 10 * 1100);
  EXPECT_NEAR(GENTAB.PWB(2), p2, 1e-6);
  // Layer 1 has no inflow to weigh, so it borrows 1100 from layer 2; both halves of the head then
  // use that density. Dividing by its zero mobility sum would give NaN.
  EXPECT_NEAR(GENTAB.PWB(1), p2 + 9.80665 * 10 * 1100, 1e-6);
  EXPECT_FALSE(std::isnan(GENTAB.PWB(1)));

  ff::reset();
  STEPSTATE.ITER = 1;
  layered_well({1200, 1100}, {10, 10}, 1e7);
  par_word(1, 1, IPLIQ, PW_KREL) = 0.0;
  par_word(2, 1, IPLIQ, PW_KREL) = 0.0;
  QU();
  EXPECT_EQ(GENTAB.PWB(1), 1e7);  // no mobile phase anywhere: no head
}

TEST_F(Qu, LayeredWellTermsAndTheirJacobian) {
  for (int l = 0; l < 3; ++l) {
    ff::Prim x = TWO_PHASE;
    x[0] += 1e5 * (2 - l);  // deepest layer first, at the highest pressure
    ff::element(x, 10.0);
  }
  for (i64 l = 1; l <= 2; ++l) ff::connect(l, l + 1, 5.0, 5.0, 100.0, 1.0, 3);
  for (i64 l = 1; l <= 3; ++l) ff::source(l, "DELV ", 1e-12, l == 3 ? 1.15e7 : 0.0, 10.0, 3);
  STEPSTATE.ITER = 1;
  ff::residuals();  // the gravity correction of the step
  EXPECT_GT(GENTAB.PWB(1), GENTAB.PWB(2));
  EXPECT_GT(GENTAB.PWB(2), GENTAB.PWB(3));
  for (i64 l = 1; l <= 3; ++l) EXPECT_LT(GENTAB.GX(l), 0.0);
  // The correction runs at iteration 1 only. Moving to iteration 2 holds the bottomhole pressures
  // fixed while the Jacobian is checked.
  STEPSTATE.ITER = 2;
  std::string what;
  EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
}

// The item announces three layers but is the last in the list. The correction must not read past
// the end; it leaves the pressure as given and raises no error.
TEST_F(Qu, WellClaimingMoreLayersThanFollowGetsNoCorrection) {
  STEPSTATE.ITER = 1;
  ff::element(AQUEOUS, 10.0);
  ff::source(1, "DELV ", 1e-12, 1e7, 10.0, 3);
  QU();
  EXPECT_EQ(GENTAB.PWB(1), 1e7);
  EXPECT_EQ(STEPSTATE.IERFLG, 0);
}

}  // namespace test_qu
