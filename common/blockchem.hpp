#pragma once
/// blockchem: the chemical state per grid block. The chemistry input (or the chemical
/// restart file) sets it at the start of the run and the coupling step advances it.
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

  Arr2<double, MNEL, MAQ> c;         ///< free concentration: primaries 1..npri, then secondaries [mol/kg]
  Arr2<double, MNEL, MPRI> ut;       ///< total of each component, new time level [mol/L water]; nw: mol water/L
  Arr2<double, MNEL, MPRI> utold;    ///< the same at the old time level
  Arr2<double, MNEL, MPRI> rsource;  ///< reaction term of the kinetic minerals of the last chemistry pass
  Arr2<double, MNEL, MPRI> rsource2; ///< reaction term of equilibrium minerals, gases, surface complexes
  Arr2<double, MNEL, mgas> gsource;  ///< reaction term of each gas of the last chemistry pass [mol/L water]
  Arr2<double, MNEL, mmin> pre;      ///< mineral amount now [mol/dm3 medium]
  Arr2<double, MNEL, mmin> preold;   ///< mineral amount at the start of the coupling step
  Arr2<double, MNEL, mmin + 1> pre0; ///< initial mineral amount; column nmin+1 holds 1 - phit0
  Arr2<double, MNEL, mgas> pgas;     ///< partial pressure of each gas [bar]
  Arr2<double, MNEL, mgas> cgas;     ///< gas amount: gas content x partial pressure / rtgas [mol/L medium]
  Arr3<double, MNEL, MXsites, MEXC> xexc;  ///< exchanged amounts (block, site, exchanged species)
  Arr2<double, MNEL, MXsites> cec;   ///< cation exchange capacity per site (as the chemistry input gives it)
  Arr1<double, MNEL> pH;             ///< pH
  Arr1<double, MNEL> ionstr;         ///< ionic strength [mol/kg water]
  Arr1<double, MNEL> aw;             ///< water activity
  Arr1<double, MNEL> osm_fac;        ///< activity term written beside aw (1 until the first speciation)
  Arr2<double, MNEL, MPRI> ctot;     ///< total dissolved concentration of each primary species [mol/kg water]
  Arr2<double, MNEL, MPRI> dryres;   ///< solute left by dry-out [mol/dm3]
  Arr2<double, MNEL, MPRI> dryresold;  ///< dryres at the end of the previous coupling step
  Arr2<double, MNEL, mads> cads;     ///< concentration of each surface complex [mol/kg water]
  Arr2<double, MNEL, MSURF> psi_sf;  ///< surface potential term of each sorption surface
  Arr2<double, MNEL, mmin> si_blk;   ///< saturation index log10(Q/K) of each mineral
  Arr2<double, MNEL, mmin> dmeq_blk;   ///< change of each equilibrium mineral in the last solve [mol/kg water]
  Arr2<double, MNEL, mmin> omega_blk;  ///< Q/K of each kinetic mineral in the last solve
  Arr2<double, MNEL, mmin> area_blk;   ///< reactive surface of each kinetic mineral [per kg water]
  Arr2<double, MNEL, MDHRXN> dhrxn_blk;  ///< reaction enthalpies: complexes, minerals, gases [J/mol]
  Arr1<double, MNEL> econd;          ///< electrical conductivity [microsiemens/cm]
  Arr2<double, MNEL, MAQ> cprev;     ///< start values of the block's last solve [mol/kg water]
  Arr2<double, MNEL, mmin> ngrain;   ///< grains per kinetic mineral
  /// Reaction rate of each mineral: mol/kg water/s from the chemistry; after the steady-state
  /// test the step-average rate, kinetic minerals first then equilibrium ones [mol/dm3 medium/s].
  Arr2<double, MNEL, mmin> rate_blk;
};
extern BlockChem BLOCKCHEM;
