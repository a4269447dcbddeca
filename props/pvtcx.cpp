/// Mutual solubility of water and CO2 in NaCl brine: the choice between the low-temperature
/// model (Spycher, Pruess & Ennis-King, GCA 67 (2003) 3015, with the CO2 molar volume from the
/// CO2 table and the salting-out coefficient of Duan & Sun, Chem. Geol. 193 (2003) 257) and
/// the Redlich-Kwong partitioning model, blended by a cubic across 99 to 109 deg C.
#include <algorithm>
#include <cmath>

#include "common/elemtab.hpp"
#include "common/dims.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {

constexpr double T1 = 99.0, T2 = 109.0;
constexpr double AMW_LT = 18.016, AMC_LT = 44.0, MW_LT = 55.506;

/// Results of one model evaluation: XL, YG and the CO2 fugacity coefficient of the gas.
struct Solub {
  double xl, yg, phic;
};

/// FUGA without setting PHICO2.
bool fuga(double T, double P, double& V, double& PHIW, double& PHIC, double& Z) {
  QV_VERSION("(/,6X,'FUGA     1.1      08 October       2013',6X,'FUGACITY COEFFICIENTS OF H2O AND CO2 IN CO2-RICH GAS (REDLICH-KWONG)')");
  double tk = T + 273.15;
  double rho = 0, vis = 0, h = 0;
  if (!NCG(T, P * 1e5, rho, vis, h)) return false;
  double v = 44000.0 / rho;
  double z = P * v / (RBAR * tk);
  double phiw = 0, phic = 0;
  if (v > 27.8 && z > 0.0) {
    double l = std::log((v + 27.8) / v);
    double e = l - 27.8 / (v + 27.8);
    double rt = RBAR * (tk * std::sqrt(tk));
    double aco2 = 7.54e7 - 41300.0 * tk;
    double lnw = std::log(v / (v - 27.8)) + 18.18 / (v - 27.8) - 2.0 * 7.89e7 * l / (rt * 27.8) +
                 aco2 * 18.18 * e / (rt * 27.8 * 27.8) - std::log(z);
    double lnc = std::log(v / (v - 27.8)) + 27.8 / (v - 27.8) - 2.0 * aco2 * l / (rt * 27.8) +
                 aco2 * 27.8 * e / (rt * 27.8 * 27.8) - std::log(z);
    phiw = std::exp(lnw);
    phic = std::exp(lnc);
  }
  if (!(phiw > 0.0 && std::isfinite(phiw) && phic > 0.0 && std::isfinite(phic))) {
    STEPSTATE.IERFLG = 2;
    fio::write(UNIT_OUT, props_fmt::FMT_FUGA_RANGE, {T, P * 1e5, v, z});
    return false;
  }
  V = v;
  Z = z;
  PHIW = phiw;
  PHIC = phic;
  return true;
}

/// The low-temperature model at T, P [Pa], XS.
bool pvtcx_low(double T, double P, double XS, Solub& r) {
  QV_VERSION("(/,6X,'PVTCX    1.1      08 October       2013',6X,'MUTUAL SOLUBILITY OF H2O AND CO2 IN NACL BRINE BELOW 100 C')");
  double v, phiw, phic, z, y, x, gam;
  if (!fuga(T, P / 1e5, v, phiw, phic, z)) return false;
  double m = 1000.0 * XS / ((1.0 - XS) * AMNACL);
  YH2O(T, P / 1e5, phiw, phic, y, x, v, m, m, 0.0, 0.0, gam);
  double w = (MW_LT + 2.0 * m) * x / (1.0 - x) * AMC_LT;
  r.xl = w / (1000.0 + AMNACL * m + w);
  r.yg = AMW_LT * y / ((1.0 - y) * AMC_LT + AMW_LT * y);
  r.phic = phic;
  return true;
}

}  // namespace

double blend_cubic(double t, double d1, double d2, double f1, double g1, double f2, double g2) {
  double s1 = (g1 - f1) / d1, s2 = (g2 - f2) / d2;
  double dd1 = 10.0 * s1, dd2 = 10.0 * s2;
  double c2 = 3.0 * (f2 - f1) - 2.0 * dd1 - dd2;
  double c3 = -2.0 * (f2 - f1) + dd1 + dd2;
  return f1 + t * (dd1 + t * (c2 + t * c3));
}

/// CO2 mass fraction XL of gas-saturated brine and water mass fraction YG of the gas at T,
/// P, XS; PHICO2 receives the CO2 fugacity coefficient of this evaluation (blended across 99
/// to 109 deg C like XL and YG), RKSTATE the state of its last Redlich-Kwong evaluation.
/// IE(16) = 1 selects the low-temperature model up to 99 deg C.
bool PVTCX(const double& T, const double& P, const double& XS, double& XL, double& YG,
           const i64& N) {
  PropMemo* memo = prop_memo();
  const double key[3] = {T, P, XS};
  if (memo) {
    if (const double* v = memo->pvtcx.find(key)) {
      const int i = memo->pvtcx.slot(v);
      if (memo->pvtcx_rk_set[i]) RKSTATE = memo->pvtcx_rk[i];
      XL = v[0];
      YG = v[1];
      PHICO2 = v[2];
      return true;
    }
  }
  if (!pvtcx_inputs_ok("PVTCX", T, P, XS)) return false;
  const bool lowopt = OPTIONS.IE(16) == 1;
  RkState s{};
  bool rk = false, noconv = false;
  auto model = [&](bool low, double t, Solub& r) {
    if (low) return pvtcx_low(t, P, XS, r);
    rk = true;
    s = RkState{};
    bool ok = rk_partition(t, P, XS, s, r.xl, r.yg, r.phic);
    noconv = noconv || s.NOCONV == 1;
    return ok;
  };
  Solub r;
  bool ok;
  if (T > T1 && T < T2) {
    Solub f1, g1, f2, g2;
    const double d1 = -1e-8 * T1, d2 = 1e-8 * T2;
    ok = model(lowopt, T1, f1) && model(lowopt, T1 + d1, g1) && model(false, T2, f2) &&
         model(false, T2 + d2, g2);
    if (ok) {
      const double t = (T - T1) / 10.0;
      // Near the water vapour pressure one end may have no CO2-rich gas (XL = 0, YG = 1)
      // while the other has; the cubic can then leave 0..1, which no mass fraction may.
      r.xl = std::clamp(blend_cubic(t, d1, d2, f1.xl, g1.xl, f2.xl, g2.xl), 0.0, 1.0);
      r.yg = std::clamp(blend_cubic(t, d1, d2, f1.yg, g1.yg, f2.yg, g2.yg), 0.0, 1.0);
      r.phic = blend_cubic(t, d1, d2, f1.phic, g1.phic, f2.phic, g2.phic);
    }
  } else {
    ok = model(T <= T1 && lowopt, T, r);
  }
  if (rk) RKSTATE = s;
  if (!ok || !pvtcx_results_ok("PVTCX", T, P, XS, r.xl, r.yg, r.phic)) return false;
  if (noconv) {
    // The partitioning iteration ran out of iterations: its last values are used.
    if (N >= 1 && N <= DIMS.NEL) fio::write(fio::STDOUT, props_fmt::FMT_PVTCX_NOCONV, {ELEMTAB.ELEM(N)});
  }
  XL = r.xl;
  YG = r.yg;
  PHICO2 = r.phic;
  if (memo && !noconv) {  // a call that ran out of iterations is made again, with its message
    const int i = memo->pvtcx.put(key, {r.xl, r.yg, r.phic});
    memo->pvtcx_rk_set[i] = rk;
    if (rk) memo->pvtcx_rk[i] = s;
  }
  return true;
}

/// Molar volume V [cm3/mol], fugacity coefficients PHIW, PHIC and compressibility factor Z of
/// the gas taken as pure CO2 at T and P [bar]; the CO2 density comes from the table. PHICO2
/// receives PHIC. A volume or result without meaning: IERFLG = 2 and a message.
bool FUGA(const double& T, const double& P, double& V, double& PHIW, double& PHIC, double& Z) {
  if (!fuga(T, P, V, PHIW, PHIC, Z)) return false;
  PHICO2 = PHIC;
  return true;
}

/// Mole fractions of water in the gas (Y) and of CO2 in the aqueous phase (X) at T, P [bar]
/// from the fugacity coefficients; molalities M1..M4 (NaCl passed as M1 = M2) give GAMMA.
void YH2O(const double& T, const double& P, const double& PHIW, const double& PHIC, double& Y,
          double& X, const double& V, const double& M1, const double& M2, const double& M3,
          const double& M4, double& GAMMA) {
  QV_VERSION("(/,6X,'YH2O     1.0       8 August    2005',6X,'MOLE FRACTIONS OF H2O IN GAS AND CO2 IN BRINE AT EQUILIBRIUM')");
  double tk = T + 273.15;
  double dp = (P - 1.0) / (RBAR * tk) / 2.303;
  double lkc = (T >= 31.0 || V >= 94.0) ? 1.189 + 0.01304 * T - 5.446e-5 * T * T + 32.6 * dp
                                        : 1.169 + 0.01368 * T - 5.38e-5 * T * T + 32.6 * dp;
  double lkw = -2.209 + 0.03097 * T - 1.098e-4 * T * T + 2.048e-7 * T * T * T + 18.1 * dp;
  double kco2 = ten_to(lkc), kh2o = ten_to(lkw);
  double a = kh2o / (PHIW * P);
  double b = PHIC * P / (MW_LT * kco2);
  double x0 = b * (1.0 - (1.0 - b) / (1.0 / a - b));
  {
    // Salting-out coefficient of CO2 (Duan & Sun 2003), P in bar.
    QV_VERSION("(/,6X,'CALC_GAM 1.0      16 February  2005',6X,'SALTING-OUT COEFFICIENT OF CO2 IN NACL BRINE (DUAN AND SUN, 2003)')");
    double lam = -0.411370585 + 6.07632013e-4 * tk + 97.5347708 / tk - 0.0237622469 * P / tk +
                 0.0170656236 * P / (630.0 - tk) + 1.41335834e-5 * tk * std::log(P);
    double xi = 3.36389723e-4 - 1.9829898e-5 * tk + 0.0021222083 * P / tk -
                0.00524873303 * P / (630.0 - tk);
    GAMMA = std::exp(2.0 * lam * (M2 + 2.0 * M3) + xi * M1 * (M2 + M3) - 0.07 * M4);
  }
  double mc = MW_LT * x0 / ((1.0 - x0) * GAMMA);
  double msum = M1 + M2 + M3 + M4;
  X = mc / (mc + MW_LT + msum);
  if (X >= 0.0) {
    Y = a * (1.0 - msum / (mc + MW_LT + msum) - X);
  } else {
    Y = 1.0;
    X = 0.0;
  }
}
