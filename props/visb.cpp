/// Viscosity of brine: the viscosity of water substance of the 1975 IAPS release (Release on
/// Dynamic Viscosity of Water Substance, 1975, as printed in the ASME Steam Tables 1977 and
/// in the NBS/NRC Steam Tables, Haar, Gallagher & Kell 1984), times a salt factor.
#include <cmath>

#include "common/params.hpp"
#include "common/version.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {
constexpr double TSTAR = 647.27, RHOSTAR = 317.763;
constexpr double AV[4] = {0.0181583, 0.0177624, 0.0105287, -0.0036744};
// b(i, j), i = power of (1/Tr - 1), j = power of (rho_r - 1).
constexpr double BV[6][5] = {{0.501938, 0.235622, -0.274637, 0.145831, -0.0270448},
                             {0.162888, 0.789393, -0.743539, 0.263129, -0.0253093},
                             {-0.130356, 0.673665, -0.959456, 0.347247, -0.0267758},
                             {0.907919, 1.207552, -0.687343, 0.213486, -0.0822904},
                             {-0.551119, 0.0670665, -0.497089, 0.100754, 0.0602253},
                             {0.146543, -0.0843370, 0.195286, -0.032932, -0.0202595}};
}  // namespace

/// Viscosity [Pa s] of water substance at T [deg C] and density D [kg/m3].
double visc_iaps75(double T, double D) {
  QV_VERSION("(6X,'VISH2O   1.0      22 MARCH     1996',6X,'VISCOSITY OF LIQUID WATER OR VAPOR AS FUNCTION OF',' TEMPERATURE, PRESSURE AND DENSITY (ASME, 1977)')");
  PropMemo* memo = prop_memo();
  if (memo) {
    if (const double* v = memo->visw75.find({T, D})) return v[0];
  }
  double tr = (T + 273.15) / TSTAR;
  double dr = D / RHOSTAR;
  double mu0 = 1e-6 * std::sqrt(tr) / (AV[0] + AV[1] / tr + AV[2] / (tr * tr) + AV[3] / (tr * tr * tr));
  double s = 0.0, ti = 1.0;
  for (int i = 0; i < 6; ++i) {
    double dj = 1.0;
    for (int j = 0; j < 5; ++j) {
      s += BV[i][j] * ti * dj;
      dj *= dr - 1.0;
    }
    ti *= 1.0 / tr - 1.0;
  }
  const double mu = mu0 * std::exp(dr * s);
  if (memo) memo->visw75.put({T, D}, {mu});
  return mu;
}

/// Brine viscosity VB [Pa s] at T and NaCl mass fraction XS; the water viscosity is taken at
/// the density of water at T and the reference pressure of COBRI for P (the DWREF that COBRI
/// leaves for the same T and P). PSB and PSW are not used. A failure of SAT or COWAT leaves
/// VB unwritten (IERFLG = 2).
bool VISB(const double& T, const double& P, const double& PSB, const double& PSW,
          const double& XS, double& VB) {
  QV_VERSION("(6X,'VISB     1.1       2 June      2005',6X,'VISCOSITY OF BRINE AS FUNCTION OF T, P AND SALT',' MASS FRACTION')");
  double psw = 0, dw = 0, uw = 0;
  if (!SAT(T, psw) || !COWAT(T, brine_ref_pressure(P, psw), dw, uw)) return false;
  double vw = visc_iaps75(T, dw);
  if (OPTIONS.IE(14) >= 1) {
    VB = vw;
    return true;
  }
  double m = XS / AMNACL / (1.0 - XS) * 1000.0;
  VB = vw * (1.0 + 0.0816 * m + 0.0122 * m * m + 1.28e-4 * m * m * m +
             6.29e-4 * T * (1.0 - std::exp(-0.7 * m)));
  return true;
}
