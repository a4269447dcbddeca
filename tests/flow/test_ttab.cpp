/// Generation time tables: rates and enthalpies over a step under the three interpolation
/// choices, the range failure with its messages, and the generation-factor tables.
#include <gtest/gtest.h>

#include "common/gentab.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/ttab.hpp"

namespace test_ttab {

// One table lookup: points t with rates q and enthalpies h, the interpolation choice mop12, a step
// from t1 to t2, and the step values expected from them.
struct TtabCase {
  const char* name;
  i64 mop12;
  std::vector<double> t, q, h;
  double t1, t2;
  double rate, enth;
};

// Each test gets one element and one source, whose table the test then fills; src is the source
// index used for every GENTAB entry.
class Ttab : public ::testing::Test {
 protected:
  ff::Listing out{"ttab"};
  i64 src = 0;
  void SetUp() override {
    ff::reset();
    ff::element({1e7, 0.1, 0.0, 40.0});
    src = ff::source(1, "COM1A", 0.0, 0.0, 0.0);
  }
  // TTAB takes the step from the globals: it starts at SUMTIM and ends at SUMTIM + DELTEX.
  void step(double t1, double t2) {
    STEPSTATE.SUMTIM = t1;
    STEPSTATE.DELTEX = t2 - t1;
  }
};

// Choice 0 averages the interpolated values at the two step ends, choice 1 averages the values at
// the start points of the intervals holding those ends, and choice 2 integrates the step function
// over the step.
TEST_F(Ttab, RateAndEnthalpyOverTheStep) {
  // Choice 2 weighs enthalpy by mass: 1 * 25 + 3 * 25 = 100 is delivered, giving 1.75e5. Choice 0
  // looks at the ends only, so the peak of 10 between times 5 and 15 is missed: both ends give 5,
  // and so does the mean. From 0 to 150, choice 1 averages 4 and 6.
  const TtabCase cases[] = {
      {"linear, one interval", 0, {0, 100}, {1, 3}, {1e5, 3e5}, 25, 75, 2.0, 2e5},
      {"step function takes the start point of each end", 1, {0, 100}, {1, 3}, {1e5, 3e5}, 25, 75, 1.0, 1e5},
      {"rigorous step function, one interval", 2, {0, 100}, {1, 3}, {1e5, 3e5}, 25, 75, 1.0, 1e5},
      {"rigorous step function over two intervals",
       2,
       {0, 50, 100},
       {1, 3, 5},
       {1e5, 2e5, 4e5},
       25,
       75,
       2.0,
       (1 * 1e5 * 25 + 3 * 2e5 * 25) / 100.0},
      {"rigorous step function over three intervals",
       2,
       {0, 10, 20, 30},
       {1, 2, 4, 8},
       {1, 1, 1, 1},
       5,
       25,
       (1 * 5 + 2 * 10 + 4 * 5) / 20.0,
       1.0},
      {"linear across a point", 0, {0, 10, 20}, {0, 10, 0}, {0, 0, 0}, 5, 15, 5.0, 0.0},
      {"step ending exactly on the last time", 0, {0, 100}, {1, 3}, {0, 0}, 50, 100, 2.5, 0.0},
      {"step starting exactly on the first time", 1, {0, 100, 200}, {4, 6, 8}, {0, 0, 0}, 0, 150, 5.0, 0.0},
      {"step function at the last time takes the last interval",
       1,
       {0, 100},
       {1, 3},
       {0, 0},
       50,
       100,
       1.0,
       0.0},
  };
  for (const TtabCase& c : cases) {
    SCOPED_TRACE(c.name);
    ff::time_table(src, c.t, c.q, c.h);
    PARAMS.MOP(12) = c.mop12;
    step(c.t1, c.t2);
    // Start values that no case expects, so an output left unwritten fails the comparison.
    double rate = -99, enth = -99;
    TTAB(src, GENTAB.LTAB(src), 'A', rate, enth);
    EXPECT_EQ(STEPSTATE.IERFLG, 0);
    EXPECT_NEAR(rate, c.rate, 1e-12 * std::abs(c.rate) + 1e-14);
    EXPECT_NEAR(enth, c.enth, 1e-9 * std::abs(c.enth) + 1e-12);
  }
}

TEST_F(Ttab, BlankLetterLeavesTheEnthalpyAndOtherChoicesGiveZero) {
  ff::time_table(src, {0, 100}, {1, 3});
  step(25, 75);
  double rate = 0, enth = -7;
  TTAB(src, 2, ' ', rate, enth);
  EXPECT_DOUBLE_EQ(rate, 2.0);
  EXPECT_EQ(enth, -7);
  // A choice other than 0, 1 or 2 sets both outputs to zero without raising the error flag.
  PARAMS.MOP(12) = 5;
  TTAB(src, 2, 'A', rate, enth);
  EXPECT_EQ(rate, 0.0);
  EXPECT_EQ(enth, 0.0);
}

TEST_F(Ttab, StepBeyondTheTableFailsWithBothLines) {
  ff::time_table(src, {0, 100}, {1, 3});
  // The end time 101 lies past the last point at 100. The outputs must keep their incoming values,
  // and flag 3 reports the failure to the caller.
  step(50, 101);
  double rate = -5, enth = -6;
  TTAB(src, 2, 'A', rate, enth);
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  EXPECT_EQ(rate, -5);
  EXPECT_EQ(enth, -6);
  EXPECT_EQ(
      out.text(),
      " 0.101000E+03 IS OUTSIDE THE RANGE  ( 0.0000E+00, 0.1000E+03)\n"
      " AT KCYC =    3 EXCEED GENERATION TIME TABLE AT ELEMENT E1001 (SOURCE S1001) -- WILL REDUCE DELTE\n");
}

TEST_F(Ttab, StepStartingBeforeTheTableFailsOnItsStart) {
  ff::time_table(src, {10, 100}, {1, 3});
  // The end time 50 is inside the table but the start 5 precedes its first time 10, so the message
  // must quote the start.
  step(5, 50);
  double rate = 0, enth = 0;
  TTAB(src, 2, ' ', rate, enth);
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  EXPECT_EQ(out.text().substr(0, 14), " 0.500000E+01 ");
}

TEST_F(Ttab, FactorTableScalesInsideItsTimesOnly) {
  ff::factor_table(src, {0, 100}, {1, 3});
  struct {
    // The factor applies for times above the first and up to the last: 100 gives 3, while 0 itself
    // leaves v at 1.
    double t, v;
  } cases[] = {{50, 2}, {100, 3}, {101, 1}, {0, 1}, {-1, 1}};
  for (auto c : cases) {
    double v = 1.0;
    GTFACT(src, 0, c.t, v);
    EXPECT_DOUBLE_EQ(v, c.v) << "t = " << c.t;
  }
  // A table of a single point is no table: v keeps its incoming 4.
  GENTAB.NTABF(src) = 1;
  double v = 4.0;
  GTFACT(src, 0, 50.0, v);
  EXPECT_EQ(v, 4.0);
}

TEST_F(Ttab, FactorTableOfALaterSourceIsReadAtItsOffset) {
  i64 s2 = ff::source(1, "HEAT ", 0.0);
  ff::factor_table(src, {0, 10}, {5, 5});
  ff::factor_table(s2, {0, 100, 200}, {1, 2, 4});
  double v = 1.0;
  // The two points of the first table come before this one, hence offset 2. Time 150 lies midway
  // between factors 2 and 4; the first table holds only 5s and could not yield 3.
  GTFACT(s2, 2, 150.0, v);
  EXPECT_DOUBLE_EQ(v, 3.0);
}

}  // namespace test_ttab
