/// Linear-equation interface: every solver choice gives the Newton increment, the banded
/// solve agrees with the iterative ones, zero diagonals are counted and handled, and a
/// failed solve is reported to the Newton iteration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/stop.hpp"
#include "flow/solvers/solvpkg.hpp"
#include "flowfix.hpp"

namespace test_lineq {

/// Load the system into the flow tables with the given settings and a fresh LINEQ state.
void setup(const st::Mesh& m, const st::Coo& a, const std::vector<double>& b, i64 neq,
           i64 matslv, const char* z = "Z1", const char* o = "O0") {
  st::load_flow(m, a, neq);
  st::set_rhs(b);
  LINEQST = LineqState{};
  LSOLV.MATSLV = matslv;
  LSOLV.ZPROCS = z;
  LSOLV.OPROCS = o;
  LSOLV.CLOSUR = 1.0e-11;
  LSOLV.NMAXIT = a.n;
  PARAMS.MOP(6) = 0;
  PARAMS.WNR = 1.0;
  for (i64 i = 1; i <= m.nel * DIMS.NK1; ++i) PRIMVAR.DX(i) = 0.0;
  STEPSTATE.KCYC = 7;
  STEPSTATE.ITER = 2;
  STEPSTATE.DELTEX = 1.0e5;
  STEPSTATE.IERFLG = 0;
}

/// The increments of the NEQ equations of every element, in equation order.
std::vector<double> increments(i64 nel, i64 neq) {
  std::vector<double> d;
  for (i64 n = 1; n <= nel; ++n)
    for (i64 k = 1; k <= neq; ++k) d.push_back(PRIMVAR.DX(DIMS.NK1 * (n - 1) + k));
  return d;
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) r.push_back(line);
  return r;
}

TEST(Lineq, EverySolverGivesTheNewtonIncrement) {
  st::Listing lst("lineq_all");
  struct Case {
    std::string name;
    st::Mesh m;
    st::JacOpts o;
  };
  st::Mesh dup = st::grid3d(4, 3, 2);
  for (std::size_t k = 0, n = dup.conn.size(); k < n; k += 2) dup.conn.push_back(dup.conn[k]);
  std::vector<Case> cases = {
      {"block 4x4 grid", st::grid3d(4, 3, 2), {}},
      // Two connections between one pair give two triplets at one position: all solvers
      // must see their sum.
      {"two connections between pairs", dup, {.seed = 9}},
      // Not diagonally dominant: the banded LU pivots rows.
      {"weak diagonal", st::grid3d(3, 3, 3), {.seed = 10, .accum = 3.0, .dominance = 0.4}},
  };
  for (auto& cs : cases) {
    st::Coo a = st::block_jacobian(cs.m, 4, cs.o);
    auto xs = st::test_vector(a.n, 41);
    auto b = st::coo_mv(a, xs);
    std::vector<double> banded;
    for (i64 matslv : {6, 1, 2, 3, 4, 5}) {
      setup(cs.m, a, b, 4, matslv);
      LINEQ();
      std::string what = cs.name + " MATSLV " + std::to_string(matslv);
      ASSERT_EQ(STEPSTATE.IERFLG.load(), 0) << what << "\n" << lst.flow_out();
      auto dx = increments(cs.m.nel, 4);
      EXPECT_LT(st::rel_diff(dx, xs, xs), matslv == 6 ? 1e-12 : 1e-8) << what;
      if (matslv == 6) banded = dx;
      else EXPECT_LT(st::rel_diff(dx, banded, banded), 1e-8) << what << " against the banded solve";
    }
  }
}

TEST(Lineq, BandMeasuredOnceAndPivotsCopied) {
  st::Listing lst("lineq_band");
  st::Mesh m = st::grid3d(5, 2, 1);
  st::Coo a = st::block_jacobian(m, 4, {.seed = 3, .dominance = 0.3});
  auto b = st::coo_mv(a, st::test_vector(a.n, 2));
  setup(m, a, b, 4, 6);
  LINEQ();
  // Connections in x join elements 1 apart, in y 5 apart: 5 blocks of 4 equations plus the
  // within-block offsets give KL = KU = 4*5 + 3.
  EXPECT_EQ(LINEQST.KL, 23);
  EXPECT_EQ(LINEQST.KU, 23);
  EXPECT_EQ(LINEQST.LDAB, 70);
  // The pivots are kept as the program's integers: each a row index within the band.
  for (i64 i = 1; i <= a.n; ++i) {
    EXPECT_GE(LSOLV.IWORK(i), i);
    EXPECT_LE(LSOLV.IWORK(i), std::min<i64>(a.n, i + 23));
  }
}

/// Zero diagonals at element 1 equation 1, element 3 equation 2, element 7 equation 4.
st::Coo zero_diagonal_matrix(const st::Mesh& m) {
  st::Coo a = st::block_jacobian(m, 4, {.seed = 12});
  st::set_entry(a, 1, 1, 0.0);
  st::set_entry(a, 10, 10, 0.0);
  st::set_entry(a, 28, 28, -0.0);
  return a;
}

TEST(Lineq, ZeroDiagonalsArePreprocessedOrReported) {
  st::Listing lst("lineq_zero");
  st::Mesh m = st::grid3d(4, 3, 2);
  st::Coo a = zero_diagonal_matrix(m);
  auto xs = st::test_vector(a.n, 43);
  auto b = st::coo_mv(a, xs);
  for (const char* z : {"Z2", "Z3", "Z4"}) {
    for (const char* o : {"O0", "O1", "O3", "O4"}) {
      setup(m, a, b, 4, 5, z, o);
      LINEQ();
      EXPECT_EQ(STEPSTATE.IERFLG.load(), 0) << z << " " << o;
      EXPECT_LT(st::rel_diff(increments(m.nel, 4), xs, xs), 1e-8) << z << " " << o;
    }
  }
  // Without preprocessing the first pivot is zero: the solve fails, the Newton iteration
  // is told (IERFLG 4) and the increments stay as they were.
  setup(m, a, b, 4, 5, "Z0", "O0");
  LINEQ();
  EXPECT_EQ(STEPSTATE.IERFLG.load(), IERFLG_LINSOLV);
  EXPECT_EQ(increments(m.nel, 4), std::vector<double>(static_cast<std::size_t>(a.n), 0.0));
  EXPECT_NE(lst.flow_out().find(" WWWWW WARNING WWWWW: the linear solver DLUSTB failed at [KCYC, ITER] = [      7,  2]"),
            std::string::npos);
}

TEST(Lineq, ZeroDiagonalTraceAndOptionSwitchOff) {
  st::Listing lst("lineq_trace");
  st::Mesh m = st::grid3d(5, 1, 1);  // N = 20
  st::Coo a = st::block_jacobian(m, 4, {.seed = 4});
  auto b = st::coo_mv(a, st::test_vector(a.n, 1));
  auto with_zeros = [&](i64 count) {
    st::Coo z = a;
    for (i64 n = 1; n <= count; ++n) st::set_entry(z, 4 * (n - 1) + 2, 4 * (n - 1) + 2, 0.0);
    return z;
  };
  // 4 zeros of 20 (exactly 20 percent) keep the O option; 5 (25 percent) switch it off.
  setup(m, with_zeros(4), b, 4, 5, "Z1", "O2");
  LINEQ();
  EXPECT_TRUE(LSOLV.OPROCS == "O2");
  setup(m, with_zeros(5), b, 4, 5, "Z1", "O2");
  LINEQ();
  EXPECT_TRUE(LSOLV.OPROCS == "O0");
  std::string out = lst.flow_out();
  const std::string warning =
      "\n\n WARNING-WARNING-WARNING-WARNING-WARNING-WARNING-WARNING-WARNING-WARNING-WARNING-"
      "WARNING-WARNING-WARNING-WARNING-WARNING-\n\n"
      "             25.00% of the elements on the main diagonal of the Jacobian matrix are zeros\n"
      "             The matrix preprocessor OPROCS = O2 cannot be used\n"
      "             Action taken: reset OPROCS to *O0* (no O-preprocessing); continue execution.\n";
  EXPECT_NE(out.find(warning), std::string::npos) << out;
  EXPECT_EQ(out.find("20.00%"), std::string::npos);

  // The count is traced whenever it changes: 5 at the first call of a run, then 0.
  st::Coo z5 = with_zeros(5);
  setup(m, z5, b, 4, 5, "Z2", "O0");
  LINEQ();
  st::load_flow(m, a, 4);
  st::set_rhs(b);
  STEPSTATE.ITER = 3;
  LINEQ();
  st::load_flow(m, a, 4);
  st::set_rhs(b);
  STEPSTATE.ITER = 4;
  LINEQ();
  auto rec = records(lst.lineq_file());
  ASSERT_GE(rec.size(), 2u);
  EXPECT_EQ(rec[rec.size() - 2], " At KCYC=      7 and ITER=    2, IZEROD=    5, ZPROCS = Z2 and OPROCS = O0");
  EXPECT_EQ(rec[rec.size() - 1], " At KCYC=      7 and ITER=    3, IZEROD=    0, ZPROCS = Z2 and OPROCS = O0");
}

TEST(Lineq, IsothermalAndWeightedIncrements) {
  st::Listing lst("lineq_neq3");
  st::Mesh m = st::grid3d(3, 3, 2);
  st::Coo a = st::block_jacobian(m, 3, {.seed = 6});
  auto xs = st::test_vector(a.n, 5);
  auto b = st::coo_mv(a, xs);
  setup(m, a, b, 3, 5);
  PARAMS.WNR = 0.5;
  for (i64 i = 1; i <= m.nel * 4; ++i) PRIMVAR.DX(i) = 1.0;
  LINEQ();
  ASSERT_EQ(STEPSTATE.IERFLG.load(), 0);
  for (i64 n = 1; n <= m.nel; ++n) {
    for (i64 k = 1; k <= 3; ++k)
      EXPECT_NEAR(PRIMVAR.DX(4 * (n - 1) + k), 1.0 + 0.5 * xs[3 * (n - 1) + k - 1], 1e-8);
    EXPECT_EQ(PRIMVAR.DX(4 * (n - 1) + 4), 1.0) << "the temperature increment is untouched";
  }
}

TEST(Lineq, FailedSolveIsReported) {
  st::Listing lst("lineq_fail");
  st::Mesh m = st::grid3d(4, 3, 2);
  st::Coo a = st::block_jacobian(m, 4, {});
  auto b = st::coo_mv(a, st::test_vector(a.n, 5));
  for (i64 matslv : {1, 2, 4, 5}) {
    setup(m, a, b, 4, matslv);
    LSOLV.CLOSUR = 1.0e-12;
    LSOLV.NMAXIT = 1;
    if (matslv == 4) st::load_flow(m, st::singular_kron(m, 4), 4);  // GMRES needs a hard case
    LINEQ();
    EXPECT_EQ(STEPSTATE.IERFLG.load(), IERFLG_LINSOLV) << matslv;
    EXPECT_EQ(LINEQST.IERR, IERR_ITMAX) << matslv;
    EXPECT_EQ(increments(m.nel, 4), std::vector<double>(static_cast<std::size_t>(a.n), 0.0)) << matslv;
  }
  auto rec = records(lst.flow_out());
  ASSERT_GE(rec.size(), 4u);
  const std::string head = " WWWWW WARNING WWWWW: the linear solver DLUSTB failed at [KCYC, ITER] = [      7,  2] with IERR = 2 and ERR =";
  EXPECT_EQ(rec[rec.size() - 3].substr(0, head.size()), head);
  EXPECT_EQ(rec[rec.size() - 2], "                      the iteration limit NMAXIT was reached without convergence");
  EXPECT_EQ(rec[rec.size() - 1], "                      Action taken: the Newton iteration fails and the time step is reduced");

  // No solver selected at all (settings not checked by SIN).
  setup(m, a, b, 4, 0);
  LINEQ();
  EXPECT_EQ(STEPSTATE.IERFLG.load(), IERFLG_LINSOLV);
  EXPECT_NE(lst.flow_out().find("no solver is selected by MATSLV"), std::string::npos);
}

TEST(Lineq, ZeroAndNonFiniteResiduals) {
  st::Listing lst("lineq_nonfinite");
  st::Mesh m = st::grid3d(4, 3, 2);
  st::Coo a = st::block_jacobian(m, 4, {});
  const std::vector<double> zero(static_cast<std::size_t>(a.n), 0.0);
  // Zero residuals: every solver gives the zero increment, as a success.
  for (i64 matslv : {1, 2, 4, 5, 6}) {
    setup(m, a, zero, 4, matslv);
    LINEQ();
    EXPECT_EQ(STEPSTATE.IERFLG.load(), 0) << matslv << "\n" << lst.flow_out();
    EXPECT_EQ(increments(m.nel, 4), zero) << matslv;
  }
  // A residual that is not a number: the solve stops at once with its own message, the
  // Newton iteration is told and the increments stay.
  auto b = st::coo_mv(a, st::test_vector(a.n, 5));
  b[17] = std::nan("");
  for (i64 matslv : {1, 2, 4, 5}) {
    setup(m, a, b, 4, matslv);
    LINEQ();
    EXPECT_EQ(STEPSTATE.IERFLG.load(), IERFLG_LINSOLV) << matslv;
    EXPECT_EQ(LINEQST.IERR, IERR_NONFINITE) << matslv;
    EXPECT_EQ(LINEQST.IT, 0) << matslv;
    EXPECT_EQ(increments(m.nel, 4), zero) << matslv;
  }
  auto rec = records(lst.flow_out());
  ASSERT_GE(rec.size(), 3u);
  EXPECT_EQ(rec[rec.size() - 2],
            "                      a value of the iteration is not a finite number (NaN or infinity in the matrix, the right-hand side or an iterate)");
}

TEST(Lineq, TracePrintout) {
  st::Listing lst("lineq_mop6");
  // Two elements, two equations, unit diagonal blocks and zero coupling: the solution is
  // the right-hand side, reached exactly at the first half-step.
  st::Mesh m = st::grid3d(2, 1, 1);
  st::Coo a = st::block_jacobian(m, 2, {});
  for (i64 k = 0; k < a.nnz(); ++k) a.a[k] = a.ia[k] == a.ja[k] ? 1.0 : 0.0;
  setup(m, a, {1.0, 2.0, 3.0, 4.0}, 2, 5);
  PARAMS.MOP(6) = 7;
  LINEQ();
  ASSERT_EQ(STEPSTATE.IERFLG.load(), 0);
  auto out = records(lst.flow_out());
  std::vector<std::string> want = {
      " !!!!! L I N E Q !!!!!  at [KCYC, ITER] = [      7,  2]   ICALL =    1   N =     4   NZ =      16   IZEROD =      0   or  0.00 % zeros",
      "",
      " MATRIX OF COEFFICIENTS",
      "",
      "     1    1  0.100000E+01     1    2  0.000000E+00     2    1  0.000000E+00     2    2  0.100000E+01     3    3  0.100000E+01",
      "     3    4  0.000000E+00     4    3  0.000000E+00     4    4  0.100000E+01     1    3  0.000000E+00     1    4  0.000000E+00",
      "     2    3  0.000000E+00     2    4  0.000000E+00     3    1  0.000000E+00     3    2  0.000000E+00     4    1  0.000000E+00",
      "     4    2  0.000000E+00",
  };
  ASSERT_GE(out.size(), want.size() + 3);
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(out[i], want[i]) << i;
  EXPECT_EQ(out[want.size()].substr(0, 23), "LINEQ  SOLUTION TIME = ");
  EXPECT_EQ(out[want.size() + 1], "       AT ELEMENT *E1001*    0.100000E+01 0.200000E+01");
  EXPECT_EQ(out[want.size() + 2], "       AT ELEMENT *E1002*    0.300000E+01 0.400000E+01");
  auto trace = records(lst.lineq_file());
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "     At [   7,  2] DELT=0.100000E+06 IERR=0& ERR=0.000000E+00 IT=    1 ITC=         1");
}

/// flow.out of a process that is made to die: the dying child and the watching parent name
/// the same file (the child knows the parent as its parent process).
std::string death_listing(const char* tag, bool in_child) {
  return testing::TempDir() + "qv-" + tag + "-" + std::to_string(in_child ? getppid() : getpid());
}

TEST(LineqDeath, SingularBandStopsWithItsBox) {
  st::Listing lst("lineq_singular");
  st::Mesh m = st::grid3d(2, 1, 1);
  st::Coo a = st::block_jacobian(m, 2, {});
  for (i64 k = 0; k < a.nnz(); ++k)
    if (a.ja[k] == 3) a.a[k] = 0.0;  // no equation depends on variable 1 of element 2
  setup(m, a, {1.0, 1.0, 1.0, 1.0}, 2, 6);
  EXPECT_EXIT((fio::open(IUFLOW, death_listing("singular", true), fio::Status::Replace), LINEQ()),
              testing::ExitedWithCode(EXIT_FAILED), "");
  std::string out = testutil::slurp(death_listing("singular", false));
  std::remove(death_listing("singular", false).c_str());
  EXPECT_NE(out.find("                       THE UPPER TRIANGULAR MATRIX ELEMENT U(I,I) IS EXACTLY ZERO AT I =     3\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("\n" + std::string(39, ' ') + "S I M U L A T I O N   A B O R T E D\n"),
            std::string::npos);
}

TEST(LineqDeath, RejectedLapackArgumentStopsWithItsBox) {
  // LAPACK reports a bad argument through its error handler, whose library form prints to
  // the console and ends the process with status 0 before the listing is written out. The
  // handler returns instead, and the banded solve stops the run with its own box. A band
  // leading dimension one short of 2 KL + KU + 1 is refused (argument 6 of DGBTRF).
  st::Listing lst("lineq_lapack");
  st::Mesh m = st::grid3d(3, 1, 1);
  st::Coo a = st::block_jacobian(m, 2, {});
  auto b = st::coo_mv(a, st::test_vector(a.n, 2));
  setup(m, a, b, 2, 6);
  LINEQ();
  ASSERT_EQ(STEPSTATE.IERFLG.load(), 0);
  st::load_flow(m, a, 2);
  st::set_rhs(b);
  LINEQST.LDAB -= 1;
  EXPECT_EXIT((fio::open(IUFLOW, death_listing("lapack", true), fio::Status::Replace), LINEQ()),
              testing::ExitedWithCode(EXIT_FAILED), "");
  std::string out = testutil::slurp(death_listing("lapack", false));
  std::remove(death_listing("lapack", false).c_str());
  EXPECT_NE(out.find("\n                       THE BANDED SOLVER ROUTINE DGBTRF REJECTED ITS ARGUMENT NUMBER  6 (INFO =  -6)\n"),
            std::string::npos) << out;
}

TEST(LineqDeath, BandTooWideStops) {
  st::Listing lst("lineq_wide");
  // 55000 elements of 4 equations, diagonal, with one entry joining the first and the last
  // equation: the band needs 220000 diagonals, RWORK holds 66 per equation.
  st::Mesh m;
  m.nel = MNEL;
  st::Coo a;
  a.n = MPRIM;
  for (i64 i = 1; i <= MPRIM; ++i) a.add(i, i, 1.0);
  a.add(1, MPRIM, 0.5);
  setup(m, a, std::vector<double>(static_cast<std::size_t>(MPRIM), 1.0), 4, 6);
  EXPECT_EXIT((fio::open(IUFLOW, death_listing("wide", true), fio::Status::Replace), LINEQ()),
              testing::ExitedWithCode(EXIT_FAILED), "");
  std::string out = testutil::slurp(death_listing("wide", false));
  std::remove(death_listing("wide", false).c_str());
  EXPECT_NE(out.find("                   THE NUMBER OF NEEDED DIAGONALS IS**** WHILE THE AVAILABLE NUMBER IS   66\n"),
            std::string::npos) << out.substr(0, 2000);
  EXPECT_NE(out.find("THE PARAMETER nrwork MUST BE INCREASED TO AT LEAST **********"), std::string::npos);
}

}  // namespace test_lineq
