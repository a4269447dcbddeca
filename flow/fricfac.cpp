/// Wellbore friction permeability: the aqueous flow in a wellbore connection treated as pipe
/// flow (hydraulic diameter from the rock permeability, Swamee-Jain friction factor, fully
/// rough limit), turned into an equivalent permeability blended with the wellbore one.
#include <algorithm>
#include <cmath>

#include "common/elemtab.hpp"
#include "common/flowres.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "flow/connflux.hpp"

namespace {
/// Friction factor at Reynolds number re of a pipe of diameter dh and roughness e; ret is
/// the threshold of fully rough flow.
double friction(double re, double ret, double e, double dh) {
  if (re <= 1.0) return 1.0;
  if (re <= ret) {
    double l = std::log10(e / (3.7 * dh) + 5.74 / std::pow(re, 0.9));
    return 0.25 / (l * l);
  }
  double l = 1.14 - 2.0 * std::log10(e / dh);
  return 1.0 / (l * l);
}
}  // namespace

void FRICFAC(const i64& I, const i64& N1, const i64& N2, const i64& b1, const i64& b2, const i64& m1,
             const i64& m2, const double& D1, const double& D2, const double& D, double& K1, double& K2,
             const double& AREA, const double& G, const double& v, const double& dpx) {
  const auto& par = SECPAR.PAR;
  ElemTab& E = ELEMTAB;
  double mu1 = par(b1 + PW_VIS), mu2 = par(b2 + PW_VIS);
  double rho1 = par(b1 + PW_DEN), rho2 = par(b2 + PW_DEN);
  double kmax1 = E.PERM(3, N1), kmax2 = E.PERM(3, N2);
  if (rho1 <= 100.0 || rho2 <= 100.0) {
    K1 = std::min((E.KVERT(N1) + kmax1) / 2.0, kmax1);
    K2 = std::min((E.KVERT(N2) + kmax2) / 2.0, kmax2);
    return;
  }
  double per1 = ROCKTAB.PER(3, m1), per2 = ROCKTAB.PER(3, m2);
  if (!(per1 > 0.0 && per2 > 0.0)) return;  // no pipe: keep the permeabilities passed in
  double rhoi = (rho1 * D1 + rho2 * D2) / D, mui = (mu1 * D1 + mu2 * D2) / D;
  double dh1 = 2.0 * std::sqrt(8.0 * per1), dh2 = 2.0 * std::sqrt(8.0 * per2);
  double dhi = (dh1 + dh2) / 2.0;
  double re = v * rhoi * dhi / mui;
  FLOWRES.REYNUM(I) = re;
  double e = 0.001 * dhi;
  double ret = 3500.0 / (dhi * e);
  double fi = (friction(re, ret, e, dh1) * D1 + friction(re, ret, e, dh2) * D2) / D;
  FLOWRES.FRICT(I) = fi;
  double gm =
      std::sqrt(std::abs((G * rhoi - dpx) / ((1.0 / rho2 - 1.0 / rho1) / D + fi / (2.0 * dhi * rhoi))));
  double c = 2.0 / (fi * gm);
  if (!(gm > 0.0) || !std::isfinite(c)) return;  // no mass flux: keep the permeabilities
  double k1 = dh1 * mu1 * c, k2 = dh2 * mu2 * c;
  switch (PARAMS.MOP(17)) {
    case 1:
      K1 = std::min((E.KVERT(N1) + k1) / 2.0, kmax1);
      K2 = std::min((E.KVERT(N2) + k2) / 2.0, kmax2);
      break;
    case 2:
      K1 = std::min(std::sqrt(k1 * E.KVERT(N1)), kmax1);
      K2 = std::min(std::sqrt(k2 * E.KVERT(N2)), kmax2);
      break;
    default:
      return;  // K1, K2 as passed in; KVERT is not overwritten by them
  }
  E.KVERT(N1) = K1;
  E.KVERT(N2) = K2;
}
