#pragma once
/// Sinks and sources: QU adds the terms of every item of GENTAB to the residuals R and to
/// the diagonal blocks of the Jacobian; PHAS, PHASD and PHASF fill, for one producing source,
/// the source-term table S of every PAR set of its element.
///
/// Failure channel: TTAB and PHASF set IERFLG = 3; QU returns at once after a TTAB failure
/// and goes on after a PHASF failure (the assembly is then discarded by the time loop).
#include "common/arr.hpp"
#include "common/capacities.hpp"

/// QUTAB: the work table of the source routines and the state kept from call to call.
struct QuTab {
  /// S(i, s): minus FORD/EVOL times the signed rate of component i (heat i = NK1) of the
  /// source at hand in PAR set s; positive for production.
  Arr2<double, MNEQ, MNEQ1> S;
  /// Start rate of the wellbore-pressure iteration of each "F" source [kg/s]: 10 at the first
  /// assembly of the run, then the converged rate of the current state.
  Arr1<double, MNOGN> GSTART;
  i64 STARTED;  ///< 0 until the first call of QU in the run
};
extern QuTab QUTAB;

/// Add the terms of all sinks and sources (NOGN > 0) to R and to the diagonal blocks (CO at
/// their fixed positions); no triplet is appended. Writes GRATE, FF, EX, GX, PWB of GENTAB.
void QU();
/// Production of source n at the user rate (rate < 0) from its element's sets: S, FF, EX.
/// poff is the offset of the element's set 1 in PAR, fac = FORD/EVOL.
void PHAS(const i64& n, const i64& poff, const double& rate, const double& fac);
/// Well on deliverability, source n: S, FF, EX and the rate GX (negative) of every set.
/// xoff = NK1 (m - 1) is the offset of the element's primary variables.
void PHASD(const i64& n, const i64& xoff, const i64& poff, const double& fac);
/// Well on a flowing wellbore-pressure table, source n: S, GX, PWB, EX, FF and the start rate.
/// A rate or enthalpy outside the table or no convergence sets IERFLG = 3 (before the first
/// step of the run a table range failure stops the run).
void PHASF(const i64& n, const i64& xoff, const i64& poff, const double& fac);
/// Bottomhole pressure pwb [Pa] and its derivative dpdg by the rate of table k at rate g
/// [kg/s] and enthalpy h [J/kg]; false (with its message to the console) outside the table.
bool WF(i64 k, double g, double h, double& pwb, double& dpdg);
/// Phase weight of production from phase block b of a PAR set by MOP(9): mobility kr rho/mu,
/// the mass in place S rho, or 0.
double source_weight(i64 b);
