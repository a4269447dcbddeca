#pragma once
/// Build-time capacities of the process-wide tables. Every table is sized by these and
/// indexed from 1; limits that come from input are checked against them by the readers.
#include "common/types.hpp"

constexpr i64 MNEL = 55000;       ///< elements (grid blocks)
constexpr i64 MNCON = 165000;     ///< connections (interfaces)
constexpr i64 MNEQ = 4;           ///< equations per element
constexpr i64 MNK = 3;            ///< mass components
constexpr i64 MNPH = 3;           ///< phases
constexpr i64 MNB = 12;           ///< secondary parameters per phase
constexpr i64 MNOGN = 2000;       ///< sinks and sources
constexpr i64 MGTAB = 1400000;    ///< tabular generation values of all sources together
constexpr i64 MNROCK = 100;       ///< rock domains
constexpr i64 MNK1 = MNK + 1;     ///< primary variables per element
constexpr i64 MNEQ1 = MNEQ + 1;   ///< sets of secondary parameters per element
constexpr i64 MNSEC = MNPH * (MNB + MNK) + 2;  ///< secondary parameters of one set, at most
constexpr i64 MPRIM = MNEL * MNEQ;             ///< primary-variable slots
constexpr i64 MSECP = MNEL * MNEQ1 * MNSEC;    ///< secondary-parameter slots (printed as "MSEC  =")
/// Jacobian entries: an NEQ by NEQ block per element and two per connection.
constexpr i64 MNZ = MNEL * MNEQ * MNEQ + 2 * MNCON * MNEQ * MNEQ;
constexpr i64 LIRN = MNZ;         ///< length of the row-index array IRN
constexpr i64 LICN = MNZ;         ///< length of the column-index and value arrays ICN, CO
// The limit report prints these sizes; they follow from the capacities above.
static_assert(MPRIM == 220000 && MSECP == 12925000 && MNZ == 6160000);
constexpr i64 LENW = 264 * MNEL + 1000;  ///< length of the solver real work array RWORK
constexpr i64 LENIW = 132 * MNEL + 32;   ///< length of the solver integer work array IWORK
constexpr i64 MTPRINT = 100;      ///< print times of TIMES
constexpr i64 MDLT = 100;         ///< user time steps of PARAM
constexpr i64 MFE = 512;          ///< real options FE of SELEC
constexpr i64 MIE = 16;           ///< integer options IE of SELEC
constexpr i64 MMOP = 24;          ///< options MOP of PARAM
constexpr i64 MMOPR = 30;         ///< options MOPR of REACT
constexpr i64 MDEP = 10;          ///< default initial primary variables DEP of PARAM
constexpr i64 MOBSEL = 100;       ///< observation elements of the gas-observation list
constexpr i64 MUNKW = 50;         ///< records with unknown keywords kept for the listing
