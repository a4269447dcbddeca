#pragma once
/// blockchem: the chemical state per grid block. The flow side sets the start-of-run copies;
/// the chemistry input (waters and mineral zones, or the chemical restart file) sets the
/// initial chemical state, which the coupling step and the kernel advance.
/// Tables are block-first: the MNEL blocks of one species (mineral, gas) lie together, so a
/// loop over the blocks 1..nel of one column runs over contiguous memory. Loops touch only
/// the active extents (nel blocks, npri primary species, nmin minerals, ngas gases): the
/// tables are large and sit in zero-initialised storage whose untouched pages cost nothing.
/// Units: free concentrations mol/kg water, totals mol/L of aqueous phase, mineral amounts
/// mol/dm3 of medium, gas amounts mol/L of medium, partial pressures bar.
#include "common/arr.hpp"
#include "common/arr3.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

/// Reaction enthalpies kept per block: aqueous complexes, minerals, gases.
constexpr i64 MDHRXN = MAQX + mmin + mgas;

struct BlockChem {
  Arr1<double, MNEL> co2trap;    ///< CO2 held in the solid phase (0 at the start of a run)
  Arr1<double, MNEL> phit0;      ///< porosity at the start of the run, 1..nel
  Arr2<double, MNEL, 3> permt0;  ///< permeabilities at the start of the run (block, direction) [m2]

  // ---- aqueous state: the speciation of the block's initial water, then of each solve
  Arr2<double, MNEL, MAQ> c;         ///< free concentration: primaries 1..npri, then secondaries [mol/kg]
  Arr2<double, MNEL, MAQ> cprev;     ///< start values of the block's last solve [mol/kg water]
  Arr2<double, MNEL, MPRI> ut;       ///< total of each component, new time level [mol/L water]; nw: mol water/L
  Arr2<double, MNEL, MPRI> utold;    ///< the same at the old time level
  Arr2<double, MNEL, MPRI> ctot;     ///< total dissolved concentration of each primary species [mol/kg water]
  Arr2<i64, MNEL, MPRI> icon_blk;    ///< constraint type of each aqueous primary species in the initial water
  Arr2<double, MNEL, MPRI> cfix_blk; ///< the water's given total where icon_blk is 5 [mol/kg water]
  Arr2<double, MNEL, MPRI> rsource;  ///< reaction term of the kinetic minerals of the last chemistry pass
  Arr2<double, MNEL, MPRI> rsource2; ///< reaction term of equilibrium minerals, gases, surface complexes
  Arr2<double, MNEL, MPRI> dryres;   ///< solute left by dry-out [mol/dm3]
  Arr2<double, MNEL, MPRI> dryresold;  ///< dryres at the end of the previous coupling step
  Arr1<double, MNEL> pH;             ///< pH
  Arr1<double, MNEL> ionstr;         ///< ionic strength [mol/kg water]
  Arr1<double, MNEL> aw;             ///< water activity
  Arr1<double, MNEL> gam1_b;         ///< activity coefficient of water on the mole-fraction scale (1 under DH)
  Arr1<double, MNEL> osm_fac;        ///< activity term written beside aw (1 until the first speciation)
  Arr1<double, MNEL> econd;          ///< electrical conductivity of the solution [uS/cm] (eleccond)

  // ---- gases
  Arr2<double, MNEL, mgas> pgas;      ///< partial pressure of each gas [bar]
  Arr2<double, MNEL, mgas> fugc_blk;  ///< fugacity coefficient of each gas per block (modules that keep them)
  Arr2<double, MNEL, mgas> cgas;      ///< gas amount: gas content x partial pressure / rtgas [mol/L medium]
  Arr2<double, MNEL, mgas> gsource;   ///< reaction term of each gas of the last chemistry pass [mol/L water]

  // ---- minerals (m = 1..nmin, equilibrium first) and kinetic minerals (k = 1..nmkin)
  Arr2<double, MNEL, mmin> pre;         ///< mineral amount now [mol/dm3 medium]
  Arr2<double, MNEL, mmin + 1> pre0;    ///< initial amount; (n, nmin+1): inert solid volume fraction
  Arr2<double, MNEL, mmin> preold;      ///< amount at the start of the coupling step [mol/dm3 medium]
  Arr2<double, MNEL, mmin> si_blk;      ///< log10(Q/K) of every mineral (kinetic ones: of the saturation ratio)
  Arr2<double, MNEL, mmin> dmeq_blk;    ///< change of each equilibrium mineral in the last solve [mol/kg water]
  Arr2<double, MNEL, mmin> omega_blk;   ///< Q/K of each kinetic mineral in the last solve
  Arr2<i64, MNEL, mmin> min_off;        ///< 1: the mineral zone excludes mineral m from the block
  Arr2<double, MNEL, mmin> vmol_blk;    ///< molar volume of mineral m in the block [L/mol]
  Arr2<double, MNEL, mmin> grain_r;     ///< grain radius of kinetic mineral k (0: no grain model)
  Arr2<double, MNEL, mmin> grain_r3;    ///< its cube
  Arr2<i64, MNEL, mmin> imflg_blk;      ///< how the surface area of kinetic mineral k is given (IMFLG)
  Arr2<double, MNEL, mmin> rsa_zone;    ///< reactive surface area input of kinetic mineral k (IMFLG units)
  Arr2<double, MNEL, mmin> area_blk;    ///< reactive surface of each kinetic mineral, computed [per kg water]
  Arr2<double, MNEL, mmin> ngrain;      ///< grains of kinetic mineral k
  Arr2<i64, MNEL, mmin> sat_flips;      ///< oscillation counter of kinetic mineral k within a solve
  Arr2<double, MNEL, mmin> sat_prev;    ///< saturation ratio of kinetic mineral k in the previous iteration
  /// Reaction rate of each mineral: mol/kg water/s from the chemistry; after the steady-state
  /// test the step-average rate, kinetic minerals first then equilibrium ones [mol/dm3 medium/s].
  Arr2<double, MNEL, mmin> rate_blk;
  Arr2<double, MNEL, MDHRXN> dhrxn_blk;  ///< reaction enthalpies: complexes, minerals, gases [J/mol]

  // ---- permeability-porosity zone of the block (chemistry input; 0, 0, 0 without a zone)
  Arr1<i64, MNEL> perm_law;   ///< law of the permeability update (0: restore the run-start values)
  Arr1<double, MNEL> perm_a;  ///< its first parameter
  Arr1<double, MNEL> perm_b;  ///< its second parameter

  // ---- exchange and sorption
  Arr3<double, MNEL, MXsites, MEXC> xexc;  ///< exchanged amounts (block, site, exchanged species)
  Arr2<double, MNEL, MXsites> cec;   ///< cation exchange capacity per site (as the chemistry input gives it)
  Arr2<double, MNEL, mads> cads;     ///< concentration of each surface complex [mol/kg water]
  Arr2<double, MNEL, MSURF> psi_sf;  ///< surface potential term of each sorption surface
  Arr1<i64, MNEL> iequil_blk;        ///< non-zero while the block awaits its initial surface equilibration
  Arr1<double, MNEL> twat_blk;          ///< temperature of the block's initial water [deg C]

  // ---- gas and sorption zones of chemical.inp
  Arr2<double, MNEL, mgas> hgas_blk;     ///< reaction-heat term of each gas (cleared under MOPR(12) > 0)
  Arr2<double, MNEL, MSURF> ads_area_in; ///< area input of sorption surface h (adsorption-zone units)
  /// Porosity x liquid saturation, written by the coupling step before each solve.
  Arr1<double, MNEL> phisl;
};
extern BlockChem BLOCKCHEM;
