/// Heat conductivity of a grid block from its rock, brine and CO2 conductivities: brine after
/// the usual saline-water correlation, CO2 from the dense-fluid part of the reference
/// correlation (reduced by the critical temperature 304.1282 K and density 467.6 kg/m3), and
/// rock/fluid mixing by Zimmerman's (1989) spheroidal-pore model.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/dims.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/props.hpp"

namespace {

/// Per rock domain, set by thcond_init: skip flag and depolarization factor of the pores.
struct ThcondState {
  bool started;                ///< thcond_init has run
  Arr1<i64, MNROCK> ISKIP;     ///< 1: the domain keeps the default conductivity
  Arr1<double, MNROCK> ADEP;   ///< depolarization factor A(m) (IE(10) = 1)
};
ThcondState THC;

/// Depolarization factor of spheroidal pores of aspect ratio alpha.
double depolarization(double alpha) {
  if (alpha > 0.0 && alpha < 1.0) {
    double u = std::acos(alpha), s = std::sin(u);
    return (2.0 * u - std::sin(2.0 * u)) / (2.0 * std::tan(u) * s * s);
  }
  if (alpha > 1.0) {
    double u = std::acos(1.0 / alpha), s = std::sin(u), c = std::cos(u);
    return 1.0 / (s * s) - (c * c / (2.0 * s * s * s)) * std::log((1.0 + s) / (1.0 - s));
  }
  return 0.0;
}

}  // namespace

void thcond_init() {
  namespace F = props_fmt;
  i64 opt = OPTIONS.IE(10);
  fio::write(UNIT_OUT, F::FMT_THCOND_HEAD, {opt});
  for (i64 m = 1; m <= MNROCK; ++m) THC.ISKIP(m) = 0, THC.ADEP(m) = 0.0;
  if (opt > 0) {
    for (i64 m = 1; m <= ROCKTAB.NM; ++m) {
      double cw = ROCKTAB.CWET(m), cd = ROCKTAB.CDRY(m);
      if (opt == 1) {
        fio::write(UNIT_OUT, F::FMT_THCOND_MAT1, {ROCKTAB.MAT(m), cw, cd});
        if (cw <= 0.0) {
          fio::write(UNIT_OUT, F::FMT_THCOND_CWET, {cw});
          stop_run(EXIT_FAILED);
        }
        if (cd == cw) {
          fio::write(UNIT_OUT, F::FMT_THCOND_WARN1);
          THC.ISKIP(m) = 1;
        } else {
          THC.ADEP(m) = depolarization(cd);
        }
      } else if (opt == 2) {
        if (OPTIONS.FE(10 + m) <= 0.0) OPTIONS.FE(10 + m) = cw;
        fio::write(UNIT_OUT, 10 + m < 100 ? F::FMT_THCOND_MAT2 : F::FMT_THCOND_MAT2W,
                   {ROCKTAB.MAT(m), cw, cd, 10 + m, OPTIONS.FE(10 + m)});
        if (cd == cw) {
          fio::write(UNIT_OUT, F::FMT_THCOND_WARN2);
          THC.ISKIP(m) = 1;
        }
      }
    }
  }
  fio::write(UNIT_OUT, F::FMT_THCOND_END);
  if (opt != 0 && opt != 1 && opt != 2) {
    fio::write(UNIT_OUT, F::FMT_THCOND_BADOPT, {opt});
    stop_run(EXIT_FAILED);
  }
  THC.started = true;
}

namespace {

/// Rock/fluid conductivity of porosity phis with fluid conductivity kf (Zimmerman 1989).
double rz89(double ks, double kf, double phis, double alpha, double a) {
  QV_VERSION("(6X,'RZ89     1.00     26 NOVEMBER  2014',6X,'ZIMMERMAN ALG FOR TH. CONDUCTIVITY OF ROCK/FLUID MIXTURES')");
  if (alpha < 0.0) return std::pow(ks, 1.0 - phis) * std::pow(kf, phis);
  double b = kf / ks;
  double r = alpha == 1.0 ? 3.0 * (1.0 - b) / (b + 2.0)
                          : ((1.0 - b) / 3.0) * (4.0 / (2.0 - a * (1.0 - b)) + 1.0 / (1.0 - (1.0 - a) * (1.0 - b)));
  return ks * (b * phis * r + (1.0 - b) * (1.0 - phis)) / ((1.0 - b) * (1.0 - phis) + r * phis);
}

/// Saturation-weighted conductivity between the gas-like kg and the liquid-like kl.
double weigh(double kg, double kl, double s) {
  return PARAMS.MOP(10) == 0 ? kg + (kl - kg) * std::sqrt(std::max(0.0, s)) : kg + (kl - kg) * s;
}

/// The conductivity con of one element (set starting at PAR word n, domain m); false when the
/// brine conductivity has no value (IERFLG = 2).
bool element_cond(i64 n, i64 m, double phi, double p, int which, double& con) {
  const auto& par = SECPAR.PAR;
  const i64 off = n - 1, gas = par_phase(off, IPGAS), liq = par_phase(off, IPLIQ);
  double sg = par(gas + PW_SAT), rhog = par(gas + PW_DEN), xs = par(liq + pw_mass(2));
  double ss = par(par_phase(off, IPSOL) + PW_SAT), t = par(par_temp(off));
  bool dbg = PARAMS.MOP(3) > 5;
  auto lab = [which](const char* s) { return std::string(s) + std::to_string(which) + "="; };
  double rho = std::clamp(rhog, 0.73, 1116.94);
  if (OPTIONS.IE(10) == 2) {
    double cdry = ROCKTAB.CDRY(m);
    double ceff = cdry + (OPTIONS.FE(10 + m) - cdry) * (rho - 0.73) / 1116.21;
    if (dbg) fio::write_list(UNIT_OUT, {lab(" dens"), rhog, lab(" Cwet"), ROCKTAB.CWET(m), lab(" Cdry"), ceff});
    con = weigh(ceff, ROCKTAB.CWET(m), 1.0 - sg);
    if (dbg) fio::write_list(UNIT_OUT, {lab(" S"), 1.0 - sg, lab(" CON"), con});
    return true;
  }
  double kb = 1.0, kc = 1.0;
  if (1.0 - sg > 0.0) {
    if (!brinecond(t, p, xs, kb)) return false;
    if (dbg) fio::write_list(UNIT_OUT, {lab(" T"), t, lab(" P"), p, lab(" Xsalt"), xs, lab(" rkb"), kb});
  }
  if (sg > 0.0) {
    kc = co2cond(t, rho);
    if (dbg) fio::write_list(UNIT_OUT, {lab(" T"), t, lab(" denstest"), rho, lab(" KCO2"), kc});
  }
  double phis = (1.0 - ss) * phi, ks = ROCKTAB.CWET(m), alpha = ROCKTAB.CDRY(m);
  double kl = rz89(ks, kb, phis, alpha, THC.ADEP(m));
  double kg = rz89(ks, kc, phis, alpha, THC.ADEP(m));
  if (dbg)
    fio::write_list(UNIT_OUT, {which == 1 ? lab(" Ss") : lab(" SS"), ss,
                               std::string(" phi") + std::to_string(which) + "s=", phis,
                               lab(" Cwet"), kl, lab(" Cdry"), kg});
  con = weigh(kg, kl, 1.0 - sg);
  if (dbg) fio::write_list(UNIT_OUT, {lab(" S"), 1.0 - sg, lab(" CON"), con});
  return true;
}

}  // namespace

/// Brine conductivity K [W/(m C)] at T, P and NaCl mass fraction XS; a failure of SAT leaves
/// K unwritten (IERFLG = 2).
bool brinecond(double T, double P, double XS, double& K) {
  QV_VERSION("(6X,'BRINECOND 1.00    26 NOVEMBER  2014',6X,'BRINE TH. CONDUCTIVITY')");
  double psw = 0;
  if (!SAT(T, psw)) return false;
  double ps = std::max(101325.0, psw);
  double tt = std::max(0.0, T - 150.0) / 103.0;
  K = (0.568 + 0.001688 * T - 6e-6 * T * T) * (1.0 + 1.1e-9 * std::max(0.0, P - ps) * (1.0 + tt * tt)) /
      (1.0 + 0.22 * XS);
  return true;
}

/// CO2 conductivity [W/(m C)] at T and density RHO (limited to 0.73..1116.94 kg/m3).
double co2cond(double T, double RHO) {
  QV_VERSION("(6X,'CO2COND   1.00    26 NOVEMBER  2014',6X,'CO2 TH. CONDUCTIVITY')");
  static constexpr double N[10] = {7.69857587, 0.159885811, 1.56918621, -6.7340079, 16.3890156,
                                   3.69415242, 22.3205514, 66.142095, -0.171779133, 0.00433043347};
  static constexpr double TE[10] = {0, 0, 1.5, 0, 1, 1.5, 1.5, 1.5, 3.5, 5.5};
  static constexpr double DE[10] = {1, 5, 1, 1, 2, 0, 5, 9, 0, 0};
  double rho = std::clamp(RHO, 0.73, 1116.94);
  double tr = (T + 273.15) / 304.1282, dr = rho / 467.6;
  double s1 = 0, s2 = 0;
  for (int i = 0; i < 3; ++i) s1 += N[i] * std::pow(tr, TE[i]) * std::pow(dr, DE[i]);
  for (int i = 3; i < 10; ++i) s2 += N[i] * std::pow(tr, TE[i]) * std::pow(dr, DE[i]);
  return 0.00481384 * (s1 + std::exp(-5.0 * dr * dr) * s2);
}

bool thcond_mixes() { return OPTIONS.IE(10) != 0; }

/// Heat conductivities of the two elements of a connection by IE(10): 0 leaves the defaults,
/// 1 mixes rock (CWET), brine and CO2 conductivities by pore shape (CDRY), 2 scales CDRY with
/// the CO2 density. Reads the tables thcond_init set up; a call before it is a program fault
/// (message, stop). An element whose brine conductivity fails (SAT) keeps its default.
void THCOND(const i64& N1, const i64& N2, const i64& M1, const i64& M2, const double& PHI1,
            const double& PHI2, const double& P1, const double& P2, double& CON1,
            double& CON2) {
  QV_VERSION("(6X,'THCOND   1.00     29 DECEMBER  2014',6X,'CALCULATE THERMAL CONDUCTIVITY FOR BRINE/CO2 MIXTURES')");
  if (!THC.started) {
    fio::write(UNIT_OUT, props_fmt::FMT_THCOND_NOINIT);
    stop_run(EXIT_FAILED);
  }
  if (OPTIONS.IE(10) == 0) return;
  if (THC.ISKIP(M1) == 1 && THC.ISKIP(M2) == 1) return;
  double con = 0;
  if (THC.ISKIP(M1) == 0 && element_cond(N1, M1, PHI1, P1, 1, con)) CON1 = con;
  if (THC.ISKIP(M2) == 0 && element_cond(N2, M2, PHI2, P2, 2, con)) CON2 = con;
}
