#pragma once
/// Build-time capacities of the chemistry tables. Every chemistry table is sized by these and
/// indexed from 1; counts read from solute.inp, chemical.inp and the databases are checked
/// against them by their readers.
#include "common/types.hpp"

constexpr i64 MPRI = 45;       ///< primary species (aqueous and surface)
constexpr i64 MAQX = 225;      ///< secondary (derived) aqueous species
constexpr i64 MAQ = MPRI + MAQX;  ///< all aqueous species, primary first
constexpr i64 mmin = 60;       ///< minerals
constexpr i64 mgas = 10;       ///< gases
constexpr i64 mads = 45;       ///< surface complexes
constexpr i64 MEXC = 15;       ///< exchanged species
constexpr i64 MXsites = 4;     ///< exchange sites
constexpr i64 MKDD = 55;       ///< species and gases with Kd and decay
constexpr i64 MTRX = 40;       ///< aqueous kinetic reactions
constexpr i64 MPADS = 10;      ///< surface primary species
constexpr i64 MSURF = 5;       ///< sorption surfaces
constexpr i64 MSS = 10;        ///< solid solutions
constexpr i64 MSSEND = 6;      ///< end members of one solid solution
constexpr i64 MMECH = 5;       ///< rate mechanisms of one kinetic law
constexpr i64 MMECHSP = 14;    ///< species of one rate mechanism
constexpr i64 MTEMP = 36;      ///< temperatures of the database grid
constexpr i64 MLOGK = 6;       ///< room for log K coefficients (five used by the native fits)
constexpr i64 MDV = 5;         ///< pressure coefficients of a reaction
constexpr i64 MAQGAS = 8;      ///< dissolved gases of the activity model
constexpr i64 MBOUND = 20;     ///< injection (boundary) waters
constexpr i64 MINJGAS = 20;    ///< injection gas zones
constexpr i64 MKDZONE = 30;    ///< Kd zones
constexpr i64 MSIDE = 270;     ///< records of each side file (aqdiffusion.dat, electric_cond.dat)
constexpr i64 mpair = 5000;    ///< Pitzer ion pairs
constexpr i64 MCAND = 2000;    ///< candidate complexes listed by the database reader
constexpr i64 MWNODE = 200;    ///< grid blocks of the time-series file
constexpr i64 MWPRI_IDX = 225; ///< room of the primary-species output index list
