/// Salt and dissolution properties: halite solubility, density and enthalpy, heat of
/// dissolution of CO2, permeability reduction by precipitated salt, and the enthalpy factor
/// of subsaturated dissolved CO2.
#include <algorithm>
#include <cmath>

#include "common/params.hpp"
#include "common/version.hpp"
#include "props/props.hpp"

/// Specific heat of dissolution HSOL [J per kg CO2] of CO2 in brine of NaCl fraction XS.
void SOLUT(const double& T, double& HSOL, const double& XS) {
  QV_VERSION("(6X,'SOLUT    1.2       2 June      2005',6X,'HEAT OF SOLUTION OF CO2 AS FUNCTION OF T AND SALT MASS FRACTION')");
  double xs = OPTIONS.IE(14) >= 1 ? 0.0 : XS;
  double tk = T + 273.15;
  double m = xs / AMNACL / (1.0 - xs) * 1000.0;
  double g = m * std::log(10.0) * (-7.17823e-4 + 9.87708e-6 * T - 3.11478e-8 * T * T + 4.32932e-11 * T * T * T);
  double t2 = T * T, t3 = t2 * T, t4 = t3 * T, t5 = t4 * T;
  double k = 783.666 + 19.6025 * T + 0.820574 * t2 - 0.00740674 * t3 + 2.1838e-5 * t4 - 2.20999e-8 * t5;
  double kp = 19.6025 + 1.641148 * T - 0.02222022 * t2 + 8.7352e-5 * t3 - 1.104995e-7 * t4;
  HSOL = -(RGAS_BRIMA * tk * tk * (g + kp / k)) / AMCO2;
}

/// Equilibrium NaCl mass fraction XEQ of halite-saturated brine at T.
void HALITE(const double& T, double& XEQ) {
  QV_VERSION("(6X,'HALITE   1.0      25 FEBRUARY  1993',6X,'EQUILIBRIUM HALITE SOLUBILITY')");
  XEQ = (26.218 + 0.0072 * T + 1.06e-4 * T * T) * 0.01;
}

/// Halite density [kg/m3] at T, P.
double DHAL(const double& T, const double& P) {
  QV_VERSION("(6X,'DHAL     1.0      11 MARCH     1996',6X,'HALITE DENSITY AS FUNCTION OF T AND P')");
  return 2165.0 * std::exp(-1.2e-4 * T + 4e-11 * P);
}

/// Halite specific enthalpy [J/kg] at T.
double HHAL(const double& T) {
  QV_VERSION("(6X,'HHAL     1.0       5 November  1999',6X,'HALITE SPECIFIC ENTHALPY AS FUNCTION OF T')");
  return (-0.120453 + 12.0453 * T + 0.00195 * T * T) * 4184.0 / AMNACL;
}

/// Permeability reduction factor for the active flow porosity fraction PHIF: IE(11) 0 none,
/// 1 power law PHIF**FE(1), 2 series fracture model, 3 series tube model (FE(1) the porosity
/// fraction at which permeability vanishes, FE(2) the fractional length of the pore bodies);
/// 4 and above as 1.
double AKREL(const double& PHIF) {
  QV_VERSION("(6X,'AKREL    1.0      30 MAY       1993',6X,'PERMEABILITY REDUCTION FACTOR AS FUNCTION OF POROSITY',' REDUCTION')");
  i64 opt = OPTIONS.IE(11);
  if (opt <= 0) return 1.0;
  if (opt == 2 || opt == 3) {
    double pr = OPTIONS.FE(1), g = OPTIONS.FE(2);
    double th = std::max(0.0, (PHIF - pr) / (1.0 - pr));
    if (th <= 0.0) return 1e-10;
    if (g <= 0.0) return (opt == 2 ? th * th * th : th * th) + 1e-10;  // no pore bodies
    double w = 1.0 + pr / (g * (1.0 - pr));
    double z = th / (th + w - 1.0);
    if (opt == 2) return th * th * th * (1.0 - g + g / (w * w * w)) / (1.0 - g + g * z * z * z) + 1e-10;
    return th * th * (1.0 - g + g / (w * w)) / (1.0 - g + g * z * z) + 1e-10;
  }
  return std::pow(PHIF, OPTIONS.FE(1)) + 1e-10;
}

/// A (2 - cos(3 pi (R - Q))).
double COSFAC(const double& A, const double& Q, const double& R) {
  return A * (2.0 - std::cos(9.424777960977 * (R - Q)));
}
