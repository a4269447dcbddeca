#pragma once
/// Reactive-transport output services the time loop calls: the iteration file, the chemical
/// restart files and the end-of-run water chemistry.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

/// State of the iteration file kept from call to call.
struct IterFile {
  i64 NCALL;  ///< calls of WRITE_ITER in the run (the heading comes before the first line)
};
extern IterFile ITERFILE;

/// One line of the iteration file (unit 39): step kcyc, the time [s] and in years, ITFLO,
/// ITSQ, the largest (itchmx) and the average (avitch) chemistry iterations, DELTEX, DTLIMIT
/// and the element label. The heading comes first at the first call of the run and whenever
/// kcyc is 0 (outside the flow-only modes also a pointer to the file in runlog.out).
/// Sets itchmx to 0.
void WRITE_ITER(i64 kcyc, double time, i64& itchmx, double avitch, const FStr<5>& elem);
/// Reads the chemical state from inchem on unit 21 (opened and closed by the caller).
void READ_RESTART();
/// Writes the chemical state to savechem on unit 21 (opened and closed by the caller).
void WRITE_RESTART();
/// At the end of a run with chemistry: the speciation of the chosen blocks in the water
/// format of chemical.inp.
void Waterchem();
/// The chemistry plot files of the step (aqueous, mineral, gas and the optional ones).
void WRITE_PLOT();
/// The chemistry time series of the chosen grid blocks (with the CO2 trapping totals).
void WRITE_TIME_TARNIK();
/// Mass balance of the chemical components over the step: ncall the coupling step's call
/// number (1 at its first call), deltex the step length [s], gasinj the moles of each gas
/// injected by each sink/source in the step.
void COMPUTE_MASS(i64& ncall, double& deltex, Arr2<double, MNOGN, mgas>& gasinj);
/// Writes the mass balance to mbalance.out.
void WRITE_MASS();
