/// Failures of the fluid-property module: an update that is not a number (IERFLG 3), a
/// property routine out of range (IERFLG 2, also the gas-mixture routine), the failure exit
/// that leaves the later elements unevaluated for the time loop, and the stop at start-up.
#include <cmath>
#include <string>
#include <vector>

#include "co2_fixture.hpp"
#include "eos_fixture.hpp"
#include "props/eos_formats.hpp"

namespace test_eos_fail {

using namespace eosfix;

namespace F = eos_fmt;

class EosFail : public EosTest {
 protected:
  /// The hand-made CO2 table (10 to 40 deg C, 1 to 10 MPa) instead of the shipped one: dense
  /// CO2 above its pressures has no value (NCG fails), within reach of the primary variables.
  void small_table() {
    ASSERT_EQ(std::remove((dir + "/CO2TAB").c_str()), 0);
    testutil::spit(dir + "/CO2TAB", co2fix::text());
  }
  std::vector<double> all_par() {
    return std::vector<double>(SECPAR.PAR.at(1), SECPAR.PAR.at(1) + DIMS.NEL * DIMS.NEQ1 * DIMS.NSEC);
  }
  std::vector<double> par_of(i64 n) {
    return std::vector<double>(SECPAR.PAR.at(par_set(n, 1) + 1), SECPAR.PAR.at(par_set(n, 1) + 1) + DIMS.NEQ1 * DIMS.NSEC);
  }
};

TEST_F(EosFail, AnUpdateThatIsNotANumber) {
  start({{1e7, 0.1, 0.01, 45.0}, {1e7, 0.1, 10.3, 45.0}, {1e7, 0.1, 0.01, 45.0}});
  const auto p3 = par_of(3);
  update({{2, {std::nan(""), 0, 0, 0}}, {3, {1e5, 0, 0, 0}}});
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  EXPECT_TRUE(has(fio::format(F::FMT_CANNOT, {"E002 ", 0.0, 0.1, 10.3, 45.0})));
  EXPECT_EQ(par_of(3), p3);  // later elements not evaluated
}

TEST_F(EosFail, APropertyRoutineOutOfRange) {
  small_table();
  // Aqueous (the absent gas phase is evaluated with the table), gas, and an element after
  // them.
  start({{5e6, 0.0, 0.001, 20.0}, {5e6, 0.0, 1.0, 20.0}, {5e6, 0.0, 0.001, 20.0}});
  ASSERT_EQ(TMXEOS, 40.0);
  const auto p2 = par_of(2), p3 = par_of(3);
  update({{1, {4.5e7, 0, 0, 0}}, {3, {1e5, 0, 0, 0}}});
  EXPECT_EQ(STEPSTATE.IERFLG, 2);
  auto l = out();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l.back(), fio::format(F::FMT_CANNOT, {"E001 ", 5e7, 0.0, 0.001, 20.0}));
  EXPECT_EQ(par_of(2), p2);
  EXPECT_EQ(par_of(3), p3);
  // The gas-mixture routine fails the same way: the gas words of the element before the
  // failure are not handed on.
  STEPSTATE.IERFLG = 0;
  update({{1, {0, 0, 0, 0}}, {2, {4.5e7, 0, 0, 0}}});
  EXPECT_EQ(STEPSTATE.IERFLG, 2);
  EXPECT_EQ(out().back(), fio::format(F::FMT_CANNOT, {"E002 ", 5e7, 0.0, 1.0, 20.0}));
  EXPECT_EQ(par_of(3), p3);
  // Flag 5 is never raised; a call that succeeds leaves the flag as it found it.
  STEPSTATE.IERFLG = 0;
  update({{2, {0, 0, 0, 0}}});
  EXPECT_EQ(STEPSTATE.IERFLG, 0);
}

TEST_F(EosFail, AFailureAtStartUpStops) {
  small_table();
  auto l = stops([] {
    setup_tables({{5e6, 0.0, 0.001, 20.0}, {5e7, 0.0, 1.0, 20.0}});
    EOS();
  });
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], fio::format(F::FMT_CANNOT, {"E002 ", 5e7, 0.0, 1.0, 20.0}));
  EXPECT_EQ(l.back(), " }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}           STOP EXECUTION----------");
}

TEST_F(EosFail, TemperatureAbove400IsLimitedNotRaised) {
  // A CO2 table that reaches 450 deg C lets the primary variables above 400 deg C.
  start({{1e7, 0.0, 1.0, 300.0}});
  TMXEOS = 450.0;
  testing::internal::CaptureStdout();
  update(1, {0, 0, 0, 130.0});
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find(" ****************************\n"), std::string::npos);
  EXPECT_NE(console.find(" tx=   430.00000000000000      in eos from X"), std::string::npos) << console;
  EXPECT_EQ(X(1, 4) + DX(1, 4), 400.0);
}

}  // namespace test_eos_fail
