/// Parts of the time loop on small hand-made states: the old-time accumulation terms, the
/// step completion and the print-time control of the flow steps, the prescribed states, the
/// per-step block loop and the start-of-run copies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "common/blockchem.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/steptarget.hpp"
#include "run/conver.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "support/testutil.hpp"

namespace test_cycit {

/// Two elements of the built-in dimensions in one rock domain.
class CycitParts : public ::testing::Test {
 protected:
  // The tables are global and keep their values between tests, so this resets what the tests below
  // start from. derive_dims() must follow the basic dimensions, because the clearing loop and the
  // index helpers work with sizes derived from them.
  void SetUp() override {
    DIMS.NK = 3;
    DIMS.NEQ = 4;
    DIMS.NPH = 3;
    DIMS.NB = 6;
    derive_dims();
    DIMS.NEL = DIMS.NELA = 2;
    ROCKTAB.NM = 1;
    ROCKTAB.DROK(1) = 2600;
    ROCKTAB.COMPR(1) = 4.5e-10;
    ROCKTAB.EXPAN(1) = 1e-4;
    ROCKTAB.SPHEAT(1) = 920;
    ROCKTAB.CWET(1) = 2.51;
    for (i64 n = 1; n <= 2; ++n) {
      ELEMTAB.EMAT(n) = 1;
      ELEMTAB.PHI(n) = 0.2;
      // PHIOLD differs from PHI, so an old-time fluid term built on 0.25 instead of 0.2 comes out
      // 25 percent too large and fails the comparison.
      ELEMTAB.PHIOLD(n) = 0.25;
      ELEMTAB.SPHEATE(n) = 920;
      ELEMTAB.EVOL(n) = 10;
      for (i64 w = 1; w <= DIMS.NSEC * DIMS.NEQ1; ++w) SECPAR.PAR(par_set(n, 1) + w) = 0;
    }
    for (i64 i = 1; i <= 8; ++i) PRIMVAR.X(i) = PRIMVAR.DX(i) = 0;
    PARAMS.MOP(23) = 0;
    PARAMS.TIMAX = 0;
    PARAMS.DELTMX = 0;
    PARAMS.DELTMN = 1e-4;
    PARAMS.NDLT = 0;
    PARAMS.MOP(16) = 0;
    STEPSTATE.SUMTIM = 0;
    STEPSTATE.IPRTIM = 0;
    step_target_clear();
  }
  /// Element n: gas and aqueous phase with the values given, T and P in the set.
  static void two_phases(i64 n, double sg, double p, double t) {
    // As the expected sums of the accumulation test use them, word 1 is the saturation, word 4 the
    // density, word 5 the energy per mass and words 7 to 9 the mass fractions. The aqueous value
    // in word 6 enters none of those sums.
    const double gas[] = {sg, 0, 0, 120.0, 2.8e6, 0, 0.1, 0.0, 0.9};
    const double liq[] = {1 - sg, 0, 0, 1050.0, 1.7e5, -2e3, 0.8, 0.15, 0.05};
    for (i64 w = 1; w <= 9; ++w) {
      par_word(n, 1, IPGAS, w) = gas[w - 1];
      par_word(n, 1, IPLIQ, w) = liq[w - 1];
    }
    // A phase without saturation contributes nothing, whatever its other words hold.
    par_word(n, 1, IPSOL, PW_SAT) = 0;
    // NaN times a zero saturation is still NaN, so the phase has to be skipped altogether;
    // multiplying its words by zero would spoil the whole sum.
    par_word(n, 1, IPSOL, PW_DEN) = std::numeric_limits<double>::quiet_NaN();
    SECPAR.PAR(par_temp(par_set(n, 1))) = t;
    // Only the pressure goes to the primary variables. The temperature is placed in the property
    // set, so a test that needs X(4) sets it separately.
    PRIMVAR.X((n - 1) * DIMS.NK1 + 1) = p;
  }
};

TEST_F(CycitParts, OldTimeTermsUseThePorosityOfTheStepStart) {
  two_phases(1, 0.25, 1e7, 40);
  two_phases(2, 0.0, 2e7, 60);
  // The three settings of MOP(23) must give the same terms.
  for (i64 mop23 : {0, 1, 5}) {
    PARAMS.MOP(23) = mop23;
    SAVACC();
    for (i64 n = 1; n <= 2; ++n) {
      const double sg = n == 1 ? 0.25 : 0.0, p = n == 1 ? 1e7 : 2e7, t = n == 1 ? 40 : 60, phi = 0.2;
      // For element 1 the gas mass per volume is 0.2 * 120 * 0.25 = 6 and the aqueous mass 0.2 *
      // 1050 * 0.75 = 157.5. The first component is then 0.1 * 6 + 0.8 * 157.5 = 126.6. Element 2
      // has no gas, so its dg is 0.
      const double dg = phi * 120 * sg, dl = phi * 1050 * (1 - sg);
      // Three component masses come first, then the energy: phase energies, less pressure times
      // porosity, plus the heat of the rock in the remaining 0.8 of the volume.
      const double m[4] = {0.1 * dg + 0.8 * dl, 0.15 * dl, 0.9 * dg + 0.05 * dl,
                           2.8e6 * dg + 1.7e5 * dl - p * phi + t * 920 * 2600 * (1 - phi)};
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(JACOBIAN.ACCOLD((n - 1) * 4 + k + 1), m[k], 1e-13 * std::fabs(m[k]))
            << "MOP(23) " << mop23 << " element " << n << " equation " << k + 1;
    }
  }
}

TEST_F(CycitParts, OldTimeTermsOfAnIsothermalRun) {
  DIMS.NEQ = 3;
  // The sizes are derived again before two_phases() writes, so that its indexes and those of
  // SAVACC() agree on the smaller equation count.
  derive_dims();
  two_phases(1, 0.25, 1e7, 40);
  two_phases(2, 0.5, 1e7, 40);
  // Two elements with three terms fill entries 1 to 6. Entry 7 is the first one beyond them, and
  // its marker shows whether a fourth term per element is still written.
  JACOBIAN.ACCOLD(7) = -1;
  SAVACC();
  EXPECT_NEAR(JACOBIAN.ACCOLD(4), 0.2 * (0.1 * 120 * 0.5 + 0.8 * 1050 * 0.5), 1e-12)
      << "element 2 starts at 4";
  EXPECT_EQ(JACOBIAN.ACCOLD(7), -1) << "three terms per element";
}

TEST_F(CycitParts, CompletionUpdatesPorosityExactly) {
  two_phases(1, 0.25, 1e7, 42);
  two_phases(2, 0.0, 2e7, 40);
  ELEMTAB.TREF(1) = 40;
  ELEMTAB.TREF(2) = 40;
  // Four increments per element: pressure, two further variables and temperature. Entry 5 is
  // therefore the pressure change of element 2.
  const double dx[8] = {1e6, 0.01, -0.02, 2, -5e5, 0, 0, 0};
  for (i64 i = 1; i <= 8; ++i) PRIMVAR.DX(i) = dx[i - 1];
  PRIMVAR.X(4) = 40;
  STEPSTATE.SUMTIM = 8;
  STEPSTATE.DELTEX = 2;
  STEPSTATE.ITER = 3;
  STEPSTATE.KC = 1;
  CONVER();
  const double phi = 0.2;
  // For element 1 the relative change is 4.5e-10 * 1e6 + 1e-4 * 2 = 6.5e-4, which takes the
  // porosity from 0.2 to 0.20013. The comparison is exact, so regrouping the arithmetic in
  // CONVER() can fail here through rounding alone.
  EXPECT_EQ(ELEMTAB.PHI(1), phi + (4.5e-10 * 1e6 + 1e-4 * (42.0 - 40.0)) * phi) << "bit for bit";
  // X(8) is 0 here while the property set holds 40, so a zero thermal part shows that the
  // temperature is taken from the property set.
  EXPECT_EQ(ELEMTAB.PHI(2), phi + (4.5e-10 * -5e5 + 1e-4 * (40.0 - 40.0)) * phi);
  EXPECT_EQ(ELEMTAB.PREF(1), 1e7 + 1e6);
  EXPECT_EQ(PRIMVAR.X(1), 1.1e7);
  EXPECT_EQ(PRIMVAR.X(4), 42.0);
  EXPECT_EQ(ELEMTAB.TREF(1), 42.0);
  EXPECT_EQ(STEPSTATE.SUMTIM, 10.0);
  EXPECT_EQ(STEPSTATE.DELT, 2.0) << "MOP(16) 0: the step does not grow";

  // Isothermal: the temperature variable is left alone.
  DIMS.NEQ = 3;
  derive_dims();
  // DX(4) still holds 2, so a completion that treated the fourth variable as an unknown would give
  // 42.
  PRIMVAR.X(4) = 40;
  CONVER();
  EXPECT_EQ(PRIMVAR.X(4), 40.0);
}

TEST_F(CycitParts, ProposalOfTheNextFlowStep) {
  struct Case {
    const char* what;
    i64 kc, iter, mop16, ndlt;
    double dlt_next, timax, deltmx, sumtim_before, deltex;
    double delt;
    bool to_timax;
  };
  // In the third case, KC 99 with 13 records, the listed step is not used. Doubling needs ITER no
  // greater than MOP(16): 2 against 2 doubles, 3 against 2 does not. TIMAX, DELTMX and a list
  // entry of 0 mean not given. With TIMAX 9.5 at time 8 the doubled step of 2 is cut to 1.5. With
  // 8.00005 only 5e-5 remains, so DELTMN applies, the step passes TIMAX and no target is recorded.
  const Case cases[] = {
      {"user step", 3, 5, 0, 1, 7.5, 0, 0, 0, 1, 7.5, false},
      {"user step 0: the rule", 3, 1, 1, 1, 0, 0, 0, 0, 1, 2, false},
      {"after KC 98 no list", 99, 1, 0, 13, 7.5, 0, 0, 0, 1, 1, false},
      {"doubling", 3, 2, 2, 0, 0, 0, 0, 0, 1, 2, false},
      {"no doubling", 3, 3, 2, 0, 0, 0, 0, 0, 1, 1, false},
      {"cut to TIMAX", 3, 1, 1, 0, 0, 9.5, 0, 8, 1, 1.5, true},
      {"DELTMX", 3, 1, 1, 0, 0, 0, 1.5, 0, 1, 1.5, false},
      {"not below DELTMN", 3, 1, 1, 0, 0, 8.00005, 0, 8, 1, 1e-4, false},
  };
  for (const Case& c : cases) {
    // CONVER() changes the time, the porosities and the step target, so the fixture is set up
    // again for each case. DLT is not part of that and is cleared below.
    SetUp();
    STEPSTATE.KC = c.kc;
    STEPSTATE.ITER = c.iter;
    PARAMS.MOP(16) = c.mop16;
    PARAMS.NDLT = c.ndlt;
    for (i64 k = 1; k <= MDLT; ++k) PARAMS.DLT(k) = 0;
    if (c.kc + 1 <= MDLT) PARAMS.DLT(c.kc + 1) = c.dlt_next;
    PARAMS.TIMAX = c.timax;
    PARAMS.DELTMX = c.deltmx;
    // CONVER() adds DELTEX to the time before it proposes a step. Starting one step back, for
    // example at 8 - 1 = 7, makes the proposal start from 8.
    STEPSTATE.SUMTIM = c.sumtim_before - c.deltex;
    STEPSTATE.DELTEX = c.deltex;
    CONVER();
    EXPECT_EQ(STEPSTATE.DELT, c.delt) << c.what;
    EXPECT_EQ(STEPTGT.DELT != 0, c.to_timax) << c.what;
  }
}

TEST_F(CycitParts, PrintTimeControl) {
  struct Case {
    double sumtim, delt, dtprt, delt_out;
    i64 iprtim;
    double ends_on;  ///< the recorded target (0: none)
  };
  // Print times 10, 20 and 30 s.
  const Case cases[] = {
      {8, 5, 0, 2, 1, 10},            // shortened to end on 10 s
      {10, 40, 3, 3, 0, 0},           // at a print time: DTPRT caps the next step
      {10, 40, 0, 10, 1, 20},         // no cap: shortened to end on 20 s
      {10, 2, 3, 2, 0, 0},            // DTPRT above the step: no change
      {8, 1, 0, 1, 0, 0},             // does not reach the print time
      {30, 5, 0, 5, 0, 0},            // at the last print time: nothing
      {35, 5, 3, 5, 0, 0},            // past it
      {10 - 5e-5, 1, 0, 1e-4, 1, 0},  // closer than DELTMN: DELTMN, passing the print time
  };
  OPTIONS.NPRT = 3;
  OPTIONS.TPRINT(1) = 10;
  OPTIONS.TPRINT(2) = 20;
  OPTIONS.TPRINT(3) = 30;
  for (const Case& c : cases) {
    STEPSTATE.SUMTIM = c.sumtim;
    STEPSTATE.DELT = c.delt;
    // TSTEP() sets the flag and the target when it fits a step to a print time, so both are
    // cleared before each case.
    STEPSTATE.IPRTIM = 0;
    OPTIONS.DTPRT = c.dtprt;
    step_target_clear();
    TSTEP();
    EXPECT_EQ(STEPSTATE.DELT, c.delt_out) << c.sumtim << " " << c.delt;
    EXPECT_EQ(STEPSTATE.IPRTIM, c.iprtim) << c.sumtim << " " << c.delt;
    // TEND is read only when a target is recorded, which a nonzero DELT indicates. In the last
    // case IPRTIM is 1 although no target exists, because the step of DELTMN ends beyond 10 s.
    EXPECT_EQ(STEPTGT.DELT != 0 ? STEPTGT.TEND : 0.0, c.ends_on) << c.sumtim << " " << c.delt;
  }
  // SetUp() does not reset the print times, so the test removes them itself.
  OPTIONS.NPRT = 0;
}

TEST_F(CycitParts, PrescribedStates) {
  FixTab& F = FIXTAB;
  F.NFIX = 2;
  // Element 1 follows a table of three points; element 2 is a fixed-state boundary element.
  F.IFIX(1) = 1;
  F.LFIX(1) = 3;
  // The tables lie one after the other in shared arrays, and FIXOFF is the number of rows before
  // an element's first. Element 1 uses rows 1 to 3 and element 2 rows 4 and 5.
  F.FIXOFF(1) = 0;
  F.IFIX(2) = 2;
  F.LFIX(2) = -2;
  F.FIXOFF(2) = 3;
  const double t[] = {0, 100, 200, 0, 50}, v1[] = {1e6, 2e6, 3e6, 5e5, 6e5}, v2[] = {0.1, 0.2, 0.3, 0.4, 0.5};
  for (i64 j = 1; j <= 5; ++j) {
    F.FIXT(j) = t[j - 1];
    F.FIXV1(j) = v1[j - 1];
    F.FIXV2(j) = v2[j - 1];
  }
  ELEMTAB.EVOL(1) = 12.5;
  ELEMTAB.EVOL(2) = 1e60;
  ELEMTAB.TREF(1) = 40;
  for (i64 i = 1; i <= MNFIX; ++i) CYST.FIXON(i) = 0;
  // Nonzero increments make it visible that prescribing a state also clears them.
  PRIMVAR.DX(1) = PRIMVAR.DX(2) = 7;
  STEPSTATE.SUMTIM = 50;
  STEPSTATE.DELTEX = 10;
  // The second pass at the same time must not scale the volume again, which would give 12.5 *
  // 1e110.
  for (int pass = 0; pass < 2; ++pass) prescribed_states();
  // A row holds from its time until the next one. Interpolating between 0 and 100 s would give
  // more than 1e6 here.
  EXPECT_EQ(PRIMVAR.X(1), 1e6);
  EXPECT_EQ(ELEMTAB.PREF(1), 1e6);
  EXPECT_EQ(PRIMVAR.X(2), 0.1) << "the second value goes to the second primary variable";
  EXPECT_EQ(ELEMTAB.TREF(1), 40.0) << "and not into the reference temperature";
  EXPECT_EQ(PRIMVAR.DX(1), 0.0);
  EXPECT_EQ(PRIMVAR.DX(2), 0.0);
  EXPECT_EQ(ELEMTAB.EVOL(1), 12.5 * 1e55) << "scaled once";
  ASSERT_EQ(CYST.NHELD, 1) << "element 2 is past its table";
  EXPECT_EQ(CYST.IHELD(1), 1) << "the element whose properties are evaluated at its new state";
  STEPSTATE.SUMTIM = 140;
  prescribed_states();
  EXPECT_EQ(PRIMVAR.X(1), 2e6);
  STEPSTATE.SUMTIM = 250;
  prescribed_states();
  EXPECT_EQ(ELEMTAB.EVOL(1), 12.5) << "past the table: the volume as it was";
  EXPECT_EQ(CYST.NHELD, 0);
  // Undoing a scaling that never took place would have left 1e5.
  EXPECT_EQ(ELEMTAB.EVOL(2), 1e60) << "a volume the table did not scale is left alone";
  F.NFIX = 0;
}

TEST_F(CycitParts, PerStepBlockLoopCopiesThePorosity) {
  for (i64 nel : {3, 200}) {
    // The loop takes its bound from FLOWCHEM.nel; DIMS.NEL is still 2 here. Each element gets its
    // own porosity, so a copy from a wrong index is noticed.
    FLOWCHEM.nel = nel;
    for (i64 n = 1; n <= nel; ++n) {
      ELEMTAB.PHI(n) = 0.1 + 1e-3 * static_cast<double>(n);
      ELEMTAB.PHIOLD(n) = -1;
      CYST.RTGAS(n) = 7.0;
    }
    CYCIT_omp1();
    for (i64 n = 1; n <= nel; ++n) {
      ASSERT_EQ(ELEMTAB.PHIOLD(n), ELEMTAB.PHI(n)) << nel << " " << n;
      ASSERT_EQ(CYST.RTGAS(n), 7.0) << "the gas term of the previous step is the coupling step's";
    }
  }
}

void nothing() {}

TEST_F(CycitParts, StartOfRunCopies) {
  // The start of the run in a scratch directory with the flow calls doing nothing.
  const FlowCalls saved = FLOWCALLS;
  // With both calls empty, the start runs without evaluating properties or balances, and the
  // copies can be checked alone.
  FLOWCALLS.EOS = FLOWCALLS.BALLA = nothing;
  std::string d = testutil::scratch_dir("cycitstart");
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  ASSERT_EQ(chdir(d.c_str()), 0);
  // This has to be open before cycit_start(), which writes its MOP(23) warning to it. The relative
  // name is why the working directory was changed first.
  fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
  ROCKTAB.NM = 3;
  const double drok[] = {2600, 0, 2e5}, spheat[] = {920, 0, 800};
  for (i64 m = 1; m <= 3; ++m) {
    ROCKTAB.DROK(m) = drok[m - 1];
    ROCKTAB.SPHEAT(m) = spheat[m - 1];
    ROCKTAB.CWET(m) = 2.0 + static_cast<double>(m);
  }
  DIMS.NEL = DIMS.NELA = 3;
  for (i64 n = 1; n <= 3; ++n) {
    // Element n lies in domain n, so a value per element shows which domain it came from: CWETE(3)
    // is 2 + 3 = 5.
    ELEMTAB.EMAT(n) = n;
    ELEMTAB.PHI(n) = 0.1 * static_cast<double>(n);
    ELEMTAB.XC(n) = static_cast<double>(n);
    ELEMTAB.PERM(3, n) = 1e-13 * static_cast<double>(n);
    ELEMTAB.PCSCALE(n) = 0;
  }
  OPTIONS.MOPR(1) = 2;
  OPTIONS.MOPR(14) = 2;
  PARAMS.MOP(23) = 2;
  STEPSTATE.TZERO = 5;
  PARAMS.DELTEN = 3;
  cycit_start();
  EXPECT_EQ(ELEMCOPY.rho_solid(1), 2.6);
  EXPECT_EQ(ELEMCOPY.rho_solid(2), 2.65) << "DROK 0";
  EXPECT_EQ(ELEMCOPY.rho_solid(3), 2.65) << "DROK/1000 above 100";
  EXPECT_EQ(ELEMTAB.SPHEATE(2), 1e-40);
  EXPECT_EQ(ELEMTAB.CWETE(3), 5.0);
  EXPECT_EQ(BLOCKCHEM.phit0(3), 0.30000000000000004);
  EXPECT_EQ(ELEMCOPY.PHICPY(2, 2), 0.2);
  // permt0 has the element as its first index, whereas PERM and PERMCPY have it last. Both checks
  // expect the third permeability of element 2.
  EXPECT_EQ(BLOCKCHEM.permt0(2, 3), 2e-13);
  EXPECT_EQ(ELEMCOPY.PERMCPY(6, 2), 2e-13);
  EXPECT_EQ(ELEMCOPY.XPLOT(3), 3.0);
  EXPECT_EQ(ELEMTAB.PCSCALE(1), 1.0);
  EXPECT_EQ(FLOWCHEM.nel, 3);
  EXPECT_EQ(STEPSTATE.SUMTIM, 5.0);
  EXPECT_EQ(STEPSTATE.DELT, 3.0);
  EXPECT_EQ(CYST.ISAVPER, 10000) << "MOPR(14) 2";
  EXPECT_EQ(STEPSTATE.DTLIMIT.str(), "    ---         ");
  // The units are closed before the files are read back, so that buffered text has reached the
  // disk.
  fio::close(UNIT_OUT);
  fio::close(39);
  EXPECT_NE(testutil::slurp(d + "/flow.out").find(" WWWWW WARNING WWWWW: MOP(23) =  2 IS NEITHER 0 NOR 1"),
            std::string::npos);
  EXPECT_TRUE(std::ifstream(d + "/iterflow.out").good()) << "the iteration file of mode 2";
  ASSERT_EQ(chdir(cwd), 0);
  FLOWCALLS = saved;
  OPTIONS.MOPR(14) = 0;
  PARAMS.MOP(23) = 0;
}

}  // namespace test_cycit
