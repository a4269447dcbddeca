/// Density and enthalpy of CO2-free NaCl brine: apparent molar volume of NaCl with a
/// compressibility term scaled by the critical temperature of the solution, and three
/// enthalpy correlations chosen by IE(15): Lorenz et al. (2000, default), Michaelides (1981)
/// and a 1978 polynomial in T and the salt fraction.
#include <algorithm>
#include <cmath>

#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {

/// Critical temperature [deg C] of an NaCl solution of mass fraction XS by Newton iteration;
/// false after 30 iterations without convergence.
bool tcrit(double XS, double& TC) {
  QV_VERSION("(6X,'TCRIT    1.0       5 November  1999',6X,'CRITICAL T OF NACL SOLUTIONS AS A FUNCTION OF SALINITY')");
  double l = 374.1;
  for (int it = 0; it < 30; ++it) {
    double f = -92.68248181476149 - 100.0 * XS + 0.43077335 * l - 0.00062561155 * l * l +
               3.6441625e-7 * l * l * l;
    double fp = 0.43077335 - 0.0012512231 * l + 1.09324875e-6 * l * l;
    double d = f / fp;
    l -= d;
    if (std::abs(d) <= 0.1) {
      TC = std::max(374.15, l);
      return true;
    }
  }
  return false;
}

/// Molality of NaCl of mass fraction XS [mol/kg water].
double molality(double XS) { return XS / AMNACL / std::max(1e-10, 1.0 - XS) * 1000.0; }

/// What the brine density takes from the salt fraction XS alone: the critical temperature TC
/// of the solution and x^1.5 of its NaCl mole fraction x; false when the critical
/// temperature does not converge.
bool salt_terms(double XS, double& TC, double& X15) {
  PropMemo* memo = prop_memo();
  if (memo && memo->tcrit.recall({XS}, TC, X15)) return true;
  if (!tcrit(XS, TC)) return false;
  const double m = molality(XS);
  const double x = m / (1000.0 / AMH2O + m);
  X15 = std::pow(x, 1.5);
  if (memo) memo->tcrit.put({XS}, {TC, X15});
  return true;
}

/// Deviation of the brine enthalpy from that of water (Lorenz et al., 2000) plus the water
/// enthalpy at max(P, PSW).
bool brinen(double T, double P, double PSW, double XS, double& HB) {
  QV_VERSION("(6X,'BRINEN   1.0       5 October   2000',6X,'DEVIATION OF BRINE ENTHALPY vs. T',' AND SALT MASS FRACTION after Lorenz et al.')");
  double w = 100.0 * XS;
  double a = 0.2985 - 0.07819 * T + 3.479e-4 * T * T - 1.203e-6 * T * T * T;
  double b = -0.07257 + 0.002169 * T - 1.809e-5 * T * T + 5.91e-8 * T * T * T;
  double c = 0.001071 - 3.343e-5 * T + 3.45e-7 * T * T - 1.131e-9 * T * T * T;
  double pp = std::max(P, PSW), dw = 0, uw = 0;
  if (!COWAT(T, pp, dw, uw)) return false;
  HB = 1000.0 * w * (a + b * w + c * w * w) + pp / dw + uw;
  return true;
}

}  // namespace

double brine_ref_pressure(double P, double PSW) {
  return OPTIONS.IE(14) >= 1 ? std::max(P, PSW) : PSW + std::max(1000.0, P - PSW);
}

/// Density DB and enthalpy HB of CO2-free brine at T, P with NaCl mass fraction XS; PSB and
/// PSW are the vapour pressures of brine and water at T. DWREF receives the water density at
/// the reference pressure. At or above the critical temperature of the solution the state is
/// out of range (IERFLG = 2).
bool COBRI(const double& T, const double& P, const double& PSB, const double& PSW,
           const double& XS, double& DB, double& HB) {
  QV_VERSION("(6X,'COBRI    1.0       2 February  2014',6X,'DENSITY AND ENTHALPY OF LIQUID BRINE AS FUNCTION OF T, P',' AND SALT MASS FRACTION',/,47X,'choose brine enthalpy correlation by IE(15);',' default is Lorenz et al. (2000)')");
  if (OPTIONS.IE(14) >= 1) {
    double pp = brine_ref_pressure(P, PSW), d = 0, u = 0;
    if (!COWAT(T, pp, d, u)) return false;
    DWREF = d;
    DB = d;
    HB = pp / d + u;
    return true;
  }
  double dw0 = 0, uw0 = 0, dw1 = 0, uw1 = 0;
  if (!COWAT(T, PSW, dw0, uw0)) return false;
  double v0 = 1000.0 / dw0;
  double hw0 = PSW / dw0 + uw0;
  double delp = std::max(1000.0, P - PSW);
  if (!COWAT(T, brine_ref_pressure(P, PSW), dw1, uw1)) return false;  // at PSW + delp
  DWREF = dw1;
  double hw1 = (PSW + delp) / dw1 + uw1;

  double tc = 0, x15 = 0;
  if (!salt_terms(XS, tc, x15)) {
    STEPSTATE.IERFLG = 2;
    return false;
  }
  if (!(T < tc)) {  // the compressibility term has no value at and above the critical T
    STEPSTATE.IERFLG = 2;
    fio::write(UNIT_OUT, props_fmt::FMT_COBRI_RANGE, {T, XS});
    return false;
  }
  double m = molality(XS);
  const double r = 1.0 - (T + 273.15) / (tc + 273.15);
  double u = r * std::sqrt(std::sqrt(r));  // r^1.25
  double c = 3.1975 / (3.1975 - v0);
  double vphi = (448.55 - 261.07 * v0) * v0 - 167.219 + c * c * std::sqrt(m) * (13.97 * v0 - 13.644);
  double d0 = 1000.0 * (1000.0 + AMNACL * m) / (1000.0 * v0 + m * vphi);
  double db = d0 / (1.0 - 1.14e-6 * 0.0001450377 * (P - PSB) / (u + 0.005 - 5.6 * x15));
  if (!(std::isfinite(db) && db > 0.0)) {
    STEPSTATE.IERFLG = 2;
    fio::write(UNIT_OUT, props_fmt::FMT_COBRI_RANGE, {T, XS});
    return false;
  }

  double hb = 0;
  i64 opt = OPTIONS.IE(15);
  if (opt == 1 || opt == 2) {
    double e = 1000.0 + AMNACL * m;
    double f = 1.0 - 1000.0 / e;
    double h0;
    if (opt == 1) {  // Michaelides (1981)
      double s0 = -9633.6 + 166.58 * T - 0.90963 * T * T + 0.0017965 * T * T * T;
      double s1 = -4080.0 + 68.577 * T - 0.36524 * T * T + 7.1924e-4 * T * T * T;
      double s2 = 286.49 - 4.6856 * T + 0.0249667 * T * T - 4.9e-5 * T * T * T;
      h0 = (1000.0 / e) * hw0 +
           1000.0 * (f * 4.184 * (0.16792 * T * T - 8.3624e-4 * T * T * T - 25.9293 * T) / AMNACL +
                     (4.184 * m / e) * (s0 + s1 * m + s2 * m * m));
    } else {
      double xx = std::max(0.05, f);
      double n = 1.225 - 0.4617 * xx + 5.58 * xx * xx * xx -
                 xx * xx * (1.002 + 5.371 * xx * xx + 4.615 * xx * xx * xx);
      h0 = 2326.0 * std::pow(1.8 * T + 32.0, n) *
           (0.2447 + 0.5337 * xx + 1.379 * xx * xx - 6.679 * xx * xx * xx + 9.47 * xx * xx * xx * xx);
      if (f <= 0.05) h0 = hw0 + f * (h0 - hw0) / 0.05;
    }
    hb = h0 * (1.0 + (hw1 - hw0) / (hw0 * delp) * (P - PSB));
  } else if (!brinen(T, P, PSW, XS, hb)) {
    return false;
  }
  DB = db;
  HB = hb;
  return true;
}
