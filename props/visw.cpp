/// Short viscosity fits of liquid water and of water vapour.
#include <cmath>

#include "common/version.hpp"
#include "props/props.hpp"

/// Viscosity VW [Pa s] of liquid water at T, P; PS is the saturation pressure at T.
void VISW(const double& T, const double& P, const double& PS, double& VW) {
  QV_VERSION("(6X,'VISW     1.0      22 JANUARY   1990',6X,'VISCOSITY OF LIQUID WATER AS FUNCTION OF',' TEMPERATURE AND PRESSURE')");
  VW = 241.4e-7 * ten_to(247.8 / (T + 133.15)) *
       (1.0 + 1.0467e-11 * (T - 31.85) * (P - PS));
}

/// Viscosity VS [Pa s] of water vapour of density D at T; P is not used.
void VISS(const double& T, const double& P, const double& D, double& VS) {
  QV_VERSION("(6X,'VISS     1.0      22 JANUARY   1990',6X,'VISCOSITY OF VAPOR AS FUNCTION OF',' TEMPERATURE AND PRESSURE')");
  double v0 = 80.4 + 0.407 * T;
  if (T <= 350.0)
    VS = 1e-7 * (v0 - 0.001 * D * (1858.0 - 5.9 * T));
  else
    VS = 1e-7 * (v0 + 0.353 * D + 6.765e-4 * D * D + 1.021e-7 * D * D * D);
}
