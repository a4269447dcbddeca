#pragma once
/// Heat exchange of the elements with impermeable confining beds outside the mesh, by the
/// semi-analytical method of Vinsome and Westerveld (1980): the bed temperature profile is
/// a cubic polynomial times an exponential in the distance from the boundary, carried from
/// step to step by one history integral per element.
#include "common/arr.hpp"
#include "common/capacities.hpp"

/// QLOSSTAB: the bed parameters fixed at the first call. The history integrals are
/// HEATEXCH.AI (common/heatexch.hpp), which the time loop keeps for a repeated step.
struct QlossTab {
  i64 STARTED;    ///< 0 until the first call of the run (histories loaded from TABLE)
  double T0;      ///< initial bed temperature: TREF of the last element [deg C]
  double COND;    ///< bed conductivity: CWET of the last element's domain [W/m/C]
  double DROK;    ///< bed grain density [kg/m3]
  double SPHEAT;  ///< bed specific heat [J/kg/C]
  double KAPPA;   ///< bed thermal diffusivity COND/(DROK SPHEAT) [m2/s]
};
extern QlossTab QLOSSTAB;

/// With KON = 1 (Newton iteration): add to R of the energy equation of every active element
/// with AHT > 0 the heat it loses to the beds over the step, times FORD/DELTEX, and its
/// temperature derivative to the (energy, temperature) entry of its diagonal block. With
/// KON = 2 (converged step): update HEATEXCH.AI only. The first call loads it from TABLE.
/// Only for NEQ = NK1: otherwise a message, MOP(15) = 0 and nothing else.
void QLOSS();
/// Rewrite TABLE (unit 8) with HEATEXCH.AI(1..NELA) in (4ES20.13) when the exchange is engaged
/// and QLOSS has run in this run; the restart file SAVE is written together with it.
void write_qloss_table();
