#pragma once
/// The pieces of one coupling step around the transport: the first-call initialisation,
/// the preparation of a new time step and the diffusion set-up, the osmotic-membrane option,
/// sedimentation and the chemical steady-state test. Tables: COUPLEWORK, BLOCKCHEM,
/// FLOWCHEM and the flow's element tables; all run on the main thread, their per-block
/// loops parallel from 40 blocks.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "coupling/couple.hpp"

/// Gas pressure-volume term P M / rho [bar L/mol] of block n from its gas phase: M the
/// molar mass of the water-CO2 gas mixture, rho the gas density (0.001 kg/L when 0).
double rtgas_of(i64 n);
/// First call of the run, blocks 1..nel: old water and gas contents, gas amounts (gconc,
/// cgas), TCOLD, utprev, the swelling state from the ionic strength, tortuosities 1.
void COUPLE_omp1(Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac);
/// A new time step, blocks 1..nel: water fraction, blkfac, R = 0, rtgas_old = rtgas and the
/// new rtgas, water and gas contents, dtvol, reaction terms cleared (also the reaction water
/// and CO2 the chemistry counted in the step), ionstr_sw, preold and
/// the kinetic rate-law tables (factors and step-start amounts of the mineral groups),
/// the step-start gas state.
void COUPLE_omp2(Arr1<double, MNEL>& rtgas_old, Arr1<double, MNEL>& ionstr_sw);
/// The advective system of the aqueous components (MATRIXC_IMPLICIT) and the copy of its
/// NZ0 triplets from which every component solve of the call starts.
void assemble_advective_system();
/// Without the chemistry of the blocks (modes 3 and 5): ctot = ut / (dliq_chem wfrac) of
/// every block and primary species [mol/kg water], 0 in a block without liquid.
void totals_without_chemistry();
/// Every call: tortuosity, the diffusion coefficient of every block and of every species
/// in every block (with MOPR(18) > 0 or DIFUN > 0).
void diffusion_setup();

/// Osmotic membrane option (MOPR(25) non-zero): the files and start values (first call),
/// the water terms before the assembly (every call), the store of the step start (every
/// pass) and the water balance after the component solves (every pass).
void osmosis_open();
void osmosis_prepare();
void osmosis_restore();
void osmosis_balance();

/// Sedimentation: the second block of every connection moves towards the step-start state
/// of the first by VSED DELTEX / (DEL1 + DEL2); then the step-start values are refreshed
/// and, with IPOROP > 0, the porosity changes (phiref from its entry 1).
void SED_ADVECT(const double* phiref, Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac,
                double& swcrit, double& swmax);
/// Chemical steady-state test of the frozen-flow modes: largest relative change of the
/// totals and of the mineral rates since the previous step; rate_blk takes the step-average
/// rates. Returns true when both are within TOLSSC and TOLSSR.
bool steady_state_test();
