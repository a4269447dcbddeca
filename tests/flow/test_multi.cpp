/// The assembly frame: accumulation terms and their derivatives, the triplet layout, active
/// and inactive elements, the convergence measure, the repeated property evaluation, the
/// reaction feedback, and Newton's method on a small problem.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/flowres.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/rxfeed.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/multi.hpp"

namespace test_multi {

using ff::Prim;

// Entry 0 is the pressure in Pa and entry 3 the temperature in deg C. The added 10 in the third
// entry marks a gas saturation: 10.35 stands for 0.35.
constexpr Prim TWO_PHASE{1.2e7, 0.12, 10.35, 45.0};
constexpr Prim WITH_SALT{1.2e7, 10.04, 10.5, 45.0};
constexpr Prim AQUEOUS{1.2e7, 0.12, 0.01, 45.0};

// The tests work on global tables, so each starts from ff::reset(). Those that loop over cases or
// change the number of equations reset again and must then rebuild rocks, elements and options.
class Multi : public ::testing::Test {
 protected:
  ff::Listing out{"multi"};
  void SetUp() override { ff::reset(); }
};

// With no connections or sources, and ACCOLD left at zero, the residual is the accumulation term
// itself and can be compared with a sum formed here.
TEST_F(Multi, AccumulationAloneFillsTheDiagonalBlocks) {
  ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, 4.5e-10, 1e-5);
  ff::element(TWO_PHASE, 10.0, 0.2);
  ff::element(WITH_SALT, 10.0, 0.25);
  ELEMTAB.PREF(1) = 1.1e7;
  ELEMTAB.TREF(1) = 40.0;
  ff::residuals();
  ASSERT_EQ(JACOBIAN.NZ, 2 * 16);
  for (i64 n = 1; n <= 2; ++n)
    for (i64 k = 1; k <= 4; ++k)
      for (i64 l = 1; l <= 4; ++l) {
        // Triplets are counted from 1, row by row within each 4 by 4 block: n = 2, k = 3, l = 2
        // gives z = 16 + 8 + 2 = 26, at row 7 and column 6.
        i64 z = 16 * (n - 1) + 4 * (k - 1) + l;
        EXPECT_EQ(JACOBIAN.IRN(z), 4 * (n - 1) + k);
        EXPECT_EQ(JACOBIAN.ICN(z), 4 * (n - 1) + l);
      }
  // Element 1: mass and heat per unit volume from its current set, independently summed.
  double p = TWO_PHASE[0], t = TWO_PHASE[3];
  // Porosity is linear in the distance from the reference point: 1e6 Pa adds 4.5e-4 and 5 deg C
  // adds 5e-5, so phi = 0.2 * 1.0005 = 0.2001.
  double phi = 0.2 * (1 + 4.5e-10 * (p - 1.1e7) + 1e-5 * (t - 40.0));
  double m[4] = {0, 0, 0, (1 - phi) * 920.0 * 2600.0 * t};
  for (i64 ph = 1; ph <= 3; ++ph) {
    double s = par_word(1, 1, ph, PW_SAT), rho = par_word(1, 1, ph, PW_DEN);
    for (i64 k = 1; k <= 3; ++k) m[k - 1] += phi * s * rho * par_word(1, 1, ph, pw_mass(k));
    // Density times enthalpy less the pressure is the internal energy per phase volume, which is
    // what the element stores.
    m[3] += phi * s * (rho * par_word(1, 1, ph, PW_ENTH) - p);
  }
  for (i64 k = 1; k <= 4; ++k) EXPECT_NEAR(JACOBIAN.R(k), m[k - 1], 1e-12 * std::abs(m[k - 1])) << k;
}

TEST_F(Multi, AccumulationDerivativesMatchCentralDifferences) {
  struct Case {
    const char* name;
    i64 neq;
    Prim x;
    double compr, expan;
  } cases[] = {{"two-phase", 4, TWO_PHASE, 0, 0},
               {"two-phase with solid salt, compressible expanding rock", 4, WITH_SALT, 4.5e-10, 2e-5},
               {"aqueous", 4, AQUEOUS, 1e-9, 0},
               {"isothermal two-phase", 3, TWO_PHASE, 4.5e-10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ff::reset(c.neq);
    ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, c.compr, c.expan);
    ff::element(c.x, 10.0, 0.2);
    // Holds the reference 5e5 Pa below the element pressure, so that compressible cases are
    // differentiated at a porosity away from its reference value.
    ELEMTAB.PREF(1) = 1.15e7;
    std::string what;
    EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
  }
}

TEST_F(Multi, HeatAndMassStoredDoNotChangeWhenThePorosityIsUpdated) {
  ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, 4.5e-10, 3e-5);
  ff::element(TWO_PHASE, 10.0, 0.2);
  ELEMTAB.PREF(1) = 1.0e7;
  ELEMTAB.TREF(1) = 30.0;
  std::vector<double> before = ff::residuals();
  // The step completion: porosity at the converged state, reference point moved there.
  ElemTab& E = ELEMTAB;
  // PHI has to be updated while PREF and TREF still hold the old point; moved first, they would
  // make both differences zero and the factor 1. Here the factor is 1 + 9e-4 + 4.5e-4 = 1.00135,
  // which the next assembly no longer applies itself because the state is then the reference
  // point.
  E.PHI(1) *= 1 + 4.5e-10 * (TWO_PHASE[0] - E.PREF(1)) + 3e-5 * (TWO_PHASE[3] - E.TREF(1));
  E.PREF(1) = TWO_PHASE[0];
  E.TREF(1) = TWO_PHASE[3];
  std::vector<double> after = ff::residuals();
  for (i64 k = 1; k <= 4; ++k) EXPECT_NEAR(after[k - 1], before[k - 1], 1e-13 * std::abs(before[k - 1])) << k;
}

// Without pore space the mass rows have no derivatives, and the matrix would be singular. A 1 on
// the diagonal with a zero residual keeps it solvable and leaves those increments at zero.
TEST_F(Multi, ElementWithoutPoreSpaceGetsAUnitMassDiagonal) {
  ff::element(TWO_PHASE, 10.0, 0.0);
  ff::residuals();
  for (i64 k = 1; k <= 3; ++k) {
    EXPECT_EQ(JACOBIAN.CO(4 * (k - 1) + k), 1.0);
    EXPECT_EQ(JACOBIAN.R(k), 0.0);
  }
  // The matrix holds minus the derivative of the residual, so solving it against R gives
  // increments that are added to DX.
  EXPECT_LT(JACOBIAN.CO(16), 0.0);  // the rock heat: -(d heat / dT)
}

TEST_F(Multi, ConnectionTripletsFollowTheDiagonalBlocks) {
  for (int k = 0; k < 3; ++k) ff::element(AQUEOUS);
  ff::x(2, 1) = 1.21e7;
  ff::set_active(2);
  ff::connect(1, 2, 1, 1, 2);
  ff::connect(2, 3, 1, 1, 2);  // element 3 inactive: no triplets
  ff::connect(0, 1, 1, 1, 2);  // no element: ignored
  ff::residuals();
  ASSERT_EQ(JACOBIAN.NZ, 2 * 16 + 2 * 16);
  // The 32 diagonal triplets come first, then the two off-diagonal blocks interleaved: k = 1, l =
  // 2 puts (row 1, column 6) at z = 35 and (row 5, column 2) at z = 36.
  i64 z = 32;
  for (i64 k = 1; k <= 4; ++k)
    for (i64 l = 1; l <= 4; ++l) {
      ++z;
      EXPECT_EQ(JACOBIAN.IRN(z), k);
      EXPECT_EQ(JACOBIAN.ICN(z), 4 + l);
      ++z;
      EXPECT_EQ(JACOBIAN.IRN(z), 4 + k);
      EXPECT_EQ(JACOBIAN.ICN(z), l);
    }
  // Without the boundary connection only element 2's own rows change.
  std::vector<double> with = ff::residuals();
  // Lowering the count drops the second and third connections without touching their table
  // entries.
  DIMS.NCON = 1;
  std::vector<double> without = ff::residuals();
  for (i64 k = 1; k <= 4; ++k) EXPECT_EQ(with[k - 1], without[k - 1]);
  EXPECT_NE(with[4], without[4]);
  EXPECT_EQ(JACOBIAN.NZ, 2 * 16 + 2 * 16);
}

TEST_F(Multi, SourceFailureStopsBeforeTheConnections) {
  ff::element(AQUEOUS);
  ff::element(AQUEOUS);
  ff::x(2, 1) = 1.3e7;
  ff::connect(1, 2, 1, 1, 2);
  i64 s = ff::source(1, "COM1 ", 0.0);
  ff::time_table(s, {0, 10}, {1, 1});
  // Zero counts hide the connection and the source while their tables stay filled, which gives the
  // reference for an assembly that stops after the accumulation terms.
  DIMS.NCON = DIMS.NOGN = 0;
  std::vector<double> alone = ff::residuals();  // accumulation only
  DIMS.NCON = DIMS.NOGN = 1;
  // Marker values, set after the reference assembly because that one writes RESMAX itself; the
  // failed assembly must leave both as they are.
  STEPSTATE.RESMAX = 0.5;
  STEPSTATE.NER = 7;
  std::vector<double> failed = ff::residuals();
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  EXPECT_EQ(JACOBIAN.NZ, 32);
  EXPECT_EQ(failed, alone);
  EXPECT_EQ(STEPSTATE.RESMAX, 0.5);
  EXPECT_EQ(STEPSTATE.NER, 7);
}

TEST_F(Multi, LargestResidualRelativeOrAbsolute) {
  ff::element(AQUEOUS);
  ff::element(AQUEOUS);
  // Stores the present accumulation as the old one, so the residual of an unchanged state is
  // exactly zero.
  ff::accold_now();
  auto& J = JACOBIAN;
  ff::residuals();
  EXPECT_EQ(STEPSTATE.RESMAX, 0.0);  // nothing changed: every residual is 0, NER kept
  EXPECT_EQ(STEPSTATE.NER, 1);
  STEPSTATE.NER = 2;
  STEPSTATE.KER = 3;
  ff::residuals();
  EXPECT_EQ(STEPSTATE.NER, 2);
  EXPECT_EQ(STEPSTATE.KER, 3);
  // A small old accumulation is measured absolutely, divided by RE2.
  double acc2 = J.ACCOLD(2);
  J.ACCOLD(2) = acc2 - 1e-3;  // residual +1e-3 against an old term well above RE2
  // Index 7 is 4 * (2 - 1) + 3, the third equation of element 2.
  J.ACCOLD(7) = 0.5;          // element 2, CO2: |ACCOLD| < RE2 = 1
  ff::residuals();
  double r7 = J.R(7);
  EXPECT_NEAR(STEPSTATE.RESMAX, std::max(1e-3 / std::abs(acc2 - 1e-3), std::abs(r7) / 1.0), 1e-15);
  EXPECT_EQ(STEPSTATE.NER, 2);
  EXPECT_EQ(STEPSTATE.KER, 3);
  // The residual in row 7 is unchanged, but its divisor grows from 1 to 100.
  PARAMS.RE2 = 100.0;
  ff::residuals();
  EXPECT_NEAR(STEPSTATE.RESMAX, std::abs(J.R(7)) / 100.0, 1e-15);
}

TEST_F(Multi, NotANumberResidualMakesTheMeasureNotANumber) {
  ff::element(AQUEOUS);
  ff::element(AQUEOUS);
  ff::accold_now();
  // Comparisons with a NaN are false, so a plain running maximum would keep this earlier finite
  // value and hide the NaN that follows in element 2.
  JACOBIAN.ACCOLD(1) += 5.0;  // a large residual first
  ff::fake_eos();
  par_word(2, 1, IPLIQ, PW_DEN) = std::numeric_limits<double>::quiet_NaN();
  // MULTI() is called directly because ff::residuals() evaluates the properties again and would
  // overwrite the NaN.
  MULTI();
  EXPECT_TRUE(std::isnan(STEPSTATE.RESMAX));
  EXPECT_EQ(STEPSTATE.NER, 2);
  EXPECT_EQ(STEPSTATE.KER, 1);
}

TEST_F(Multi, FailedPropertyEvaluationInsideTheAssemblyReturnsWithTheFlag) {
  for (i64 mode : {0, 1}) {
    SCOPED_TRACE(mode == 0 ? "permeability modification" : "capillary scaling");
    ff::reset();
    ff::element(AQUEOUS);
    ff::element(AQUEOUS);
    ff::x(2, 1) = 1.3e7;
    ff::connect(1, 2, 1, 1, 2);
    if (mode == 0)
      PMODE = 2;
    else
      OPTIONS.MOPR(6) = 1;
    STEPSTATE.ITER = 1;
    STEPSTATE.RESMAX = 0.25;
    ff::fake_eos();
    // Armed after the first evaluation has succeeded, so the failure falls on the one repeated
    // inside MULTI().
    ff::fail_next_eos();
    MULTI();
    EXPECT_EQ(STEPSTATE.IERFLG, 2);
    EXPECT_EQ(JACOBIAN.NZ, 32);  // no connection terms on a partly evaluated state
    EXPECT_EQ(STEPSTATE.RESMAX, 0.25);
  }
}

TEST_F(Multi, ModifiedPermeabilityScalesCapillaryPressures) {
  ff::element(TWO_PHASE);
  ff::element(TWO_PHASE);
  ff::set_active(1);
  PMODE = 2;
  ELEMTAB.PMX(1) = 4.0;
  ELEMTAB.PMX(2) = 0.25;
  STEPSTATE.ITER = 1;
  ff::fake_eos();
  // Sets 3 and 2 are incremented states, not the current set 1: the scaling has to reach them too,
  // or the derivatives would not belong to the scaled pressures.
  double pc1 = par_word(1, 3, IPLIQ, PW_PCAP), pc2 = par_word(2, 2, IPLIQ, PW_PCAP);
  MULTI();  // first call: every element
  // The factor is 1 / sqrt(PMX): 4 halves the capillary pressure and 0.25 doubles it.
  EXPECT_DOUBLE_EQ(par_word(1, 3, IPLIQ, PW_PCAP), pc1 / 2.0);
  EXPECT_DOUBLE_EQ(par_word(2, 2, IPLIQ, PW_PCAP), pc2 * 2.0);
  STEPSTATE.ITER = 2;
  MULTI();  // later calls: the active elements only
  // No new evaluation lies between the two calls, so the active element is scaled twice, pc1 / 2 /
  // 2, while inactive element 2 keeps its first scaling.
  EXPECT_DOUBLE_EQ(par_word(1, 3, IPLIQ, PW_PCAP), pc1 / 4.0);
  EXPECT_DOUBLE_EQ(par_word(2, 2, IPLIQ, PW_PCAP), pc2 * 2.0);
}

TEST_F(Multi, ReactionFeedbackIsSubtractedFromTheRows) {
  ff::element(AQUEOUS);
  ff::element(AQUEOUS);
  // Taken before the feedback is switched on, so the differences below contain nothing else.
  std::vector<double> r0 = ff::residuals();
  OPTIONS.MOPR(1) = 0;
  OPTIONS.MOPR(12) = 1;
  soluctl.IRXSRC = 2;
  RXFEED.rsrc_gas(2) = 0.5;
  RXFEED.rsrc_h2o(2) = 0.25;
  RXFEED.rxheat(2) = 1000.0;
  std::vector<double> r1 = ff::residuals();
  EXPECT_DOUBLE_EQ(r1[4 + 2] - r0[4 + 2], -0.5);
  EXPECT_DOUBLE_EQ(r1[4 + 0] - r0[4 + 0], -0.25);
  EXPECT_DOUBLE_EQ(r1[4 + 3] - r0[4 + 3], -1000.0 / 10.0);
  EXPECT_EQ(r1[0], r0[0]);
  EXPECT_EQ(FLOWFEED.ICO2MOD, 1);
  EXPECT_EQ(FLOWFEED.IALTMOD, 0);
  // Isothermal: no energy row, so no reaction heat lands in the next element's rows.
  ff::reset(3);
  ff::element(AQUEOUS);
  ff::element(AQUEOUS);
  r0 = ff::residuals();
  OPTIONS.MOPR(1) = 0;
  OPTIONS.MOPR(12) = 1;
  // With three equations per element, a fourth row written for element 1 would land on the first
  // row of element 2; comparing all rows exactly would show it.
  RXFEED.rxheat(1) = 1000.0;
  r1 = ff::residuals();
  for (std::size_t i = 0; i < r0.size(); ++i) EXPECT_EQ(r1[i], r0[i]);
}

TEST_F(Multi, PrintOutOfTheResiduals) {
  PARAMS.MOP(3) = 2;
  ff::element(AQUEOUS);
  ff::accold_now();
  // The residual is new minus old accumulation, hence -1.5. In the 12-column field the minus sign
  // takes the place of the leading zero.
  JACOBIAN.ACCOLD(1) += 1.5;
  ff::residuals();
  EXPECT_EQ(out.text(),
            "\n $$$$$$$$$$ SUBROUTINE MULTI $$$$$$$$$$   ---   [KCYC,ITER] = [      3,  5]\n\n"
            "\n ===== RESIDUALS =====   MASS BALANCES FIRST, ENERGY BALANCE LAST\n\n"
            "       AT ELEMENT *E1001*    -.150000E+01 0.000000E+00 0.000000E+00 0.000000E+00\n");
}

TEST_F(Multi, NewtonConvergesQuadraticallyOnASmoothProblem) {
  for (int k = 0; k < 4; ++k) ff::element(TWO_PHASE, 20.0, 0.2);
  ff::set_active(3);
  for (i64 i = 1; i <= 3; ++i) ff::connect(i, i + 1, 2.5, 2.5, 4.0, 0.0, 1, 0.0);
  ff::source(1, "COM3 ", 0.05, 5e5);
  ff::source(2, "HEAT ", 2e3);
  STEPSTATE.DELTEX = STEPSTATE.FORD = 3600.0;
  // Done once, before the iterations: the old accumulation belongs to the start of the step and
  // must stay fixed while DX changes.
  ff::accold_now();
  std::vector<double> norms;
  for (int it = 0; it < 8; ++it) {
    ff::set_delx();
    std::vector<double> r = ff::residuals();
    // Recorded before the convergence test, so the last entry is the converged norm.
    norms.push_back(STEPSTATE.RESMAX);
    if (STEPSTATE.RESMAX < 1e-12) break;
    std::vector<double> s = ff::solve_dense(ff::dense_jacobian(), r);
    for (i64 n = 1; n <= 3; ++n)
      for (i64 k = 1; k <= 4; ++k)
        PRIMVAR.DX(4 * (n - 1) + k) += s[static_cast<std::size_t>(4 * (n - 1) + k - 1)];
  }
  // The rate check compares entries k and k + 1 from k = 1 on, so fewer than three norms would
  // leave it nothing to compare.
  ASSERT_GE(norms.size(), 3u);
  EXPECT_LT(norms.back(), 1e-11);
  EXPECT_LE(norms.size(), 6u);
  // Each iteration squares the error while the derivative increments are not felt.
  for (std::size_t k = 1; k + 1 < norms.size(); ++k)
    if (norms[k] > 1e-7) EXPECT_LT(norms[k + 1], 10.0 * norms[k] * norms[k] / norms[0] + 1e-12) << k;
}

}  // namespace test_multi
