#pragma once
/// The work tables of the coupling step, kept from one call to the next for the whole run
/// (none is saved in a restart file). Per-block tables hold MNEL entries and are touched
/// only over the active blocks; species-first tables (dsp, deff, dgas) hold the species of
/// one block together, block-first tables the blocks of one species.
#include "common/arr.hpp"
#include "common/arr3.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"

/// Entries of one transport system: a diagonal per block and two per connection.
constexpr i64 MNZC = MNEL + 2 * MNCON;

struct CoupleWork {
  Arr1<double, MNEL> wcont;        ///< water content at the new time level, sl_chem PHI
  Arr1<double, MNEL> wcont_old;    ///< water content at the old time level, SLOLD PHIOLD
  Arr1<double, MNEL> gcont;        ///< gas content at the new time level, PHI sg_chem
  Arr1<double, MNEL> gcont_old;    ///< gas content at the old time level, PHIOLD SGOLD
  Arr1<double, MNEL> wfrac;        ///< mass fraction of water in the aqueous phase [kg/kg]
  Arr1<double, MNEL> rtgas;        ///< P M / rho of the gas phase [bar L/mol] (moles = p gcont / rtgas)
  Arr1<double, MNEL> dtvol;        ///< DELTEX / EVOL [s/m3], 1000 m3 for a zero volume
  Arr1<double, MNEL> tort_blk;     ///< tortuosity of the aqueous diffusion (1 unless TORTCALC sets it)
  Arr1<double, MNEL> tortg_blk;    ///< tortuosity of the gas diffusion
  Arr1<double, MNEL> Daq_blk;      ///< aqueous diffusion coefficient of the block [m2/s]
  Arr2<double, MPRI, MNEL> dsp;    ///< (species, block): free-water diffusion coefficient [m2/s]
  Arr2<double, MPRI, MNEL> deff;   ///< (species, block): effective coefficient dsp wcont tort_blk [m2/s]
  Arr2<double, MNEL, MPRI> rhand;  ///< accumulation and injection part of each right-hand side [mol/L medium]
  /// (water, component): totals of the injection waters [mol/L water]; the chemistry input
  /// stores the speciated injection waters here, the recirculation of each step rewrites them.
  Arr2<double, MBOUND, MPRI> ub;
  Arr2<double, MNEL, mgas> gconc;       ///< gas amount referred to the liquid, as the kernel takes it
  Arr2<double, mgas, MNEL> dgas;        ///< (gas, block): gas diffusion coefficient [m2/s]
  Arr1<double, MNEL> pgas_cur;          ///< step-start partial pressure of the gas being transported [bar]
  Arr1<double, MNEL> rhandg;            ///< right-hand side of the gas equation [mol/L medium]
  Arr2<double, MNEL, mgas> cgas_start;  ///< cgas at the start of the coupling step
  Arr2<double, MNEL, mgas> pgas_start;  ///< pgas at the start of the coupling step
  /// Exchanged amounts and surface complexes at the start of the coupling step. Every
  /// chemistry pass of the step counts them in its totals (a pass overwrites xexc and cads,
  /// while the transport of the next pass starts again from the step-start totals).
  Arr3<double, MNEL, MXsites, MEXC> xexc_start;
  Arr2<double, MNEL, mads> cads_start;
  Arr1<i64, MNEL> itch_blk;  ///< kernel iterations of the block's last solve in this pass (0: not solved)
  Arr1<i64, MNEL> blkfac;    ///< 1 while the block's chemistry is due in this step
  Arr2<double, MNEL, mmin> kinwk1;  ///< rate-law state the kernel keeps during one solve
  Arr2<double, MNEL, mmin> kinwk2;
  /// Factor of each mineral in its kinetic rate law: the member's share of its group's
  /// step-start amount (1 for a mineral in no group); refreshed at every new step.
  Arr2<double, MNEL, mmin> ss_xfrac;
  /// Step-start amount available to each kinetic mineral k (its own, or its group's sum)
  /// [mol/dm3 medium]; refreshed at every new step.
  Arr2<double, MNEL, mmin> kin_avail;
  Arr1<i64, MNZC> irn_save;  ///< the assembled advective triplets, as assembled
  Arr1<i64, MNZC> icn_save;
  Arr1<double, MNZC> co_save;
  Arr1<double, MNEL> aterm;            ///< membrane term of the osmotic water balance
  Arr1<double, MNEL> osmo_cum;         ///< cumulative osmotic water mass of the block [kg]
  Arr1<double, MNEL> osmo_cum0;        ///< osmo_cum at the start of the call
  Arr2<double, MNEL, mmin> dpre;       ///< change of each mineral amount over the last step
  Arr2<double, MNEL, mmin> rate_prev;  ///< step-average rates of the previous steady-state test
  Arr2<double, MNEL, MPRI> utprev;     ///< totals stored by the previous steady-state test
  Arr2<double, MNOGN, mgas> gasinj;    ///< (source, gas): moles injected in the step [mol]
  Arr2<double, MNEL, mmin> drymin;     ///< minerals precipitated in dried-out blocks in the step
  Arr1<i64, MNEL> drymark;             ///< 1: the block counts as dried out in this step (DRY_MAP)
  /// Solutes the vanished water left in the block in this step, including what the liquid
  /// carried in from a wet neighbour [mol/dm3 medium]; rewritten by every DRY_MAP call.
  Arr2<double, MNEL, MPRI> drystore;
  /// Water source of the block's mineral reactions that rsrc_h2o holds for this step (the
  /// last chemistry pass counts) [kg/m3 medium]; 0 at every new step.
  Arr1<double, MNEL> h2o_rx_step;
  /// CO2 source of the block's mineral reactions that co2trap holds for this step; 0 at
  /// every new step.
  Arr1<double, MNEL> co2_rx_step;

  // ---- scalars of the coupling step
  i64 NCALL;         ///< calls of COUPLE in the run
  i64 NCALL_IMPORT;  ///< calls of the flow-state import in the run (the first only copies the state)
  i64 NZ0;           ///< entries of the saved advective system
  double nsolved;    ///< chemistry: grid blocks solved in the current time step
  i64 niter;         ///< chemistry iterations of the current time step
  double avitch;     ///< their average per block solved
  FStr<5> elemw;     ///< working element name of the current step ("NoMax")
  i64 swell_flag;    ///< 1 when a rock domain "SWELL"/"swell" exists
  double c55;        ///< OSMOPAR1 x 55.50929781 of the osmotic membrane option
  i64 nfail;         ///< chemistry convergence failures of the current pass (changed under PRTLOCK)
  i64 gas1;          ///< first gas whose pressure and amount the chemistry updates
  double gasmw;      ///< molar mass of the gas component of the reaction sources [g/mol]
  /// Permeability laws whose parameters have no value, already reported (one warning per
  /// law and run; index = law number).
  Arr1<i64, 6> permwarn;
};
extern CoupleWork COUPLEWORK;

/// Zone contents of chemical.inp that the transport reads: the Kd zones and the injection
/// gas zones (written by the chemistry input, read-only afterwards).
struct ChemZoneTab {
  Arr2<double, MKDZONE, MKDD> kdz_sden;  ///< (Kd zone, Kd entry): solid density [kg/dm3]
  /// (Kd zone, Kd entry): Kd [L/kg], or a retardation factor (>= 1) when kdz_sden is 0.
  Arr2<double, MKDZONE, MKDD> kdz_kd;
  Arr2<double, MINJGAS, mgas> inj_gas_x;  ///< (injection gas zone, gas): fraction of the injected gas
  i64 ngz_co2;                            ///< gas-zone records giving the CO2 gas a positive partial pressure
  i64 ngz_h2;                             ///< the same for the H2 gas
};
extern ChemZoneTab chemzonetab;
