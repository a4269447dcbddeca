#pragma once
/// Time-dependent data of sinks and sources: rates and enthalpies from a source's time table
/// (TTAB) and factors from a source's generation-factor table (GTFACT). Tables are never
/// extrapolated.
#include "common/types.hpp"

/// Rate and (letter not blank) enthalpy of source n over the current step, from its table of
/// L = |LTAB(n)| points in GENTAB (TIMTAB, RATTAB, ENTTAB after GTOFF(n)), interpolated as
/// MOP(12) chooses between SUMTIM and SUMTIM + DELTEX. A step not covered by the table sets
/// IERFLG = 3, prints two lines to flow.out and leaves rate and enth untouched.
void TTAB(const i64& n, const i64& L, const char& letter, double& rate, double& enth);
/// v times the factor of source n at time t [s], interpolated linearly in its
/// generation-factor table (NTABF(n) points after position off of FTIM/FFAC); v unchanged
/// outside the table's times or with fewer than two points. No failure.
void GTFACT(const i64& n, const i64& off, const double& t, double& v);
