/// The transport solver interface: zero diagonal entries (counted, traced at N only, the
/// O-preprocessing switched off for the run above 0.2 per cent), the solve from a zero
/// start with the failure flag cleared, the solver's code kept for the caller's warning,
/// the direct solves of LINEQC_DIAG and its stop on a zero divisor, and the pattern slot
/// that keeps the flow's remembered conversion when transport solves come in between.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/transport.hpp"
#include "flow/solvers/solvpkg.hpp"
#include "support/testutil.hpp"
#include "transport_fixture.hpp"

namespace test_lineqc {

JacobianTab& J = JACOBIAN;

/// A diagonal system of n equations with diagonal 2 and right-hand side 1, zeros at the
/// given positions (their right-hand side 0).
void diagonal_system(i64 n, const std::vector<i64>& zeros) {
  J.NZ = n;
  for (i64 j = 1; j <= n; ++j) {
    J.IRN(j) = J.ICN(j) = j;
    J.CO(j) = 2.0;
    J.R(j) = 1.0;
  }
  for (i64 z : zeros) {
    J.CO(z) = 0.0;
    J.R(z) = 0.0;
  }
}

TEST(TransportSolver, ZeroDiagonalsSwitchOffTheOPreprocessing) {
  tfix::Files f("lqczero");
  tfix::reset(1, 1);
  LSOLV.ZPROCS = "Z1";
  LSOLV.OPROCS = "O1";
  STEPSTATE.KCYC = 7;
  STEPSTATE.ITER = 2;
  diagonal_system(1000, {10, 20});
  LINEQC(1000, J.R, J.CO, J.IRN, J.ICN);
  EXPECT_EQ(f.flow_out(), "") << "2 in 1000 (0.20 %): no warning";
  EXPECT_TRUE(LSOLV.OPROCS == "O1");
  diagonal_system(1000, {10, 20, 30});
  LINEQC(1000, J.R, J.CO, J.IRN, J.ICN);
  EXPECT_EQ(f.flow_out(), tfix::oracle("warn_030_O1"));
  EXPECT_TRUE(LSOLV.OPROCS == "O0") << "for the rest of the run";
  EXPECT_EQ(f.lineq(), "") << "no zero at N: no trace";
  EXPECT_NEAR(J.R(1), 0.5, 1e-15);
  EXPECT_EQ(J.R(10), 0.0) << "Z1: the zero diagonal became 1e-25, its right-hand side 0";
  diagonal_system(1000, {10, 20, 30});
  LINEQC(1000, J.R, J.CO, J.IRN, J.ICN);
  EXPECT_EQ(f.flow_out(), tfix::oracle("warn_030_O1")) << "warned once: OPROCS stays O0";
  LSOLV.ZPROCS = "Z0";
}

TEST(TransportSolver, TraceRecordOnlyForAZeroAtN) {
  tfix::Files f("lqctrace");
  tfix::reset(1, 1);
  LSOLV.ZPROCS = "Z1";
  STEPSTATE.KCYC = 7;
  STEPSTATE.ITER = 2;
  diagonal_system(50, {1, 2, 50});
  LINEQC(50, J.R, J.CO, J.IRN, J.ICN);
  EXPECT_EQ(f.lineq(), tfix::oracle("trace_3"));
  LSOLV.ZPROCS = "Z0";
}

TEST(TransportSolver, SolvesFromZeroAndKeepsTheSolverCode) {
  tfix::Files f("lqcsolve");
  tfix::reset(1, 1);
  // A tridiagonal system with a known solution.
  const i64 n = 40;
  std::vector<double> x(n + 1);
  for (i64 i = 1; i <= n; ++i) x[i] = std::sin(0.3 * static_cast<double>(i));
  i64 k = n;
  for (i64 i = 1; i <= n; ++i) {
    J.IRN(i) = J.ICN(i) = i;
    J.CO(i) = 4.0;
    J.R(i) = 4.0 * x[i];
  }
  for (i64 i = 1; i < n; ++i) {
    J.IRN(++k) = i;
    J.ICN(k) = i + 1;
    J.CO(k) = -1.0;
    J.R(i) -= x[i + 1];
    J.IRN(++k) = i + 1;
    J.ICN(k) = i;
    J.CO(k) = -1.0;
    J.R(i + 1) -= x[i];
  }
  J.NZ = k;
  for (i64 which : {1, 2, 3, 4, 5}) {
    std::vector<i64> irn(k + 1), icn(k + 1);
    std::vector<double> co(k + 1), r(n + 1);
    for (i64 e = 1; e <= k; ++e) {
      irn[e] = J.IRN(e);
      icn[e] = J.ICN(e);
      co[e] = J.CO(e);
    }
    for (i64 i = 1; i <= n; ++i) r[i] = J.R(i);
    soluctl.ITRSOLV = which;
    LSOLV.SOLX(1) = 99;
    STEPSTATE.IERFLG = 3;
    LINEQC(n, J.R, J.CO, J.IRN, J.ICN);
    EXPECT_EQ(STEPSTATE.IERFLG, 0);
    EXPECT_EQ(LINEQCST.IERR, 0) << which;
    for (i64 i = 1; i <= n; ++i) ASSERT_NEAR(J.R(i), x[i], 1e-12) << which << " " << i;
    // Restore the triplets (the solver converted them in place) for the next solver.
    for (i64 e = 1; e <= k; ++e) {
      J.IRN(e) = irn[e];
      J.ICN(e) = icn[e];
      J.CO(e) = co[e];
    }
    for (i64 i = 1; i <= n; ++i) J.R(i) = r[i];
  }
  // An iteration limit the solve cannot meet (a 2D grid, where ILU(0) is not exact): the
  // code stays for the caller.
  const i64 side = 12, ng = side * side;
  i64 e = ng;
  for (i64 i = 1; i <= ng; ++i) {
    J.IRN(i) = J.ICN(i) = i;
    J.CO(i) = 4.0;
    J.R(i) = 1.0;
  }
  for (i64 i = 1; i <= ng; ++i)
    for (i64 nb : {i + 1, i + side})
      if (nb <= ng && (nb != i + 1 || i % side != 0)) {
        J.IRN(++e) = i;
        J.ICN(e) = nb;
        J.CO(e) = -1.0;
        J.IRN(++e) = nb;
        J.ICN(e) = i;
        J.CO(e) = -1.0;
      }
  J.NZ = e;
  LSOLV.NMAXIT = 1;
  LINEQC(ng, J.R, J.CO, J.IRN, J.ICN);
  EXPECT_EQ(LINEQCST.IERR, 2);
  STEPSTATE.KCYC = 12;
  transport_solve_warning("component", 3);
  EXPECT_EQ(f.runlog(),
            " WARNING: the transport solve of component  3 at KCYC =      12 ended with solver code  2; the "
            "step goes on "
            "with its result\n");
  LSOLV.NMAXIT = 1000;
}

TEST(TransportSolver, DirectSolves) {
  tfix::reset(3, 1);
  diagonal_system(3, {});
  J.CO(2) = 4.0;
  LINEQC_DIAG(3, 0, 3, J.IRN, J.ICN, J.CO, J.R);
  EXPECT_EQ(J.R(1), 0.5);
  EXPECT_EQ(J.R(2), 0.25);
  // Two blocks, with a connection: the 2 x 2 system.
  J.NZ = 4;
  const i64 ir[] = {1, 2, 1, 2}, ic[] = {1, 2, 2, 1};
  const double co[] = {3, 5, -1, -2};
  for (i64 k = 1; k <= 4; ++k) {
    J.IRN(k) = ir[k - 1];
    J.ICN(k) = ic[k - 1];
    J.CO(k) = co[k - 1];
  }
  J.R(1) = 3 * 1.5 - 1 * -0.5;
  J.R(2) = -2 * 1.5 + 5 * -0.5;
  LINEQC_DIAG(2, 1, 4, J.IRN, J.ICN, J.CO, J.R);
  EXPECT_DOUBLE_EQ(J.R(1), 1.5);
  EXPECT_DOUBLE_EQ(J.R(2), -0.5);
  // Two blocks without connections: R(i) / CO(i).
  diagonal_system(2, {});
  LINEQC_DIAG(2, 0, 2, J.IRN, J.ICN, J.CO, J.R);
  EXPECT_EQ(J.R(1), 0.5);
  EXPECT_EQ(J.R(2), 0.5);
}

TEST(TransportSolverDeath, ZeroDivisorStopsTheRun) {
  for (i64 n : {3, 2}) {
    tfix::Files f("lqcdiag" + std::to_string(n));
    tfix::reset(3, 1);
    diagonal_system(n, {n});
    const std::string tag = "lqcdiag" + std::to_string(n);
    EXPECT_EXIT(
        (fio::close(UNIT_RUNLOG), fio::open(UNIT_RUNLOG, tfix::death_file(tag, true), fio::Status::Replace),
         LINEQC_DIAG(n, 0, n, J.IRN, J.ICN, J.CO, J.R)),
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(testutil::slurp(tfix::death_file(tag, false)), tfix::oracle("diag_zero")) << n;
    std::remove(tfix::death_file(tag, false).c_str());
  }
}

TEST(TransportSolver, FlowKeepsItsPatternAcrossTransportSolves) {
  tfix::Files f("lqcslot");
  tfix::reset(1, 1);
  slv_forget_pattern();
  // A flow-like system: 4 equations, a full 2 x 2 block structure.
  const i64 nf = 4, nzf = 8;
  const i64 fr[] = {1, 2, 3, 4, 1, 2, 3, 4}, fc[] = {1, 2, 3, 4, 2, 1, 4, 3};
  std::vector<i64> ia(nzf), ja(nzf + 2);
  std::vector<double> a(nzf), scratch(nzf);
  auto convert = [&] {
    for (i64 k = 0; k < nzf; ++k) {
      ia[k] = fr[k];
      ja[k] = fc[k];
      a[k] = k < 4 ? 3.0 : -1.0;
    }
    bool reused = false;
    EXPECT_EQ(slv_convert(nf, nzf, ia.data(), ja.data(), a.data(), scratch.data(), nzf, reused), IERR_OK);
    return reused;
  };
  EXPECT_FALSE(convert());
  EXPECT_TRUE(convert());
  diagonal_system(30, {});
  LINEQC(30, J.R, J.CO, J.IRN, J.ICN);
  EXPECT_TRUE(convert()) << "the transport solve used its own slot";
}

}  // namespace test_lineqc
