#pragma once
/// chemsys: the chemical system of the run as chemical.inp defines it (counts, special
/// species, name tables and the definitions of the primary species, surfaces, minerals,
/// solid solutions, salts, gases, Kd entries and exchanged species). Written by the chemical
/// input reader (init) and the database reader; read-only afterwards.
/// Names are 20-character texts normalised by normname.
#include "common/arr.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"

using Name20 = FStr<20>;

struct ChemSys {
  // ---- counts
  i64 npri;       ///< primary species (aqueous then surface), 0..MPRI
  i64 npaq;       ///< aqueous primary species (1..npaq of the primaries)
  i64 npads;      ///< surface primary species (npaq+1..npri), 0..MPADS
  i64 naqx;       ///< secondary aqueous species, 0..MAQX
  i64 iaqx_listed;  ///< 1: chemical.inp listed the secondary species; 0: the database reader selects them
  i64 nmin;       ///< minerals, 0..mmin (equilibrium minerals first)
  i64 nmequ;      ///< minerals at equilibrium (1..nmequ)
  i64 nmkin;      ///< kinetic minerals (nmequ+1..nmin; kinetic tables are indexed 1..nmkin)
  i64 nsalt;      ///< salt minerals
  i64 nss;        ///< solid solutions, 0..MSS
  i64 ngas;       ///< gases, 0..mgas
  i64 ngas_flag;  ///< gases with a non-zero flag (listed in igas_flag)
  i64 nads;       ///< surface complexes, 0..mads
  i64 nads_surf;  ///< sorption surfaces, 0..MSURF
  i64 nexc;       ///< exchanged species, 0..MEXC
  i64 nxsite;     ///< exchange sites, 0..MXsites
  i64 ntrx;       ///< aqueous kinetic reactions, 0..MTRX
  i64 nkdd;       ///< species and gases with Kd and decay, 0..MKDD
  i64 niwat;      ///< initial waters
  i64 nbwat;      ///< injection waters, 0..MBOUND
  i64 nmin_save;  ///< nmin before the database was read (restored after the waters)
  i64 ngas_save;  ///< ngas before the database was read (restored after the waters)
  i64 iwat_pos;   ///< running position of the water being speciated among all waters (0: none)
  i64 iwat_num;   ///< number of that water as chemical.inp gives it

  // ---- special species (0 when absent)
  i64 nw;        ///< "h2o" in name_aq
  i64 nh;        ///< "h+" in name_aq
  i64 ne;        ///< "e-" in name_aq
  i64 noh;       ///< "oh-" in name_aq
  i64 no2aq;     ///< "o2(aq)" in name_aq
  i64 nxoh;      ///< "xoh" in name_aq
  i64 ns;        ///< "s_xoh" in name_aq
  i64 ih2aq;     ///< "h2(aq)" in name_aq
  i64 ico2_pri;  ///< the primary carbonate species ("hco3-", "co3-2", "co2(aq)" or "co2")
  i64 iso4_pri;  ///< "so4-2" or "hs-" among the primary species
  i64 ich4aq;    ///< "ch4(aq)" among the primary species
  i64 igas_co2, igas_ch4, igas_h2s, igas_so2, igas_h2;  ///< the gases "co2(g)" ... "h2(g)"

  // ---- name tables
  Arr1<Name20, MPRI> name_pri;  ///< primary species, input order
  Arr1<Name20, MAQX> name_aqx;  ///< secondary species
  Arr1<Name20, MAQ> name_aq;    ///< all aqueous species: name_pri(1..npri), then name_aqx
  Arr1<Name20, mmin> name_min;  ///< minerals
  Arr1<Name20, mgas> name_gas;  ///< gases
  Arr1<Name20, MEXC> name_exc;  ///< exchanged species
  Arr1<Name20, mads> name_ads;  ///< surface complexes
  Arr1<Name20, MKDD> name_kd;   ///< species and gases with Kd and decay

  // ---- primary and surface primary species
  Arr1<i64, MPRI> trflag;        ///< 0 transported, 1 not transported, >= 2 surface primary species
  Arr1<double, MPADS> site_dens; ///< site density of surface primary species s [mol sites/m2]
  Arr1<i64, MPADS> isurf_of;     ///< sorption surface of surface primary species s
  Arr1<Name20, MSURF> surf_name; ///< surface name (a mineral, "surface...", or "no_mineral")
  Arr1<i64, MSURF> surf_model;   ///< adsorption model of surface h
  Arr1<double, MSURF> surf_cap;  ///< constant capacitance of surface h [F/m2]
  Arr1<i64, MSURF> isurf_min;    ///< mineral bearing surface h; -1 free "surface...", 0 "no_mineral"
  Arr1<i64, mads> isurf_ads;     ///< surface of surface complex a
  Arr1<i64, mads> ipri_ads;      ///< surface primary species of surface complex a

  // ---- minerals (index m = 1..nmin)
  Arr1<i64, mmin> ikin;      ///< 0 equilibrium; 1 or 2 kinetic (form of the rate law); < 0 nothing read
  Arr1<i64, mmin> idispre;   ///< which kinetic laws follow (2: precipitation only; 3: both)
  Arr1<i64, mmin> iss;       ///< solid-solution number (renumbered 1..nss; 0 none)
  Arr1<i64, mmin> isalt;     ///< salt number (0 none)
  Arr1<double, mmin> sswin;  ///< supersaturation window of an equilibrium mineral [log10 Q/K]
  Arr1<double, mmin> sst1;   ///< temperature where the window starts to fade [deg C]
  Arr1<double, mmin> sst2;   ///< temperature where it has faded (0: no fading) [deg C]
  Arr1<i64, mmin> ikin_eqtwin;  ///< per kinetic mineral k: equilibrium mineral of the same name (0 none)
  Arr1<i64, mmin> isalt_list;   ///< mineral index of salt number n = 1..nsalt
  Arr1<i64, MSS> ss_nend;                ///< end members of solid solution s
  Arr2<i64, MSS, MSSEND> ss_member;      ///< ss_member(s, n): mineral index of member n

  // ---- gases (index g = 1..ngas)
  Arr1<i64, mgas> gas_skip;   ///< the record's flag (non-zero: fixed partial pressure)
  Arr1<i64, mgas> igas_flag;  ///< gases with a non-zero flag, input order (1..ngas_flag)

  // ---- Kd and decay (index 1..nkdd)
  Arr1<double, MKDD> decay_k;   ///< decay constant [1/s]
  Arr1<double, MKDD> decay_ta;  ///< first temperature coefficient of the decay constant
  Arr1<double, MKDD> decay_tb;  ///< second temperature coefficient of the decay constant
  Arr1<i64, MPRI> ikd_pri;      ///< Kd entry of primary species i (0 none)
  Arr1<i64, mgas> ikd_gas;      ///< Kd entry of gas g (0 none)

  // ---- cation exchange (index e = 1..nexc)
  i64 Mod_Xsl;      ///< 1 divide by water saturation; 2 only the wetted proportion
  i64 iexc_master;  ///< the master exchanged species
  i64 iexc_conv;    ///< convention index of the master, used for all
  Arr1<i64, MEXC> iexc_pri;    ///< primary species of exchanged species e
  Arr1<i64, MEXC> exc_master;  ///< master flag as read
  Arr1<i64, MEXC> exc_conv;    ///< convention index as read
  Arr2<double, MEXC, MXsites> exc_sel;  ///< exc_sel(e, site): selectivity
  Arr2<double, MEXC, MPRI> stq_exc;     ///< stq_exc(e, k): 1 at its primary species, 0 elsewhere
  Arr1<double, MEXC> zratio_exc;        ///< charge of exchanged species e over the master's charge
};
extern ChemSys chemsys;
