#pragma once
/// Pure CO2 from the reference equation of state of Span and Wagner (1996) and the viscosity
/// correlation of Fenghour, Wakeham and Vesovic (1998), for the generator of the CO2 property
/// table. Temperatures in K, pressures in Pa, densities in kg/m3, enthalpies in J/kg in the
/// equation's own convention (ideal gas h = 0 at 298.15 K), viscosities in Pa s.
///
/// Sources: R. Span, W. Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509-1596; A. Fenghour,
/// W. A. Wakeham, V. Vesovic, J. Phys. Chem. Ref. Data 27 (1998) 31-44.

namespace co2tab {

constexpr double SW_TC = 304.1282;    ///< critical temperature [K]
constexpr double SW_PC = 7.3773e6;    ///< critical pressure [Pa] (the equation's own value)
constexpr double SW_RHOC = 467.6;     ///< critical density [kg/m3]
constexpr double SW_TT = 216.592;     ///< triple-point temperature [K]
constexpr double SW_RGAS = 8.31451 / 0.0440098;  ///< specific gas constant of the fit [J/(kg K)]
constexpr double SW_RHO_MAX = 2000.0;  ///< upper bracket of density searches [kg/m3]

/// Residual Helmholtz energy phir(delta, tau) and its derivatives (d: delta, t: tau).
struct Phir {
  double f, fd, fdd, ft, ftt, fdt;
};
Phir sw_phir(double delta, double tau);

/// Ideal-gas part phi0(delta, tau) and its tau derivatives.
struct Phi0 {
  double f, ft, ftt;
};
Phi0 sw_phi0(double delta, double tau);

/// Pressure [Pa] at density rho and temperature tk.
double sw_pressure(double rho, double tk);
/// Pressure and its density derivative (dp/drho at constant T, [Pa m3/kg]).
void sw_pressure_d(double rho, double tk, double& p, double& dpdrho);
/// Specific enthalpy [J/kg], Span-Wagner convention.
double sw_enthalpy(double rho, double tk);
/// Isobaric heat capacity [J/(kg K)] (used to judge where the grid must be fine).
double sw_cp(double rho, double tk);

/// Density at tk and p on the branch bracketed by rho_lo < rho < rho_hi (pressure increasing
/// with density on the bracket). Returns false when the pressure is not bracketed or the
/// iteration does not converge.
bool sw_density_between(double tk, double p, double rho_lo, double rho_hi, double& rho);

/// Saturation state at tk (triple point <= tk < critical temperature): pressure and the
/// densities of saturated liquid and vapour from equal pressure and Gibbs energy of both
/// phases. Returns false outside that range or without convergence.
bool sw_saturation(double tk, double& ps, double& rho_liq, double& rho_vap);

/// Density of the stable phase at tk and p (below the critical temperature the vapour when
/// p is below the saturation pressure, else the liquid). Returns false on failure.
bool sw_density(double tk, double p, double& rho);

/// Viscosity [Pa s] at density rho and temperature tk (zero-density and excess parts; the
/// critical enhancement is not included).
double fenghour_viscosity(double rho, double tk);

}  // namespace co2tab
