#pragma once
/// The chemistry of all grid blocks in one transport-chemistry pass: per block the selection,
/// the totals and start values handed to the kernel, the kernel solve, the diagnostics
/// (ionic-strength limit, speciation dumps, convergence failures and the abort) and the block
/// results (reaction terms, concentrations, minerals, gases, sorption, reaction sources and
/// heat, relative change, new totals).
///
/// Tables: reads FLOWCHEM, ELEMTAB, the chemical system and the coupling step's work tables;
/// writes only the entries of the block being solved (BLOCKCHEM, COUPLEWORK, RXFEED) and the
/// pass's failure count (under PRTLOCK). Runs on the chemistry threads, one block per call;
/// the block workspace and the kernel frames are per-thread static storage.
/// Failure contract: a block that cannot be solved sensibly is skipped; a kernel that gives up
/// leaves its last iterate, which is stored; the 51st failure of one pass ends the run
/// (status 1) after its messages.
#include "chemistry/kernel.hpp"
#include "chemistry/surface.hpp"  // ads_area, surface_conc: the sites of a block before its solve
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

/// What one chemistry pass over the grid blocks hands back to the coupling step.
struct ChemPassResult {
  double nsolved;  ///< grid blocks solved
  i64 niter;       ///< chemistry iterations of all blocks
  double maxchg;   ///< largest relative change of the blocks' free concentrations (0: none evaluated)
};

/// The chemistry of grid blocks 1..nel (parallel from 2 blocks, blocks handed out on demand):
/// r gets the blocks solved, their iterations and the largest relative change; itch_blk,
/// blkfac and the block results are left in the tables. The failure count starts at 0.
void COUPLE_omp7(ChemPassResult& r);
/// Merges the partial result in into out: sums added, the larger relative change kept.
void COUPLE_omp7_red(ChemPassResult& out, const ChemPassResult& in);

/// The kernel's arguments for one block and the constants of the block, as the pass
/// prepares them (the names of the kernel argument list where they are its arguments).
struct BlockWork {
  i64 iterch, ib, nonconv;             ///< iterations, copy of the block index, non-convergence flag
  double tc, tk, dliq;                 ///< temperature [deg C], [K]; liquid density [kg/L]
  double agamma, bgamma, binacl, bil;  ///< Debye-Hueckel parameters
  double ionstr;                       ///< ionic strength (kernel output)
  KMin si_eq;                          ///< saturation index of each equilibrium mineral
  KMin qk;                             ///< Q/K of each kinetic mineral after the solve
  KMin omega;                          ///< saturation ratio of each kinetic mineral (start value in)
  KMin rate;                           ///< rate of each kinetic mineral [mol/kg water/s], > 0 dissolving
  KGam gamp, lgamp;  ///< activity coefficients of the primary species (water: activity), log10
  KAqx gams, lgams;  ///< of the secondary species, log10
  KGas phig;         ///< fugacity coefficients
  KGas pgas_w;       ///< partial pressures [bar]
  KAqx cs;           ///< secondary species [mol/kg water]
  KMin dmeq;         ///< change of each equilibrium mineral
  KAds cads_w;       ///< surface complexes
  KGas si_gas;       ///< log(Q/K/fugacity) of each gas
  KPri rxaq;         ///< aqueous kinetic source of each component [per s]
  KPri U2;           ///< transported totals
  KXexc xexc_w;      ///< exchanged amounts (site, species)
  KSites cec_w;      ///< exchange capacity per site
  KExc kex;          ///< kernel work
  KGas cgas_w;       ///< gas amounts referred to the liquid
  KMin logk_mineq, logk_minkin, sswin, sswink;  ///< log K and windows from assign
  KAqx logk_aqx;
  KGas logk_gas;
  KAds logk_ads;
  KAqx hrx_aqx;  ///< reaction enthalpies [J/mol]
  KMin hrx_mineq, hrx_minkin;
  KGas hrx_gas;
  KPri ut_blk;                ///< totals the kernel must satisfy
  KSurf area_ads;             ///< sorption areas
  KSurf psi_w;                ///< surface potential terms
  KPri cp;                    ///< primary species [mol/kg water]; water: kg water per L liquid
  double Xh2o, pH;            ///< kg water per L liquid of the last iteration; pH
  double phi, wcont, sl, sg;  ///< porosity seen by the chemistry, water content, saturations
  i64 nsa;                    ///< active sorption surfaces (surface flag)
  KSurfIdx isa;
  KAdsIdx ksa;
  double rtgas;       ///< gas pressure-volume term [bar L/mol]
  KMin area;          ///< reactive surface of each kinetic mineral
  double F1, F2, F3;  ///< area per medium volume to per kg water; solid fraction; exchange factor
  double vH;          ///< (1/TK - 1/298.15) / 0.0083144
  double afrac;       ///< fracture-matrix area factor
  double wm;          ///< kg water per L liquid before the solve
  KGasPri dgas;
  double summ, sqrti;
  KAq caq;
  // ---- constants of the pass
  double P, Pr;       ///< block pressure and reference pressure of the log K correction [bar]
  double rs;          ///< liquid saturation of the previous step over the present one
  double Is;          ///< stoichiometric ionic strength of the transported totals [mol/kg]
  double out1, out2;  ///< CO2 and water released by the mineral reactions [kg/m3 medium]
};

/// Selection, constants, totals and start values of block i (7 steps before the solve);
/// false when the block is not solved in this pass (its skip entries are written).
bool chem_block_prepare(i64 i, BlockWork& w);
/// The kernel solve of the prepared block.
void chem_block_solve(BlockWork& w);
/// After the solve: the speciation dumps and the failure count; the 51st failure of the pass
/// writes its messages and ends the run.
void chem_block_diagnostics(i64 i, BlockWork& w);
/// The lasting state of block i from its workspace; returns the block's relative change of
/// the free concentrations (0 outside the iterative schemes).
double chem_block_results(i64 i, BlockWork& w);
/// The debug print of the kernel input (MOPR(3) > 0), under PRTLOCK.
void chem_block_debug(i64 i, const BlockWork& w);
/// The one-record message of a block above the ionic-strength limit (written whole).
void chem_block_ionic_limit(i64 i, double Is);

/// Set before the pass: the first gas the chemistry updates and the molar mass of the gas
/// component of the reaction sources (COUPLEWORK.gas1, gasmw).
void chem_pass_scalars();

