/// The pressure-temperature grid of the CO2 table. The saturation line lies on grid points:
/// TKV(k) = TSATL(k) and PKV(k + ISAT) = PSATL(k) for k = 1..NSAT, the last point being the
/// critical point; so the first NSAT temperatures are saturation temperatures, and the
/// pressures between the first saturation pressure and the critical pressure are exactly the
/// saturation pressures. The spacing is finest where the properties change fastest: near the
/// critical point and along the pseudo-critical line above it.
#include <cmath>
#include <iterator>

#include "tools/co2tab/co2eos.hpp"
#include "tools/co2tab/co2table.hpp"

namespace co2tab {
namespace {

/// Values from, from + step, ..., to (step 0: the single value from).
struct Segment {
  double from, to, step;
};

/// Saturation temperatures [deg C] below the critical one, which closes the list.
constexpr Segment SAT_T[] = {
    {3.0, 15.0, 2.0},
    {16.0, 26.0, 1.0},
    {26.5, 29.0, 0.5},
    {29.25, 30.5, 0.25},
    {30.6, 30.9, 0.1},
    {30.95, 30.95, 0.0},
};

/// Temperatures [deg C] above the critical one.
constexpr Segment SUPER_T[] = {
    {31.25, 35.0, 0.25},
    {35.5, 40.0, 0.5},
    {41.0, 50.0, 1.0},
    {52.0, 60.0, 2.0},
    {64.0, 80.0, 4.0},
    {85.0, 100.0, 5.0},
    {110.0, 150.0, 10.0},
    {160.0, 200.0, 20.0},
    {225.0, 350.0, 25.0},
};

/// Pressures [Pa] below the first saturation pressure.
constexpr Segment LOW_P[] = {
    {1.0e3, 1.0e3, 0.0}, {3.0e3, 3.0e3, 0.0}, {1.0e4, 1.0e4, 0.0}, {3.0e4, 3.0e4, 0.0},
    {1.0e5, 1.0e6, 1.0e5}, {1.25e6, 3.75e6, 2.5e5},
};

/// Pressures [Pa] above the critical one.
constexpr Segment HIGH_P[] = {
    {7.4e6, 9.0e6, 5.0e4},
    {9.1e6, 1.2e7, 1.0e5},
    {1.225e7, 2.0e7, 2.5e5},
    {2.05e7, 3.0e7, 5.0e5},
    {3.2e7, 5.0e7, 2.0e6},
    {5.5e7, 1.0e8, 5.0e6},
};

/// Appends the values of the segments to v(n+1..), rounded as the file keeps them; false
/// when the capacity cap would be passed.
template <i64 N>
bool append(const Segment* seg, std::size_t nseg, Arr1<double, N>& v, i64& n, i64 cap) {
  for (std::size_t s = 0; s < nseg; ++s) {
    const i64 m = seg[s].step > 0 ? std::llround((seg[s].to - seg[s].from) / seg[s].step) : 0;
    for (i64 j = 0; j <= m; ++j) {
      if (n >= cap) return false;
      v(++n) = co2tab_round(seg[s].from + static_cast<double>(j) * seg[s].step);
    }
  }
  return true;
}

/// True when v(1..n) rises strictly.
template <i64 N>
bool ascending(const Arr1<double, N>& v, i64 n) {
  for (i64 i = 2; i <= n; ++i)
    if (!(v(i) > v(i - 1))) return false;
  return true;
}

}  // namespace

/// Saturation temperatures and pressures first, then the rest of each axis around them.
bool co2tab_grid(CO2TABLE& t) {
  t.NSAT = 0;
  if (!append(SAT_T, std::size(SAT_T), t.TSATL, t.NSAT, MNSAT - 1)) return false;
  t.TSATL(++t.NSAT) = co2tab_round(SW_TC - 273.15);
  for (i64 k = 1; k < t.NSAT; ++k) {
    double ps, rl, rv;
    if (!sw_saturation(t.TSATL(k) + 273.15, ps, rl, rv)) return false;
    t.PSATL(k) = co2tab_round(ps);
  }
  t.PSATL(t.NSAT) = co2tab_round(sw_pressure(SW_RHOC, SW_TC));

  t.NTK = 0;
  for (i64 k = 1; k <= t.NSAT; ++k) t.TKV(++t.NTK) = t.TSATL(k);
  if (!append(SUPER_T, std::size(SUPER_T), t.TKV, t.NTK, MNTK)) return false;

  t.NPK = 0;
  if (!append(LOW_P, std::size(LOW_P), t.PKV, t.NPK, MNPK)) return false;
  t.ISAT = t.NPK;
  for (i64 k = 1; k <= t.NSAT; ++k) {
    if (t.NPK >= MNPK) return false;
    t.PKV(++t.NPK) = t.PSATL(k);
  }
  if (!append(HIGH_P, std::size(HIGH_P), t.PKV, t.NPK, MNPK)) return false;
  return ascending(t.TKV, t.NTK) && ascending(t.PKV, t.NPK) && ascending(t.TSATL, t.NSAT);
}

}  // namespace co2tab
