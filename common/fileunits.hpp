#pragma once
/// Unit numbers of the files, the one table of them program-wide.
#include "common/types.hpp"

constexpr i64 UNIT_INCON = 1;    ///< INCON: initial conditions
constexpr i64 UNIT_CO2TAB = 2;   ///< CO2TAB: CO2 property table (open while it is read)
constexpr i64 UNIT_GENER = 3;    ///< GENER: sinks and sources
constexpr i64 UNIT_MESH = 4;     ///< MESH: elements and connections
constexpr i64 UNIT_SAVE = 7;     ///< SAVE: restart file of the flow state
constexpr i64 UNIT_TABLE = 8;    ///< TABLE: confining-bed heat-exchange integrals
constexpr i64 UNIT_WELLTAB = 9;  ///< wellbore-pressure table of a source (open while it is read)
constexpr i64 UNIT_MINC = 10;    ///< MINC: multiple-continua mesh
constexpr i64 UNIT_VERS = 11;    ///< VERS: version table
constexpr i64 UNIT_VERSFILE = UNIT_VERS;  ///< the same unit under its earlier name
constexpr i64 UNIT_FOFT = 12;    ///< FOFT: time series of elements
constexpr i64 UNIT_GOFT = 13;    ///< GOFT: time series of sources
constexpr i64 UNIT_COFT = 14;    ///< COFT: time series of connections
constexpr i64 UNIT_LINEQ = 15;   ///< LINEQ: linear-solver diagnostics
constexpr i64 UNIT_FIXPT = 23;   ///< FIXPT: elements with prescribed states
constexpr i64 UNIT_INP = 33;     ///< flow.inp
constexpr i64 UNIT_OUT = 34;     ///< flow.out: the listing
constexpr i64 UNIT_GASOBS = 67;  ///< GASOBS.DAT: gas observations
constexpr i64 UNIT_FLOWVEC = 88;   ///< flowvector.tec: plot file of flux and velocity vectors
constexpr i64 UNIT_FLOWDATA = 89;  ///< flowdata.tec: plot file of the element state
