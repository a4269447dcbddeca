/// Phase flows over a connection: Darcy's law with its sign and velocity conventions,
/// gravity and capillarity, upstream weighting fixed by the current state, the interface
/// choices of MOP(11) and MOP(18), Klinkenberg, salt clogging, the fracture-matrix factors,
/// and the Jacobian of the connection terms against central differences.
#include <gtest/gtest.h>

#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/flowres.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/multi.hpp"

namespace test_phaseflow {

using ff::Prim;

constexpr Prim TWO_PHASE{1.2e7, 0.12, 10.35, 45.0};
constexpr Prim AQUEOUS{1.2e7, 0.12, 0.01, 45.0};

double w(i64 n, i64 ip, i64 word) { return par_word(n, 1, ip, word); }
double flo(i64 c, i64 p) { return FLOWRES.FLO(p + (c - 1) * DIMS.NPH); }
double vel(i64 c, i64 p) { return FLOWRES.VEL(p + (c - 1) * DIMS.NPH); }
double veld(i64 c, i64 p) { return FLOWRES.VELD(p + (c - 1) * DIMS.NPH); }

class PhaseFlow : public ::testing::Test {
 protected:
  ff::Listing out{"phaseflow"};
  void SetUp() override { ff::reset(); }
  /// Two elements of volume 10 m3 joined horizontally over 2 m (1 + 1) and 3 m2.
  void pair(const Prim& a, const Prim& b) {
    ff::element(a, 10.0, 0.2);
    ff::element(b, 10.0, 0.25);
    ff::connect(1, 2, 1.0, 1.0, 3.0);
  }
};

TEST_F(PhaseFlow, DarcyRateSignAndVelocities) {
  Prim b = AQUEOUS;
  b[0] += 2e5;  // element 2 at higher pressure: flow from 2 into 1
  pair(AQUEOUS, b);
  ff::residuals();
  double k = 1e-13, mu = w(2, IPLIQ, PW_VIS), rho = w(2, IPLIQ, PW_DEN), dp = 2e5 / 2.0;
  double q = k * 3.0 * rho * dp / mu;
  EXPECT_NEAR(flo(1, IPLIQ), q, 1e-12 * q);
  EXPECT_GT(flo(1, IPLIQ), 0.0);
  EXPECT_NEAR(veld(1, IPLIQ), k / mu * dp, 1e-12 * k / mu * dp);
  EXPECT_NEAR(vel(1, IPLIQ), k / mu * dp / (0.25 * w(2, IPLIQ, PW_SAT)), 1e-12 * vel(1, IPLIQ));
  EXPECT_EQ(flo(1, IPGAS), 0.0);
  EXPECT_EQ(flo(1, IPSOL), 0.0);
  // The heat flow carries the upstream enthalpy (no temperature difference: no conduction).
  EXPECT_NEAR(FLOWRES.FLOH(1), q * w(2, IPLIQ, PW_ENTH), 1e-12 * FLOWRES.FLOH(1));
  // Residuals: element 1 gains (its residual falls), element 2 loses by the same mass.
  std::vector<double> with = ff::residuals();
  DIMS.NCON = 0;
  std::vector<double> without = ff::residuals();
  double v = STEPSTATE.FORD / 10.0;
  for (i64 c = 1; c <= 3; ++c) {
    double fk = q * w(2, IPLIQ, pw_mass(c));
    EXPECT_NEAR(with[c - 1] - without[c - 1], -v * fk, 1e-9 * v * fk) << c;
    EXPECT_NEAR(with[4 + c - 1] - without[4 + c - 1], v * fk, 1e-9 * v * fk) << c;
  }
}

TEST_F(PhaseFlow, HydrostaticColumnDoesNotFlow) {
  // Element 1 above element 2 (BETA = 1 with the convention DR = DPX - GF BETA rho).
  Prim a = AQUEOUS, b = AQUEOUS;
  pair(a, b);
  CONNTAB.BETA(1) = 1.0;
  for (int it = 0; it < 20; ++it) {
    ff::fake_eos();
    double rhox = 0.5 * (w(1, IPLIQ, PW_DEN) + w(2, IPLIQ, PW_DEN));
    ff::x(2, 1) = ff::x(1, 1) + 9.80665 * rhox * 2.0;
  }
  ff::residuals();
  EXPECT_LT(std::abs(flo(1, IPLIQ)), 1e-12);
  ff::x(2, 1) += 10.0;  // a little above hydrostatic: upward flow into element 1
  ff::residuals();
  EXPECT_GT(flo(1, IPLIQ), 0.0);
  ff::x(2, 1) -= 20.0;
  ff::residuals();
  EXPECT_LT(flo(1, IPLIQ), 0.0);
}

TEST_F(PhaseFlow, CapillarityDrawsLiquidIntoTheGassierElement) {
  Prim b = TWO_PHASE;
  b[2] = 10.6;  // more gas in element 2: lower liquid pressure there
  pair(TWO_PHASE, b);
  ff::residuals();
  double dr = (w(2, IPLIQ, PW_PCAP) - w(1, IPLIQ, PW_PCAP)) / 2.0;
  EXPECT_LT(dr, 0.0);
  double q = 1e-13 * 3.0 * dr * w(1, IPLIQ, PW_KREL) / w(1, IPLIQ, PW_VIS) * w(1, IPLIQ, PW_DEN);
  EXPECT_NEAR(flo(1, IPLIQ), q, 1e-12 * std::abs(q));
  EXPECT_EQ(flo(1, IPGAS), 0.0);  // equal gas pressures
}

TEST_F(PhaseFlow, PhaseAbsentUpstreamDoesNotFlow) {
  Prim a = TWO_PHASE, b = AQUEOUS;
  b[0] += 1e5;
  pair(a, b);
  ff::residuals();
  EXPECT_EQ(flo(1, IPGAS), 0.0);  // element 2 is upstream and has no gas
  EXPECT_GT(flo(1, IPLIQ), 0.0);
  ff::x(2, 1) -= 3e5;
  ff::residuals();
  EXPECT_LT(flo(1, IPGAS), 0.0);  // gas from element 1 into the aqueous element 2
}

TEST_F(PhaseFlow, UpstreamOrAveragedMobilityAndComposition) {
  Prim a = AQUEOUS, b = AQUEOUS;
  b[0] += 2e5;
  b[2] = 0.03;
  pair(a, b);
  ff::residuals();
  double q = flo(1, IPLIQ);
  std::vector<double> up = ff::residuals();
  DIMS.NCON = 0;
  std::vector<double> none = ff::residuals();
  DIMS.NCON = 1;
  double v = STEPSTATE.FORD / 10.0;
  EXPECT_NEAR(none[2] - up[2], v * q * w(2, IPLIQ, pw_mass(3)), 1e-9 * v * q * 0.03);
  PARAMS.WUP = 0.5;
  std::vector<double> avg = ff::residuals();
  double m1 = w(1, IPLIQ, PW_KREL) / w(1, IPLIQ, PW_VIS), m2 = w(2, IPLIQ, PW_KREL) / w(2, IPLIQ, PW_VIS);
  double rho = 0.5 * (w(1, IPLIQ, PW_DEN) + w(2, IPLIQ, PW_DEN));
  double qa = 3.0 * 1e5 * 1e-13 * 0.5 * (m1 + m2) * rho;
  EXPECT_NEAR(flo(1, IPLIQ), qa, 1e-12 * qa);
  double xc = 0.5 * (w(1, IPLIQ, pw_mass(3)) + w(2, IPLIQ, pw_mass(3)));
  EXPECT_NEAR(none[2] - avg[2], v * qa * xc, 1e-9 * v * qa * xc);
}

TEST_F(PhaseFlow, InterfacePermeabilityChoices) {
  ff::rock(2, 2600.0, 0.2, 4e-13, 2.5, 920.0);
  ff::element(AQUEOUS, 10.0, 0.2, 1);
  Prim b = AQUEOUS;
  b[0] += 2e5;
  ff::element(b, 10.0, 0.2, 2);
  ff::connect(1, 2, 1.0, 3.0, 3.0);
  double k1 = 1e-13, k2 = 4e-13, wt = 3.0 / 4.0;
  double kh = k1 * k2 / (wt * k1 + (1 - wt) * k2);
  struct Case {
    i64 mop11;
    double ki;
  } cases[] = {{0, k2}, {2, kh}};
  for (auto c : cases) {
    PARAMS.MOP(11) = c.mop11;
    MULTISTATE.NCALL = 0;
    ff::residuals();
    double mob = w(2, IPLIQ, PW_KREL) / w(2, IPLIQ, PW_VIS);
    double q = 3.0 * 2e5 / 4.0 * c.ki * mob * w(2, IPLIQ, PW_DEN);
    EXPECT_NEAR(flo(1, IPLIQ), q, 1e-12 * q) << "MOP(11) = " << c.mop11;
  }
  PARAMS.MOP(11) = 4;
  MULTISTATE.NCALL = 0;
  ff::residuals();
  double a1 = k1 * w(1, IPLIQ, PW_KREL) / w(1, IPLIQ, PW_VIS),
         a2 = k2 * w(2, IPLIQ, PW_KREL) / w(2, IPLIQ, PW_VIS);
  double q = 3.0 * 2e5 / 4.0 * a1 * a2 / (wt * a1 + (1 - wt) * a2) * w(2, IPLIQ, PW_DEN);
  EXPECT_NEAR(flo(1, IPLIQ), q, 1e-12 * q);
  // A zero distance on one side takes the other element's permeability.
  PARAMS.MOP(11) = 2;
  MULTISTATE.NCALL = 0;
  CONNTAB.DEL1(1) = 0.0;
  CONNTAB.DEL2(1) = 4.0;
  ff::residuals();
  double mob = w(2, IPLIQ, PW_KREL) / w(2, IPLIQ, PW_VIS);
  EXPECT_NEAR(flo(1, IPLIQ), 3.0 * 2e5 / 4.0 * k2 * mob * w(2, IPLIQ, PW_DEN), 1e-12 * q * 10);
}

TEST_F(PhaseFlow, KlinkenbergSaltAndNoFlowConnections) {
  Prim b = TWO_PHASE;
  b[0] += 1e5;
  pair(TWO_PHASE, b);
  ff::residuals();
  double qg = flo(1, IPGAS);
  ROCKTAB.RKGK(1) = 1.2e6;
  ff::residuals();
  EXPECT_NEAR(flo(1, IPGAS), qg * (1 + 1.2e6 / b[0]), 1e-12 * qg);
  ROCKTAB.RKGK(1) = 0.0;
  ff::fake_eos();
  par_word(2, 1, IPSOL, PW_VIS) = 0.5;  // salt clogging of the upstream element
  double ql = flo(1, IPLIQ);
  MULTI();
  EXPECT_NEAR(flo(1, IPLIQ), 0.5 * ql, 1e-12 * ql);  // upstream permeability (MOP(11) = 0)
  CONNTAB.ISOX(1) = 10;
  ff::residuals();
  EXPECT_EQ(flo(1, IPLIQ), 0.0);
  EXPECT_EQ(flo(1, IPGAS), 0.0);
}

TEST_F(PhaseFlow, AValueWithoutNumberOfAPhaseThatDoesNotFlowReachesTheJacobian) {
  // Two aqueous elements: the gas does not flow. A water mass fraction of the absent gas that
  // is not a number, in element 2's salt set, still makes the derivative of the water flow
  // by that variable not a number, so the broken state cannot pass unseen.
  pair(AQUEOUS, AQUEOUS);
  ff::x(2, 1) += 1e4;
  ff::residuals();
  const std::vector<double> clean = ff::dense_jacobian();
  for (double v : clean) ASSERT_TRUE(std::isfinite(v));
  ff::fake_eos();
  par_word(2, 3, IPGAS, pw_mass(1)) = std::nan("");
  MULTI();
  const std::vector<double> j = ff::dense_jacobian();
  const i64 n = DIMS.NELA * DIMS.NEQ;
  auto at = [&](i64 row, i64 col) { return j[static_cast<std::size_t>((row - 1) * n + col - 1)]; };
  // Element 1's water row (row 1), column of element 2's salt variable (NEQ + 2).
  EXPECT_TRUE(std::isnan(at(1, DIMS.NEQ + 2)));
  EXPECT_TRUE(std::isfinite(at(2, DIMS.NEQ + 2))) << "the salt balance carries no water";
  EXPECT_TRUE(std::isfinite(at(1, DIMS.NEQ + 1))) << "the pressure set is not touched";
}

TEST_F(PhaseFlow, DirectionOfTheCurrentStateHoldsForEveryFluxSet) {
  // Nearly equal pressures: the increment of element 1's pressure reverses the driving
  // force in its flux set, but the upstream element stays element 2.
  Prim b = AQUEOUS;
  b[0] += 1e-3;
  b[2] = 0.03;
  b[3] = 55.0;
  pair(AQUEOUS, b);
  ff::set_delx(1e-7);  // DELX of P about 1.2 Pa, far above the 1e-3 Pa difference
  ff::residuals();
  double lam2 = w(2, IPLIQ, PW_KREL) / w(2, IPLIQ, PW_VIS) * w(2, IPLIQ, PW_DEN) * w(2, IPLIQ, pw_mass(1));
  double v = STEPSTATE.FORD / 10.0;
  // dF/dP1 = -AREA k lam2 / D with element 2's mobility, density and water fraction; the
  // entry of element 1's water row and pressure column adds V1 dF/dP1.
  double acc = ff::dense_jacobian()[0];
  DIMS.NCON = 0;
  ff::residuals();
  double acc0 = ff::dense_jacobian()[0];
  EXPECT_NEAR(acc - acc0, -v * 3.0 * 1e-13 * lam2 / 2.0, 1e-5 * v * 3.0 * 1e-13 * lam2 / 2.0);
}

TEST_F(PhaseFlow, FractureMatrixFactors) {
  ff::rock(2, 2600.0, 0.1, 1e-15, 2.5, 920.0);
  ROCKTAB.ICP(1) = 7;
  ROCKTAB.CP(2, 1) = 0.1;
  ROCKTAB.CP(6, 1) = 0.5;
  ROCKTAB.RP(6, 1) = 0.3;
  Prim b = TWO_PHASE;
  b[0] += 1e5;
  ff::element(TWO_PHASE, 10.0, 0.2, 2);  // matrix
  ff::element(b, 10.0, 0.2, 1);          // fracture, upstream
  ff::connect(1, 2, 2.0, 1.0, 3.0, 0.0, -11);
  ff::residuals();
  double q0 = flo(1, IPLIQ);
  double se = (w(2, IPLIQ, PW_SAT) - 0.1) / 0.9;
  // The transport takes the aqueous factors of the current state (FACFLO and FACDIF are
  // those of the last phase evaluated, the solid: 1).
  EXPECT_NEAR(FLOWRES.ADVFAC(1), std::pow(se, 1.5), 1e-12);
  EXPECT_NEAR(FLOWRES.DIFFAC(1), std::pow(se, 1.5), 1e-12) << "the area factor of the fracture side";
  EXPECT_EQ(FLOWRES.FACFLO(1), 1.0);
  CONNTAB.ISOX(1) = 1;
  ff::residuals();
  double q1 = flo(1, IPLIQ);
  EXPECT_EQ(FLOWRES.ADVFAC(1), 1.0);
  EXPECT_NEAR(q0, q1 * std::pow(se, 1.5), 1e-12 * q1);
  struct Case {
    i64 isox;
    double f;
  } cases[] = {{-8, 0.3}, {-2, w(2, IPLIQ, PW_SAT)}, {-5, w(2, IPLIQ, PW_KREL)}, {-20, 1.0}};
  for (auto c : cases) {
    CONNTAB.ISOX(1) = c.isox;
    ff::residuals();
    EXPECT_NEAR(flo(1, IPLIQ), q1 * c.f, 1e-12 * q1) << "ISOX " << c.isox;
    EXPECT_NEAR(FLOWRES.ADVFAC(1), c.f, 1e-15) << "ISOX " << c.isox;
    EXPECT_EQ(FLOWRES.DIFFAC(1), 1.0) << "ISOX " << c.isox;
  }
  // A fracture curve with no mobile range (Sr = 1) and a chemistry floor of 1: factor 0.
  CONNTAB.ISOX(1) = -11;
  ROCKTAB.CP(2, 1) = 1.0;
  soluctl.SLMINC = 1.0;
  ff::residuals();
  EXPECT_EQ(flo(1, IPLIQ), 0.0);
  EXPECT_EQ(FLOWRES.FACAREA(2), 0.0);
  EXPECT_FALSE(std::isnan(JACOBIAN.R(1)));
}

struct JacCase {
  const char* name;
  i64 neq, mop11, mop18;
  double wup, beta;
  Prim a, b;
  i64 isox;
  bool boundary;
};

TEST_F(PhaseFlow, JacobianOfTheConnectionTermsMatchesCentralDifferences) {
  Prim hi = TWO_PHASE, aq = AQUEOUS, hot = TWO_PHASE;
  hi[0] += 3e5;
  hi[2] = 10.5;
  hot[3] = 70.0;
  hot[0] -= 2e5;
  const JacCase cases[] = {
      {"two-phase upstream", 4, 0, 0, 1.0, 0.0, TWO_PHASE, hi, 1, false},
      {"two-phase, gravity", 4, 0, 0, 1.0, 1.0, TWO_PHASE, hi, 3, false},
      {"averaged mobilities, harmonic permeability", 4, 3, 0, 1.0, 0.5, TWO_PHASE, hi, 1, false},
      {"harmonic mobility-permeability product", 4, 4, 0, 1.0, 0.0, TWO_PHASE, hi, 2, false},
      {"partial upstream weight, average density", 4, 2, 1, 0.7, -1.0, TWO_PHASE, hi, 1, false},
      {"gas into aqueous element", 4, 0, 0, 1.0, 0.0, hi, aq, 1, false},
      {"hot two-phase against cooler", 4, 0, 0, 1.0, 0.3, hot, TWO_PHASE, 1, false},
      {"isothermal", 3, 0, 0, 1.0, 1.0, TWO_PHASE, hi, 1, false},
      {"against a fixed-state element", 4, 0, 0, 1.0, 1.0, TWO_PHASE, hi, 1, true},
  };
  for (const JacCase& c : cases) {
    SCOPED_TRACE(c.name);
    ff::reset(c.neq);
    PARAMS.MOP(11) = c.mop11;
    PARAMS.MOP(18) = c.mop18;
    PARAMS.WUP = c.wup;
    ROCKTAB.RKGK(1) = 5e5;
    ff::element(c.a, 10.0, 0.2);
    ff::element(c.b, 12.0, 0.25);
    if (c.boundary) ff::set_active(1);
    ff::connect(1, 2, 1.5, 0.5, 3.0, c.beta, c.isox);
    std::string what;
    EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
  }
}

}  // namespace test_phaseflow
