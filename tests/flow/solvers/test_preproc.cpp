/// Jacobian preprocessing: neighbour lists, block-position tables, and the Z and O row
/// operations, which must leave the solution of the system unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flowfix.hpp"

namespace test_preproc {

TEST(Elindx, ListOrderAndActiveEnds) {
  st::Listing lst("elindx");
  // Element 5 meets 3, 2, 9, 7 and 2 again; element 9 is inactive (NELA = 8); one
  // connection has a missing end, one joins two inactive elements.
  st::Mesh m;
  m.nel = 10;
  m.conn = {{5, 3}, {2, 5}, {5, 9}, {7, 5}, {5, 2}, {0, 5}, {9, 10}, {1, 4}};
  st::load_flow(m, st::Coo{}, 2, 8);
  ELINDX();
  auto list = [](i64 n) {
    std::vector<i64> v;
    for (i64 p = PREPROC.nbrptr(n); p < PREPROC.nbrptr(n + 1); ++p) v.push_back(PREPROC.nbrlst(p));
    return v;
  };
  // Sorted 2 2 3 5 7 9; the element itself moved to the front: the smallest lower
  // neighbour ends up last among the lower ones.
  EXPECT_EQ(list(5), (std::vector<i64>{5, 2, 3, 2, 7, 9}));
  EXPECT_EQ(list(2), (std::vector<i64>{2, 5, 5}));
  EXPECT_EQ(list(9), (std::vector<i64>{9})) << "an inactive element lists only itself";
  EXPECT_EQ(list(10), (std::vector<i64>{10}));
  EXPECT_EQ(list(4), (std::vector<i64>{4, 1}));
  EXPECT_EQ(list(6), (std::vector<i64>{6}));
}

/// Every triplet is found again through the tables at its own block position.
void expect_tables_place_every_triplet(const st::Coo& a, i64 neq, const std::string& what) {
  for (i64 k = 1; k <= a.nnz(); ++k) {
    i64 er = (a.ia[k - 1] - 1) / neq + 1, r = a.ia[k - 1] - neq * (er - 1);
    i64 ec = (a.ja[k - 1] - 1) / neq + 1, c = a.ja[k - 1] - neq * (ec - 1);
    bool found = false;
    if (er == ec) found = isumdd(c, r, er) == k;
    for (i64 m = PREPROC.uppsum(er) + 1; m <= PREPROC.uppsum(er + 1); ++m) found |= isumpp(m, c, r) == k;
    for (i64 m = PREPROC.lowsum(er) + 1; m <= PREPROC.lowsum(er + 1); ++m) found |= isummm(m, c, r) == k;
    EXPECT_TRUE(found) << what << ": triplet " << k;
  }
  // No slot of a pair of the active elements is left empty: all blocks are full.
  i64 empty = 0;
  for (i64 q = 1; q <= 16 * PREPROC.uppsum(DIMS.NELA + 1); ++q)
    if ((q - 1) % 4 < neq && ((q - 1) / 4) % 4 < neq && PREPROC.pp(q) == NULLPOS) ++empty;
  EXPECT_EQ(empty, 0) << what;
}

TEST(Reassn, TablesPlaceEveryTriplet) {
  st::Listing lst("reassn");
  struct Case {
    std::string name;
    st::Mesh m;
    i64 neq;
  };
  st::Mesh dup = st::grid3d(3, 3, 2);
  for (std::size_t k = 0, n = dup.conn.size(); k < n; k += 2) dup.conn.push_back(dup.conn[k]);
  std::vector<Case> cases = {{"grid 4x3x2, 4 equations", st::grid3d(4, 3, 2), 4},
                             {"grid 5x1x1, 3 equations", st::grid3d(5, 1, 1), 3},
                             {"two connections between pairs", dup, 4}};
  for (auto& cs : cases) {
    st::Coo a = st::block_jacobian(cs.m, cs.neq, {});
    st::load_flow(cs.m, a, cs.neq);
    ELINDX();
    REASSN();
    EXPECT_EQ(PREPROC.NUNPL, 0) << cs.name;
    EXPECT_EQ(PREPROC.USABLE, 1) << cs.name;
    expect_tables_place_every_triplet(a, cs.neq, cs.name);
  }
  // An element with only upper neighbours has no lower pairs, the last one no upper pairs.
  EXPECT_EQ(PREPROC.nlow(1), 0);
}

TEST(Reassn, TripletWithoutConnectionDisablesBlockPreprocessing) {
  st::Listing lst("reassn_unplaced");
  st::Mesh m = st::grid3d(3, 1, 1);  // 1-2, 2-3
  st::Coo a = st::block_jacobian(m, 2, {});
  a.add(1, 5, 0.5);  // element 1 with element 3: no connection
  st::load_flow(m, a, 2);
  ELINDX();
  REASSN();
  EXPECT_EQ(PREPROC.NUNPL, 1);
  EXPECT_EQ(PREPROC.USABLE, 0);
  EXPECT_NE(lst.flow_out().find(" WWWWW WARNING WWWWW:        1 Jacobian entries join elements that share no connection"),
            std::string::npos);
  // Z2 then acts as Z1 (the zero diagonal becomes 1e-25), O1 changes nothing.
  JACOBIAN.CO(1) = 0.0;
  MTRXIN(2);
  EXPECT_EQ(JACOBIAN.CO(1), 1.0e-25);
  double before = JACOBIAN.CO(3);
  MTRXPR(1);
  EXPECT_EQ(JACOBIAN.CO(3), before);
}

/// A block matrix with zero main-diagonal entries that the Z options must handle, on a
/// mesh with two connections between some pairs of elements.
struct Fixture {
  st::Mesh m;
  st::Coo a;
  std::vector<double> xs, b;
  Fixture() {
    m = st::grid3d(4, 3, 2);
    for (std::size_t k = 0, n = m.conn.size(); k < n; k += 4) m.conn.push_back(m.conn[k]);
    a = st::block_jacobian(m, 4, {.seed = 12});
    st::set_entry(a, 1, 1, 0.0);        // element 1, equation 1
    st::set_entry(a, 4 * 2 + 2, 4 * 2 + 2, -0.0);  // element 3, equation 2
    st::set_entry(a, 4 * 6 + 4, 4 * 6 + 4, 0.0);   // element 7, equation 4
    xs = st::test_vector(a.n, 31);
    b = st::coo_mv(a, xs);
  }
};

TEST(Preprocessing, EveryOptionKeepsTheSolution) {
  st::Listing lst("preproc");
  struct Case {
    std::string name;
    i64 z, o;
  };
  std::vector<Case> cases = {{"Z1", 1, 0}, {"Z2", 2, 0}, {"Z3", 3, 0}, {"Z4", 4, 0},
                             {"O1", 0, 1}, {"O2", 0, 2}, {"O3", 0, 3}, {"O4", 0, 4},
                             {"Z2+O3", 2, 3}};
  Fixture f;
  for (auto& cs : cases) {
    st::load_flow(f.m, f.a, 4);
    st::set_rhs(f.b);
    ELINDX();
    REASSN();
    if (cs.z > 0) MTRXIN(cs.z);
    if (cs.o >= 1 && cs.o <= 3) MTRXPR(cs.o);
    if (cs.o == 4) MTRXIN(4);
    st::Coo t = st::jacobian_now(f.a.n);
    auto x = st::dense_solve(st::to_dense(t), st::rhs_now(f.a.n));
    EXPECT_LT(st::rel_diff(x, f.xs, f.xs), 1e-11) << cs.name;
    if (cs.z >= 2) {
      // No zero left on the main diagonal.
      for (i64 n = 1; n <= DIMS.NELA; ++n)
        for (i64 i = 1; i <= 4; ++i)
          EXPECT_NE(JACOBIAN.CO(isumdd(i, i, n)), 0.0) << cs.name << " element " << n;
    }
    if (cs.o == 3) {
      // O3 leaves minus the unit matrix in every diagonal block (pivots are non-zero here
      // except the zero ones, where the elimination leaves the column alone).
      for (i64 n = 2; n <= DIMS.NELA; ++n) {
        if (n == 3 || n == 7) continue;
        for (i64 r = 1; r <= 4; ++r)
          for (i64 c = 1; c <= 4; ++c)
            EXPECT_EQ(JACOBIAN.CO(isumdd(c, r, n)), r == c ? -1.0 : 0.0) << "element " << n;
      }
    }
    EXPECT_EQ(JACOBIAN.CO(NULLPOS), 0.0) << cs.name;
  }
}

TEST(Mtrxin, SingleRowCases) {
  st::Listing lst("mtrxin");
  st::Mesh m = st::grid3d(2, 1, 1);  // elements 1 and 2, one connection
  st::Coo a = st::block_jacobian(m, 3, {.seed = 2});
  auto fresh = [&] {
    st::load_flow(m, a, 3);
    std::vector<double> r{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    st::set_rhs(r);
    ELINDX();
    REASSN();
  };
  auto D = [](i64 n, i64 r, i64 c) -> double& { return JACOBIAN.CO(isumdd(c, r, n)); };
  auto P = [](i64 r, i64 c) -> double& { return JACOBIAN.CO(isumpp(1, c, r)); };  // (1, 2)

  // Z2: equation 1 of element 1 has a zero diagonal, entries (2,1) = 0 and (3,1) = 5:
  // row 1 += 1.75 row 3, so its diagonal becomes 8.75.
  fresh();
  D(1, 1, 1) = 0.0;
  D(1, 2, 1) = 0.0;
  D(1, 3, 1) = 5.0;
  double d12 = D(1, 1, 2), d32 = D(1, 3, 2), p11 = P(1, 1), p31 = P(3, 1);
  MTRXIN(2);
  EXPECT_EQ(D(1, 1, 1), 8.75);
  EXPECT_EQ(D(1, 1, 2), d12 + 1.75 * d32);
  EXPECT_EQ(P(1, 1), p11 + 1.75 * p31);
  EXPECT_EQ(JACOBIAN.R(1), 1.0 + 1.75 * 3.0);

  // Z1 also takes a negative zero.
  fresh();
  D(2, 2, 2) = -0.0;
  MTRXIN(1);
  EXPECT_EQ(D(2, 2, 2), 1.0e-25);

  // Z3: the diagonal-block entry of largest magnitude of row 2 of element 1 is -4: the row
  // is multiplied by -0.25. Z4 sees the neighbour block too: an entry of magnitude 10 there
  // (negative) sets the factor to -0.1.
  for (int opt : {3, 4}) {
    fresh();
    D(1, 2, 1) = 1.0;
    D(1, 2, 2) = -4.0;
    D(1, 2, 3) = 2.0;
    for (i64 c = 1; c <= 3; ++c) P(2, c) = 0.5;
    P(2, 3) = -10.0;
    MTRXIN(opt);
    double f = opt == 3 ? -0.25 : -0.1;
    EXPECT_DOUBLE_EQ(D(1, 2, 1), 1.0 * f) << opt;
    EXPECT_DOUBLE_EQ(D(1, 2, 2), -4.0 * f) << opt;
    EXPECT_DOUBLE_EQ(P(2, 3), -10.0 * f) << opt;
    EXPECT_DOUBLE_EQ(JACOBIAN.R(2), 2.0 * f) << opt;
  }

  // An all-zero row under Z4 is left alone (no division by zero).
  fresh();
  for (i64 c = 1; c <= 3; ++c) {
    D(2, 1, c) = 0.0;
    JACOBIAN.CO(isummm(1, c, 1)) = 0.0;  // element 2's only pair: element 1 below it
  }
  MTRXIN(4);
  for (i64 k = 1; k <= JACOBIAN.NZ; ++k) EXPECT_TRUE(std::isfinite(JACOBIAN.CO(k)));
}

}  // namespace test_preproc
