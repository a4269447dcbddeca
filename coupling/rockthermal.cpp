/// Rock thermal properties per element: conductivity and grain specific heat by the laws of
/// the rock domain (RKTHCOND, RKHEATCAP) or from the mineral composition (MINTHCOND,
/// MINHEATCAP). Only finite values are written, and a conductivity or heat capacity only
/// when positive.
#include <cmath>

#include "common/team.hpp"
#include "coupling/medium.hpp"

namespace {


bool positive(double v) { return std::isfinite(v) && v > 0; }

/// The conductivity K at the initial porosity carried to the present one: K^(1 + phit0 - PHI).
double porosity_corrected(double k, double phi0, double phi) {
  return k * std::pow(k, 1 - phi) / std::pow(k, 1 - phi0);
}

/// Conductivity of the law opt at T [deg C] with the coefficients c and reference l0.
double domain_conductivity(i64 opt, double t, double c1, double c2, double c3, double l0) {
  switch (opt) {
    case 1:
      return c1 / (350 + t) + c2;
    case 2:
      return l0 / (c1 + t * c2 * (1 - c3 / l0));
    case 3:
      return l0 / (c1 + t * (c2 - c3 / l0));
    default:
      return 1.0;
  }
}

/// Heat capacity a + bT + c/T^2 + d/sqrt(T) at T [K].
double heat_capacity(const double* c, double t) {
  return c[0] + c[1] * t + c[2] / (t * t) + c[3] / std::sqrt(t);
}

}  // namespace

void RKTHCOND(i64 nel, const Arr1<i64, MNEL>& EMAT, const Arr1<i64, MNROCK>& KTHOPT,
              const Arr1<double, MNROCK>& CWET, const Arr1<double, MNEL>& phit0,
              const Arr1<double, MNEL>& PHI, const Arr1<double, MNEL>& tc_chem,
              const Arr2<double, 3, MNROCK>& KTHCO, Arr1<double, MNEL>& CWETE) {
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    const i64 j = EMAT(n);
    const double k =
        domain_conductivity(KTHOPT(j), tc_chem(n), KTHCO(1, j), KTHCO(2, j), KTHCO(3, j), CWET(j));
    if (k == 1) continue;
    const double v = porosity_corrected(k, phit0(n), PHI(n));
    if (positive(v)) CWETE(n) = v;
  }
}

void RKHEATCAP(i64 nel, const Arr1<i64, MNEL>& EMAT, const Arr1<i64, MNROCK>& CPOPT,
               const Arr1<double, MNEL>& tk_chem, const Arr2<double, 4, MNROCK>& CPCO,
               Arr2<double, MNEL, 4>& CPCOEFEL, Arr1<double, MNEL>& SPHEATE) {
  for (i64 n = 1; n <= nel; ++n) {
    const i64 j = EMAT(n), opt = CPOPT(j);
    const double a = CPCO(1, j), b = CPCO(2, j), c = CPCO(3, j), d = CPCO(4, j);
    double cp;
    if (opt == 1) {
      const double t = tk_chem(n);
      const double co[4] = {a, b, c, d};
      for (i64 k = 1; k <= 4; ++k) CPCOEFEL(n, k) = co[k - 1];
      cp = heat_capacity(co, t);
    } else if (opt == 2) {
      const double t = tk_chem(n) - 273.15;
      CPCOEFEL(n, 1) = a, CPCOEFEL(n, 2) = b, CPCOEFEL(n, 3) = CPCOEFEL(n, 4) = 0;
      // ln T has no value at or below 0 deg C: the element keeps its heat capacity.
      cp = t > 0 ? b + a * std::log(t) : 0.0;
    } else {
      continue;
    }
    if (positive(cp)) SPHEATE(n) = cp;
  }
}

void MINTHCOND(i64 nel, i64 nmin, const Arr1<double, MNEL>& tk_chem,
               const Arr2<double, mmin, 2>& kth_min_coef, const Arr1<double, mmin>&,
               const Arr2<double, MNEL, mmin>& pre, const Arr2<double, MNEL, mmin>& vmol_blk,
               const Arr1<double, MNEL>& phit0, const Arr1<double, MNEL>& PHI, Arr1<double, MNEL>& CWETE) {
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    double vol = 0;
    for (i64 m = 1; m <= nmin; ++m) vol += pre(n, m) * vmol_blk(n, m);
    if (!(vol > 0)) continue;
    const double t = tk_chem(n);
    double g = 1;
    for (i64 m = 1; m <= nmin; ++m) {
      const double a = kth_min_coef(m, 1), b = kth_min_coef(m, 2);
      if (!(pre(n, m) > 0) || (a == 0 && b == 0)) continue;
      g *= std::pow(1 / (a + b * t), pre(n, m) * vmol_blk(n, m) / vol);
    }
    const double v = porosity_corrected(g, phit0(n), PHI(n));
    if (positive(v)) CWETE(n) = v;
  }
}

void MINHEATCAP(i64 nel, i64 nmin, const Arr1<double, mmin>& mw_min, const Arr2<double, mmin, 4>& cp_min_coef,
                Arr2<double, MNEL, mmin>& cp_min_blk, const Arr2<double, MNEL, mmin>& pre,
                const Arr1<double, MNEL>& tk_chem, Arr1<double, MNEL>& SPHEATE,
                Arr2<double, MNEL, 4>& CPCOEFEL) {
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    double total = 0;
    for (i64 m = 1; m <= nmin; ++m) total += pre(n, m);
    if (!(total > 0)) continue;
    const double t = tk_chem(n);
    double co[4] = {0, 0, 0, 0}, c = 0;
    for (i64 m = 1; m <= nmin; ++m) {
      if (!(pre(n, m) > 0)) {
        cp_min_blk(n, m) = 0;
        continue;
      }
      const double cm[4] = {cp_min_coef(m, 1), cp_min_coef(m, 2), cp_min_coef(m, 3), cp_min_coef(m, 4)};
      const double cpm = heat_capacity(cm, t);
      cp_min_blk(n, m) = std::isfinite(cpm) ? cpm : 0.0;
      const double w = (pre(n, m) / total) / (0.001 * mw_min(m));
      for (int k = 0; k < 4; ++k) co[k] += w * cm[k];
      c += w * cpm;
    }
    // A mineral without molar mass gives no heat capacity per kg: nothing is written.
    bool finite = std::isfinite(c);
    for (int k = 0; k < 4; ++k) finite = finite && std::isfinite(co[k]);
    if (!finite) continue;
    for (i64 k = 1; k <= 4; ++k) CPCOEFEL(n, k) = co[k - 1];
    if (c > 0) SPHEATE(n) = c;
  }
}
