/// Range checks of the primary variables: values after a Newton update (PVCHK) and values
/// plus their derivative increments (PVINCCHK).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "props/eos_internal.hpp"
#include "props/props_state.hpp"

namespace test_pvchk {

// One call of PVCHK: xv is the value after the update and xo the one before it; result is the
// value it must return.
struct Chk {
  i64 id;
  double xv, xo, result, dxv;  // dxv: the increment afterwards (NaN: kept at 0.5)
};

TEST(Pvchk, KeepsEachVariableInItsRange) {
  TMXEOS = 350.0;
  const double kept = std::numeric_limits<double>::quiet_NaN();
  // The limit depends on the side the variable came from: for variable 2, 1.5 coming from 0.4
  // stops at 0.999, but 9.5 coming from 10.1 stops at 9.999. A moved value also gets a new
  // increment, here 0.999 - 0.4 = 0.599.
  const std::vector<Chk> cases = {
      {1, 9e7, 7e7, 8e7, 8e7 - 7e7},  {1, 500.0, 2e3, 1000.0, 1000.0 - 2e3},
      {1, 1e5, 2e5, 1e5, kept},       {1, 8e7, 2e5, 8e7, kept},
      {2, 1.2, 0.3, 0.999, 0.999 - 0.3}, {2, -0.1, 0.05, 0.0, -0.05},
      {2, 9.5, 10.1, 9.999, 9.999 - 10.1}, {2, 11.2, 10.9, 10.999, 10.999 - 10.9},
      {2, 10.5, 10.4, 10.5, kept},    {2, 1.5, 0.4, 0.999, 0.999 - 0.4},
      {3, -0.2, 0.01, 0.0, -0.01},    {3, 1.2, 0.99, 1.0, 1.0 - 0.99},
      {3, 11.2, 10.9, 11.001, 11.001 - 10.9}, {3, 9.0, 10.2, 9.999, 9.999 - 10.2},
      {3, 5.0, 0.9, 1.0, 1.0 - 0.9},  {3, 11.001, 10.9, 11.001, kept},
      {10, 2.0, 10.0, 3.5, 3.5 - 10.0}, {10, 400.0, 340.0, 350.0, 10.0}, {10, 350.0, 340.0, 350.0, kept},
  };
  for (const Chk& c : cases) {
    STEPSTATE.IERFLG = 0;
    // No kept case has xv - xo = 0.5, so an increment recomputed for a value already in range
    // would show.
    double dxv = 0.5;
    EXPECT_EQ(PVCHK(c.id, c.xv, dxv, c.xo), c.result) << c.id << " " << c.xv;
    if (std::isnan(c.dxv))
      EXPECT_EQ(dxv, 0.5) << c.id << " " << c.xv;
    else
      EXPECT_DOUBLE_EQ(dxv, c.dxv) << c.id << " " << c.xv;
    EXPECT_EQ(STEPSTATE.IERFLG, 0);
  }
}

// The result is 0 rather than NaN, so the flag alone tells the caller of the failure; the
// increment stays untouched.
TEST(Pvchk, NotANumberSetsTheFlag3) {
  TMXEOS = 350.0;
  for (i64 id : {1, 2, 3, 10}) {
    STEPSTATE.IERFLG = 0;
    double dxv = 0.5;
    EXPECT_EQ(PVCHK(id, std::nan(""), dxv, 1.0), 0.0);
    EXPECT_EQ(STEPSTATE.IERFLG, 3) << id;
    EXPECT_EQ(dxv, 0.5);
  }
  // The flag is shared state and would otherwise still be 3 for whatever runs next.
  STEPSTATE.IERFLG = 0;
}

TEST(Pvincchk, ReversesAnIncrementThatLeavesTheRange) {
  TMXEOS = 350.0;
  struct Inc {
    i64 id;
    double xv, d, result, dafter;
  };
  // Variable 10 at 349.9999 plus 1e-3 would pass TMXEOS = 350, so the increment turns to -1e-3 and
  // the result is 349.9989.
  const std::vector<Inc> cases = {
      {1, 6.99999999e7, 20.0, 6.99999999e7 - 20.0, -20.0}, {1, 1e7, 0.149, 1e7 + 0.149, 0.149},
      {2, 0.9999999, 1e-6, 0.9999999 - 1e-6, -1e-6},     {2, 0.5, 1e-6, 0.5 + 1e-6, 1e-6},
      {2, 10.999, 1e-6, 10.999 - 1e-6, -1e-6},           {2, 10.5, 1e-6, 10.5 + 1e-6, 1e-6},
      {3, 1.0, 1e-8, 1.0 - 1e-8, -1e-8},                 {3, 11.001, 1e-8, 11.001 - 1e-8, -1e-8},
      {3, 10.5, 1e-8, 10.5 + 1e-8, 1e-8},                {10, 349.9999, 1e-3, 349.9999 - 1e-3, -1e-3},
      {10, 25.0, 1e-3, 25.0 + 1e-3, 1e-3},               {1, 1e5, std::nan(""), std::nan(""), std::nan("")},
  };
  for (const Inc& c : cases) {
    // PVINCCHK writes the reversed increment back through its argument.
    double d = c.d;
    double r = PVINCCHK(c.id, c.xv, d);
    // NaN equals nothing, itself included, so this case cannot use the comparisons below.
    if (std::isnan(c.result)) {
      EXPECT_TRUE(std::isnan(r));
      continue;
    }
    EXPECT_EQ(r, c.result) << c.id << " " << c.xv;
    EXPECT_EQ(d, c.dafter) << c.id << " " << c.xv;
  }
}

// EXPECT_EXIT runs each call in a child process, so the stop does not end the test program.
TEST(PvchkDeath, AnUnknownIdentifierStops) {
  double d = 0;
  EXPECT_EXIT(PVCHK(4, 1.0, d, 1.0), ::testing::ExitedWithCode(EXIT_FAILED), "");
  EXPECT_EXIT(PVINCCHK(7, 1.0, d), ::testing::ExitedWithCode(EXIT_FAILED), "");
}

}  // namespace test_pvchk
