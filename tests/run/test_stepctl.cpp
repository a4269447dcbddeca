/// The time-step control of the coupled run and of the transport-only loop on hand-made
/// step states: the coupled completion with its labels, the chemistry-iteration classes, the
/// Courant bound, the transport-only completion and print-time control.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemin/chemin.hpp"
#include "common/conntab.hpp"
#include "common/couplestate.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/steptarget.hpp"
#include "run/stepctl.hpp"

namespace test_stepctl {

// The routines under test take their input from global tables and leave their results there.
// SetUp() therefore defines the complete starting state, and most tests call it again for each
// case, so that a step or label changed by one case does not reach the next.
class StepControl : public ::testing::Test {
 protected:
  void SetUp() override {
    DIMS.NK = 3;
    DIMS.NEQ = 4;
    DIMS.NPH = 3;
    DIMS.NB = 6;
    derive_dims();
    DIMS.NEL = DIMS.NELA = 2;
    DIMS.NCON = 1;
    ParamsTab& P = PARAMS;
    // A 0 in TIMAX, DELTMX, RCOUR or NDLT switches that control off; a case turns on what it
    // needs.
    P.TIMAX = 0;
    P.DELTMX = 0;
    P.DELTMN = 1e-4;
    P.NDLT = 0;
    // Up to two flow iterations let the step double; a third keeps it as it was.
    P.MOP(16) = 2;
    P.RCOUR = 0;
    for (i64 k = 1; k <= MDLT; ++k) P.DLT(k) = 0;
    OPTIONS.MOPR(1) = 0;
    OPTIONS.MOPR(10) = 0;
    OPTIONS.NPRT = 0;
    OPTIONS.DTPRT = 0;
    // The step-control thresholds and factors that solute.inp defaults to.
    const i64 itcht[] = {30, 50, 75, 100};
    // Four thresholds and the limit MXITCH make six classes. Fewer than 30 iterations use the
    // factor 2.0, 30 to 49 use 1.5, and so on up to 300 and more with 0.5.
    const double dtfac[] = {2.0, 1.5, 1.0, 0.8, 0.6, 0.5};
    for (i64 k = 1; k <= 4; ++k) soluctl.ITCHT(k) = itcht[k - 1];
    for (i64 k = 1; k <= 6; ++k) soluctl.DTFAC(k) = dtfac[k - 1];
    soluctl.MXITCH = 300;
    COUPLESTATE.ISTEADY = 0;
    StepState& S = STEPSTATE;
    // The step just done is 10 s from time 100, so a completed step ends at 110. The 20 s in DELT
    // is the proposal for the next one.
    S.SUMTIM = 100;
    S.DELTEX = 10;
    S.DELT = 20;
    S.ITER = 2;
    S.KC = 3;
    S.IPRTIM = 0;
    S.DTLIMIT = "    ---";
    step_target_clear();
    ROCKTAB.COMPR(1) = ROCKTAB.EXPAN(1) = 0;
    for (i64 n = 1; n <= 2; ++n) {
      ELEMTAB.EMAT(n) = 1;
      ELEMTAB.EVOL(n) = 1;
      ELEMTAB.PHI(n) = 0.3;
      ELEMTAB.ELEM(n) = n == 1 ? "AB  1" : "CD  2";
      FLOWCHEM.sl_chem(n) = 0.6;
      FLOWCHEM.sg_chem(n) = 0.4;
    }
    for (i64 i = 1; i <= 8; ++i) PRIMVAR.X(i) = PRIMVAR.DX(i) = 0;
    CONNTAB.NEX1(1) = 1;
    CONNTAB.NEX2(1) = 2;
    CONNTAB.DEL1(1) = 2;
    CONNTAB.DEL2(1) = 3;
    // With no velocities the Courant bound has nothing to act on unless a case sets them.
    for (i64 p = 1; p <= 3; ++p) FLOWRES.VEL(p) = 0;
  }
  // Cuts trailing blanks but keeps leading ones, which is why the neutral label is still expected
  // as "    ---".
  static std::string label() { return STEPSTATE.DTLIMIT.trimmed(); }
};

TEST_F(StepControl, CoupledCompletion) {
  struct Case {
    const char* what;
    i64 iter, ndlt, kc;
    double dlt, timax, deltmx, deltex;
    double sumtim, delt;
    i64 iprtim;
    std::string label;
  };
  // The user list holds eight steps for each unit of NDLT. With NDLT = 1, KC = 3 reads entry 4,
  // while KC = 8 asks for entry 9, past the end. With 12, entry 96 is the last, and its 0 falls
  // back to the rule. At TIMAX, or 0.5e-6 before it, the remaining time is too short and the step
  // is raised to DELTMN = 1e-4; the print flag is set only when the end is reached exactly.
  const Case cases[] = {
      {"doubling", 2, 0, 3, 0, 0, 0, 10, 110, 20, 0, "    ---"},
      {"same step", 3, 0, 3, 0, 0, 0, 10, 110, 10, 0, "    ---"},
      {"user step", 9, 1, 3, 7, 0, 0, 10, 110, 7, 0, "    ---"},
      {"user step 0: the rule", 2, 12, 95, 0, 0, 0, 10, 110, 20, 0, "    ---"},
      {"past the list: the rule", 2, 1, 8, 7, 0, 0, 10, 110, 20, 0, "    ---"},
      {"ends on TIMAX", 2, 0, 3, 0, 110, 0, 10, 110, 1e-4, 1, "Tot_time_Dt"},
      {"0.5e-6 short of TIMAX", 2, 0, 3, 0, 110.0000005, 0, 10, 110, 1e-4, 0, "Tot_time_Dt"},
      {"the step was DELTMX", 2, 0, 3, 0, 0, 10, 10, 110, 10, 0, "Max_Delta_t"},
      {"the step was DELTMN", 2, 0, 3, 0, 0, 0, 1e-4, 100.0001, 2e-4, 0, "Min_Delta_t"},
  };
  for (const Case& c : cases) {
    SetUp();
    STEPSTATE.ITER = c.iter;
    STEPSTATE.KC = c.kc;
    PARAMS.NDLT = c.ndlt;
    // The next step is entry KC + 1, so the value is put where the completion will look for it.
    PARAMS.DLT(c.kc + 1) = c.dlt;
    PARAMS.TIMAX = c.timax;
    PARAMS.DELTMX = c.deltmx;
    STEPSTATE.DELTEX = c.deltex;
    CONVER2();
    EXPECT_DOUBLE_EQ(STEPSTATE.SUMTIM, c.sumtim) << c.what;
    EXPECT_DOUBLE_EQ(STEPSTATE.DELT, c.delt) << c.what;
    EXPECT_EQ(STEPSTATE.IPRTIM, c.iprtim) << c.what;
    EXPECT_EQ(label(), c.label) << c.what;
  }
}

TEST_F(StepControl, ChemistryIterationClasses) {
  // The chemistry's step is the last step times the class factor, for example 10 * 0.8 = 8 for 75
  // iterations, and the smaller of it and the flow's own proposal wins. With three flow iterations
  // that proposal is 10, below the chemistry's 20, so the label names the flow. In mode 4, 400
  // iterations lead to no cut although they exceed the limit.
  struct Case {
    i64 mode, iter, mopr10, itch;
    double delt;
    std::string label;
  };
  // Proposal 20 s after a step of 10 s; thresholds 30, 50, 75, 100, limit 300.
  const Case cases[] = {
      {0, 2, 0, 29, 20, "Chem_iter0_dtinc"},  // factor 2 keeps the flow's doubling
      {0, 2, 0, 30, 15, "Chem_iter1_dtinc"},
      {0, 2, 0, 50, 10, "Chem_iter2_dtinc"},  // ITCH equal to ITCHT(2): class 3
      {0, 2, 0, 75, 8, "Chem_iter3_dtcut"},
      {0, 2, 0, 100, 6, "Chem_iter4_dtcut"},
      {0, 2, 0, 300, 5, "Chem_maxit_dtcut"},
      {0, 3, 0, 10, 10, "Flow_dtcut"},  // the flow needed more than MOP(16) iterations
      {3, 2, 1, 400, 20, "Flow_dt"},    // MOPR(10) 1: the chemistry leaves the step
      {4, 2, 0, 400, 20, "Chem_dt"},
      {4, 3, 0, 10, 10, "Flow_dtcut"},
  };
  for (const Case& c : cases) {
    SetUp();
    OPTIONS.MOPR(1) = c.mode;
    OPTIONS.MOPR(10) = c.mopr10;
    STEPSTATE.ITER = c.iter;
    CONVER3(c.itch);
    EXPECT_DOUBLE_EQ(STEPSTATE.DELT, c.delt) << c.itch << " " << c.label;
    EXPECT_EQ(label(), c.label) << c.itch;
  }
}

TEST_F(StepControl, CourantBound) {
  // The bound is |RCOUR| times length over velocity: 0.5 * 5 / 0.25 = 10 for the liquid and 0.5 *
  // 5 / 0.5 = 5 for the gas. A negative RCOUR ignores the gas, which at 1.0 would have given 2.5.
  // With a zero first volume the length becomes 2 * 3 = 6 and the step 12. At 1e10 the result
  // falls far below DELTMN and is raised to it.
  struct Case {
    const char* what;
    double rcour, vl, vg, sl1, vol1;
    i64 igastr;
    double delt;
    std::string label;
  };
  // Connection length 2 + 3 m; proposal 20 s.
  const Case cases[] = {
      {"aqueous", 0.5, 0.25, 0, 0.6, 1, 0, 10, "Vliq AB  1CD  2"},
      {"negative RCOUR: aqueous only", -0.5, 0.25, 1.0, 0.6, 1, 1, 10, "Vliq AB  1CD  2"},
      {"gas", 0.5, 0.25, 0.5, 0.6, 1, 1, 5, "Vgas AB  1CD  2"},
      {"gas without gas transport", 0.5, 0.25, 0.5, 0.6, 1, 0, 10, "Vliq AB  1CD  2"},
      {"velocity at 1e-15: left out", 0.5, 1e-15, 0, 0.6, 1, 0, 20, "    ---"},
      {"dry block: left out", 0.5, 0.25, 0, 0.05, 1, 0, 20, "    ---"},
      {"zero volume: twice the other distance", 0.5, 0.25, 0, 0.6, 0, 0, 12, "Vliq AB  1CD  2"},
      {"not below DELTMN", 0.5, 1e10, 0, 0.6, 1, 0, 1e-4, "Min_Delta_t"},
  };
  for (const Case& c : cases) {
    SetUp();
    PARAMS.RCOUR = c.rcour;
    soluctl.IGASTR = c.igastr;
    soluctl.SLMINC = 0.1;
    // The liquid flows against the connection's direction here; the expected steps are positive,
    // so the size of the velocity counts and not its sign.
    FLOWRES.VEL(IPLIQ) = -c.vl;
    FLOWRES.VEL(IPGAS) = c.vg;
    FLOWCHEM.sl_chem(1) = c.sl1;
    ELEMTAB.EVOL(1) = c.vol1;
    MAX_DELT();
    EXPECT_DOUBLE_EQ(STEPSTATE.DELT, c.delt) << c.what;
    EXPECT_EQ(label(), c.label) << c.what;
  }
  // The connection label fills the 16 characters: "Vliq", a blank, both names, a blank.
  SetUp();
  PARAMS.RCOUR = 0.5;
  FLOWRES.VEL(IPLIQ) = 0.25;
  MAX_DELT();
  EXPECT_EQ(STEPSTATE.DTLIMIT.str(), "Vliq AB  1CD  2 ");
  // DELTMX caps it and names it.
  SetUp();
  // With zero velocities the Courant bound is out of play, and the cut from 20 to 15 is due to
  // DELTMX alone.
  PARAMS.DELTMX = 15;
  MAX_DELT();
  EXPECT_EQ(STEPSTATE.DELT, 15.0);
  EXPECT_EQ(label(), "Max_Delta_t");
}

TEST_F(StepControl, TransportOnlyCompletion) {
  struct Case {
    const char* what;
    i64 mopr10, steady, itch, ndlt;
    double dlt, delt;
  };
  // 40 iterations fall in the second class, so the step is 10 * 1.5 = 15. The steady state gives
  // 10 / 100 = 0.1 instead, and a user step goes before both, as the last case has the steady flag
  // set and still gets 3.
  const Case cases[] = {
      {"class factor", 0, 0, 40, 0, 0, 15},
      {"MOPR(10) 1: the same step", 1, 0, 40, 0, 0, 10},
      {"chemical steady state: a hundredth", 0, 1, 40, 0, 0, 0.1},
      {"user step", 0, 1, 40, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SetUp();
    OPTIONS.MOPR(10) = c.mopr10;
    COUPLESTATE.ISTEADY = c.steady;
    PARAMS.NDLT = c.ndlt;
    PARAMS.DLT(STEPSTATE.KC + 1) = c.dlt;
    // A nonzero increment makes the check on X mean something: a completion that added it would
    // leave 5 in X(1).
    PRIMVAR.DX(1) = 5;
    CONVER1(c.itch);
    EXPECT_EQ(STEPSTATE.SUMTIM, 110.0) << c.what;
    EXPECT_DOUBLE_EQ(STEPSTATE.DELT, c.delt) << c.what;
    EXPECT_EQ(PRIMVAR.X(1), 0.0) << "the primary variables are not touched";
  }
}

TEST_F(StepControl, TransportOnlyPrintTimes) {
  // iprnxt is the number of print times already reached: 0 at 8 s, 1 at 10 s and 3 at 35 s. iprtim
  // becomes 1 when the step is set to end on the next print time, as from 8 s, where 5 is cut to
  // 2. On a print time, a DTPRT of 3 limits the step before the next time at 20 s can.
  struct Case {
    double sumtim, delt, dtprt, delt_out;
    i64 iprtim, iprnxt;
  };
  // Print times 10, 20, 30 s.
  const Case cases[] = {
      {8, 5, 0, 2, 1, 0},                               // shortened to the print time ahead
      {8, 1, 0, 1, 0, 0},        {10, 40, 3, 3, 0, 1},  // on a print time: DTPRT caps the step
      {10, 40, 0, 10, 1, 1},                            // up to the next print time
      {35, 5, 0, 5, 0, 3},                              // past the last one
      {35, 5e-5, 0, 1e-4, 0, 3},
  };
  OPTIONS.NPRT = 3;
  OPTIONS.TPRINT(1) = 10;
  OPTIONS.TPRINT(2) = 20;
  OPTIONS.TPRINT(3) = 30;
  for (const Case& c : cases) {
    STEPSTATE.SUMTIM = c.sumtim;
    STEPSTATE.DELT = c.delt;
    // Cleared for each case, since SetUp() is not called in this loop and the flag of the case
    // before would remain.
    STEPSTATE.IPRTIM = 0;
    OPTIONS.DTPRT = c.dtprt;
    TSTEPT();
    EXPECT_EQ(STEPSTATE.DELT, c.delt_out) << c.sumtim << " " << c.delt;
    EXPECT_EQ(STEPSTATE.IPRTIM, c.iprtim) << c.sumtim << " " << c.delt;
    EXPECT_EQ(STEPTGT.IPRNXT, c.iprnxt) << c.sumtim << " " << c.delt;
  }
  // OPTIONS is global, so print times left on would act on tests that run later.
  OPTIONS.NPRT = 0;
}

}  // namespace test_stepctl
