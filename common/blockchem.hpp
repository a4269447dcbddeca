#pragma once
/// blockchem: the chemical state per grid block (grid block as first index, 1..nel). The
/// flow side sets the start-of-run copies; the chemistry input (waters and mineral zones)
/// sets the initial chemical state, which the coupling step and the kernel advance.
/// Units: molalities [mol/kg water], totals [mol/L liquid], minerals [mol/dm3 medium].
#include "common/arr.hpp"
#include "common/arr3.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

struct BlockChem {
  Arr1<double, MNEL> co2trap;    ///< CO2 held in the solid phase (0 at the start of a run)
  Arr1<double, MNEL> phit0;      ///< porosity at the start of the run, 1..nel
  Arr2<double, MNEL, 3> permt0;  ///< permeabilities at the start of the run (block, direction) [m2]

  // ---- aqueous state: the speciation of the block's initial water, then of each solve
  Arr2<double, MNEL, MAQ> c;        ///< free molality of every aqueous species (primary 1..npri, then secondary)
  Arr2<double, MNEL, MAQ> cprev;    ///< c before the block's last solve (aqueous primary and secondary species)
  Arr2<double, MNEL, MPRI> ut;      ///< total of each component, new time level [mol/L liquid]; nw: mol water
  Arr2<double, MNEL, MPRI> utold;   ///< the same at the old time level
  Arr2<double, MNEL, MPRI> ctot;    ///< total dissolved concentration of each primary species [mol/kg water]
  Arr2<i64, MNEL, MPRI> icon_blk;   ///< constraint type of each aqueous primary species in the initial water
  Arr2<double, MNEL, MPRI> cfix_blk; ///< the water's given total where icon_blk is 5 [mol/kg water]
  Arr2<double, MNEL, mgas> pgas;    ///< partial pressure of each gas [bar]
  Arr2<double, MNEL, mgas> fugc_blk;  ///< fugacity coefficient of each gas per block (modules that keep them)
  Arr1<double, MNEL> pH;            ///< pH
  Arr1<double, MNEL> aw;            ///< water activity
  Arr1<double, MNEL> ionstr;        ///< ionic strength [mol/kg water]
  Arr1<double, MNEL> gam1_b;        ///< activity coefficient of water on the mole-fraction scale (1 under DH)
  Arr1<double, MNEL> econd;         ///< electrical conductivity of the solution [uS/cm] (eleccond)
  Arr2<double, MNEL, mmin> si_blk;  ///< log10(Q/K) of every mineral (kinetic ones: of the saturation ratio)

  // ---- minerals (m = 1..nmin, equilibrium first) and kinetic minerals (k = 1..nmkin)
  Arr2<double, MNEL, mmin> pre;         ///< mineral amount now [mol/dm3 medium]
  Arr2<double, MNEL, mmin + 1> pre0;    ///< initial amount; (n, nmin+1): inert solid volume fraction
  Arr2<double, MNEL, mmin> preold;      ///< amount at the start of the coupling step [mol/dm3 medium]
  Arr2<i64, MNEL, mmin> min_off;        ///< 1: the mineral zone excludes mineral m from the block
  Arr2<double, MNEL, mmin> vmol_blk;    ///< molar volume of mineral m in the block [L/mol]
  Arr2<double, MNEL, mmin> grain_r;     ///< grain radius of kinetic mineral k (0: no grain model)
  Arr2<double, MNEL, mmin> grain_r3;    ///< its cube
  Arr2<i64, MNEL, mmin> imflg_blk;      ///< how the surface area of kinetic mineral k is given (IMFLG)
  Arr2<double, MNEL, mmin> rsa_zone;    ///< reactive surface area input of kinetic mineral k (IMFLG units)
  Arr2<double, MNEL, mmin> ngrain;      ///< grains of kinetic mineral k
  Arr2<i64, MNEL, mmin> sat_flips;      ///< oscillation counter of kinetic mineral k within a solve
  Arr2<double, MNEL, mmin> sat_prev;    ///< saturation ratio of kinetic mineral k in the previous iteration
  // ---- gas, permeability, sorption and exchange zones of chemical.inp (the initial state the
  // ---- coupling step advances) and the kernel's state between solves
  Arr2<double, MNEL, mgas> cgas;         ///< gas amount pgas/(0.083144 tk) PHI sg [mol/dm3 medium]
  Arr2<double, MNEL, mgas> hgas_blk;     ///< reaction-heat term of each gas (cleared under MOPR(12) > 0)
  Arr1<i64, MNEL> perm_law;              ///< law of the permeability update (0 none)
  Arr1<double, MNEL> perm_a;             ///< its first parameter
  Arr1<double, MNEL> perm_b;             ///< its second parameter
  Arr2<double, MNEL, MSURF> ads_area_in; ///< area input of sorption surface h (adsorption-zone units)
  Arr1<i64, MNEL> iequil_blk;            ///< IEQUIL of the block's adsorption zone (0 after surfequil)
  Arr2<double, MNEL, mads> cads;         ///< concentration of each surface complex [mol/kg water]
  Arr2<double, MNEL, MSURF> psi_sf;      ///< potential variable y = -F psi/(R T) of each sorption surface
  Arr2<double, MNEL, MXsites> cec;       ///< cation exchange capacity per site (as the chemistry input gives it)
  Arr3<double, MNEL, MXsites, MEXC> xexc;  ///< exchanged amounts (block, site, exchanged species)
  Arr1<double, MNEL> twat_blk;           ///< temperature of the block's initial water [deg C]
  // ---- values the coupling step writes before each solve and the rate laws read
  Arr1<double, MNEL> phisl;              ///< porosity x liquid saturation
  Arr2<double, MNEL, mmin> ss_xfrac;     ///< mole fraction of mineral m in its solid solution (1: none)
  Arr2<double, MNEL, mmin> kin_avail;    ///< amount available to kinetic mineral k [mol/dm3 medium]
};
extern BlockChem BLOCKCHEM;
