/// Interpolation errors of the CO2 table against the equation of state, at the centre of every
/// grid cell (in a cell the saturation line crosses, at the centroids of its vapour and liquid
/// triangles), summed up by region of pressure and temperature.
#include <cmath>
#include <iterator>
#include <string_view>

#include "common/fortio.hpp"
#include "tools/co2tab/co2eos.hpp"
#include "tools/co2tab/co2table.hpp"

namespace co2tab {
namespace {

struct Region {
  std::string_view name;
  double tlo, thi, plo, phi;  ///< deg C, Pa
};

constexpr Region REGIONS[] = {
    {"whole grid", -1e9, 1e9, -1e99, 1e99},
    {"storage 30-100 C, 50-300 bar", 30.0, 100.0, 50e5, 300e5},
    {"storage from 33 C", 33.0, 100.0, 50e5, 300e5},
    {"storage from 35 C", 35.0, 100.0, 50e5, 300e5},
    {"storage from 40 C", 40.0, 100.0, 50e5, 300e5},
    {"near critical 25-45 C, 60-100 bar", 25.0, 45.0, 60e5, 100e5},
    {"subcritical 3.5-31 C, 1-70 bar", 3.5, 31.0, 1e5, 70e5},
    {"hot 100-350 C, 1-1000 bar", 100.0, 350.0, 1e5, 1000e5},
};
constexpr std::size_t NREG = std::size(REGIONS);

struct Stats {
  i64 n = 0;
  double dmax = 0, dsum2 = 0, dt = 0, dp = 0;  ///< relative density error, where it is largest
  double vmax = 0, vsum2 = 0;                  ///< relative viscosity error
  double hmax = 0, hsum2 = 0, ht = 0, hp = 0;  ///< enthalpy error [J/kg]
};

void sample(const CO2TABLE& t, double T, double P, Stats* st) {
  double d, v, h, rho;
  if (!co2tab_interp(t, T, P, d, v, h) || !sw_density(T + 273.15, P, rho)) return;
  const double ed = std::fabs(d - rho) / rho;
  const double ev = std::fabs(v - fenghour_viscosity(rho, T + 273.15)) / v;
  const double eh = std::fabs(h - sw_enthalpy(rho, T + 273.15) - H_OFFSET);
  for (std::size_t r = 0; r < NREG; ++r) {
    const Region& g = REGIONS[r];
    if (T < g.tlo || T > g.thi || P < g.plo || P > g.phi) continue;
    Stats& s = st[r];
    ++s.n;
    s.dsum2 += ed * ed;
    s.vsum2 += ev * ev;
    s.hsum2 += eh * eh;
    if (ed > s.dmax) { s.dmax = ed; s.dt = T; s.dp = P; }
    if (ev > s.vmax) s.vmax = ev;
    if (eh > s.hmax) { s.hmax = eh; s.ht = T; s.hp = P; }
  }
}

}  // namespace

/// One line per region: points, largest and root-mean-square errors of density and
/// viscosity (per cent) and of enthalpy (kJ/kg), with the states of the largest ones.
void co2tab_report(i64 unit, const CO2TABLE& t) {
  static constexpr std::string_view FMT_HEAD =
      "(/,' INTERPOLATION ERRORS AT CELL CENTRES (DENSITY, VISCOSITY IN PER CENT; ENTHALPY IN KJ/KG)',/,"
      "1X,A34,'  POINTS  D MAX   AT T, P(BAR)     D RMS  V MAX  V RMS   H MAX   AT T, P(BAR)     H RMS')";
  static constexpr std::string_view FMT_LINE =
      "(1X,A34,I8,F7.3,1X,F6.1,F8.2,F9.4,2F7.3,F8.3,1X,F6.1,F8.2,F9.4)";
  Stats st[NREG];
  for (i64 k = 1; k < t.NTK; ++k) {
    for (i64 i = 1; i < t.NPK; ++i) {
      const double t0 = t.TKV(k), t1 = t.TKV(k + 1), p0 = t.PKV(i), p1 = t.PKV(i + 1);
      if (k < t.NSAT && i == k + t.ISAT) {
        sample(t, t0 + (t1 - t0) * 2.0 / 3.0, p0 + (p1 - p0) / 3.0, st);
        sample(t, t0 + (t1 - t0) / 3.0, p0 + (p1 - p0) * 2.0 / 3.0, st);
      } else {
        sample(t, 0.5 * (t0 + t1), 0.5 * (p0 + p1), st);
      }
    }
  }
  fio::write(unit, FMT_HEAD, {std::string_view("REGION")});
  for (std::size_t r = 0; r < NREG; ++r) {
    const Stats& s = st[r];
    const double n = s.n > 0 ? static_cast<double>(s.n) : 1.0;
    fio::write(unit, FMT_LINE,
               {REGIONS[r].name, s.n, 100 * s.dmax, s.dt, s.dp * 1e-5, 100 * std::sqrt(s.dsum2 / n),
                100 * s.vmax, 100 * std::sqrt(s.vsum2 / n), 1e-3 * s.hmax, s.ht, s.hp * 1e-5,
                1e-3 * std::sqrt(s.hsum2 / n)});
  }
}

}  // namespace co2tab
