#pragma once
/// assign_high_PT: log K and the Debye-Hueckel parameters of one block or water from the
/// pressure-temperature grid database (ptgrid), the counterpart of assign for MOPR(17) = 1.
/// Runs on the chemistry threads: reads only read-only tables, writes its arguments, the
/// calling thread's PITZWK (under the Pitzer option) and the warned-once flags; no allocation.
/// Nothing stops the run: a point outside the valid data takes the value at the highest
/// temperature available (or the linear extrapolation below the grid), with a warning
/// written once per item and run.
#include "chemistry/kernel.hpp"
#include "common/chemsys.hpp"
#include "common/ptgrid.hpp"

/// Log K of every secondary species, equilibrium mineral, gas and kinetic mineral at T [deg C]
/// (TK in K, for argument 6) and P [bar], the windows at T and the Debye-Hueckel A, B and the
/// two extended-term parameters (v / (4.57061 TK) 0.001 and v 0.01 of the database values v);
/// under the Pitzer option also the Pitzer parameters at T (PITZ_TRAN). No surface-complex
/// log K, no reaction enthalpies.
void assign_high_PT(const double& T, const double& TK, const double& P, double& agamma, double& bgamma,
                    double& binacl, double& bil, KAqx& logk_aqx_t, KMin& logk_mineq_t, KGas& logk_gas_t,
                    KMin& logk_minkin_t, KMin& sswin_t, KMin& sswink_t);

/// The cell of (T, P) on the grid: the lower node indices i (1..ntemp-1), j (1..npress-1) and
/// whether T or P lies below the first grid value (then linearly extrapolated).
struct PtCell {
  i64 i = 1, j = 1;
  bool below = false;
};
PtCell pt_cell(double T, double P);
/// Bilinear interpolation of table A (A(i, j) of ptgrid_t(i), ptgrid_p(j)) at (T, P) in cell c;
/// missing corners (>= 99999) bridged from neighbouring nodes; flag = 1 when the point lies
/// outside the valid data (value: the highest-temperature value at or below the cell in its
/// pressure column, 0 when none) or below the grid, else 0.
void interp_pt(const PtCell& c, const double* A, double T, double P, double& value, i64& flag);
/// Lagrange interpolation at T of the ntempLV values Y along the liquid-vapour line
/// (ptgrid_tlv), through the points up to the first missing one; above them the last value,
/// below the first point the linear extrapolation, both with flag = 1.
void interp_lv(const double* Y, double T, double& value, i64& flag);
/// The warning of an item outside the valid range (runlog.out, then chemical.out while open),
/// written whole under PRTLOCK.
void warn_pt_range(double T, double P, const Name20& name, double value);
/// Clear the warned-once flags (done at program start; again only for a new run in one process).
void clear_pt_warnings();
