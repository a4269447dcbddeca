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

// The chemistry side. solute.out and runlog.out share number 32, one after the other:
// solute.out while READSOLU reads solute.inp (runlog.out is then started on its own number),
// runlog.out from the chemistry input on, for the rest of the run.
constexpr i64 UNIT_CHDUMP = 20;      ///< chdump.out, opened by CHDUMP at its first call
constexpr i64 UNIT_CHEMRST = 21;     ///< savechem (written) and inchem (read), open only around each use
constexpr i64 UNIT_SIDEFILE = 22;    ///< aqdiffusion.dat, electric_cond.dat (open while read)
constexpr i64 UNIT_SOLU_INP = 31;    ///< solute.inp
constexpr i64 UNIT_SOLU_OUT = 32;    ///< solute.out, inside READSOLU
constexpr i64 UNIT_RUNLOG = 32;      ///< runlog.out, after READSOLU
constexpr i64 UNIT_RUNLOG_NEW = 35;  ///< runlog.out while READSOLU starts it (33 is flow.inp)
constexpr i64 UNIT_MBALANCE = 37;    ///< mbalance.out: mass balance of the chemical components (WRITE_MASS)
constexpr i64 UNIT_ITER = 39;        ///< the iteration file (iterflow.out in the flow-only modes)
constexpr i64 UNIT_CHEM_INP = 41;    ///< chemical.inp
constexpr i64 UNIT_CHEM_OUT = 42;    ///< chemical.out
constexpr i64 UNIT_THERMO = 45;      ///< the thermodynamic database (open while read)
constexpr i64 UNIT_PLOT_AQ = 61;     ///< aqueous plot file
constexpr i64 UNIT_TIMESERIES = 62;  ///< time-series file
constexpr i64 UNIT_PLOT_MIN = 63;    ///< mineral plot file
constexpr i64 UNIT_THERMAL = 64;     ///< thermalparam.tec (MOPR(8) >= 5), opened by WRITE_PLOT
constexpr i64 UNIT_PLOT_GAS = 66;    ///< gas plot file
constexpr i64 UNIT_HEATRXN = 69;     ///< heatreaction.tec (MOPR(12) >= 1), opened by WRITE_PLOT
constexpr i64 UNIT_OSMOFLUX = 51;    ///< osmo-flux.dat: osmotic water fluxes (MOPR(25))
constexpr i64 UNIT_PERMEATE = 52;    ///< permeate.out: total permeate flux (MOPR(25))
constexpr i64 UNIT_WELLBORE = 71;    ///< wellbore.out: table of the wellbore connections
constexpr i64 UNIT_MIN_SI = 77;      ///< min_SI.tec (MOPR(8) >= 1)
constexpr i64 UNIT_RCTN_RATE = 78;   ///< rctn_rate.tec (MOPR(8) >= 2)
constexpr i64 UNIT_RCT_SFAREA = 79;  ///< rct_sfarea.tec (MOPR(8) >= 3)
constexpr i64 UNIT_CO2TRAP = 80;     ///< CO2trap_tim.out (MOPR(8) >= 1, module 13 to 16)
constexpr i64 UNIT_MIN_VOLF_INP = 91;  ///< min_volf.inp (open while get_het_vol_frac reads it)
constexpr i64 UNIT_MIN_VOLF_OUT = 92;  ///< min_volf.out (open while get_het_vol_frac writes it)
constexpr i64 UNIT_PITZER = 96;        ///< the database holding the Pitzer parameters (open while read)
