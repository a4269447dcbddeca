/// Viscosity of CO2 after Fenghour, Wakeham and Vesovic (1998): zero-density part from the
/// reduced collision integral and the excess part in density; coefficients as collected in
/// the project's CO2 data files (co2_viscosity.json). The critical enhancement, significant
/// only very close to the critical point, is not part of that data and is left out.
#include <cmath>
#include <iterator>

#include "tools/co2tab/co2eos.hpp"

namespace co2tab {

/// eta = eta0(T) + d11 rho + d21 rho^2 + d64 rho^6/T*^3 + d81 rho^8 + d82 rho^8/T*, with
/// eta0 = 1.00697 sqrt(T)/Psi(T*), ln Psi = sum a_i (ln T*)^i, T* = T/251.196 K; micro-Pa s.
double fenghour_viscosity(double rho, double tk) {
  constexpr double A[] = {0.235156, -0.491266, 0.05211155, 0.05347906, -0.01537102};
  constexpr double EPS_K = 251.196;
  constexpr double D11 = 0.004071119, D21 = 7.198037e-05, D64 = 2.411697e-17, D81 = 2.971072e-23,
                   D82 = -1.627888e-23;
  const double ts = tk / EPS_K, lt = std::log(ts);
  double lpsi = 0.0, lp = 1.0;
  for (std::size_t i = 0; i < std::size(A); ++i) {
    lpsi += A[i] * lp;
    lp *= lt;
  }
  const double eta0 = 1.00697 * std::sqrt(tk) / std::exp(lpsi);
  const double r2 = rho * rho, r6 = r2 * r2 * r2, r8 = r6 * r2;
  const double deta = D11 * rho + D21 * r2 + D64 * r6 / (ts * ts * ts) + D81 * r8 + D82 * r8 / ts;
  return 1e-6 * (eta0 + deta);
}

}  // namespace co2tab
