#pragma once
/// Per-element copies that the time loop makes at the start of the run for the coupling
/// side: start-of-run porosity and permeability, plot coordinates, grain density, and the
/// heat-capacity coefficients the rock thermal-property laws keep per element.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

struct ElemCopy {
  Arr2<double, MNEL, 2> PHICPY;    ///< (element, copy): run-start porosity; copy 2 the monitor copy
  Arr2<double, 6, MNEL> PERMCPY;   ///< (3*(copy-1) + direction, element): run-start permeabilities [m2]
  Arr1<double, MNEL> XPLOT;        ///< element centre x [m] as at the start of the run
  Arr1<double, MNEL> YPLOT;        ///< element centre y [m]
  Arr1<double, MNEL> ZPLOT;        ///< element centre z [m]
  Arr1<double, MNEL> rho_solid;    ///< grain density [kg/dm3]: DROK/1000, 2.65 where that is <= 0 or > 100
  Arr2<double, MNEL, 4> CPCOEFEL;  ///< (element, k): coefficients a, b, c, d of the heat-capacity law
  /// (element, mineral): heat capacity of each mineral at the element's temperature
  /// [J/mol/K], 0 for a mineral absent from the element (MINHEATCAP).
  Arr2<double, MNEL, mmin> cp_min_blk;
};
extern ElemCopy ELEMCOPY;

/// The run-start and monitor copies by the names the coupling uses.
inline double& PHISTART(i64 n) { return ELEMCOPY.PHICPY(n, 1); }
inline double& PHIMON(i64 n) { return ELEMCOPY.PHICPY(n, 2); }
inline double& PERMSTART(i64 d, i64 n) { return ELEMCOPY.PERMCPY(d, n); }
inline double& PERMMON(i64 d, i64 n) { return ELEMCOPY.PERMCPY(3 + d, n); }
