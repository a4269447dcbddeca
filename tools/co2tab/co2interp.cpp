/// Interpolation in the CO2 table by the rules of the module's property lookup, and the
/// report of its errors against the equation of state, which the generator prints to judge a
/// grid.
#include <cmath>
#include <iterator>

#include "common/fortio.hpp"
#include "tools/co2tab/co2eos.hpp"
#include "tools/co2tab/co2table.hpp"

namespace co2tab {
namespace {

/// Bisection for g(lo) < x <= g(hi), hi = lo + 1, on g(1..n) ascending.
template <i64 N>
void bracket(const Arr1<double, N>& g, i64 n, double x, i64& lo, i64& hi) {
  lo = 1;
  hi = n;
  while (hi - lo != 1) {
    const i64 mid = lo + (hi - lo) / 2;
    if (g(mid) >= x) hi = mid; else lo = mid;
  }
}

/// Corner values: index 0 (iL, kL), 1 (iH, kL), 2 (iL, kH), 3 (iH, kH).
struct Corners {
  double v[3][4];  // density, viscosity, enthalpy
};

/// (c0 (1 - wp) + c1 wp)(1 - wt) + (c2 (1 - wp) + c3 wp) wt over the corners of Corners.
double bilinear(const double* c, double wt, double wp) {
  return (c[0] * (1 - wp) + c[1] * wp) * (1 - wt) + (c[2] * (1 - wp) + c[3] * wp) * wt;
}

}  // namespace

/// Bilinear interpolation in the cell, except where the saturation line passes: a cell whose
/// high-pressure, low-temperature corner is saturated takes the vapour there; a cell the line
/// crosses diagonally is split along it into a vapour and a liquid triangle.
bool co2tab_interp(const CO2TABLE& t, double T, double P, double& D, double& V, double& H) {
  if (T < t.TKV(1) || T > t.TKV(t.NTK) || P < t.PKV(1) || P > t.PKV(t.NPK)) return false;
  i64 kl, kh, il, ih;
  bracket(t.TKV, t.NTK, T, kl, kh);
  bracket(t.PKV, t.NPK, P, il, ih);
  const double wt = (T - t.TKV(kl)) / (t.TKV(kh) - t.TKV(kl));
  const double wp = (P - t.PKV(il)) / (t.PKV(ih) - t.PKV(il));
  const i64 ii[4] = {il, ih, il, ih}, kk[4] = {kl, kl, kh, kh};
  Corners c;
  for (int j = 0; j < 4; ++j) {
    c.v[0][j] = t.DTAB(ii[j], kk[j]);
    c.v[1][j] = t.VTAB(ii[j], kk[j]);
    c.v[2][j] = t.HTAB(ii[j], kk[j]);
  }
  const double tcr = t.TSATL(t.NSAT), pcr = t.PSATL(t.NSAT);
  double out[3];
  // At or above the critical temperature or pressure, or wholly on the liquid side.
  const bool liquid_cell = T >= tcr || P >= pcr || c.v[0][2] < 0;
  if (!liquid_cell && c.v[0][1] < 0) {  // vapour side of a saturated corner
    c.v[0][1] = t.DGSATL(kl);
    c.v[1][1] = t.VGSATL(kl);
    c.v[2][1] = t.HGSATL(kl);
  }
  if (liquid_cell || !(c.v[0][0] < 0)) {
    for (int j = 0; j < 4; ++j) c.v[0][j] = std::fabs(c.v[0][j]);
    for (int q = 0; q < 3; ++q) out[q] = bilinear(c.v[q], wt, wp);
  } else {
    const double psl = t.PSATL(kl) + (T - t.TSATL(kl)) * (t.PSATL(kh) - t.PSATL(kl)) /
                                         (t.TSATL(kh) - t.TSATL(kl));
    if (P < psl) {
      const Arr1<double, MNSAT>* sat[3] = {&t.DGSATL, &t.VGSATL, &t.HGSATL};
      for (int q = 0; q < 3; ++q) {
        c.v[q][0] = (*sat[q])(kl);
        c.v[q][3] = (*sat[q])(kh);
        out[q] = c.v[q][0] + wt * (c.v[q][2] - c.v[q][0]) + wp * (c.v[q][3] - c.v[q][2]);
      }
    } else {
      c.v[0][0] = -c.v[0][0];
      c.v[0][3] = -c.v[0][3];
      for (int q = 0; q < 3; ++q)
        out[q] = c.v[q][3] + (1 - wt) * (c.v[q][1] - c.v[q][3]) + (1 - wp) * (c.v[q][0] - c.v[q][1]);
    }
  }
  D = out[0];
  V = out[1];
  H = out[2];
  return true;
}

}  // namespace co2tab
