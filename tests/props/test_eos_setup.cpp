/// Start-up of the fluid-property module: header and option list, rock-domain defaults and
/// refused curves, conversion of the initial primary variables (with the mass of CO2 and salt
/// kept), its listing, and the erroneous initial states that stop the run.
#include <cmath>
#include <string>
#include <vector>

#include "eos_fixture.hpp"
#include "props/eos_formats.hpp"
#include "props_testutil.hpp"

namespace test_eos_setup {

using namespace eosfix;

namespace F = eos_fmt;

class EosStartup : public EosTest {};

/// Index of the record in the listing (-1 when absent).
long find(const std::vector<std::string>& l, const std::string& rec) {
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i] == rec) return static_cast<long>(i);
  return -1;
}

/// Overall CO2 mass fraction of the fluids and salt-to-water mass ratio of element n (set 1).
double co2_fraction(i64 n) {
  double g = W(n, 1, IPGAS, PW_SAT) * W(n, 1, IPGAS, PW_DEN);
  double l = W(n, 1, IPLIQ, PW_SAT) * W(n, 1, IPLIQ, PW_DEN);
  return (g * W(n, 1, IPGAS, pw_mass(3)) + l * W(n, 1, IPLIQ, pw_mass(3))) / (g + l);
}
double salt_per_water(i64 n) {
  double l = W(n, 1, IPLIQ, PW_SAT) * W(n, 1, IPLIQ, PW_DEN);
  double s = W(n, 1, IPSOL, PW_SAT) * W(n, 1, IPSOL, PW_DEN);
  return (s + l * W(n, 1, IPLIQ, pw_mass(2))) / (l * W(n, 1, IPLIQ, pw_mass(1)));
}

TEST_F(EosStartup, HeaderOptionListAndConversionInOrder) {
  start({{1e7, 0.1, 0.01, 45.0}, {1e7, 0.0, 0.5, 45.0}});
  auto l = out();
  long box = find(l, "                               *     CO2 PROPERTIES READ FROM FILE CO2TAB      *");
  long head = find(l, " *                                TARNIK: EQUATION OF STATE FOR MIXTURES OF WATER/SODIUM CHLORIDE/CO2                                *");
  long ie = find(l, "    IE(16) = 0: *** allows choice of mutual solubility model for low temperature.");
  long conv = find(l, " Found non-standard primary variables and performed conversion to internal useage");
  long total = find(l, " A total of   1 elements were converted");
  ASSERT_GE(box, 0);
  EXPECT_EQ(l[static_cast<std::size_t>(box) + 5], "\f");
  EXPECT_LT(box, head);
  EXPECT_LT(head, ie);
  EXPECT_LT(ie, conv);
  EXPECT_LT(conv, total);
  EXPECT_EQ(find(l, "    OPTIONS SELECTED ARE: (NK,NEQ,NPH,NB) = (3,4,3, 6)"), head + 3);
  EXPECT_EQ(l[static_cast<std::size_t>(ie) + 4], "");
  EXPECT_EQ(DIMS.IEOS, 14);
  EXPECT_EQ(TMXEOS, 350.0);
  // The two-phase element given by its CO2 mass fraction is listed with its new X3.
  std::string rec = fio::format(F::FMT_CONV_NEXT, {ELEMTAB.ELEM(2), fio::Out::reals(PRIMVAR.X.at(pv(2, 1)), 4)});
  EXPECT_EQ(find(l, rec), conv + 3);
}

TEST_F(EosStartup, SaturationFormsAndMolality) {
  start({{1e7, 0.05, 10.0, 45.0}, {1e7, 0.05, 11.0, 45.0}, {1e7, 10.0, 10.5, 45.0}, {1e7, -1.0, 0.0, 45.0}});
  EXPECT_EQ(X(1, 3), 10.00000000001);
  EXPECT_NEAR(W(1, 1, IPGAS, PW_SAT), 1e-11, 1e-15);
  EXPECT_EQ(X(2, 3), 10.99999999999);
  EXPECT_EQ(X(3, 2), 10.00000000001);
  EXPECT_NEAR(W(3, 1, IPSOL, PW_SAT), 1e-11, 1e-15);
  // 1 mol/kg NaCl: 58.448 g per 1058.448 g of brine.
  EXPECT_EQ(X(4, 2), 58.448 / (58.448 + 1000.0));
  EXPECT_NEAR(X(4, 2), 0.05522, 1e-5);
  EXPECT_NEAR(W(4, 1, IPLIQ, pw_mass(2)), 0.05522, 1e-5);
  for (i64 n = 1; n <= 4; ++n) {
    EXPECT_EQ(ELEMTAB.PREF(n), 1e7);
    EXPECT_EQ(ELEMTAB.TREF(n), 45.0);
    EXPECT_GT(ELEMTAB.FUGCO2(n), 0.3);
    EXPECT_LT(ELEMTAB.FUGCO2(n), 1.0);
  }
}

TEST_F(EosStartup, TwoPhaseByItsCo2MassFractionKeepsTheMasses) {
  // Element 1: no excess salt; element 2 also holds more salt than dissolves; element 3 is
  // given by SG + 10 with excess salt.
  start({{1e7, 0.1, 0.3, 45.0}, {1e7, 0.32, 0.3, 45.0}, {1e7, 0.32, 10.4, 45.0}});
  EXPECT_GT(X(1, 3), 10.0);
  EXPECT_NEAR(co2_fraction(1), 0.3, 1e-12);
  EXPECT_NEAR(salt_per_water(1), 0.1 / 0.9, 1e-12);
  EXPECT_GT(X(2, 2), 10.0);  // solid saturation + 10
  EXPECT_NEAR(X(2, 2) - 10.0, W(2, 1, IPSOL, PW_SAT), 1e-15);
  EXPECT_NEAR(co2_fraction(2), 0.3, 1e-12);
  EXPECT_NEAR(salt_per_water(2), 0.32 / 0.68, 1e-12);
  EXPECT_NEAR(W(3, 1, IPGAS, PW_SAT), 0.4, 1e-14);
  EXPECT_NEAR(salt_per_water(3), 0.32 / 0.68, 1e-12);
  for (i64 n = 1; n <= 3; ++n)
    EXPECT_NEAR(W(n, 1, IPGAS, PW_SAT) + W(n, 1, IPLIQ, PW_SAT) + W(n, 1, IPSOL, PW_SAT), 1.0, 1e-15);
  EXPECT_TRUE(has(" A total of   3 elements were converted"));
}

TEST_F(EosStartup, AqueousWithExcessSaltKeepsX2) {
  // The conversion alone: X2 stays, the solid saturation r/(r + 1) goes into PAR.
  setup_tables({{1e7, 0.32, 0.001, 45.0}});
  proptest::load_real_co2tab();
  TMAXSET(350.0, 0);
  ASSERT_TRUE(eos_convert());
  EXPECT_EQ(X(1, 2), 0.32);
  double xeq = 0, xl = 0, yg = 0, dl = 0, hl = 0, vo = 0, rho = 0;
  HALITE(45.0, xeq);
  PVTCX(45.0, 1e7, xeq, xl, yg, 1);
  DENLIQ(45.0, 1e7, xeq, xl, dl, hl, vo, rho, 0);
  // Excess salt per volume of liquid: (1 - XL) DL (X2 - XEQ)/(1 - X2) kg/m3.
  double r = (1.0 - xl) * dl * (0.32 - xeq) / (0.68 * DHAL(45.0, 1e7));
  EXPECT_NEAR(W(1, 1, IPSOL, PW_SAT), r / (r + 1.0), 1e-14);
  EXPECT_EQ(W(1, 1, IPGAS, PW_SAT), 0.0);
  EXPECT_EQ(PW(1, 1), 0.0);
  EXPECT_TRUE(has(" A total of   1 elements were converted"));
}

TEST_F(EosStartup, TenConvertedElementsAreListed) {
  std::vector<Elem> els(12, Elem{1e7, 0.1, 0.3, 45.0});
  start(els);
  auto l = out();
  int listed = 0;
  for (const auto& rec : l)
    if (rec.rfind(" ELEMENT *E0", 0) == 0) ++listed;
  EXPECT_EQ(listed, 10);
  EXPECT_GE(find(l, " A total of  12 elements were converted"), 0);
}

TEST_F(EosStartup, PureGasWithSaltIsMadeSaltFree) {
  testing::internal::CaptureStdout();
  start({{1e7, 0.1, 1.0, 45.0}, {1e7, 1e-8, 0.9999, 45.0}});
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find("\n dissolved salt in the pure gas cell:E001  forced to be zero\n"), std::string::npos) << console;
  EXPECT_EQ(X(1, 2), 0.0);
  EXPECT_EQ(W(1, 1, IPGAS, PW_SAT), 1.0);
  EXPECT_EQ(W(1, 1, IPGAS, pw_mass(2)), 0.0);
  // A gas element with 1e-8 salt keeps it in its gas.
  EXPECT_EQ(W(2, 1, IPGAS, PW_SAT), 1.0);
  EXPECT_EQ(W(2, 1, IPGAS, pw_mass(2)), 1e-8);
}

TEST_F(EosStartup, ErroneousElementsAreAllListedBeforeTheStop) {
  auto l = stops([] {
    setup_tables({{1e7, 1.2, 0.01, 45.0},        // a mass fraction that leaves no water
                  {1e7, 10.3, 10.75, 45.0},      // solid + gas saturation 1.05
                  {1e7, 0.05, 0.01, 45.0},       // fine
                  {1e7, 0.1, 0.9999, 45.0},      // salt in a gas element
                  {1e7, 10.25, 10.7500001, 45.0}});  // 1.0000001
    EOS();
  });
  long a = find(l, " erroneous initial conditions at element *E001 * --- salt mass fraction xs =  0.1200000000000E+01");
  long b = find(l, " INPUT PRIMARY VARIABLES SPECIFIED AT ELEMENT *E002 * ARE NOT CONSISTENT:");
  long c = find(l, " SPECIFICATION OF SALT MASS FRACTION XSM =  1.00000E-01 AT ELEMENT *E004 * IS ERRONEOUS: THE ELEMENT IS IN GAS CONDITIONS");
  long d = find(l, " INPUT PRIMARY VARIABLES SPECIFIED AT ELEMENT *E005 * ARE NOT CONSISTENT:");
  long e = find(l, " CHECK PRIMARY VARIABLE GIVEN IN INPUT");
  ASSERT_GE(a, 0);
  EXPECT_LT(a, b);
  EXPECT_EQ(l[static_cast<std::size_t>(b) + 1], " THE SUM OF SOLID AND GAS SATURATION =  0.1050000000000E+01 EXCEEDS 1.");
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_LT(d, e);
  EXPECT_EQ(l.back(), " }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}           STOP EXECUTION----------");
  EXPECT_EQ(find(l, " PRIMARY VARIABLES"), -1);
}

TEST_F(EosStartup, SaltFractionsFrom1To15AreErroneous) {
  for (double x2 : {1.0, 1.5}) {
    auto l = stops([x2] {
      setup_tables({{1e7, x2, 0.01, 45.0}});
      EOS();
    });
    EXPECT_GE(find(l, fio::format(F::FMT_BAD_XS, {"E001 ", x2})), 0) << x2;
  }
}

// X2 between the two forms (1.5 < X2 < 10: a negative solid saturation) or above 11, X3
// below 0, between 5 and 10 or above 11: each element is named with the ranges the value
// may take, and the start-up stops after the last one.
TEST_F(EosStartup, PrimaryVariablesOutsideTheirRangesNameTheRanges) {
  auto l = stops([] {
    setup_tables({{1e7, 5.0, 0.01, 45.0},
                  {1e7, 9.5, 0.01, 45.0},
                  {1e7, 11.5, 0.01, 45.0},
                  {1e7, 0.05, -0.1, 45.0},
                  {1e7, 0.05, 7.0, 45.0},
                  {1e7, 10.2, 12.0, 45.0},
                  {1e7, 0.0, 2.0, 45.0}});  // 1 < X3 < 5: a pure-gas element, not a range error
    EOS();
  });
  const std::string x2 = "* IS OUTSIDE ITS RANGES:", x2r = " XS (0 <= XSM < 1), A NaCl MOLALITY (XSM < 0) OR SS+10. (10 <= XSM <= 11)";
  const std::string x3r =
      " THE CO2 MASS FRACTION (0 <= X3 <= 1; 1 < X3 < 5 IS TAKEN AS PURE GAS) OR SG+10. (10 <= X3 <= 11)";
  long a = find(l, " PRIMARY VARIABLE XSM =  5.00000E+00 AT ELEMENT *E001 " + x2);
  ASSERT_GE(a, 0);
  EXPECT_EQ(l[static_cast<std::size_t>(a) + 1], x2r);
  EXPECT_GE(find(l, " PRIMARY VARIABLE XSM =  9.50000E+00 AT ELEMENT *E002 " + x2), 0);
  EXPECT_GE(find(l, " PRIMARY VARIABLE XSM =  1.15000E+01 AT ELEMENT *E003 " + x2), 0);
  long d = find(l, " PRIMARY VARIABLE X3 = -1.00000E-01 AT ELEMENT *E004 " + x2);
  ASSERT_GE(d, 0);
  EXPECT_EQ(l[static_cast<std::size_t>(d) + 1], x3r);
  EXPECT_GE(find(l, " PRIMARY VARIABLE X3 =  7.00000E+00 AT ELEMENT *E005 " + x2), 0);
  EXPECT_GE(find(l, " PRIMARY VARIABLE X3 =  1.20000E+01 AT ELEMENT *E006 " + x2), 0);
  for (const std::string& r : l) EXPECT_EQ(r.find("*E007 *"), std::string::npos) << r;
  EXPECT_GE(find(l, " CHECK PRIMARY VARIABLE GIVEN IN INPUT"), 0);
  EXPECT_EQ(l.back(), " }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}           STOP EXECUTION----------");
}

TEST_F(EosStartup, RockDomainsTakeTheDefaultSet) {
  setup_tables({{1e7, 0.1, 0.01, 45.0, 2}});
  auto& R = ROCKTAB;
  R.IRP(2) = 0;
  R.ICP(2) = 7;  // replaced with the rest of the default set
  R.IRPD = 3;
  R.RPD(1) = 0.3;
  R.RPD(2) = 0.05;
  R.ICPD = 1;
  R.CPD(1) = 1e4;
  R.CPD(2) = 0.1;
  R.CPD(3) = 0.9;
  EOS();
  EXPECT_EQ(R.IRP(2), 3);
  EXPECT_EQ(R.ICP(2), 1);
  EXPECT_EQ(R.RP(1, 2), 0.3);
  EXPECT_EQ(R.CP(3, 2), 0.9);
  EXPECT_EQ(CURVES.RPK(1, 2), 1.0 - 0.3 - 0.05);
  EXPECT_EQ(R.IRP(1), 7);
  EXPECT_EQ(R.ICP(1), 7);
  EXPECT_EQ(CURVES.CPK(1, 1), 1.001 * 0.0);
}

TEST_F(EosStartup, CurvesThatCannotBeEvaluatedStop) {
  auto l = stops([] {
    setup_tables({{1e7, 0.1, 0.01, 45.0}});
    ROCKTAB.IRP(1) = 10;
    ROCKTAB.ICP(2) = 9;
    EOS();
  });
  EXPECT_GE(find(l, " RELATIVE PERMEABILITY FUNCTION IRP =  10 OF ROCK DOMAIN *SAND1* IS NOT AVAILABLE (FUNCTIONS 1 TO 9 AND 11 ARE)"), 0);
  EXPECT_GE(find(l, " CAPILLARY PRESSURE FUNCTION ICP =   9 OF ROCK DOMAIN *SAND2* IS NOT AVAILABLE (FUNCTIONS 1 TO 8, 10 AND 11 ARE)"), 0);
  EXPECT_EQ(l.back(), " }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}           STOP EXECUTION----------");
}

TEST_F(EosStartup, DimensionsTheModuleCannotHoldStop) {
  auto l = stops([] {
    setup_tables({{1e7, 0.1, 0.01, 45.0}}, 4, 7);
    EOS();
  });
  EXPECT_GE(find(l, " THE OPTIONS (NK,NEQ,NPH,NB) = ( 3, 4, 3,  7) ARE NOT AVAILABLE IN THIS MODULE"), 0);
  EXPECT_EQ(l.back(), " }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}           STOP EXECUTION----------");
}

}  // namespace test_eos_setup
