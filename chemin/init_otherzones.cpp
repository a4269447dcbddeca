/// The last five zone blocks of chemical.inp: gas zones (12: initial partial pressures and gas
/// amounts of the grid blocks, injection gas compositions), permeability-porosity zones (13),
/// surface adsorption zones (14: sorption areas and IEQUIL of the blocks), linear equilibrium
/// Kd zones (15) and cation exchange zones (16: capacities and exchanged cations of the
/// blocks, in equilibrium with each block's initial water).
#include <algorithm>
#include <cmath>

#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "chemin/zone_checks.hpp"
#include "chemistry/exchange.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;
using chemrec::Zone;

namespace {

/// The zone count of a block: 0 for an empty block (its first record ends it).
i64 zone_count(Zone kind, chemrec::Rec& rec, i64* second = nullptr) {
  chemrec::zone_start(kind, 0, rec);
  if (chemrec::is_terminator(rec)) return 0;
  i64 n = 0;
  if (second)
    chemrec::zone_read(kind, 0, rec, {&n, second});
  else
    chemrec::zone_read(kind, 0, rec, {&n});
  return std::max<i64>(n, 0);
}

/// The number a zone's record gives (the k-th zone of its block).
i64 zone_number(Zone kind, i64 k) {
  chemrec::Rec rec;
  chemrec::zone_start(kind, k, rec);
  i64 z = 0;
  chemrec::zone_read(kind, k, rec, {&z});
  return z;
}

/// The heading of a zone block in chemical.out.
void heading(std::string_view title) {
  fio::write(UNIT_CHEM_OUT, FMT_ZONE_RULE);
  fio::write_list(UNIT_CHEM_OUT, {title});
}

/// The gas records of a zone up to its terminator: value(g) for every gas of each name, the
/// CO2 and H2 records with a positive value counted; the number of records.
i64 read_gas_records(i64 z, Arr1<double, mgas>& value, bool initial) {
  const ChemSys& s = chemsys;
  ChemZoneTab& t = chemzonetab;
  for (i64 g = 1; g <= s.ngas; ++g) value(g) = 0.0;
  i64 nrec = 0;
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Gas, z, rec);
  while (!chemrec::is_terminator(rec)) {
    Name20 name{};
    double v = 0.0;
    chemrec::zone_read(Zone::Gas, z, rec, {&name, &v});
    normname20(name);
    bool found = false;
    for (i64 g = 1; g <= s.ngas; ++g) {
      if (!(s.name_gas(g) == name)) continue;
      found = true;
      value(g) = v;
      if (initial && v > 0.0 && g == s.igas_co2) ++t.ngz_co2;
      if (initial && v > 0.0 && g == s.igas_h2) ++t.ngz_h2;
    }
    if (!found) {
      chemrec::console_error();
      fio::write(UNIT_CHEM_OUT, FMT_GAS_UNKNOWN, {std::string_view(name.c, 12)});
      stop_run(EXIT_FAILED);
    }
    ++nrec;
    chemrec::zone_record(Zone::Gas, z, rec);
  }
  for (i64 g = 1; g <= s.ngas; ++g) fio::write(UNIT_CHEM_OUT, FMT_GAS_VALUE, {s.name_gas(g), value(g)});
  return nrec;
}

/// Block 12: initial gas zones (partial pressures and gas amounts of their grid blocks; a
/// zone without gas records recomputes the amounts of every block) and injection gas zones
/// (compositions by position in the block).
void read_gas_zones() {
  const ChemSys& s = chemsys;
  const ChemZones& cz = chemzones;
  ChemZoneTab& t = chemzonetab;
  BlockChem& b = BLOCKCHEM;
  const FlowChem& fc = FLOWCHEM;
  heading(MSG_GAS_ZONES);
  t.ngz_co2 = t.ngz_h2 = 0;
  chemrec::Rec rec;
  i64 ninj = 0;
  const i64 ninit = zone_count(Zone::Gas, rec, &ninj);
  ninj = std::max<i64>(ninj, 0);
  if (ninj > MINJGAS) chemrec::capacity_stop(FMT_INJ_GAS_MAX, {MINJGAS});
  Arr1<double, mgas> p;
  zonecheck::clear_taken();
  for (i64 k = 1; k <= ninit; ++k) {
    const i64 z = zone_number(Zone::Gas, k);
    fio::write(UNIT_CHEM_OUT, FMT_GAS_ZONE, {z});
    fio::write(UNIT_CHEM_OUT, FMT_GAS_ZONE_HEAD);
    const i64 nrec = read_gas_records(z, p, true);
    if (nrec > 0)
      zonecheck::take_numbered(cz.IZGS, z, z);
    else
      zonecheck::take_all();
    for (i64 n = 1; n <= fc.nel; ++n) {
      if (nrec > 0 && cz.IZGS(n) != z) continue;
      for (i64 g = 1; g <= s.ngas; ++g) {
        if (p(g) > 0.0) b.pgas(n, g) = p(g);
        b.cgas(n, g) = b.pgas(n, g) / (0.083144 * fc.tk_chem(n)) * ELEMTAB.PHI(n) * fc.sg_chem(n);
        if (OPTIONS.MOPR(12) > 0) b.hgas_blk(n, g) = 0.0;
      }
    }
  }
  for (i64 iz = 1; iz <= ninj; ++iz) {
    const i64 z = zone_number(Zone::Gas, iz);
    fio::write(UNIT_CHEM_OUT, FMT_INJ_GAS_ZONE, {z});
    fio::write(UNIT_CHEM_OUT, FMT_INJ_GAS_HEAD);
    read_gas_records(z, p, false);
    for (i64 g = 1; g <= s.ngas; ++g) t.inj_gas_x(iz, g) = p(g);
  }
  fio::write(UNIT_CHEM_OUT, FMT_N_GAS_ZONES, {ninit});
  fio::write(UNIT_CHEM_OUT, FMT_N_INJ_GAS_ZONES, {ninj});
  zonecheck::require_taken("IZGS", "initial gas zone", cz.IZGS, ninit);
  // The injection gas zones are numbered by their position in the block.
  zonecheck::require_within("IZBG", "injection gas zones", cz.IZBG, ninj);
}

/// Block 13: the permeability law and its parameters of the blocks of each zone.
void read_permeability_zones() {
  BlockChem& b = BLOCKCHEM;
  const i64 nel = FLOWCHEM.nel;
  heading(MSG_PERM_ZONES);
  for (i64 n = 1; n <= nel; ++n) b.perm_law(n) = 0, b.perm_a(n) = b.perm_b(n) = 0.0;
  chemrec::Rec rec;
  zonecheck::clear_taken();
  const i64 nz = zone_count(Zone::Permeability, rec);
  for (i64 k = 1; k <= nz; ++k) {
    const i64 z = zone_number(Zone::Permeability, k);
    fio::write(UNIT_CHEM_OUT, FMT_PERM_ZONE, {z});
    fio::write(UNIT_CHEM_OUT, FMT_PERM_HEAD);
    i64 law = 0;
    double a = 0.0, bb = 0.0;
    chemrec::zone_start(Zone::Permeability, z, rec);
    chemrec::zone_read(Zone::Permeability, z, rec, {&law, &a, &bb});
    fio::write(UNIT_CHEM_OUT, FMT_PERM_ECHO, {law, a, bb});
    for (i64 n = 1; n <= nel; ++n)
      if (chemzones.IZPP(n) == z) b.perm_law(n) = law, b.perm_a(n) = a, b.perm_b(n) = bb;
    zonecheck::take_numbered(chemzones.IZPP, z, z);
  }
  if (nz > 0) chemrec::zone_record(Zone::Permeability, nz, rec);  // the block's terminator
  fio::write(UNIT_CHEM_OUT, FMT_N_PERM_ZONES, {nz});
  zonecheck::require_taken("IZPP", "permeability-porosity zone", chemzones.IZPP, nz);
}

/// Sorption area of a record in the units of its surface: flag 0 from cm2/g of mineral to
/// m2/m3 of mineral for a mineral surface, per 2.65 kg/dm3 of solid for "no_mineral".
double surface_area(i64 h, i64 flag, double area) {
  if (flag != 0) return area;
  const i64 m = chemsys.isurf_min(h);
  if (m > 0) return area * 0.1 * chemprops.mw_min(m) / chemprops.vmol_min(m);
  if (m == 0) return area / 2.65 * 100.0;
  return area;
}

/// Block 14: per zone exactly npads records (surface species, units flag, area) and one more.
void read_adsorption_zones() {
  const ChemSys& s = chemsys;
  BlockChem& b = BLOCKCHEM;
  const i64 nel = FLOWCHEM.nel;
  heading(MSG_ADS_ZONES);
  chemrec::Rec rec;
  zonecheck::clear_taken();
  const i64 nz = zone_count(Zone::Adsorption, rec);
  for (i64 k = 1; k <= nz; ++k) {
    fio::write(UNIT_RUNLOG, FMT_ADS_NOTE);
    fio::write(UNIT_CHEM_OUT, FMT_ADS_NOTE);
    chemrec::zone_start(Zone::Adsorption, k, rec);
    i64 z = 0, iequil = 0;
    chemrec::zone_read(Zone::Adsorption, k, rec, {&z, &iequil});
    fio::write(UNIT_CHEM_OUT, FMT_ADS_ZONE, {z, iequil});
    chemrec::zone_start(Zone::Adsorption, z, rec);
    fio::write(UNIT_CHEM_OUT, FMT_ADS_HEAD);
    for (i64 r = 1; r <= s.npads; ++r) {
      if (r > 1) chemrec::zone_record(Zone::Adsorption, z, rec);
      Name20 name{};
      i64 flag = 0;
      double area = 0.0;
      chemrec::zone_read(Zone::Adsorption, z, rec, {&name, &flag, &area});
      normname20(name);
      fio::write(UNIT_CHEM_OUT, FMT_ADS_ECHO, {std::string_view(name.c, 20), flag, area});
      i64 h = 0;
      for (i64 site = 1; site <= s.npads; ++site)
        if (s.name_pri(s.npaq + site) == name) h = s.isurf_of(site);
      if (h == 0) {
        chemrec::console_error();
        chemrec::both_fmt(FMT_ADS_UNKNOWN, {name});
        stop_run(EXIT_FAILED);
      }
      const double a = surface_area(h, flag, area);
      for (i64 n = 1; n <= nel; ++n)
        if (chemzones.IZAD(n) == z) b.ads_area_in(n, h) = a, b.iequil_blk(n) = iequil;
    }
    chemrec::zone_record(Zone::Adsorption, z, rec);  // the zone's terminator
    zonecheck::take_numbered(chemzones.IZAD, z, z);
  }
  if (nz > 0)
    for (i64 n = 1; n <= nel; ++n) {
      for (i64 i = 1; i <= s.nads; ++i) b.cads(n, i) = 0.0;
      for (i64 j = 1; j <= s.nads_surf; ++j) b.psi_sf(n, j) = 0.0;
    }
  fio::write(UNIT_CHEM_OUT, FMT_N_ADS_ZONES, {nz});
  zonecheck::require_taken("IZAD", "adsorption zone", chemzones.IZAD, nz);
}

/// Block 15: solid density and Kd (or retardation factor) of the Kd species of each zone.
void read_kd_zones() {
  const ChemSys& s = chemsys;
  ChemZoneTab& t = chemzonetab;
  heading(MSG_KD_ZONES);
  chemrec::Rec rec;
  const i64 nkz = zone_count(Zone::Kd, rec);
  if (nkz > MKDZONE) chemrec::capacity_stop_list({MSG_KD_DIMENSION});
  for (i64 z = 1; z <= MKDZONE; ++z)
    for (i64 j = 1; j <= s.nkdd; ++j) t.kdz_sden(z, j) = t.kdz_kd(z, j) = 0.0;
  i64 numbers[MKDZONE] = {};
  for (i64 k = 1; k <= nkz; ++k) {
    const i64 z = zone_number(Zone::Kd, k);
    if (z < 1 || z > MKDZONE) chemrec::capacity_stop_list({MSG_KD_DIMENSION});
    numbers[k - 1] = z;
    fio::write(UNIT_CHEM_OUT, FMT_KD_ZONE, {z});
    fio::write(UNIT_CHEM_OUT, FMT_KDZ_HEAD);
    chemrec::zone_start(Zone::Kd, z, rec);
    while (!chemrec::is_terminator(rec)) {
      Name20 name{};
      double sden = 0.0, kd = 0.0;
      chemrec::zone_read(Zone::Kd, z, rec, {&name, &sden, &kd});
      fio::write(UNIT_CHEM_OUT, FMT_KDZ_ECHO, {std::string_view(name.c, 15), sden, kd});
      if (sden == 0.0 && kd < 1.0) {
        chemrec::both_list({MSG_KD_RETARDATION});
        stop_run(EXIT_FAILED);
      }
      // The name as written: it must be the normalised name of the Kd species.
      bool found = false;
      for (i64 j = 1; j <= s.nkdd; ++j)
        if (s.name_kd(j) == name) t.kdz_sden(z, j) = sden, t.kdz_kd(z, j) = kd, found = true;
      if (!found) {
        chemrec::console_error();
        chemrec::both_list({MSG_KD_NAME});
        stop_run(EXIT_FAILED);
      }
      chemrec::zone_record(Zone::Kd, z, rec);
    }
  }
  // An entry no zone record gave: retardation factor 1 (no sorption), in every zone.
  for (i64 z = 1; z <= MKDZONE; ++z)
    for (i64 j = 1; j <= s.nkdd; ++j)
      if (t.kdz_sden(z, j) == 0.0 && t.kdz_kd(z, j) == 0.0) t.kdz_kd(z, j) = 1.0;
  fio::write(UNIT_CHEM_OUT, FMT_N_KD_ZONES, {nkz});
  // The coupling step looks the entries up by IZKD (0: no sorption, negative: no decay either).
  zonecheck::require_among("IZKD", "Kd zone", chemzones.IZKD, numbers, nkz, MKDZONE, "Kd zones of the table");
}

/// Work storage of the activity coefficients of one block (main thread).
struct ExchWork {
  KPri cp, U2;
  KGam gamp, lgamp;
  KAqx cs, gams, lgams;
  KAq caq, gam_all;
  KExc xex, kex;
};
ExchWork XW;

/// The exchanged cations of block n on each site of capacity cap (its zone's), with the
/// activity coefficients of the block's own initial water.
void exchange_block(i64 n, const double* cap) {
  const ChemSys& s = chemsys;
  BlockChem& b = BLOCKCHEM;
  ExchWork& w = XW;
  const double sl = 1.0 - FLOWCHEM.sg_chem(n), phi = ELEMTAB.PHI(n), slmin = soluctl.SLMINC;
  const double wet = (sl - slmin) / (1.0 - slmin), phisl = phi * sl;
  const double capfac = (1.0 - phi) * 0.01 * ELEMCOPY.rho_solid(n);
  const double T = b.twat_blk(n), TK = T + 273.15;
  double agamma = 0, bgamma = 0, binacl = 0, bil = 0, ionstr = 0, summ = 0, sqrti = 0;
  hkfpar(T, TK, agamma, bgamma, binacl, bil);
  // Totals per kg of water with Xh2o 1: the stoichiometric ionic strength of the water.
  for (i64 i = 1; i <= s.npri; ++i) w.cp(i) = b.c(n, i), w.U2(i) = b.ctot(n, i);
  if (s.nw > 0) w.cp(s.nw) = 1.0;
  for (i64 m = 1; m <= s.naqx; ++m) w.cs(m) = b.c(n, s.npri + m);
  i64 flag = 0;
  const double one = 1.0;
  dh_hkf81(flag, TK, agamma, bgamma, binacl, bil, ionstr, w.gamp, w.gams, w.cs, w.caq, w.U2, w.cp, one,
           w.lgamp, w.lgams, summ, sqrti);
  for (i64 i = 1; i <= s.npri; ++i) w.caq(i) = w.cp(i), w.gam_all(i) = w.gamp(i);
  for (i64 m = 1; m <= s.naqx; ++m) w.caq(s.npri + m) = w.cs(m), w.gam_all(s.npri + m) = w.gams(m);
  for (i64 site = 1; site <= s.nxsite; ++site) {
    b.cec(n, site) = cap[site - 1];
    if (cap[site - 1] == 0.0 || sl <= slmin) {
      for (i64 e = 1; e <= s.nexc; ++e) b.xexc(n, site, e) = 0.0;
      continue;
    }
    for (i64 e = 1; e <= s.nexc; ++e) w.kex(e) = s.exc_sel(e, site);
    double excap = 0.0;
    cx_ct(w.xex, w.caq, w.gam_all, phi, sl, phisl, wet, w.kex, excap, cap[site - 1], capfac);
    for (i64 e = 1; e <= s.nexc; ++e) b.xexc(n, site, e) = w.xex(e);
  }
}

/// Block 16: per zone one record of the capacities of the sites; its blocks' exchanged cations.
void read_exchange_zones() {
  const ChemSys& s = chemsys;
  heading(MSG_EXC_ZONES);
  chemrec::Rec rec;
  zonecheck::clear_taken();
  const i64 nz = zone_count(Zone::Exchange, rec);
  if (nz > 0) fio::write(UNIT_CHEM_OUT, FMT_EXC_ZONE_HEAD);
  for (i64 k = 1; k <= nz; ++k) {
    chemrec::zone_start(Zone::Exchange, k, rec);
    i64 z = 0;
    double cap[MXsites] = {};
    chemrec::zone_read(Zone::Exchange, k, rec, {&z, fio::In::reals(cap, s.nxsite)});
    fio::write(UNIT_CHEM_OUT, FMT_EXC_ZONE_ECHO, {z, fio::Out::reals(cap, s.nxsite)});
    for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
      if (chemzones.IZEX(n) == z) exchange_block(n, cap);
    zonecheck::take_numbered(chemzones.IZEX, z, z);
  }
  fio::write(UNIT_CHEM_OUT, FMT_N_EXC_ZONES, {nz});
  zonecheck::require_taken("IZEX", "cation exchange zone", chemzones.IZEX, nz);
}

}  // namespace

void read_other_zone_blocks() {
  read_gas_zones();
  read_permeability_zones();
  read_adsorption_zones();
  read_kd_zones();
  read_exchange_zones();
  chemrec::require_end();
}
