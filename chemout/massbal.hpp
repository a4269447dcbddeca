#pragma once
/// The running account of the mass balance of the chemical components (COMPUTE_MASS,
/// WRITE_MASS), in moles per primary species, kept from call to call for the whole run.
#include "common/arr.hpp"
#include "common/chempar.hpp"

struct MassAccount {
  Arr1<double, MPRI> aq_in;       ///< dissolved amount injected with water
  Arr1<double, MPRI> aq_out;      ///< dissolved amount produced with water
  Arr1<double, MPRI> gas_in;      ///< amount injected as gas
  Arr1<double, MPRI> gas_out;     ///< amount of the transported gases produced with the fluid
  Arr1<double, MPRI> init_aq;     ///< holdings when the account opened: dissolved
  Arr1<double, MPRI> init_solid;  ///< minerals, linear sorption, surface complexes, exchange
  Arr1<double, MPRI> init_gas;    ///< gas
  Arr1<double, MPRI> init_dry;    ///< dry-out residue (counted in Input+Initial, not listed)
  Arr1<double, MPRI> cur_aq;      ///< holdings now (WRITE_MASS)
  Arr1<double, MPRI> cur_solid;
  Arr1<double, MPRI> cur_gas;
  Arr1<double, MPRI> cur_dry;  ///< dry-out residue now (its Total column)
  Arr1<double, MPRI> dry_max;  ///< largest dry-out residue of a block [mol/m3]
  Arr1<double, MPRI> dry_vol;  ///< summed volume of the blocks holding a residue [m3]
  i64 opened;                  ///< 1 once the account is open
  i64 NWRITE;                  ///< calls of WRITE_MASS in the run
};
extern MassAccount MASSACCT;

/// The holdings of every component over the grid blocks (fixed-state boundary blocks left
/// out): dissolved, solid (minerals, Kd sorption, surface complexes, exchange), gas and the
/// dry-out residue [mol].
void mass_holdings(Arr1<double, MPRI>& aq, Arr1<double, MPRI>& solid, Arr1<double, MPRI>& gas,
                   Arr1<double, MPRI>& dry);
