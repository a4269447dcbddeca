#pragma once
/// Reactive-transport output services the time loop calls: the iteration file, the chemical
/// restart files and the end-of-run water chemistry.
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
