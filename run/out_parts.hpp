#pragma once
/// The parts of the flow print-out that OUT calls, and the helpers its tables, the plot files
/// and the time series share. All read the shared tables in place; none keeps state.
#include <string_view>

#include "common/dims.hpp"
#include "common/flowres.hpp"
#include "common/secpar.hpp"
#include "common/types.hpp"
#include "run/banner.hpp"

/// The page-eject character as a one-character item of an A1 field.
inline constexpr std::string_view FORM_FEED{&PAGE_EJECT, 1};

/// Pages of the tables hold 57 entries, counted by index: element table 1 breaks before
/// elements 45, 102, 159, ...; the connection, second element and source tables before
/// entries 54, 111, 168, ...; the diffusive flows before connections 53, 110, 167, ...
constexpr i64 PAGE = 57;
constexpr i64 PAGE_BREAK_TABLE1 = 45;
constexpr i64 PAGE_BREAK = 54;
constexpr i64 PAGE_BREAK_DIFFUSION = 53;

/// Mass flow of phase p through connection c [kg/s] (positive from the second element into
/// the first).
inline double flo(i64 p, i64 c) { return FLOWRES.FLO(p + (c - 1) * DIMS.NPH); }
/// Pore velocity of phase p in connection c [m/s].
inline double vel(i64 p, i64 c) { return FLOWRES.VEL(p + (c - 1) * DIMS.NPH); }
/// Index in FLOD of the diffusive flow of component k in phase p through connection c.
inline i64 flod_index(i64 k, i64 p, i64 c) { return k + (p - 1) * DIMS.NK + (c - 1) * DIMS.NK * DIMS.NPH; }

/// Word w of phase ip (IPGAS, IPLIQ, IPSOL) of the current state of element n.
inline double state_word(i64 n, i64 ip, i64 w) { return par_word(n, 1, ip, w); }
/// Mass fraction of component k in phase ip of the current state of element n; 0 for a
/// component the problem does not have (k > NK), whose word would belong to the next phase.
inline double mass_frac(i64 n, i64 ip, i64 k) { return k <= DIMS.NK ? par_word(n, 1, ip, pw_mass(k)) : 0.0; }
/// Temperature of the current state of element n [deg C].
inline double temp_of(i64 n) { return SECPAR.PAR(par_temp(par_set(n, 1))); }

/// NaCl and CO2 mass flows of connection c [kg/s]: per fluid phase the flow times the mass
/// fraction of that phase's upstream element (NEX1 when the flow is <= 0, NEX2 when > 0).
void component_flows(i64 c, double& f_nacl, double& f_co2);

/// A number as the plot files and the time series write it: magnitudes below 1e-99 become 0
/// (their three-digit exponent would be written without the letter E, which readers of
/// these files do not parse).
inline double file_value(double v) { return v != 0 && v < 1e-99 && v > -1e-99 ? 0.0 : v; }

/// Whether this run continues the run of a restart record: the set-up takes KCYC from the
/// record while KC counts the steps of this run only, so KCYC - KC is the step the run
/// started from (0 for a new run).
bool run_continues_restart();

/// The rule line closing a table of flow.out.
void out_rule();
/// The page heading of the connection, second element and source tables.
void out_page_head();

/// Element table 1 (state of every element) and element table 2 (primary variables,
/// increments, relative permeabilities and viscosities).
void out_element_table1();
void out_element_table2();
/// The connection table (flows and velocities of every connection with both elements).
void out_connection_table();
/// The source table with the layer summaries of deliverability wells.
void out_source_table();

/// Open the two plot files and write their title and Variables lines (first call of OUT in
/// plot mode); a run continuing a restart record appends to files it finds instead.
void plot_files_open();
/// One zone of each plot file for the current state.
void plot_files_zone();
