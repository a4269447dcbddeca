/// Density at given temperature and pressure, and the saturation line, from the Span-Wagner
/// equation. Starting values of the saturation iteration come from the ancillary equations of
/// the paper (Eqs. 3.13-3.15), as collected in span_wagner_1996.json.
#include <cmath>
#include <iterator>

#include "tools/co2tab/co2eos.hpp"

namespace co2tab {
namespace {

/// ln(ps/pc) = (Tc/T) sum a_i (1 - T/Tc)^t_i and the saturated densities, ancillary forms.
void ancillary(double tk, double& ps, double& rl, double& rv) {
  constexpr double AP[] = {-7.0602087, 1.9391218, -1.6463597, -3.2995634};
  constexpr double TP[] = {1.0, 1.5, 2.0, 4.0};
  constexpr double AL[] = {1.9245108, -0.62385555, -0.32731127, 0.39245142};
  constexpr double TL[] = {0.34, 0.5, 10.0 / 6.0, 11.0 / 6.0};
  constexpr double AV[] = {-1.7074879, -0.8227467, -4.6008549, -10.111178, -29.742252};
  constexpr double TV[] = {0.34, 0.5, 1.0, 7.0 / 3.0, 14.0 / 3.0};
  const double x = 1.0 - tk / SW_TC;
  double sp = 0, sl = 0, sv = 0;
  for (std::size_t i = 0; i < std::size(AP); ++i) sp += AP[i] * std::pow(x, TP[i]);
  for (std::size_t i = 0; i < std::size(AL); ++i) sl += AL[i] * std::pow(x, TL[i]);
  for (std::size_t i = 0; i < std::size(AV); ++i) sv += AV[i] * std::pow(x, TV[i]);
  ps = SW_PC * std::exp(SW_TC / tk * sp);
  rl = SW_RHOC * std::exp(sl);
  rv = SW_RHOC * std::exp(sv);
}

}  // namespace

/// Newton iteration on p(rho) = p, kept inside the bracket by bisection.
bool sw_density_between(double tk, double p, double lo, double hi, double& rho) {
  double plo = lo > 0.0 ? sw_pressure(lo, tk) : 0.0;
  double phi = sw_pressure(hi, tk);
  if (!(plo <= p && p <= phi)) return false;
  // Start from the ideal gas when that lies in the bracket, else from its lower end.
  double x = p / (SW_RGAS * tk);
  if (!(x > lo && x < hi)) x = lo > 0.0 ? lo : 0.5 * (lo + hi);
  for (int it = 0; it < 200; ++it) {
    double px, dp;
    sw_pressure_d(x, tk, px, dp);
    const double f = px - p;
    if (f == 0.0) {
      rho = x;
      return true;
    }
    if (f < 0.0) lo = x; else hi = x;
    double xn = (dp > 0.0) ? x - f / dp : 0.5 * (lo + hi);
    if (!(xn > lo && xn < hi)) xn = 0.5 * (lo + hi);
    if (std::fabs(xn - x) <= 1e-14 * x || hi - lo <= 1e-14 * hi) {
      rho = xn;
      return true;
    }
    x = xn;
  }
  return false;
}

/// Equal pressure and Gibbs energy of both phases, Newton iteration in the two densities:
/// F1 = p(rl) - p(rv), F2 = (g(rl) - g(rv))/(R T), with dg/drho = (dp/drho)/rho.
bool sw_saturation(double tk, double& ps, double& rl, double& rv) {
  if (!(tk >= SW_TT && tk < SW_TC)) return false;
  double p0;
  ancillary(tk, p0, rl, rv);
  const double tau = SW_TC / tk, rt = SW_RGAS * tk;
  for (int it = 0; it < 100; ++it) {
    const double dl = rl / SW_RHOC, dv = rv / SW_RHOC;
    const Phir fl = sw_phir(dl, tau), fv = sw_phir(dv, tau);
    const double pl = rl * rt * (1.0 + dl * fl.fd), pv = rv * rt * (1.0 + dv * fv.fd);
    const double kl = rt * (1.0 + 2.0 * dl * fl.fd + dl * dl * fl.fdd);
    const double kv = rt * (1.0 + 2.0 * dv * fv.fd + dv * dv * fv.fdd);
    const double f1 = pl - pv;
    const double f2 = std::log(rl / rv) + fl.f - fv.f + dl * fl.fd - dv * fv.fd;
    // Jacobian [[kl, -kv], [kl/(rl rt), -kv/(rv rt)]].
    const double a = kl, b = -kv, c = kl / (rl * rt), d = -kv / (rv * rt);
    const double det = a * d - b * c;
    if (!(det != 0.0) || kl <= 0.0 || kv <= 0.0) return false;
    double dxl = -(d * f1 - b * f2) / det;
    double dxv = -(-c * f1 + a * f2) / det;
    // Damp a step that would cross the densities or leave the physical range.
    double lam = 1.0;
    while (lam > 1e-3 && !(rl + lam * dxl > rv + lam * dxv && rv + lam * dxv > 0.0)) lam *= 0.5;
    rl += lam * dxl;
    rv += lam * dxv;
    // Close to the critical point the system is ill-conditioned and the steps stall at the
    // rounding level of the residuals: accept either small steps or residuals at that level.
    const bool small_steps = std::fabs(dxl) <= 1e-11 * rl && std::fabs(dxv) <= 1e-11 * rv;
    const bool small_res = std::fabs(f1) <= 1e-13 * pl && std::fabs(f2) <= 1e-13;
    if (small_steps || small_res) {
      ps = sw_pressure(rl, tk);
      return rl > rv;
    }
  }
  return false;
}

/// The stable phase: below the critical temperature the side of the saturation pressure p
/// lies on picks the branch, bracketed by the saturated density of that phase.
bool sw_density(double tk, double p, double& rho) {
  if (tk < SW_TC) {
    double ps, rl, rv;
    if (!sw_saturation(tk, ps, rl, rv)) return false;
    if (p < ps) return sw_density_between(tk, p, 0.0, rv, rho);
    return sw_density_between(tk, p, rl, SW_RHO_MAX, rho);
  }
  return sw_density_between(tk, p, 0.0, SW_RHO_MAX, rho);
}

}  // namespace co2tab
