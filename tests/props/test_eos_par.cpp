/// Secondary parameters: every word of every set agrees with the property routines at the
/// set's state in each phase state; saturations and mass fractions sum to 1; the diffusion
/// words, the capillary scaling, the fixed-state elements above NELA, the independence of an
/// element's words from the elements before it, and the MOP(5) listings.
#include <cmath>
#include <string>
#include <vector>

#include "eos_fixture.hpp"
#include "props/eos_formats.hpp"

namespace test_eos_par {

using namespace eosfix;

namespace F = eos_fmt;

class EosPar : public EosTest {};

/// The NSEC words of a set as the routines give them.
using Words = std::vector<double>;

void block(Words& w, i64 ip, std::vector<double> b) {
  // b: sat, krel, vis, den, enth, pcap, (w7, w8), xw, xs, xc
  const i64 o = (ip - 1) * DIMS.NBK;
  std::size_t j = 0;
  for (i64 k = 1; k <= 6; ++k) w[static_cast<std::size_t>(o + k - 1)] = b[j++];
  if (DIMS.NB == 8) {
    w[static_cast<std::size_t>(o + 6)] = b[j++];
    w[static_cast<std::size_t>(o + 7)] = b[j++];
  } else {
    j += 2;
  }
  for (i64 k = 1; k <= 3; ++k) w[static_cast<std::size_t>(o + DIMS.NB + k - 1)] = b[j++];
}

void solid_and_tail(Words& w, double t, double p, double ss, double last) {
  block(w, IPSOL, {ss, 0, AKREL(1.0 - ss), DHAL(t, p), HHAL(t), 0, 0, 0, 0, 1, 0});
  w[static_cast<std::size_t>(DIMS.NSEC - 2)] = t;
  w[static_cast<std::size_t>(DIMS.NSEC - 1)] = last;
}

double hco2(double t, double p, double hg, double hsol, double ps) {
  if (t >= CO2GRID.TCRCO2 || ps > p) return hg + hsol;
  double dl, vl, hl, dg, vg, hgs;
  CO2SAT(t, dl, vl, hl, dg, vg, hgs);
  return hg + hgs - hl + hsol;
}

double ps_co2(double t) {
  double ps = 0;
  PSCO2(t, ps);
  return ps;
}

double with_co2(double t, double dlb, double w) {
  double vomo, rho2;
  MOVO(t, vomo, rho2);
  return 1.0 / ((1.0 - w) / dlb + w / rho2);
}

/// Two-phase set at T, P, gas saturation sg, solid ss, salt xs (domain m, element n).
Words two_phase(i64 n, i64 m, double t, double p, double sg, double ss, double xs, double ps, double c = 1.0) {
  Words w(static_cast<std::size_t>(DIMS.NSEC), 0.0);
  double psatb, psat, krl, krg, pc, dlb, hlb, vl, xl, yg, dg, vg, hg, hsol;
  SATB(t, xs, psatb);
  SAT(t, psat);
  const double sn = sg / (1.0 - ss);
  RELP(sn, krl, krg, m);
  PCAP(1.0 - sn, t, pc, m);
  COBRI(t, p, psatb, psat, xs, dlb, hlb);
  VISB(t, p, psatb, psat, xs, vl);
  PVTCX(t, p, xs, xl, yg, n);
  EXPECT_TRUE(GASPROP(p, t, yg, dg, vg, hg, n));
  SOLUT(t, hsol, xs);
  const double dl = with_co2(t, dlb, xl);
  block(w, IPGAS, {sg, krg, vg, dg, hg, 0, 0, 1e5 / p, yg, 0, 1 - yg});
  block(w, IPLIQ, {1 - sg - ss, krl, vl, dl, (1 - xl) * hlb + xl * hco2(t, p, hg, hsol, ps), pc * c, 0, 1,
                   (1 - xl) - xs * (1 - xl), xs * (1 - xl), xl});
  solid_and_tail(w, t, p, ss, p);
  return w;
}

/// Aqueous set with CO2 fraction x3; xl1 the solubility of set 1.
Words aqueous(i64 m, double t, double p, double x3, double ss, double xs, double xl1, double ps) {
  Words w(static_cast<std::size_t>(DIMS.NSEC), 0.0);
  double dlb, hlb, vo, rho, vl, hsol, dg, vg, hg, pc;
  DENLIQ(t, p, xs, xl1, dlb, hlb, vo, rho, 1);
  VISB(t, p, 0.0, 0.0, xs, vl);
  SOLUT(t, hsol, xs);
  EXPECT_TRUE(NCG(t, p, dg, vg, hg));
  hg = COSFAC(hg, x3, xl1);
  PCAP(1.0, t, pc, m);
  const double dl = with_co2(t, dlb, x3);
  block(w, IPLIQ, {1 - ss, 1, vl, dl, (1 - x3) * hlb + x3 * hco2(t, p, hg, hsol, ps), pc, 0, 1,
                   1 - (1 - x3) * xs - x3, (1 - x3) * xs, x3});
  block(w, IPGAS, {0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0});
  solid_and_tail(w, t, p, ss, p);
  return w;
}

/// Gas set with CO2 fraction x3, salt fraction of the gas xsg; p1 the pressure of set 1, xlc
/// the solubility of set 1.
Words gas(i64 n, i64 m, double t, double p, double x3, double ss, double xsg, double p1, double xlc, double c = 1.0) {
  Words w(static_cast<std::size_t>(DIMS.NSEC), 0.0);
  double pc, dg, vg, hg, dla, hla, vo, rho;
  PCAP(1e-6, t, pc, m);
  EXPECT_TRUE(GASPROP(p, t, 1 - x3, dg, vg, hg, n));
  DENLIQ(t, p, xsg, 0.0, dla, hla, vo, rho, 0);
  block(w, IPGAS, {1 - ss, 1, vg, dg, hg, 0, 0, 1e5 / p, 1 - x3 - xsg, xsg, x3});
  block(w, IPLIQ, {0, 0, 1, dla, p1, pc * c, 0, 1, 1 - xsg - xlc, xsg, xlc});
  solid_and_tail(w, t, p, ss, p);
  return w;
}

Words set_words(i64 n, i64 m) {
  const double* a = SECPAR.PAR.at(par_set(n, m) + 1);
  return Words(a, a + DIMS.NSEC);
}

void expect_words(const Words& got, const Words& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << what << " word " << i + 1;
}

double xeq_at(double t) {
  double x = 0;
  HALITE(t, x);
  return x;
}

TEST_F(EosPar, WordsAgreeWithThePropertyRoutines) {
  // At 45 deg C (above the critical temperature of CO2) and at 20 deg C below and above the
  // CO2 saturation pressure (gas-like and liquid-like CO2).
  for (auto [t, p] : {std::pair{45.0, 1e7}, std::pair{20.0, 4e6}, std::pair{20.0, 1e7}}) {
    const std::string at = " at " + std::to_string(t) + " C " + std::to_string(p) + " Pa";
    start({{p, 0.1, 10.3, t}, {p, 10.05, 10.3, t}, {p, 0.1, 0.005, t}, {p, 10.05, 0.005, t}, {p, 1e-8, 0.9999, t},
           {p, 10.05, 1.0, t}});
    const double eq = xeq_at(t), ps = ps_co2(t);
    const double dp = DFAC * p + 1e-10, dt = DFAC * t + 1e-10;
    // Two-phase, without and with solid salt.
    for (i64 n : {1, 2}) {
      const double ss = n == 1 ? 0.0 : 10.05 - 10.0, xs = n == 1 ? 0.1 : eq, sg = 10.3 - 10.0;
      const double x2 = n == 1 ? 0.1 : 10.05;
      expect_words(set_words(n, 1), two_phase(n, 1, t, p, sg, ss, xs, ps), "two-phase set 1" + at);
      expect_words(set_words(n, 2), two_phase(n, 1, t, p + dp, sg, ss, xs, ps), "two-phase set 2" + at);
      const double ss3 = n == 1 ? 0.0 : (x2 + DFAC) - 10.0, xs3 = n == 1 ? 0.1 + DFAC : eq;
      expect_words(set_words(n, 3), two_phase(n, 1, t, p, sg, ss3, xs3, ps), "two-phase set 3" + at);
      expect_words(set_words(n, 4), two_phase(n, 1, t, p, (10.3 - 10.0) + DFAC, ss, xs, ps), "two-phase set 4" + at);
      const double eq5 = xeq_at(t + dt);
      expect_words(set_words(n, 5), two_phase(n, 1, t + dt, p, sg, ss, n == 1 ? 0.1 : eq5, ps), "two-phase set 5" + at);
    }
    // Aqueous, without and with solid salt.
    for (i64 n : {3, 4}) {
      const double ss = n == 3 ? 0.0 : 10.05 - 10.0, xs = n == 3 ? 0.1 : eq;
      double xl1 = 0, yg = 0;
      PVTCX(t, p, n == 3 ? std::min(0.1, 1.1 * eq) : eq, xl1, yg, n);
      expect_words(set_words(n, 1), aqueous(1, t, p, 0.005, ss, xs, xl1, ps), "aqueous set 1" + at);
      expect_words(set_words(n, 2), aqueous(1, t, p + dp, 0.005, ss, xs, xl1, ps), "aqueous set 2" + at);
      expect_words(set_words(n, 4), aqueous(1, t, p, 0.005 + DFAC, ss, xs, xl1, ps), "aqueous set 4" + at);
      expect_words(set_words(n, 5), aqueous(1, t + dt, p, 0.005, ss, n == 3 ? 0.1 : xeq_at(t + dt), xl1, ps),
                   "aqueous set 5" + at);
    }
    // Gas, with salt in the gas and with solid salt.
    for (i64 n : {5, 6}) {
      const double ss = n == 5 ? 0.0 : 10.05 - 10.0, xsg = n == 5 ? 1e-8 : 0.0, x3 = n == 5 ? 0.9999 : 1.0;
      double xlc = 0, yg = 0;
      PVTCX(t, p, n == 5 ? 1e-8 : eq, xlc, yg, n);
      expect_words(set_words(n, 1), gas(n, 1, t, p, x3, ss, xsg, p, xlc), "gas set 1" + at);
      expect_words(set_words(n, 2), gas(n, 1, t, p + dp, x3, ss, xsg, p, xlc), "gas set 2" + at);
      const double d3 = x3 >= 1.0 - DFAC ? -DFAC : DFAC;
      expect_words(set_words(n, 4), gas(n, 1, t, p, x3 + d3, ss, xsg, p, xlc), "gas set 4" + at);
      expect_words(set_words(n, 5), gas(n, 1, t + dt, p, x3, ss, xsg, p, xlc), "gas set 5" + at);
    }
    // Saturations and mass fractions of every set sum to 1.
    for (i64 n = 1; n <= 6; ++n)
      for (i64 m = 1; m <= 5; ++m) {
        EXPECT_NEAR(W(n, m, IPGAS, PW_SAT) + W(n, m, IPLIQ, PW_SAT) + W(n, m, IPSOL, PW_SAT), 1.0, 1e-15);
        for (i64 ip : {IPGAS, IPLIQ, IPSOL})
          EXPECT_NEAR(W(n, m, ip, pw_mass(1)) + W(n, m, ip, pw_mass(2)) + W(n, m, ip, pw_mass(3)), 1.0, 1e-15);
      }
    // FUGCO2: the fugacity coefficient of the element's last solubility evaluation (the
    // fifth set in the two-phase state).
    double xl = 0, yg = 0;
    PVTCX(t + dt, p, 0.1, xl, yg, 1);
    EXPECT_EQ(ELEMTAB.FUGCO2(1), PHICO2);
    TearDown();
    SetUp();
  }
}

TEST_F(EosPar, PureCo2GasOptionAndEvaporationModel) {
  // IE(16) = 1: the gas is pure CO2 from the table; IE(12) = 1 takes the water content of
  // the gas from the vapour over the brine.
  setup_tables({{1e7, 0.1, 10.3, 45.0}});
  OPTIONS.IE(16) = 1;
  OPTIONS.IE(12) = 1;
  EOS();
  double dg, vg, hg, psatb, dv, uv;
  NCG(45.0, 1e7, dg, vg, hg);
  SATB(45.0, 0.1, psatb);
  SUPST(45.0, psatb, dv, uv);
  EXPECT_EQ(W(1, 1, IPGAS, PW_DEN), dg);
  EXPECT_EQ(W(1, 1, IPGAS, PW_ENTH), hg);
  EXPECT_EQ(W(1, 1, IPGAS, pw_mass(1)), dv / dg);
  EXPECT_EQ(TMXEOS, 105.0);
}

TEST_F(EosPar, DiffusionWords) {
  // NB = 8. Element 1 aqueous with PHI 0.3 and TORT 0; element 2 two-phase and element 3 gas
  // in a domain with TORT = -0.5 (its absolute value) at P = 1e5 Pa; TEXP = 0.
  setup_tables({{1e7, 0.1, 0.005, 45.0, 1, 0.3}, {1e5, 0.1, 10.3, 45.0, 2, 0.25}, {1e5, 0.0, 0.9999, 45.0, 2, 0.25}},
               4, 8);
  ROCKTAB.TORT(2) = -0.5;
  EOS();
  EXPECT_DOUBLE_EQ(W(1, 1, IPLIQ, PW_DIFS), W(1, 1, IPLIQ, PW_DEN) * 0.3 * std::cbrt(0.3));
  EXPECT_EQ(W(1, 1, IPLIQ, PW_DIFF), 1.0);
  EXPECT_EQ(W(1, 1, IPGAS, PW_DIFS), 0.0);
  EXPECT_EQ(W(1, 1, IPGAS, PW_DIFF), 1.0);
  double krl, krg;
  const double sg = 10.3 - 10.0;
  RELP(sg, krl, krg, 2);
  EXPECT_DOUBLE_EQ(W(2, 1, IPGAS, PW_DIFS), W(2, 1, IPGAS, PW_DEN) * 0.25 * 0.5 * krg);
  EXPECT_EQ(W(2, 1, IPGAS, PW_DIFF), 1.0);  // 1e5/P at 1e5 Pa
  EXPECT_EQ(W(2, 2, IPGAS, PW_DIFF), 1e5 / (1e5 + DFAC * 1e5 + 1e-10));
  RELP(0.0 + sg, krl, krg, 2);  // KRL of RELP(SS + SG)
  EXPECT_DOUBLE_EQ(W(2, 1, IPLIQ, PW_DIFS), W(2, 1, IPLIQ, PW_DEN) * 0.25 * 0.5 * krl);
  RELP(1.0, krl, krg, 2);
  EXPECT_DOUBLE_EQ(W(3, 1, IPGAS, PW_DIFS), W(3, 1, IPGAS, PW_DEN) * 0.25 * 0.5 * krg);
  EXPECT_EQ(W(3, 1, IPLIQ, PW_DIFS), 0.0);
  // With TEXP the gas diffusivity factor scales as ((T + 273.15)/273.15)^TEXP.
  PARAMS.TEXP = 1.8;
  STEPSTATE.KC = 1;
  EOS();
  EXPECT_DOUBLE_EQ(W(2, 1, IPGAS, PW_DIFF), std::pow(318.15 / 273.15, 1.8));
  // Two-phase with TORT = 0: SG^3 (PHIF SG)^(1/3) and (1 - SG)^3 (PHIF (1 - SG))^(1/3).
  ROCKTAB.TORT(2) = 0.0;
  EOS();
  const double g7 = W(2, 1, IPGAS, PW_DEN) * 0.25 * 0.027 * std::cbrt(0.25 * 0.3);
  const double l7 = W(2, 1, IPLIQ, PW_DEN) * 0.25 * 0.343 * std::cbrt(0.25 * 0.7);
  EXPECT_NEAR(W(2, 1, IPGAS, PW_DIFS), g7, 1e-13 * g7);
  EXPECT_NEAR(W(2, 1, IPLIQ, PW_DIFS), l7, 1e-13 * l7);
  // Aqueous sets of isothermal runs with diffusion end with P.
  setup_tables({{1e7, 0.1, 0.005, 45.0}}, 3, 8);
  EOS();
  EXPECT_EQ(PW(1, 1), 1e7);
}

TEST_F(EosPar, CapillaryScaling) {
  start({{1e7, 0.1, 10.3, 45.0}, {1e7, 0.1, 0.005, 45.0}, {1e7, 0.0, 0.9999, 45.0}});
  std::vector<double> pc0;
  for (i64 n = 1; n <= 3; ++n) pc0.push_back(W(n, 1, IPLIQ, PW_PCAP));
  OPTIONS.MOPR(6) = 1;
  for (i64 n = 1; n <= 3; ++n) ELEMTAB.PCSCALE(n) = 2.0;
  EOS();
  EXPECT_DOUBLE_EQ(W(1, 1, IPLIQ, PW_PCAP), 2.0 * pc0[0]);
  EXPECT_EQ(W(2, 1, IPLIQ, PW_PCAP), pc0[1]);  // aqueous: not scaled
  EXPECT_DOUBLE_EQ(W(3, 1, IPLIQ, PW_PCAP), 2.0 * pc0[2]);
  EXPECT_LT(pc0[0], 0.0);
  EXPECT_LT(pc0[2], 0.0);
  EXPECT_EQ(W(3, 1, IPGAS, PW_PCAP), 0.0);
}

TEST_F(EosPar, FixedStateElementsKeepTheirStartUpSets) {
  start({{1e7, 0.1, 0.005, 45.0}, {1e7, 0.1, 0.005, 45.0}}, 4, 6, 1);
  const Words w2 = set_words(2, 1), w25 = set_words(2, 5);
  const double fug = ELEMTAB.FUGCO2(2), delx = DELX(2, 1);
  update({{1, {1e5, 0, 0, 1.0}}, {2, {1e5, 0, 0, 1.0}}});
  EXPECT_NE(set_words(1, 1), w2);
  EXPECT_EQ(set_words(2, 1), w2);
  EXPECT_EQ(set_words(2, 5), w25);
  EXPECT_EQ(ELEMTAB.FUGCO2(2), fug);
  EXPECT_EQ(DELX(2, 1), delx);
}

TEST_F(EosPar, AnElementsWordsDoNotDependOnTheElementsBeforeIt) {
  // Element "A" loses its liquid in the call; "B" (a two-phase element at another pressure)
  // is evaluated before it in one order and after it in the other.
  auto run = [this](bool a_first) {
    std::vector<Elem> els = {{1e7, 0.1, 10.5, 45.0}, {3e6, 0.0, 10.5, 60.0}};
    if (!a_first) std::swap(els[0], els[1]);
    const i64 a = a_first ? 1 : 2;
    start(els);
    update(a, {0, 0, 0.5, 0});
    Words w;
    for (i64 m = 1; m <= DIMS.NEQ1; ++m) {
      Words s = set_words(a, m);
      w.insert(w.end(), s.begin(), s.end());
    }
    EXPECT_EQ(W(a, 1, IPLIQ, PW_SAT), 0.0);
    return w;
  };
  EXPECT_EQ(run(true), run(false));
}

TEST_F(EosPar, ListingsAtMop5Of7To9) {
  start({{1e7, 0.1, 10.3, 45.0}, {1e7, 0.1, 0.005, 45.0}});
  for (i64 mop5 : {7, 8, 9}) {
    fio::close(UNIT_OUT);
    fio::open(UNIT_OUT, "flow.out", fio::Status::Replace);
    PARAMS.MOP(5) = mop5;
    STEPSTATE.KCYC = 12;
    STEPSTATE.ITER = 0;
    EOS();
    auto l = out();
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[1], " %%%%%%%%%% E O S %%%%%%%%%% E O S %%%%%%%%%%  [KCYC,ITER] = [     12,  0]");
    EXPECT_EQ(l[4], " PRIMARY VARIABLES");
    EXPECT_EQ(l[6], fio::format(F::FMT_PV_ELEM, {"E001 ", fio::Out::reals(PRIMVAR.X.at(1), 4)}));
    EXPECT_EQ(l[8], "");
    EXPECT_EQ(l[9], " SECONDARY PARAMETERS");
    // Element 1, set 1, with the salt fraction of the water-salt system and the CO2 fraction
    // of the fluids.
    const double sl = W(1, 1, IPLIQ, PW_SAT), dl = W(1, 1, IPLIQ, PW_DEN), sg = W(1, 1, IPGAS, PW_SAT);
    const double dg = W(1, 1, IPGAS, PW_DEN), xcl = W(1, 1, IPLIQ, pw_mass(3)), xcg = W(1, 1, IPGAS, pw_mass(3));
    const double salt = W(1, 1, IPLIQ, pw_mass(2)) * sl * dl / (sl * dl * (1.0 - xcl));
    const double co2 = (xcg * sg * dg + xcl * sl * dl) / (sg * dg + sl * dl);
    std::string e1 = fio::format(F::FMT_DUMP_ELEM, {"E001 ", salt, co2, fio::Out::reals(SECPAR.PAR.at(1), DIMS.NSEC)});
    std::string text;
    for (std::size_t i = 10; i < l.size(); ++i) text += l[i] + "\n";
    ASSERT_EQ(text.substr(0, e1.size() + 1), e1 + "\n") << mop5;
    EXPECT_NEAR(salt, 0.1, 1e-15);
    std::vector<double> set2(SECPAR.PAR.at(par_set(1, 2) + 1), SECPAR.PAR.at(par_set(1, 2) + 1) + DIMS.NSEC);
    if (mop5 == 9)
      for (i64 w = 0; w < DIMS.NSEC; ++w)
        set2[static_cast<std::size_t>(w)] = (set2[static_cast<std::size_t>(w)] - SECPAR.PAR(w + 1)) / DELX(1, 1);
    std::string s2 = fio::format(F::FMT_DUMP_SET, {fio::Out::reals(set2.data(), DIMS.NSEC)});
    // Per element an empty record, the element line and 3 records of 10 words; from 8 on
    // each further set adds an empty record and 3 records.
    EXPECT_EQ(l.size() - 10, mop5 == 7 ? 2u * 5u : 2u * (5u + 4u * 4u)) << mop5;
    if (mop5 >= 8) EXPECT_EQ(text.substr(e1.size() + 1, s2.size()), s2) << mop5;
    if (mop5 == 9) {
      EXPECT_EQ(set2[static_cast<std::size_t>(DIMS.NSEC - 2)], 0.0);  // T of the P set
      EXPECT_NEAR(set2[static_cast<std::size_t>(DIMS.NSEC - 1)], 1.0, 1e-7);  // dP/dP
    }
    // One listing per element.
    int elements = 0;
    for (const auto& rec : l)
      if (rec.rfind(" ELEMENT *", 0) == 0) ++elements;
    EXPECT_EQ(elements, 2);
  }
}

}  // namespace test_eos_par
