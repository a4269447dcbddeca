/// Pure CO2 from the CO2 property table: bilinear (or, in cells crossed by the saturation
/// line, triangular) interpolation of density, viscosity and enthalpy, an analytic fall-back
/// for dilute CO2 outside the grid, and lookups along the saturation line.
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

/// Offset of the enthalpy of the table and of the analytic fall-back against the reference
/// state the module uses unless IE(16) is 1 [J/kg]. Both are shifted alike, so that the
/// enthalpy does not jump where a state leaves the grid.
constexpr double HSHIFT = -302192.0;

/// The analytic density is a second-order correction to the ideal gas: D = P/(R T (1 - c)).
/// Compared with the reference equation of state (Span & Wagner 1996) its error grows with
/// c and, at a given c, with temperature (about 0.05 c at 50 deg C, c at 350 deg C). It is
/// trusted while c (1 + (max(0, T - 100)/50)^2) <= CMAX, where it stays within about 1.5 %
/// in density and 3 kJ/kg in enthalpy; a denser state off the grid has no reliable value and
/// is reported as out of range, and so is any state below the critical temperature at or
/// above the saturation line (continued linearly below the grid): liquid CO2.
constexpr double CMAX = 0.2;

double bilinear(const double v[4], double wT, double wP) {
  return (v[0] * (1.0 - wP) + v[1] * wP) * (1.0 - wT) + (v[2] * (1.0 - wP) + v[3] * wP) * wT;
}

bool ncg_fail(double T, double P) {
  STEPSTATE.IERFLG = 2;
  fio::write(UNIT_OUT, props_fmt::FMT_NCG_RANGE, {T, P});
  return false;
}

}  // namespace

void grid_search(const double* g, i64 n, double x, i64& lo, i64& hi) {
  lo = 1;
  hi = n;
  while (hi - lo != 1) {
    i64 mid = lo + (hi - lo) / 2;
    if (g[mid - 1] >= x)
      hi = mid;
    else
      lo = mid;
  }
}

namespace {

/// A start-up index of an ascending axis g(1..n) of the table: for each of NB equal intervals
/// from g(1) to g(n), a cell at or below the cell of every value in the interval.
template <i64 NB>
struct AxisIndex {
  i64 n;         ///< points of the axis indexed (0: none)
  double g1;     ///< g(1)
  double scale;  ///< NB / (g(n) - g(1))
  i64 start[NB];
};
AxisIndex<1024> INDEX_T;   ///< TKV(1..NTK)
AxisIndex<4096> INDEX_P;   ///< PKV(1..NPK), dense around the critical pressure
AxisIndex<256> INDEX_SAT;  ///< TKV(1..NSAT), the saturation line

template <i64 NB>
void build_index(AxisIndex<NB>& ix, const double* g, i64 n) {
  ix.n = n;
  ix.g1 = g[0];
  ix.scale = static_cast<double>(NB) / (g[n - 1] - g[0]);
  for (i64 j = 0; j < NB; ++j) {
    i64 lo, hi;
    grid_search(g, n, g[0] + static_cast<double>(j) / ix.scale, lo, hi);
    ix.start[j] = lo > 1 ? lo - 1 : 1;  // one cell lower for the rounding of the interval
  }
}

/// The bracket of grid_search for x: from the indexed cell of x's interval upwards to the
/// first cell whose upper point is not below x, taken when it meets both conditions of the
/// bracket (an ascending axis has one bracket for each x), else searched for. So an index of
/// another table (a test that fills CO2GRID itself) costs time, never a wrong cell.
template <i64 NB>
void grid_bracket(const AxisIndex<NB>& ix, const double* g, i64 n, double x, i64& lo, i64& hi) {
  if (ix.n == n && ix.g1 == g[0]) {
    const double u = (x - ix.g1) * ix.scale;
    i64 j = 0;
    if (u >= 1.0) j = u < static_cast<double>(NB) ? static_cast<i64>(u) : NB - 1;  // not NaN
    i64 h = ix.start[j];
    for (int step = 0; step < 16 && h < n - 1 && !(g[h] >= x); ++step) ++h;
    if (h >= 1 && h <= n - 1 && (h == 1 || !(g[h - 1] >= x)) && (h == n - 1 || g[h] >= x)) {
      lo = h;
      hi = h + 1;
      return;
    }
  }
  grid_search(g, n, x, lo, hi);
}

}  // namespace

void co2grid_index() {
  const Co2Grid& g = CO2GRID;
  build_index(INDEX_T, g.TKV.data(), g.NTK);
  build_index(INDEX_P, g.PKV.data(), g.NPK);
  build_index(INDEX_SAT, g.TKV.data(), g.NSAT);
}

/// Viscosity VIS [Pa s] of CO2 at T [deg C], P [Pa]: a quartic in T whose coefficients are
/// interpolated linearly in pressure between nodes at 0, 100, 150, 200 and 300 bar
/// (extrapolated beyond 300 bar).
void VISGAS(const double& T, const double& P, double& VIS) {
  QV_VERSION("(6X,'VISGAS   1.1       8 August    2005',6X,'VISCOSITY OF CO2 AS FUNCTION OF TEMPERATURE AND PRESSURE')");
  static constexpr double PB[5] = {0.0, 100.0, 150.0, 200.0, 300.0};
  static constexpr double C[5][5] = {{1357.8, 4.9227, -0.0029661, 2.8529e-6, -2.1829e-9},
                                     {3918.9, -35.984, 0.25825, -0.00071178, 6.9578e-7},
                                     {9660.7, -135.479, 0.90087, -0.0024727, 2.4156e-6},
                                     {13156.6, -179.352, 1.12474, -0.00298864, 2.85911e-6},
                                     {14796.8, -160.731, 0.850257, -0.00199076, 1.73423e-6}};
  double pb = P * 1e-5;
  int m = 4;  // upper node (0-based)
  for (int k = 1; k <= 4; ++k)
    if (pb <= PB[k]) {
      m = k;
      break;
    }
  double w = (pb - PB[m - 1]) / (PB[m] - PB[m - 1]);
  double c[5];
  for (int j = 0; j < 5; ++j) c[j] = C[m - 1][j] + w * (C[m][j] - C[m - 1][j]);
  VIS = 1e-8 * (c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4]))));
}

namespace {

/// NCG without its version record and reuse.
bool ncg_eval(double T, double P, double& D, double& VIS, double& H) {
  const Co2Grid& g = CO2GRID;
  double shift = OPTIONS.IE(16) == 1 ? 0.0 : HSHIFT;
  if (!std::isfinite(T) || !std::isfinite(P)) return ncg_fail(T, P);

  if (T < g.TKV(1) || T > g.TKV(g.NTK) || P < g.PKV(1) || P > g.PKV(g.NPK)) {
    double tk = T + 273.15, pm = P * 1e-6;
    double a = std::pow(0.01 * tk, 3.3333333333);
    double rt = 1.8882e-4 * tk;
    double c = (0.0824 + 0.01249 * pm) * pm / a / rt;
    double hot = std::max(0.0, T - 100.0) / 50.0;
    if (!(c * (1.0 + hot * hot) <= CMAX) || !(pm > 0.0)) return ncg_fail(T, P);
    if (T < g.TCRCO2) {  // below the critical point only the vapour is dilute
      i64 lo, hi;
      grid_bracket(INDEX_SAT, g.TKV.data(), g.NSAT, T, lo, hi);
      double psl = g.PSATL(lo) + (T - g.TSATL(lo)) * (g.PSATL(hi) - g.PSATL(lo)) /
                                     (g.TSATL(hi) - g.TSATL(lo));
      if (!(P < psl)) return ncg_fail(T, P);
    }
    double dr = pm / (rt * (1.0 - c));
    double h = 1e6 * (1.667 + 0.001542 * tk - 41.35 / tk - 0.7948 * std::log10(tk) -
                      0.3571 * pm * (1.0 + 0.07576 * pm) / a) -
               364.256 + 788490.0;
    double vis = 0;
    VISGAS(T, P, vis);
    D = std::min(dr, 1580.0);
    H = h + shift;
    VIS = vis;
    return true;
  }

  i64 kl, kh, il, ih;
  grid_bracket(INDEX_T, g.TKV.data(), g.NTK, T, kl, kh);
  grid_bracket(INDEX_P, g.PKV.data(), g.NPK, P, il, ih);
  double wT = (T - g.TKV(kl)) / (g.TKV(kh) - g.TKV(kl));
  double wP = (P - g.PKV(il)) / (g.PKV(ih) - g.PKV(il));
  // Corners in the order (iL,kL), (iH,kL), (iL,kH), (iH,kH).
  const i64 ic[4] = {il, ih, il, ih}, kc[4] = {kl, kl, kh, kh};
  double d[4], v[4], h[4];
  for (int q = 0; q < 4; ++q) {
    d[q] = g.DTAB(ic[q], kc[q]);
    v[q] = g.VTAB(ic[q], kc[q]);
    h[q] = g.HTAB(ic[q], kc[q]);
  }
  double dd, vv, hh;
  if (T >= g.TCRCO2 || P >= g.PCRCO2 || d[2] < 0.0) {
    for (double& x : d) x = std::abs(x);
    dd = bilinear(d, wT, wP), vv = bilinear(v, wT, wP), hh = bilinear(h, wT, wP);
  } else if (d[1] < 0.0) {  // high-pressure, low-temperature corner on the line; vapour side
    d[1] = g.DGSATL(kl), v[1] = g.VGSATL(kl), h[1] = g.HGSATL(kl);
    for (double& x : d) x = std::abs(x);
    dd = bilinear(d, wT, wP), vv = bilinear(v, wT, wP), hh = bilinear(h, wT, wP);
  } else if (d[0] < 0.0) {  // the line crosses the cell from (iL,kL) to (iH,kH)
    double psl = g.PSATL(kl) + (T - g.TSATL(kl)) * (g.PSATL(kh) - g.PSATL(kl)) /
                                   (g.TSATL(kh) - g.TSATL(kl));
    if (P < psl) {
      d[0] = g.DGSATL(kl), v[0] = g.VGSATL(kl), h[0] = g.HGSATL(kl);
      d[3] = g.DGSATL(kh), v[3] = g.VGSATL(kh), h[3] = g.HGSATL(kh);
      auto tri = [&](const double* x) { return x[0] + wT * (x[2] - x[0]) + wP * (x[3] - x[2]); };
      dd = tri(d), vv = tri(v), hh = tri(h);
    } else {
      d[0] = -d[0];
      d[3] = -d[3];
      auto tri = [&](const double* x) {
        return x[3] + (1.0 - wT) * (x[1] - x[3]) + (1.0 - wP) * (x[0] - x[1]);
      };
      dd = tri(d), vv = tri(v), hh = tri(h);
    }
  } else {
    for (double& x : d) x = std::abs(x);
    dd = bilinear(d, wT, wP), vv = bilinear(v, wT, wP), hh = bilinear(h, wT, wP);
  }
  if (!(dd > 0.0)) return ncg_fail(T, P);  // only a broken table gives no positive density
  D = std::min(dd, 1580.0);
  VIS = vv;
  H = hh + shift;
  return true;
}

}  // namespace

/// Density D [kg/m3], viscosity VIS [Pa s] and enthalpy H [J/kg] of pure CO2 at T, P from
/// CO2GRID. Outside the grid, dilute CO2 is evaluated analytically; dense CO2 outside the
/// grid is out of range (IERFLG = 2). The enthalpy is in the table's reference state when
/// IE(16) is 1 and 302192 J/kg lower otherwise.
bool NCG(const double& T, const double& P, double& D, double& VIS, double& H) {
  QV_VERSION("(6X,'NCG      1.1x     27 August    2014',6X,'specific enthalpy, density and viscosity of gaseous CO2')");
  PropMemo* memo = prop_memo();
  const double key[2] = {T, P};
  if (memo && memo->ncg.recall(key, D, VIS, H)) return true;
  double d = 0, vis = 0, h = 0;
  if (!ncg_eval(T, P, d, vis, h)) return false;
  D = d;
  VIS = vis;
  H = h;
  if (memo) memo->ncg.put(key, {d, vis, h});
  return true;
}

/// Saturation pressure PS [Pa] of CO2 at T: the critical pressure from the critical
/// temperature on, else interpolated along the saturation line (extrapolated below it).
void PSCO2(const double& T, double& PS) {
  QV_VERSION("(6X,'PSCO2    1.0      21 October   2003',6X,'CALCULATE CO2 SATURATION PRESSURE AS FUNCTION OF TEMPERATURE')");
  const Co2Grid& g = CO2GRID;
  if (T >= g.TCRCO2) {
    PS = g.PCRCO2;
    return;
  }
  i64 lo, hi;
  grid_bracket(INDEX_SAT, g.TKV.data(), g.NSAT, T, lo, hi);
  PS = g.PSATL(lo) + (T - g.TSATL(lo)) * (g.PSATL(hi) - g.PSATL(lo)) / (g.TSATL(hi) - g.TSATL(lo));
}

/// Saturated liquid (DL, VL, HL) and vapour (DG, VG, HG) CO2 at T below the critical point,
/// interpolated linearly between saturation points (no enthalpy shift).
void CO2SAT(const double& T, double& DL, double& VL, double& HL, double& DG, double& VG,
            double& HG) {
  QV_VERSION("(6X,'CO2SAT   1.0       8 August    2002',6X,'interpolate CO2 properties along saturation line')");
  const Co2Grid& g = CO2GRID;
  i64 lo, hi;
  // Below the critical temperature this is the bracket in the whole temperature grid; the
  // search stays on the saturation points so that no call can index past them.
  grid_bracket(INDEX_SAT, g.TKV.data(), g.NSAT, T, lo, hi);
  double w = (T - g.TKV(lo)) / (g.TKV(hi) - g.TKV(lo));
  DG = g.DGSATL(lo) + w * (g.DGSATL(hi) - g.DGSATL(lo));
  VG = g.VGSATL(lo) + w * (g.VGSATL(hi) - g.VGSATL(lo));
  HG = g.HGSATL(lo) + w * (g.HGSATL(hi) - g.HGSATL(lo));
  i64 pl = lo + g.ISAT, ph = hi + g.ISAT;
  DL = std::abs(g.DTAB(pl, lo)) + w * (std::abs(g.DTAB(ph, hi)) - std::abs(g.DTAB(pl, lo)));
  VL = g.VTAB(pl, lo) + w * (g.VTAB(ph, hi) - g.VTAB(pl, lo));
  HL = g.HTAB(pl, lo) + w * (g.HTAB(ph, hi) - g.HTAB(pl, lo));
}
