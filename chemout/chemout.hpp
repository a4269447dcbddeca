#pragma once
/// Layer 9 of 11 (chemout): includes its own headers and those of chemin/ and the layers below.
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

/// Call counters of the plot and time-series writers (the first call writes the headers).
struct ChemOutState {
  i64 NPLOT;  ///< calls of WRITE_PLOT in the run
  i64 NTIME;  ///< calls of WRITE_TIME_TARNIK in the run
};
extern ChemOutState CHEMOUT;

/// One line of the iteration file (unit 39): step kcyc, the time [s] and in years, ITFLO,
/// ITSQ, the largest (itchmx) and the average (avitch) chemistry iterations, DELTEX, DTLIMIT
/// and the element label. The heading comes first at the first call of the run and whenever
/// kcyc is 0 (outside the flow-only modes also a pointer to the file in runlog.out).
/// Sets itchmx to 0.
void WRITE_ITER(i64 kcyc, double time, i64& itchmx, double avitch, const FStr<5>& elem);
/// Reads the chemical state of every grid block from inchem on unit 21 (opened and closed
/// by the caller) into BLOCKCHEM (c, pH, aw, pre0, pre, pgas, cec, xexc, dryresold and
/// dryres, ut and utold, co2trap, ngrain, phit0, permt0, and ctot rebuilt from the
/// speciation), TIMETOT and the start-of-run copies of PHI and PERM. A differing time only
/// warns on the console; a short or unreadable file stops the run naming group and block.
void READ_RESTART();
/// Writes the chemical state of every grid block to savechem on unit 21 (opened and closed
/// by the caller), with the time SUMTIM.
void WRITE_RESTART();
/// At the end of a run with chemistry: the water of every time-series block in the water
/// layout of chemical.inp, appended to chdump.out (unit 20).
void Waterchem();
/// The chemistry plot files of the output time (units 61, 63, 66 and the optional 64, 69,
/// 77, 78, 79): headers at the first call and at time 0, then a zone of every grid block.
/// Stops the run when the OUTPT order names no grid block.
void WRITE_PLOT();
/// The chemistry time series (unit 62): headers at the first call and at time 0, then one
/// record per time-series block; with MOPR(8) > 0 the CO2 trapping record (unit 80).
void WRITE_TIME_TARNIK();
/// Mass balance of the chemical components: ncall the coupling step's call number,
/// deltex the step length [s], gasinj the moles of each gas injected by each sink/source in
/// the step [mol]. The first call opens the account; later calls add the step's inflow and
/// outflow through the sinks and sources.
void COMPUTE_MASS(i64& ncall, double& deltex, Arr2<double, MNOGN, mgas>& gasinj);
/// The holdings now and the balance table of every transported component to mbalance.out
/// (unit 37, opened at the first call).
void WRITE_MASS();
