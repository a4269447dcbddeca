/// Solver settings listing: the settings chosen and reset, and the listing byte for byte
/// against the same layouts rendered by the Fortran run-time library (data/sin_listing.txt,
/// made by data/sin_oracle.f90).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "flowfix.hpp"

namespace test_sin {

/// The expected listing of each case: the records between "==== name" markers.
std::map<std::string, std::string> expected_listings() {
  std::istringstream in(testutil::slurp(testutil::source_path("tests/flow/solvers/data/sin_listing.txt")));
  std::map<std::string, std::string> m;
  std::string line, cur;
  while (std::getline(in, line)) {
    // With the search start fixed at 0, rfind matches only a marker at the very beginning of the
    // line.
    if (line.rfind("==== ", 0) == 0) {
      cur = line.substr(5);
      // Creates the entry even if no records follow, so an empty listing still counts as present.
      m[cur];
      continue;
    }
    m[cur] += line + "\n";
  }
  return m;
}

struct Case {
  std::string name;
  i64 isolvr, mop21, matslv;
  const char *z, *o;
  double ritmax, closur;
  i64 neq, nela;
  // settled values
  i64 want_matslv;
  const char *want_z, *want_o;
  double want_ritmax, want_closur;
  i64 want_nmaxit;
};

TEST(Sin, SettingsAndListing) {
  auto want = expected_listings();
  // Except where MATSLV settles at 6, the expected NMAXIT is the settled RITMAX times NEQ times
  // NELA, but at least 20: A gives 0.1 * 4 * 100 = 40, B gives 4 and so 20, and the negative
  // RITMAX of D also ends at 20.
  const Case cases[] = {
      {"A", 0, 5, 0, "", "", 0.0, 0.0, 4, 100, 5, "Z1", "O0", 0.1, 1.0e-6, 40},
      {"B", 1, 5, 7, "Z2", "O1", 1.5, 0.0, 4, 10, 3, "Z2", "O1", 0.1, 1.0e-12, 20},
      {"C", 1, 5, 6, "Z1", "O2", 0.5, 1.0e-7, 4, 10, 6, "Z0", "O0", 0.5, 1.0e-7, -7},
      {"D", 1, 5, 0, "Z9", "  ", -0.5, -1.0e-8, 4, 100, 3, "Z1", "O0", -0.5, 1.0e-6, 20},
      {"E", 0, 2, 0, "", "", 0.0, 0.0, 1, 1000, 2, "Z0", "O0", 0.1, 1.0e-6, 100},
      {"F", 1, 5, 4, "z1", "O4", 1.0, 3.0e-7, 3, 5000, 4, "Z1", "O4", 1.0, 3.0e-7, 15000},
      {"G", 0, 6, 0, "", "", 0.0, 0.0, 4, 100, 6, "Z0", "O0", 0.1, 1.0e-6, -7},
  };
  for (const Case& c : cases) {
    st::Listing lst("sin_" + c.name);
    // LSOLV, PARAMS and DIMS outlive the pass, so every input is written again; otherwise the
    // values settled for one case would feed the next.
    LSOLV.ISOLVR = c.isolvr;
    PARAMS.MOP(21) = c.mop21;
    LSOLV.MATSLV = c.matslv;
    LSOLV.ZPROCS = c.z;
    LSOLV.OPROCS = c.o;
    LSOLV.RITMAX = c.ritmax;
    LSOLV.CLOSUR = c.closur;
    // A marker value: C and G expect -7 back, which shows that SIN() leaves NMAXIT alone when
    // MATSLV settles at 6.
    LSOLV.NMAXIT = -7;
    DIMS.NEQ = c.neq;
    DIMS.NELA = c.nela;
    SIN();
    EXPECT_EQ(LSOLV.MATSLV, c.want_matslv) << c.name;
    EXPECT_TRUE(LSOLV.ZPROCS == c.want_z) << c.name << " ZPROCS " << LSOLV.ZPROCS.str();
    EXPECT_TRUE(LSOLV.OPROCS == c.want_o) << c.name << " OPROCS " << LSOLV.OPROCS.str();
    EXPECT_EQ(LSOLV.RITMAX, c.want_ritmax) << c.name;
    EXPECT_EQ(LSOLV.CLOSUR, c.want_closur) << c.name;
    EXPECT_EQ(LSOLV.NMAXIT, c.want_nmaxit) << c.name;
    // Must precede the lookup, since want[c.name] would insert an empty text for a missing name.
    ASSERT_TRUE(want.count(c.name)) << c.name;
    EXPECT_EQ(lst.flow_out(), want[c.name]) << c.name;
  }
}

}  // namespace test_sin
