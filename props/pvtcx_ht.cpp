/// Redlich-Kwong phase partitioning of water and CO2 in NaCl brine (Spycher & Pruess, Transp.
/// Porous Media 82 (2010) 173: high-temperature parameters from 109 deg C on; Spycher, Pruess
/// & Ennis-King, GCA 67 (2003) 3015: low-temperature set up to 99 deg C), with the molar
/// volume solver and the equilibrium constants shared with the gas-mixture routines.
#include <algorithm>
#include <cmath>

#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/props.hpp"

namespace {

constexpr double MW = 55.508;  // mol of water per kg

/// ln phi of component k in a Redlich-Kwong gas (a = am, b = bm, volume v) at the T and P
/// of s, limited to +-306.
double rk_phi(const RkState& s, double bk, double sk, double am, double bm, double v) {
  double z = s.P * v / (RBAR * s.TK);
  double lnphi = (bk / bm) * (z - 1.0) - std::log(s.P * (v - bm) / (RBAR * s.TK)) +
                 (am / (bm * RBAR * s.TK15)) * (2.0 * sk / am - bk / bm) * std::log(v / (v + bm));
  return std::exp(std::clamp(lnphi, -306.0, 306.0));
}

/// Fugacity coefficients of water and CO2 in the low-temperature gas (pure CO2) at VLOW.
void phi_low(const RkState& s, double& phiw, double& phic) {
  phiw = rk_phi(s, 18.18, 7.89e7, s.ALOW, 27.8, s.VLOW);
  phic = rk_phi(s, 27.8, s.ALOW, s.ALOW, 27.8, s.VLOW);
}

/// Fugacity coefficients of water and CO2 in the high-temperature mixture of water fraction y
/// at VHIGH (mixture parameters already set for y).
void phi_high(const RkState& s, double y, double& phiw, double& phic) {
  double sq = std::sqrt(s.AH2O * s.ACO2);
  double sw = y * s.AH2O + (1.0 - y) * s.A12 + y * (1.0 - y) * (1.0 - y) * (s.K2 - s.K1) * sq;
  double sc = (1.0 - y) * s.ACO2 + y * s.A12 - y * y * (1.0 - y) * (s.K2 - s.K1) * sq;
  phiw = rk_phi(s, 15.7, sw, s.AMIX, s.BMIX, s.VHIGH);
  phic = rk_phi(s, 28.25, sc, s.AMIX, s.BMIX, s.VHIGH);
}

}  // namespace

void rk_set_temperature(RkState& s, double T) {
  s.T = T;
  s.TK = T + 273.15;
  s.SQTK = std::sqrt(s.TK);
  s.TK15 = s.TK * s.SQTK;
  s.ACO2L = 7.54e7 - 41300.0 * s.TK;
  s.AH2O = 1.337e8 - 14000.0 * s.TK;
  s.ACO2 = 8.008e7 - 49840.0 * s.TK;
  s.K1 = 0.4228 - 7.422e-4 * s.TK;
  s.K2 = 0.01427 - 4.037e-4 * s.TK;
  s.ALOW = s.ACO2L;
  s.BLOW = 27.8;
  s.DALOW = -41300.0;
}

void rk_set_mixture(RkState& s, double y) {
  double k = s.K2 * y + s.K1 * (1.0 - y);
  double sq = std::sqrt(s.AH2O * s.ACO2);
  s.A12 = sq * (1.0 - k);
  s.AMIX = y * y * s.AH2O + 2.0 * y * (1.0 - y) * s.A12 + (1.0 - y) * (1.0 - y) * s.ACO2;
  s.BMIX = 15.7 * y + 28.25 * (1.0 - y);
  double ds = (0.5 / sq) * (s.ACO2 * (-14000.0) + s.AH2O * (-49840.0));
  s.DAMIX = y * y * (-14000.0) + (1.0 - y) * (1.0 - y) * (-49840.0) +
            2.0 * y * (1.0 - y) * (ds * (1.0 - k) - sq * (-4.037e-4 * y - 7.422e-4 * (1.0 - y)));
}

void rk_set_temperature(double T) { rk_set_temperature(RKSTATE, T); }
void rk_set_mixture(double y) { rk_set_mixture(RKSTATE, y); }

double rk_volume(const RkState& s, double A, double B, double Y) {
  double rtp = RBAR * s.TK / s.P;
  double aps = A / (s.P * s.SQTK);
  // V^3 + c2 V^2 + c1 V + c0 = 0
  double c2 = -rtp, c1 = -(B * B + B * rtp - aps), c0 = -aps * B;
  double t = -c2 / 3.0;
  double p = c1 - c2 * c2 / 3.0;
  double q = 2.0 * c2 * c2 * c2 / 27.0 - c2 * c1 / 3.0 + c0;
  double disc = q * q / 4.0 + p * p * p / 27.0;
  double vmax, vmin;
  if (disc > 0.0) {
    double sd = std::sqrt(disc);
    vmax = vmin = t + std::cbrt(-q / 2.0 + sd) + std::cbrt(-q / 2.0 - sd);
  } else {
    double qq = -p / 3.0;
    double arg = std::clamp((-q / 2.0) / std::sqrt(qq * qq * qq), -1.0, 1.0);
    double phi = std::acos(arg);
    vmax = -1e300, vmin = 1e300;
    for (int j = 0; j < 3; ++j) {
      double r = t + 2.0 * std::sqrt(qq) * std::cos(phi / 3.0 + j * 2.0943951024393335);
      vmax = std::max(vmax, r);
      vmin = std::min(vmin, r);
    }
  }
  if (Y == 0.0 && s.TK < 305.15 && s.P < 73.8 && vmin > B) {
    double g = RBAR * s.TK * std::log((vmax - B) / (vmin - B)) +
               (A / (s.SQTK * B)) * std::log(((vmax + B) / (vmin + B)) * (vmin / vmax)) -
               s.P * (vmax - vmin);
    if (g < 0.0) return vmin;
  }
  return vmax;
}

/// Molar volume V [cm3/mol] of the Redlich-Kwong gas with A, B at the T and P of RKSTATE: the
/// largest real root, or for pure CO2 below its critical point the root of lower Gibbs energy.
void RKVOL(const double& A, const double& B, double& V, const double& Y) {
  V = rk_volume(RKSTATE, A, B, Y);
}

namespace {

/// EQCONST at the T and P of s.
bool eqconst(const RkState& s, double V, double& PSW, double& DP, double& KCO2, double& KH2O,
             double& GAMMA, double M1, double M2, double M3, double M4, double& MSUM) {
  const double T = s.T, TK = s.TK;
  double psw = 0;
  if (!SAT(T, psw)) return false;
  PSW = psw / 1e5;
  double p0 = T > 100.0 ? PSW : 1.0;
  DP = (s.P - p0) / (RBAR * TK) / 2.303;
  double lkw, vw, lkc, vc;
  if (T > 100.0) {
    lkw = -2.1077 + 0.028127 * T - 8.4298e-5 * T * T + 1.4969e-7 * T * T * T - 1.1812e-10 * T * T * T * T;
    vw = 18.1 + 0.03137 * (TK - 373.15);
    vc = 32.6 + 0.03413 * (TK - 373.15);
  } else {
    lkw = -2.209 + 0.03097 * T - 1.098e-4 * T * T + 2.048e-7 * T * T * T;
    vw = 18.1;
    vc = 32.6;
  }
  if (T >= 31.0 || V >= 94.0) {
    if (T > 100.0)
      lkc = 1.668 + 0.003992 * T - 1.156e-5 * T * T + 1.593e-9 * T * T * T;
    else
      lkc = 1.189 + 0.01304 * T - 5.446e-5 * T * T;
  } else {
    lkc = 1.169 + 0.01368 * T - 5.38e-5 * T * T;
  }
  KH2O = ten_to(lkw + vw * DP);
  KCO2 = ten_to(lkc + vc * DP);
  MSUM = M1 + M2 + M3 + M4;
  if (MSUM > 0.0) {
    double lam = 2.216712e-4 * TK + 1.07429 / TK + 2648.08 / (TK * TK);
    double xi = 1.306769e-5 * TK - 20.124 / TK + 5259.48 / (TK * TK);
    GAMMA = std::exp(2.0 * lam * (M2 + 2.0 * M3) + xi * M1 * (M2 + M3) - 0.07 * M4) /
            (1.0 - MSUM / (MW + MSUM));
  } else {
    GAMMA = 1.0;
  }
  return true;
}

}  // namespace

/// Equilibrium constants KCO2, KH2O at pressure, salting-out coefficient GAMMA of CO2 and the
/// molality sum MSUM at the T and P of RKSTATE; V is the gas molar volume (below 31 deg C a
/// volume under 94 cm3/mol means liquid CO2). PSW [bar] is the water vapour pressure.
bool EQCONST(const double& V, double& PSW, double& DP, double& KCO2, double& KH2O,
             double& GAMMA, const double& M1, const double& M2, const double& M3,
             const double& M4, double& MSUM) {
  return eqconst(RKSTATE, V, PSW, DP, KCO2, KH2O, GAMMA, M1, M2, M3, M4, MSUM);
}

bool rk_partition(double T, double P, double XS, RkState& s, double& XL, double& YG,
                  double& PHIC) {
  s.P = P / 1e5;
  s.NOCONV = 0;
  const double pb = s.P;
  double m = 1000.0 * XS / (std::max(1e-10, 1.0 - XS) * AMNACL);
  double psw = 0;
  if (!SAT(T, psw)) return false;
  psw /= 1e5;
  rk_set_temperature(s, T);
  const bool low = T <= 99.0;
  double phiw = 1, phic = 1;

  if (psw / pb >= 1.0) {
    if (low) {
      s.VLOW = rk_volume(s, s.ALOW, 27.8, 0.0);
      phi_low(s, phiw, phic);
    } else {
      rk_set_mixture(s, 1.0);
      s.VHIGH = rk_volume(s, s.AMIX, s.BMIX, 1.0);
      phi_high(s, 1.0, phiw, phic);
    }
    PHIC = phic;
    XL = 0.0;
    YG = 1.0;
    return true;
  }

  double dp, kco2, kh2o, gam, msum;
  double y, x;
  if (low) {
    s.VLOW = rk_volume(s, s.ALOW, 27.8, 0.0);
    phi_low(s, phiw, phic);
    if (!eqconst(s, s.VLOW, psw, dp, kco2, kh2o, gam, m, m, 0.0, 0.0, msum)) return false;
    double a = kh2o / (phiw * pb);
    double b = phic * pb / (MW * kco2 * gam);
    double ynew = std::max(psw / pb, (1.0 - b) * MW / ((1.0 / a - b) * (MW + msum) + msum * b));
    x = std::clamp(b * (1.0 - ynew), 1e-10, 0.9999999999);
    y = ynew;
    if (ynew >= 1.0) x = 0.0, y = 1.0;
  } else {
    // Above 31 deg C only the temperature decides the CO2 branch: the volume is not used.
    if (!eqconst(s, 0.0, psw, dp, kco2, kh2o, gam, m, m, 0.0, 0.0, msum)) return false;
    y = psw / pb;
    double mc = 0.5, phiw0 = 1.0, phic0 = 1.0;
    x = 0;
    bool conv = false;
    for (int it = 0; it < 100 && !conv; ++it) {
      rk_set_mixture(s, y);
      s.VHIGH = rk_volume(s, s.AMIX, s.BMIX, y);
      phi_high(s, y, phiw, phic);
      double gw = 1.0, gc = 1.0;
      if (T > 100.0) {
        double xp = mc / (mc + MW);
        double am = (s.TK - 373.15) * (-0.03084 + 1.927e-5 * (s.TK - 373.15));
        gw = std::exp((2.0 * am * xp - am) * xp * xp);
        gc = std::exp(2.0 * am * xp * (1.0 - xp) * (1.0 - xp));
      }
      double a = kh2o * gw / (phiw * pb);
      double b = phic * pb / (MW * kco2 * gc * gam);
      double ynew = std::max(psw / pb, (1.0 - b) * MW / ((1.0 / a - b) * (MW + msum) + msum * b));
      x = std::clamp(b * (1.0 - ynew), 1e-10, 0.9999999999);
      double mcnew = (MW + msum) * x / (1.0 - x);
      conv = std::abs(y - ynew) / ynew < 1e-4 && std::abs(phiw0 - phiw) / phiw < 1e-4 &&
             std::abs(phic0 - phic) / phic < 1e-4 && std::abs(mc - mcnew) / mcnew < 1e-4;
      y = ynew;
      mc = mcnew;
      phiw0 = phiw;
      phic0 = phic;
    }
    if (!conv) s.NOCONV = 1;
    if (y >= 1.0) x = 0.0, y = 1.0;
  }
  double w = (MW + 2.0 * m) * x / (1.0 - x) * AMCO2;
  PHIC = phic;
  XL = w / (AMNACL * m + 1000.0 + w);
  YG = AMH2O * y / ((1.0 - y) * AMCO2 + AMH2O * y);
  return true;
}

bool pvtcx_inputs_ok(std::string_view who, double T, double P, double XS) {
  if (std::isfinite(T) && std::isfinite(P) && P > 0.0 && XS >= 0.0 && XS < 1.0) return true;
  STEPSTATE.IERFLG = 2;
  fio::write(UNIT_OUT, props_fmt::FMT_PVTCX_RANGE, {T, P, XS, who});
  return false;
}

bool pvtcx_results_ok(std::string_view who, double T, double P, double XS, double XL,
                      double YG, double PHIC) {
  if (XL >= 0.0 && XL <= 1.0 && YG >= 0.0 && YG <= 1.0 && PHIC > 0.0 && std::isfinite(PHIC))
    return true;
  STEPSTATE.IERFLG = 2;
  fio::write(UNIT_OUT, props_fmt::FMT_PVTCX_RANGE, {T, P, XS, who});
  return false;
}

/// CO2 mass fraction XL of gas-saturated brine and water mass fraction YG of the gas at T, P
/// and NaCl mass fraction XS (never with 99 < T < 109); PHICO2 and RKSTATE receive the
/// fugacity coefficient and the state of this evaluation. At or below the water vapour
/// pressure there is no CO2 gas: XL = 0, YG = 1, and PHICO2 is that of CO2 infinitely dilute
/// in the gas. P not above 0, XS outside 0..1, a non-finite input or result: IERFLG = 2.
bool PVTCX_HT(const double& T, const double& P, const double& XS, double& XL, double& YG) {
  QV_VERSION("(/,6X,'PVTCX    2.1      25 April     2008',6X,'PHASE PARTITIONING FOR BRINES TO HIGH TEMPERATURE',/,47X,'OUTPUT: CO2 MASS FRACTION IN BRINE, H2O MASS FRACTION IN GAS')");
  if (!pvtcx_inputs_ok("PVTCX_HT", T, P, XS)) return false;
  RkState s{};
  double xl, yg, phic;
  const bool ok = rk_partition(T, P, XS, s, xl, yg, phic);
  RKSTATE = s;
  if (!ok || !pvtcx_results_ok("PVTCX_HT", T, P, XS, xl, yg, phic)) return false;
  PHICO2 = phic;
  XL = xl;
  YG = yg;
  return true;
}
