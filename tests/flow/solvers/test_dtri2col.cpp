/// Conversion of coordinate triplets to column form, its sort, and the work-array check.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "flow/solvers/solvpkg.hpp"
#include "solvtest.hpp"

namespace test_dtri2col {

struct Triplets {
  i64 n;
  std::vector<i64> ia, ja;
  std::vector<double> a;
};

/// Copy of the coordinate form with JA long enough for the column pointers.
Triplets copy_of(const st::Coo& c) {
  Triplets t{c.n, c.ia, c.ja, c.a};
  if (static_cast<i64>(t.ja.size()) < c.n + 2) t.ja.resize(static_cast<std::size_t>(c.n + 2), -99);
  return t;
}

/// Check the column form against the input: pointers, diagonal first, ascending rows,
/// and per column the same multiset of (row, value) as the input.
void expect_column_form(const st::Coo& in, const Triplets& t, const std::string& what) {
  const i64 n = in.n, nnz = in.nnz();
  ASSERT_EQ(t.ja[0], 1) << what;
  ASSERT_EQ(t.ja[n], nnz + 1) << what;
  EXPECT_EQ(t.ja[n + 1], 0) << what;
  std::map<i64, std::vector<std::pair<i64, double>>> want, got;
  for (i64 k = 0; k < nnz; ++k) want[in.ja[k]].push_back({in.ia[k], in.a[k]});
  for (i64 c = 1; c <= n; ++c) {
    i64 p0 = t.ja[c - 1], p1 = t.ja[c];
    ASSERT_LT(p0, p1) << what << ": column " << c << " is empty";
    EXPECT_EQ(t.ia[p0 - 1], c) << what << ": diagonal not first in column " << c;
    for (i64 p = p0 + 1; p + 1 < p1; ++p)
      EXPECT_LE(t.ia[p - 1], t.ia[p]) << what << ": rows not ascending in column " << c;
    for (i64 p = p0; p < p1; ++p) got[c].push_back({t.ia[p - 1], t.a[p - 1]});
  }
  for (auto& [c, v] : want) {
    std::sort(v.begin(), v.end());
    std::sort(got[c].begin(), got[c].end());
    EXPECT_EQ(v, got[c]) << what << ": entries of column " << c;
  }
}

struct MatrixCase {
  std::string name;
  st::Coo m;
};

/// Coordinate matrices of every shape the conversion meets.
std::vector<MatrixCase> matrix_cases() {
  std::vector<MatrixCase> cases;
  {
    st::Coo c;  // one entry: no sort, JA becomes 1, 2, 0
    c.n = 1;
    c.add(1, 1, 5.0);
    cases.push_back({"single entry", c});
  }
  {
    st::Coo c;  // dense 3x3 given row by row, diagonal last in its column
    c.n = 3;
    for (i64 i = 1; i <= 3; ++i)
      for (i64 j = 3; j >= 1; --j) c.add(i, j, 10.0 * i + j);
    cases.push_back({"dense reversed", c});
  }
  {
    st::Coo c;  // duplicates of an off-diagonal position stay separate entries
    c.n = 4;
    for (i64 i = 1; i <= 4; ++i) c.add(i, i, 1.0 * i);
    c.add(3, 1, 0.5);
    c.add(2, 1, 0.25);
    c.add(3, 1, 0.125);
    c.add(1, 4, -2.0);
    c.add(1, 4, -3.0);
    cases.push_back({"duplicates", c});
  }
  cases.push_back({"block jacobian", st::block_jacobian(st::grid3d(3, 3, 2), 4, {})});
  {
    st::Coo c = st::block_jacobian(st::grid3d(4, 2, 2), 3, {});
    std::mt19937_64 rng(7);
    std::vector<std::size_t> perm(c.a.size());
    for (std::size_t k = 0; k < perm.size(); ++k) perm[k] = k;
    std::shuffle(perm.begin(), perm.end(), rng);
    st::Coo s;
    s.n = c.n;
    for (auto k : perm) s.add(c.ia[k], c.ja[k], c.a[k]);
    cases.push_back({"shuffled", s});
  }
  return cases;
}

TEST(Dtri2col, TableOfMatrices) {
  for (auto& cs : matrix_cases()) {
    Triplets t = copy_of(cs.m);
    ASSERT_EQ(DTRI2COL(cs.m.n, cs.m.nnz(), t.ia.data(), t.ja.data(), t.a.data()), IERR_OK)
        << cs.name;
    expect_column_form(cs.m, t, cs.name);
    // The product of the column form equals the coordinate product (duplicates summed).
    auto x = st::test_vector(cs.m.n, 3);
    std::vector<double> y(static_cast<std::size_t>(cs.m.n)), yt(y.size());
    DCOLMV(cs.m.n, x.data(), y.data(), cs.m.nnz(), t.ia.data(), t.ja.data(), t.a.data());
    auto want = st::coo_mv(cs.m, x);
    for (i64 i = 0; i < cs.m.n; ++i) EXPECT_NEAR(y[i], want[i], 1e-12 * (1 + std::fabs(want[i]))) << cs.name;
    // The transposed product against the dense transpose.
    auto d = st::to_dense(cs.m);
    DCOLMTV(cs.m.n, x.data(), yt.data(), cs.m.nnz(), t.ia.data(), t.ja.data(), t.a.data());
    for (i64 j = 0; j < cs.m.n; ++j) {
      double s = 0.0;
      for (i64 i = 0; i < cs.m.n; ++i) s += d[i * cs.m.n + j] * x[i];
      EXPECT_NEAR(yt[j], s, 1e-12 * (1 + std::fabs(s))) << cs.name;
    }
    // A second conversion finds the column form and changes nothing.
    Triplets again = t;
    ASSERT_EQ(DTRI2COL(cs.m.n, cs.m.nnz(), again.ia.data(), again.ja.data(), again.a.data()),
              IERR_OK);
    EXPECT_EQ(again.ia, t.ia) << cs.name;
    EXPECT_EQ(again.ja, t.ja) << cs.name;
    EXPECT_EQ(again.a, t.a) << cs.name;
  }
}

/// Convert with the pattern memory (scratch as long as the values); returns the status.
i64 convert_remembering(Triplets& t, bool& reused) {
  std::vector<double> scratch(t.a.size() + 1);
  return slv_convert(t.n, static_cast<i64>(t.a.size()), t.ia.data(), t.ja.data(), t.a.data(),
                     scratch.data(), static_cast<i64>(scratch.size()), reused);
}

/// The same pattern with other values.
st::Coo new_values(st::Coo c) {
  for (std::size_t k = 0; k < c.a.size(); ++k) c.a[k] = 1.5 * c.a[k] - 0.25 * static_cast<double>(k % 7);
  return c;
}

/// JA(1..N+2): the column pointers and the marker.
std::vector<i64> pointers(const Triplets& t) { return {t.ja.begin(), t.ja.begin() + t.n + 2}; }

TEST(Dtri2col, UnchangedPatternMovesOnlyTheValues) {
  for (auto& cs : matrix_cases()) {
    slv_forget_pattern();
    Triplets first = copy_of(cs.m);
    bool reused = true;
    ASSERT_EQ(convert_remembering(first, reused), IERR_OK) << cs.name;
    EXPECT_FALSE(reused) << cs.name << ": the first conversion sorts";
    // The assembly hands the same pattern over with new values: the remembered permutation
    // serves, and the column form is the one a full conversion makes.
    st::Coo next = new_values(cs.m);
    Triplets moved = copy_of(next), fresh = copy_of(next);
    ASSERT_EQ(convert_remembering(moved, reused), IERR_OK) << cs.name;
    EXPECT_TRUE(reused) << cs.name;
    ASSERT_EQ(DTRI2COL(next.n, next.nnz(), fresh.ia.data(), fresh.ja.data(), fresh.a.data()), IERR_OK);
    EXPECT_EQ(moved.ia, fresh.ia) << cs.name;
    EXPECT_EQ(moved.a, fresh.a) << cs.name;
    EXPECT_EQ(pointers(moved), pointers(fresh)) << cs.name;
    expect_column_form(next, moved, cs.name);
  }
}

TEST(Dtri2col, ChangedPatternIsConvertedAfresh) {
  const st::Coo base = st::block_jacobian(st::grid3d(3, 2, 2), 4, {});
  struct Case {
    std::string name;
    st::Coo m;
    i64 status;
  };
  std::vector<Case> cases;
  {
    st::Coo c = base;  // the last triplet moves to another row of its column
    c.ia.back() = c.ia.back() == 1 ? 2 : c.ia.back() - 1;
    cases.push_back({"last row index changed", c, IERR_OK});
  }
  {
    st::Coo c = base;  // the same entries in another order: another permutation
    std::swap(c.ia[3], c.ia[40]);
    std::swap(c.ja[3], c.ja[40]);
    std::swap(c.a[3], c.a[40]);
    cases.push_back({"two triplets swapped", c, IERR_OK});
  }
  {
    st::Coo c = base;  // one entry fewer
    c.ia.pop_back();
    c.ja.pop_back();
    c.a.pop_back();
    cases.push_back({"one entry fewer", c, IERR_OK});
  }
  {
    st::Coo c = base;  // an index past N where the pattern had a valid one
    c.ja[c.ja.size() / 2] = c.n + 1;
    cases.push_back({"column index beyond N", c, IERR_CONTRACT});
  }
  {
    st::Coo c = base;  // an index that would alias a valid key: row 0, column N + c
    c.ia[20] -= 1;
    c.ja[20] += c.n;
    cases.push_back({"indices that alias another position", c, IERR_CONTRACT});
  }
  for (auto& cs : cases) {
    slv_forget_pattern();
    Triplets first = copy_of(base);
    bool reused = true;
    ASSERT_EQ(convert_remembering(first, reused), IERR_OK);
    Triplets t = copy_of(cs.m), fresh = copy_of(cs.m);
    EXPECT_EQ(convert_remembering(t, reused), cs.status) << cs.name;
    EXPECT_FALSE(reused) << cs.name;
    EXPECT_EQ(DTRI2COL(cs.m.n, cs.m.nnz(), fresh.ia.data(), fresh.ja.data(), fresh.a.data()), cs.status);
    if (cs.status != IERR_OK) continue;
    EXPECT_EQ(t.ia, fresh.ia) << cs.name;
    EXPECT_EQ(t.a, fresh.a) << cs.name;
    EXPECT_EQ(pointers(t), pointers(fresh)) << cs.name;
    // The new pattern is the one remembered now.
    Triplets again = copy_of(new_values(cs.m));
    ASSERT_EQ(convert_remembering(again, reused), IERR_OK);
    EXPECT_TRUE(reused) << cs.name;
  }
  // A refused pattern is not remembered, and too short a scratch takes no part.
  Triplets t = copy_of(base);
  bool reused = true;
  ASSERT_EQ(convert_remembering(t, reused), IERR_OK);
  EXPECT_FALSE(reused);
  Triplets s = copy_of(new_values(base));
  std::vector<double> small(s.a.size() - 1);
  ASSERT_EQ(slv_convert(s.n, base.nnz(), s.ia.data(), s.ja.data(), s.a.data(), small.data(),
                        static_cast<i64>(small.size()), reused),
            IERR_OK);
  EXPECT_FALSE(reused);
  expect_column_form(new_values(base), s, "short scratch");
}

TEST(Dtri2col, ExactLayoutOfSmallCase) {
  // Columns 1..3; column 1 holds rows 3, 1, 2 (given in that order), column 3 rows 2, 3.
  st::Coo c;
  c.n = 3;
  c.add(3, 1, 31.0);
  c.add(2, 2, 22.0);
  c.add(1, 1, 11.0);
  c.add(3, 3, 33.0);
  c.add(2, 3, 23.0);
  c.add(2, 1, 21.0);
  Triplets t = copy_of(c);
  ASSERT_EQ(DTRI2COL(3, 6, t.ia.data(), t.ja.data(), t.a.data()), IERR_OK);
  EXPECT_EQ(std::vector<i64>(t.ja.begin(), t.ja.begin() + 5), (std::vector<i64>{1, 4, 5, 7, 0}));
  EXPECT_EQ(t.ia, (std::vector<i64>{1, 2, 3, 2, 3, 2}));
  EXPECT_EQ(t.a, (std::vector<double>{11.0, 21.0, 31.0, 22.0, 33.0, 23.0}));
}

TEST(Dtri2col, DiagonalWithStalePointerIsStillConverted) {
  // NNZ = N: JA(N+1) lies beyond the coordinate data; a pointer N+1 left there by an
  // earlier conversion must not make the permuted diagonal pass for column form.
  std::vector<i64> ia{3, 1, 2}, ja{3, 1, 2, 4, 0};
  std::vector<double> a{30.0, 10.0, 20.0};
  ASSERT_EQ(DTRI2COL(3, 3, ia.data(), ja.data(), a.data()), IERR_OK);
  EXPECT_EQ(ia, (std::vector<i64>{1, 2, 3}));
  EXPECT_EQ(ja, (std::vector<i64>{1, 2, 3, 4, 0}));
  EXPECT_EQ(a, (std::vector<double>{10.0, 20.0, 30.0}));
}

TEST(Dtri2col, OutsideTheContractIsRefused) {
  struct Case {
    std::string name;
    i64 n;
    std::vector<std::tuple<i64, i64, double>> e;
  };
  std::vector<Case> cases = {
      {"column index beyond N", 2, {{1, 1, 1.0}, {2, 2, 1.0}, {1, 3, 1.0}}},
      {"row index 0", 2, {{1, 1, 1.0}, {2, 2, 1.0}, {0, 1, 1.0}}},
      {"column without diagonal", 3, {{1, 1, 1.0}, {1, 2, 1.0}, {3, 3, 1.0}}},
      {"empty column", 3, {{1, 1, 1.0}, {3, 3, 1.0}, {3, 1, 1.0}, {1, 3, 2.0}}},
      {"diagonal twice", 2, {{1, 1, 1.0}, {2, 2, 1.0}, {2, 2, 1.0}}},
      {"fewer entries than equations", 3, {{1, 1, 1.0}, {2, 2, 1.0}}},
  };
  for (auto& cs : cases) {
    std::vector<i64> ia, ja;
    std::vector<double> a;
    for (auto& [i, j, v] : cs.e) { ia.push_back(i); ja.push_back(j); a.push_back(v); }
    ja.resize(std::max<std::size_t>(ja.size(), static_cast<std::size_t>(cs.n + 2)), 0);
    EXPECT_EQ(DTRI2COL(cs.n, static_cast<i64>(a.size()), ia.data(), ja.data(), a.data()),
              IERR_CONTRACT)
        << cs.name;
  }
}

TEST(Qs2i1d, SortsAndCarries) {
  for (i64 count : {2, 3, 17, 1000, 20000}) {
    std::mt19937_64 rng(static_cast<unsigned>(count));
    std::uniform_int_distribution<i64> d(1, count / 3 + 1);  // many equal keys
    std::vector<i64> key(static_cast<std::size_t>(count)), ia(key.size());
    std::vector<double> a(key.size());
    for (i64 k = 0; k < count; ++k) {
      key[k] = d(rng);
      ia[k] = k;
      a[k] = static_cast<double>(key[k]) + 0.5 * static_cast<double>(k);
    }
    std::vector<i64> key0 = key;
    QS2I1D(key.data(), ia.data(), a.data(), count);
    EXPECT_TRUE(std::is_sorted(key.begin(), key.end())) << count;
    std::vector<i64> seen(key.size(), 0);
    for (i64 k = 0; k < count; ++k) {
      // Each entry still carries its own row and value.
      EXPECT_EQ(key0[ia[k]], key[k]);
      EXPECT_EQ(a[k], static_cast<double>(key[k]) + 0.5 * static_cast<double>(ia[k]));
      ++seen[ia[k]];
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](i64 s) { return s == 1; }));
  }
  // Already sorted and reverse-sorted input.
  std::vector<i64> up(5000), dn(5000), c1(5000), c2(5000);
  std::vector<double> v1(5000), v2(5000);
  for (i64 k = 0; k < 5000; ++k) { up[k] = k; dn[k] = 5000 - k; }
  QS2I1D(up.data(), c1.data(), v1.data(), 5000);
  QS2I1D(dn.data(), c2.data(), v2.data(), 5000);
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  EXPECT_TRUE(std::is_sorted(dn.begin(), dn.end()));
}

TEST(Dwrkchk, NeedsAgainstLengths) {
  struct Case {
    i64 ineed, leniw, rneed, lenw, ierr;
  };
  for (auto c : std::vector<Case>{{10, 10, 20, 20, 0}, {11, 10, 20, 20, 1}, {10, 10, 21, 20, 1},
                                  {1, 100, 1, 100, 0}}) {
    i64 ierr = -5, its = 7;
    double err = 3.0;
    DWRKCHK(c.ineed, c.leniw, c.rneed, c.lenw, ierr, its, err);
    EXPECT_EQ(ierr, c.ierr);
    if (c.ierr == 1) {
      EXPECT_EQ(its, 0);
      EXPECT_EQ(err, SLV_ERRBIG);
    }
  }
}

}  // namespace test_dtri2col
