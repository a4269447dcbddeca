/// Property values at the grid points of the CO2 table, from the Span-Wagner equation of state
/// and the Fenghour viscosity correlation.
#include "common/fortio.hpp"
#include "props/formats.hpp"
#include "tools/co2tab/co2eos.hpp"
#include "tools/co2tab/co2table.hpp"

namespace co2tab {
namespace {

constexpr std::string_view TITLE =
    "CO2 Span-Wagner 1996 EOS, Fenghour 1998 viscosity; H = H(SW) + 808972 J/kg";

/// Density, viscosity and table enthalpy of the state of density rho at tk, rounded.
void state(double rho, double tk, double& d, double& v, double& h) {
  d = co2tab_round(rho);
  v = co2tab_round(fenghour_viscosity(rho, tk));
  h = co2tab_round(sw_enthalpy(rho, tk) + H_OFFSET);
}

}  // namespace

/// Formatted in the list layout of the file and read back, so that the table in memory is the
/// file's table.
double co2tab_round(double v) {
  const std::string s = fio::format(props_fmt::FMT_CO2TAB_LIST, {v});
  double r = 0;
  fio::read_text(s, props_fmt::FMT_CO2TAB_LIST, {&r});
  return r;
}

/// Below the critical temperature the saturation state of the column is solved once and
/// brackets the density search on each side of it; the grid point on the saturation line
/// takes the saturated liquid (density stored negative) and the saturated-vapour columns
/// the vapour. The critical point holds the critical density on both sides.
bool co2tab_fill(CO2TABLE& t) {
  for (i64 k = 1; k <= t.NTK; ++k) {
    const bool sub = k < t.NSAT;
    const double tk = k == t.NSAT ? SW_TC : t.TKV(k) + 273.15;
    double ps = 0, rl = 0, rv = 0;
    if (sub && !sw_saturation(tk, ps, rl, rv)) return false;
    if (k == t.NSAT) rl = rv = SW_RHOC;
    for (i64 i = 1; i <= t.NPK; ++i) {
      double rho;
      if (k <= t.NSAT && i == k + t.ISAT) {
        rho = rl;
      } else if (sub) {
        const bool vap = t.PKV(i) < ps;
        if (!sw_density_between(tk, t.PKV(i), vap ? 0.0 : rl, vap ? rv : SW_RHO_MAX, rho)) return false;
      } else if (!sw_density_between(tk, t.PKV(i), 0.0, SW_RHO_MAX, rho)) {
        return false;
      }
      state(rho, tk, t.DTAB(i, k), t.VTAB(i, k), t.HTAB(i, k));
    }
    if (k <= t.NSAT) {
      t.DTAB(k + t.ISAT, k) = -t.DTAB(k + t.ISAT, k);
      state(rv, tk, t.DGSATL(k), t.VGSATL(k), t.HGSATL(k));
    }
  }
  return true;
}

/// Grid, values and title.
bool co2tab_build(CO2TABLE& t) {
  t.TITLE.set(TITLE);
  return co2tab_grid(t) && co2tab_fill(t);
}

}  // namespace co2tab
