/// Helmholtz energy of CO2 after Span and Wagner (1996) and the properties derived from it.
/// Coefficients: ideal-gas part Eq. (6.3) with Table 27, residual part Eq. (6.5) with Table 31
/// of the paper, as collected in the project's CO2 data files (span_wagner_1996.json).
#include <cmath>
#include <iterator>

#include "tools/co2tab/co2eos.hpp"

namespace co2tab {
namespace {

struct PolyTerm { double n; int d; double t; };
struct ExpTerm { double n; int d; double t; int c; };
struct GaussTerm { double n; int d; double t, alpha, beta, gamma, eps; };
struct NonAnTerm { double n, a, b, beta, A, B, C, D; };

constexpr PolyTerm POLY[] = {
    {0.38856823203161, 1, 0.0},   {2.938547594274, 1, 0.75},   {-5.5867188534934, 1, 1.0},
    {-0.76753199592477, 1, 2.0},  {0.31729005580416, 2, 0.75}, {0.54803315897767, 2, 2.0},
    {0.12279411220335, 3, 0.75},
};

constexpr ExpTerm EXPT[] = {
    {2.165896154322, 1, 1.5, 1},        {1.5841735109724, 2, 1.5, 1},
    {-0.23132705405503, 4, 2.5, 1},     {0.058116916431436, 5, 0.0, 1},
    {-0.55369137205382, 5, 1.5, 1},     {0.48946615909422, 5, 2.0, 1},
    {-0.024275739843501, 6, 0.0, 1},    {0.062494790501678, 6, 1.0, 1},
    {-0.12175860225246, 6, 2.0, 1},     {-0.37055685270086, 1, 3.0, 2},
    {-0.016775879700426, 1, 6.0, 2},    {-0.11960736637987, 4, 3.0, 2},
    {-0.045619362508778, 4, 6.0, 2},    {0.035612789270346, 4, 8.0, 2},
    {-0.0074427727132052, 7, 6.0, 2},   {-0.0017395704902432, 8, 0.0, 2},
    {-0.021810121289527, 2, 7.0, 3},    {0.024332166559236, 3, 12.0, 3},
    {-0.037440133423463, 3, 16.0, 3},   {0.14338715756878, 5, 22.0, 4},
    {-0.13491969083286, 5, 24.0, 4},    {-0.02315122505348, 6, 16.0, 4},
    {0.012363125492901, 7, 24.0, 4},    {0.002105832197294, 8, 8.0, 4},
    {-0.00033958519026368, 10, 2.0, 4}, {0.0055993651771592, 4, 28.0, 5},
    {-0.00030335118055646, 8, 14.0, 6},
};

constexpr GaussTerm GAUSS[] = {
    {-213.6548868832, 2, 1.0, 25.0, 325.0, 1.16, 1.0},
    {26641.569149272, 2, 0.0, 25.0, 300.0, 1.19, 1.0},
    {-24027.212204557, 2, 1.0, 25.0, 300.0, 1.19, 1.0},
    {-283.41603423999, 3, 3.0, 15.0, 275.0, 1.25, 1.0},
    {212.47284400179, 3, 3.0, 20.0, 275.0, 1.22, 1.0},
};

constexpr NonAnTerm NONAN[] = {
    {-0.66642276540751, 3.5, 0.875, 0.3, 0.7, 0.3, 10.0, 275.0},
    {0.72608632349897, 3.5, 0.925, 0.3, 0.7, 0.3, 10.0, 275.0},
    {0.055068668612842, 3.0, 0.875, 0.3, 0.7, 1.0, 12.5, 275.0},
};

// Ideal-gas part: phi0 = ln(delta) + A0(1) + A0(2) tau + A0(3) ln(tau)
//                      + sum_{i=4..8} A0(i) ln(1 - exp(-TH0(i) tau)).
constexpr double A0[] = {8.37304456, -3.70454304, 2.5, 1.99427042, 0.62105248, 0.41195293,
                         1.04028922, 0.08327678};
constexpr double TH0[] = {0.0, 0.0, 0.0, 3.15163, 6.1119, 6.77708, 11.32384, 27.08792};

double ipow(double x, int n) {
  double r = 1.0;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

/// Adds one non-analytic term n Delta^b delta psi and its derivatives to r.
void add_nonanalytic(const NonAnTerm& q, double delta, double tau, Phir& r) {
  const double dm = delta - 1.0, s = dm * dm, tm = tau - 1.0;
  const double psi = std::exp(-q.C * s - q.D * tm * tm);
  const double psi_d = -2.0 * q.C * dm * psi;
  const double psi_dd = (2.0 * q.C * s - 1.0) * 2.0 * q.C * psi;
  const double psi_t = -2.0 * q.D * tm * psi;
  const double psi_tt = (2.0 * q.D * tm * tm - 1.0) * 2.0 * q.D * psi;
  const double psi_dt = 4.0 * q.C * q.D * dm * tm * psi;

  const double e = 1.0 / (2.0 * q.beta);  // exponent of s in theta
  const double theta = (1.0 - tau) + q.A * std::pow(s, e);
  const double Dl = theta * theta + q.B * std::pow(s, q.a);
  // Derivatives of theta and Delta in delta, written with non-negative powers of s so that
  // they stay finite (zero) at delta = 1.
  const double th_d = (q.A / q.beta) * dm * std::pow(s, e - 1.0);
  const double Dl_d = 2.0 * theta * th_d + 2.0 * q.B * q.a * dm * std::pow(s, q.a - 1.0);
  const double Dl_dd = 2.0 * (q.A / q.beta) * (q.A / q.beta) * std::pow(s, 1.0 / q.beta - 1.0) +
                       2.0 * theta * (q.A / q.beta) * (1.0 / q.beta - 1.0) * std::pow(s, e - 1.0) +
                       2.0 * q.B * q.a * (2.0 * q.a - 1.0) * std::pow(s, q.a - 1.0);

  double Db = 0, Db_d = 0, Db_dd = 0, Db_t = 0, Db_tt = 0, Db_dt = 0;
  if (Dl > 0.0) {  // Delta is 0 only at the critical point itself, where these terms vanish
    const double b = q.b;
    const double p1 = std::pow(Dl, b - 1.0), p2 = p1 / Dl;
    Db = p1 * Dl;
    Db_d = b * p1 * Dl_d;
    Db_dd = b * (p1 * Dl_dd + (b - 1.0) * p2 * Dl_d * Dl_d);
    Db_t = -2.0 * theta * b * p1;
    Db_tt = 2.0 * b * p1 + 4.0 * theta * theta * b * (b - 1.0) * p2;
    Db_dt = -2.0 * b * p1 * th_d - 2.0 * theta * b * (b - 1.0) * p2 * Dl_d;
  }
  r.f += q.n * Db * delta * psi;
  r.fd += q.n * (Db * (psi + delta * psi_d) + Db_d * delta * psi);
  r.fdd += q.n * (Db * (2.0 * psi_d + delta * psi_dd) + 2.0 * Db_d * (psi + delta * psi_d) +
                  Db_dd * delta * psi);
  r.ft += q.n * delta * (Db_t * psi + Db * psi_t);
  r.ftt += q.n * delta * (Db_tt * psi + 2.0 * Db_t * psi_t + Db * psi_tt);
  r.fdt += q.n * (Db * (psi_t + delta * psi_dt) + delta * Db_d * psi_t +
                  Db_t * (psi + delta * psi_d) + delta * Db_dt * psi);
}

}  // namespace

/// Residual part: 7 polynomial, 27 exponential, 5 Gaussian and 3 non-analytic terms.
Phir sw_phir(double delta, double tau) {
  Phir r{0, 0, 0, 0, 0, 0};
  const double id = 1.0 / delta, it = 1.0 / tau;
  for (const auto& q : POLY) {
    const double v = q.n * ipow(delta, q.d) * std::pow(tau, q.t);
    r.f += v;
    r.fd += v * q.d * id;
    r.fdd += v * q.d * (q.d - 1) * id * id;
    r.ft += v * q.t * it;
    r.ftt += v * q.t * (q.t - 1.0) * it * it;
    r.fdt += v * q.d * q.t * id * it;
  }
  for (const auto& q : EXPT) {
    const double dc = q.c * ipow(delta, q.c);
    const double v = q.n * ipow(delta, q.d) * std::pow(tau, q.t) * std::exp(-ipow(delta, q.c));
    const double g = q.d - dc;
    r.f += v;
    r.fd += v * g * id;
    r.fdd += v * (g * (g - 1.0) - q.c * dc) * id * id;
    r.ft += v * q.t * it;
    r.ftt += v * q.t * (q.t - 1.0) * it * it;
    r.fdt += v * g * q.t * id * it;
  }
  for (const auto& q : GAUSS) {
    const double xd = delta - q.eps, xt = tau - q.gamma;
    const double v = q.n * ipow(delta, q.d) * std::pow(tau, q.t) *
                     std::exp(-q.alpha * xd * xd - q.beta * xt * xt);
    const double gd = q.d * id - 2.0 * q.alpha * xd;
    const double gt = q.t * it - 2.0 * q.beta * xt;
    r.f += v;
    r.fd += v * gd;
    r.fdd += v * (gd * gd - q.d * id * id - 2.0 * q.alpha);
    r.ft += v * gt;
    r.ftt += v * (gt * gt - q.t * it * it - 2.0 * q.beta);
    r.fdt += v * gd * gt;
  }
  for (const auto& q : NONAN) add_nonanalytic(q, delta, tau, r);
  return r;
}

/// Ideal-gas part (its delta dependence is ln(delta) alone).
Phi0 sw_phi0(double delta, double tau) {
  Phi0 r{std::log(delta) + A0[0] + A0[1] * tau + A0[2] * std::log(tau), A0[1] + A0[2] / tau,
         -A0[2] / (tau * tau)};
  for (int i = 3; i < static_cast<int>(std::size(A0)); ++i) {
    const double x = std::exp(-TH0[i] * tau);
    r.f += A0[i] * std::log(1.0 - x);
    r.ft += A0[i] * TH0[i] * x / (1.0 - x);
    r.ftt -= A0[i] * TH0[i] * TH0[i] * x / ((1.0 - x) * (1.0 - x));
  }
  return r;
}

/// p = rho R T (1 + delta phir_d).
double sw_pressure(double rho, double tk) {
  const Phir r = sw_phir(rho / SW_RHOC, SW_TC / tk);
  return rho * SW_RGAS * tk * (1.0 + rho / SW_RHOC * r.fd);
}

/// p and dp/drho = R T (1 + 2 delta phir_d + delta^2 phir_dd).
void sw_pressure_d(double rho, double tk, double& p, double& dpdrho) {
  const double d = rho / SW_RHOC;
  const Phir r = sw_phir(d, SW_TC / tk);
  p = rho * SW_RGAS * tk * (1.0 + d * r.fd);
  dpdrho = SW_RGAS * tk * (1.0 + 2.0 * d * r.fd + d * d * r.fdd);
}

/// h = R T (1 + tau (phi0_t + phir_t) + delta phir_d).
double sw_enthalpy(double rho, double tk) {
  const double d = rho / SW_RHOC, t = SW_TC / tk;
  const Phir r = sw_phir(d, t);
  const Phi0 o = sw_phi0(d, t);
  return SW_RGAS * tk * (1.0 + t * (o.ft + r.ft) + d * r.fd);
}

/// cp = cv + T (dp/dT)^2 / (rho^2 dp/drho).
double sw_cp(double rho, double tk) {
  const double d = rho / SW_RHOC, t = SW_TC / tk;
  const Phir r = sw_phir(d, t);
  const Phi0 o = sw_phi0(d, t);
  const double cv = -SW_RGAS * t * t * (o.ftt + r.ftt);
  const double a = 1.0 + d * r.fd - d * t * r.fdt;
  const double b = 1.0 + 2.0 * d * r.fd + d * d * r.fdd;
  return cv + SW_RGAS * a * a / b;
}

}  // namespace co2tab
