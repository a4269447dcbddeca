#pragma once
/// The pieces the coupling step calls that belong to the chemistry of the grid blocks, the
/// medium feedback and the reactive-transport output, reached through one table so that a
/// test can watch the order and cadence of the calls (doubles in place of the pieces). The
/// program never changes the table (coupling/couplecalls.cpp fills it).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"
#include "coupling/chempass.hpp"
#include "coupling/couple.hpp"

struct CoupleCalls {
  /// The chemistry of all grid blocks (the parallel loop COUPLE_omp7 with its reduction):
  /// solves every block whose chemistry is due, sets itch_blk, clears blkfac of converged
  /// blocks, leaves the block results (ut, ctot, c, pre, rsource, ...) and its sums.
  void (*chemistry)(ChemPassResult& r);
  void (*DRY_MAP)();  ///< map of the dried-out blocks
  /// Precipitation of the solutes of dried-out blocks (dryres out, dryresold in, the
  /// minerals precipitated per block out).
  void (*DRY_MIN)(Arr2<double, MNEL, MPRI>& dryres, const Arr2<double, MNEL, MPRI>& dryresold,
                  Arr2<double, MNEL, mmin>& drymin);
  /// Porosity change (reference porosity, from its entry 1, and the swelling state).
  void (*phichg)(const double* phiref, Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac,
                 double& swcrit, double& swmax);
  void (*permchg)();   ///< permeability change
  void (*levscale)();  ///< capillary-pressure scaling PCSCALE
  /// Tortuosity of n elements from the saturation s of a phase.
  void (*TORTCALC)(i64 n, const Arr1<double, MNEL>& s, Arr1<double, MNEL>& tort);
  void (*WRITE_PLOT)();         ///< chemistry plot files
  void (*WRITE_TIME_TARNIK)();  ///< chemistry time series
  /// Component mass balance of the step (call number, step length, gas injected per source).
  void (*COMPUTE_MASS)(i64& ncall, double& deltex, Arr2<double, MNOGN, mgas>& gasinj);
  void (*WRITE_MASS)();  ///< the mass-balance file
  /// One line of the iteration file (step, time, largest and average chemistry iterations, element).
  void (*WRITE_ITER)(i64 kcyc, double time, i64& itchmx, double avitch, const FStr<5>& elem);
};
extern CoupleCalls COUPLECALLS;
