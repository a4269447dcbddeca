/// The medium properties that follow porosity and permeability: the capillary-pressure
/// scaling factor of every element (levscale) and the tortuosity of the diffusion terms
/// (TORTCALC).
#include <cmath>

#include "common/blockchem.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/medium.hpp"

using namespace cpl_fmt;

namespace {


/// Scaling factor of element n by the law opt.
double scale_factor(i64 n, i64 opt) {
  const ElemTab& E = ELEMTAB;
  const RockTab& R = ROCKTAB;
  const i64 j = E.EMAT(n);
  const double phi = E.PHI(n);
  const double rp = R.POR(j) > 0 ? phi / R.POR(j) : 0.0;
  double prod = 1;
  i64 c = 0;
  for (i64 d = 1; d <= 3; ++d) {
    if (!(R.PER(d, j) > 0)) continue;
    prod *= E.PERM(d, n) / R.PER(d, j);
    ++c;
  }
  const double rk = c > 0 ? std::pow(prod, 1.0 / static_cast<double>(c)) : 1.0;
  if (!(rp > 0 && rk > 0)) return 1.0;
  const double x = rp / rk;
  switch (opt) {
    case 1:
      return std::sqrt(x);
    case 2:
      return std::pow(x, 0.33333333);
    case 3:
      return std::pow(x, (1 - phi) * 0.5 + phi * 0.33333333);
    default:
      return 1.0;
  }
}

/// Tortuosity of element n at saturation s.
double tortuosity(i64 n, double s) {
  const ElemTab& E = ELEMTAB;
  const RockTab& R = ROCKTAB;
  const i64 j = E.EMAT(n);
  const double t = R.TORT(j);
  if (!(s > 0 && s <= 1)) return 0.0;
  const double sat = s == 1 ? 1.0 : std::pow(s, 2.333333);
  if (t > 0) return t;
  const double phi = E.PHI(n);
  if (t == 0) return std::pow(phi, 0.333333) * sat;
  const double phi0 = BLOCKCHEM.phit0(n) > 0 ? BLOCKCHEM.phit0(n) : PHISTART(n);
  const double phic = R.TORTPC(j);
  // At or below the critical porosity (or with an initial porosity equal to it) the law
  // has no value: no diffusion.
  if (phi0 == phic) return 0.0;
  const double base = (phi - phic) / (phi0 - phic);
  if (!(base > 0)) return 0.0;
  const double tau = -t * sat * std::pow(base, R.TORTN(j));
  return std::isfinite(tau) ? tau : 0.0;
}

}  // namespace

void levscale() {
  QV_VERSION(FMT_VERS_LEVSCALE);
  const i64 nel = FLOWCHEM.nel, opt = OPTIONS.MOPR(6);
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) ELEMTAB.PCSCALE(n) = scale_factor(n, opt);
}

void TORTCALC(i64 n, const Arr1<double, MNEL>& s, Arr1<double, MNEL>& tort) {
#pragma omp parallel for schedule(static) num_threads(team_size(n, TEAM_GRAIN_ELEMENT))
  for (i64 k = 1; k <= n; ++k) tort(k) = tortuosity(k, s(k));
}
