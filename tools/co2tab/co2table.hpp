#pragma once
/// The CO2 property table that the fluid-property module reads from the file CO2TAB: density,
/// viscosity and specific enthalpy of pure CO2 on a pressure-temperature grid, with the
/// saturation line on grid points. Built from the Span-Wagner equation of state and the
/// Fenghour viscosity correlation (co2eos.hpp) and written in the file's fixed layouts.
#include "common/types.hpp"
#include "props/props_state.hpp"

namespace co2tab {

/// Enthalpy of the table minus the Span-Wagner enthalpy [J/kg]: the table's reference state.
/// 506780 J/kg takes the Span-Wagner convention (ideal gas h = 0 at 25 deg C) to the IIR
/// convention (saturated liquid h = 200 kJ/kg at 0 deg C); the module subtracts 302192 J/kg
/// from table enthalpies, so the table sits that much above IIR. See README.md.
constexpr double H_OFFSET = 506780.0 + 302192.0;

/// The table as the file holds it: the module's own store of it (props/props_state.hpp), with
/// its capacities MNPK, MNTK, MNSAT; HTAB is the Span-Wagner enthalpy + H_OFFSET. TCRCO2 and
/// PCRCO2 are not part of the file.
using CO2TABLE = Co2Grid;

/// Lays out the grid: saturation temperatures up to the critical point with their saturation
/// pressures, the temperatures above it and the pressures below and above the saturation
/// pressures; fills TKV, PKV, TSATL, PSATL, NTK, NPK, NSAT, ISAT. False on failure.
bool co2tab_grid(CO2TABLE& t);

/// Fills DTAB, VTAB, HTAB and the saturated-vapour columns at every grid point from the
/// equation of state, each value rounded as the file keeps it. False on failure.
bool co2tab_fill(CO2TABLE& t);

/// Builds the whole table (grid, title, values). False on failure.
bool co2tab_build(CO2TABLE& t);

/// Writes the table to the open unit in the file's layouts and list order, those RCO2TAB reads.
void co2tab_write(i64 unit, const CO2TABLE& t);

/// A value as the file keeps it: written in the file's list layout and read back.
double co2tab_round(double v);

/// Density, viscosity and enthalpy at T [deg C] and P [Pa] interpolated in the table by the
/// rules of the module's lookup (bilinear, with the saturation line kept sharp in the cells
/// it crosses). False outside the grid. The enthalpy is the table's, unshifted.
bool co2tab_interp(const CO2TABLE& t, double T, double P, double& D, double& V, double& H);

/// Writes the interpolation errors against the equation of state at cell centres, by region,
/// to the unit.
void co2tab_report(i64 unit, const CO2TABLE& t);

}  // namespace co2tab
