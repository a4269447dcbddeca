/// readtherm_xpt: the thermodynamic database on a pressure-temperature grid.
///
/// Outline: clear the stoichiometry, normalise the run's names; open the file; the three
/// header counts and the grids; the four Debye-Hueckel blocks; the primary species (the run's
/// must all be there); the secondary species (listed or selected here) up to "B12 COE"; the
/// gases; the minerals up to "**********"; close. Every reaction keeps its designation ("All"
/// on the grid, "L-V" along the liquid-vapour line) for the interpolation and the echo.
#include <cmath>
#include <string_view>

#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/listrecords.hpp"
#include "common/ptgrid.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "thermodb/dbread.hpp"
#include "thermodb/dbsections.hpp"
#include "thermodb/formats.hpp"
#include "thermodb/thermodb.hpp"

using namespace dbread;

namespace {

// Fixed columns of a primary species record: the name in 1-20, the charge in 21-22, a0 in 29-31
// and the molecular weight in 40-46.
constexpr std::string_view FMT_PRIMARY = "(A20,F2.0,6X,F3.2,8X,F7.4)";
// Second record of a mineral block: weight in columns 13-21, molar volume in 37-44, density in
// 58-64. A volume of zero makes minerals() fall back on the density.
constexpr std::string_view FMT_MINERAL_B = "(12X,F9.3,15X,F8.3,13X,F7.3)";
constexpr i64 MDBPRI = 70;  ///< primary species records of the database

/// The database's own primary-species list (component numbers refer to it).
Name20 DBPRI[MDBPRI];
// Entries of DBPRI in use. primary_species() resets and fills it, and read_stoichiometry() checks
// component numbers against it, so the primary section has to be read before any reaction block.
i64 NDBPRI = 0;

void to_both(std::initializer_list<fio::Out> items) {
  fio::write_list(UNIT_RUNLOG, items);
  fio::write_list(UNIT_CHEM_OUT, items);
}

/// A capacity stop: the runlog.out and chemical.out texts with the limit.
[[noreturn]] void limit_stop(std::string_view rl, std::string_view co, std::string_view rl_max,
                             std::string_view co_max, i64 limit) {
  fio::write_list(UNIT_RUNLOG, {rl});
  fio::write_list(UNIT_RUNLOG, {rl_max, limit});
  fio::write_list(UNIT_CHEM_OUT, {co});
  fio::write_list(UNIT_CHEM_OUT, {co_max, limit});
  stop_run(EXIT_FAILED);
}

// Matches key anywhere in the first 1000 columns of LINE, not only at its start.
bool has(std::string_view key) { return std::string_view(LINE.c, 1000).find(key) != std::string_view::npos; }
/// Columns from..to (1-based) of LINE.
std::string_view cols(i64 from, i64 to) { return std::string_view(LINE.c + from - 1, to - from + 1); }

/// Pass over records up to one holding key; the end of the file stops with the message.
void find_record(std::string_view key, std::initializer_list<fio::Out> msg) {
  for (;;) {
    if (!next_line()) {
      fio::write_list(UNIT_RUNLOG, msg);
      stop_run(EXIT_FAILED);
    }
    // LINE still holds the matching record on return, so the caller's next read starts with the
    // record after it.
    if (has(key)) return;
  }
}

// Runs before the file is opened, since the database names are normalised too and the later
// comparisons are exact. The loops also stop at the array capacities because the run's counts are
// checked against them only later. The aqueous rows are cleared up to MAQX, not naqx, because the
// secondary species may yet be selected from the database.
void clear_and_normalise() {
  ChemSys& cs = chemsys;
  RxTables& rx = rxtables;
  PtGrid& g = ptgrid;
  for (i64 j = 1; j <= MAQX; ++j) {
    for (i64 k = 1; k <= cs.npri && k <= MPRI; ++k) rx.stq_aqx(j, k) = 0.0;
    g.lv_aqx(j) = 0;
  }
  for (i64 j = 1; j <= cs.nmin && j <= mmin; ++j) {
    for (i64 k = 1; k <= cs.npri && k <= MPRI; ++k) rx.stq_min(j, k) = 0.0;
    g.lv_min(j) = 0;
  }
  for (i64 j = 1; j <= cs.ngas && j <= mgas; ++j) {
    for (i64 k = 1; k <= cs.npri && k <= MPRI; ++k) rx.stq_gas(j, k) = 0.0;
    g.lv_gas(j) = 0;
  }
  for (i64 i = 1; i <= cs.npri && i <= MPRI; ++i) normname20(cs.name_pri(i));
  for (i64 i = 1; i <= cs.naqx && i <= MAQX; ++i) normname20(cs.name_aqx(i));
  for (i64 i = 1; i <= cs.nmin && i <= mmin; ++i) normname20(cs.name_min(i));
  for (i64 i = 1; i <= cs.ngas && i <= mgas; ++i) normname20(cs.name_gas(i));
}

/// Free-form values from the next record on, over as many records as they need.
bool read_values(std::initializer_list<fio::In> items) {
  return read_list_records(UNIT_THERMO, LINE, std::span<const fio::In>(items.begin(), items.size())) ==
         fio::IO_OK;
}

/// The three counts, their limits, the grids.
void read_header() {
  PtGrid& g = ptgrid;
  // The three counts may come in any order and with other records between them; the loop ends once
  // three count records have been read.
  g.ntemp = g.npress = g.ntempLV = 0;
  for (int found = 0; found < 3;) {
    if (!next_line()) {
      fio::write_list(UNIT_RUNLOG, {MSG_XPT_NO_HEADERS});
      stop_run(EXIT_FAILED);
    }
    // The order of the tests does not matter: "ntemp=" is not part of "ntempLV=", as "LV" stands
    // before the equals sign there.
    i64* count = has("ntemp=")     ? &g.ntemp
                 : has("npress=")  ? &g.npress
                 : has("ntempLV=") ? &g.ntempLV
                                   : nullptr;
    if (!count) continue;
    ++found;
    FStr<20> word{};
    // The label goes into word and the number after it into the chosen count, so a record "ntemp=
    // 8" sets g.ntemp to 8.
    read_line(MSG_XPT_BAD_COUNT, {&word, count});
  }
  // The limits are tested before the grids are read, because the counts decide how many values go
  // into the fixed arrays below.
  if (g.ntemp > MPTT)
    limit_stop(MSG_TOO_MANY_TEMPS, MSG_TOO_MANY_TEMPS, MSG_MAX_ALLOWED_T, MSG_MAX_ALLOWED_T, MPTT);
  if (g.npress > MPTP)
    limit_stop(MSG_TOO_MANY_PRESS, MSG_TOO_MANY_PRESS, MSG_MAX_ALLOWED_T, MSG_MAX_ALLOWED_T, MPTP);
  // The interpolation needs a cell: at least two temperatures and two pressures.
  if (g.ntemp < 2 || g.npress < 2) {
    to_both({MSG_XPT_FEW_POINTS, g.ntemp, g.npress});
    stop_run(EXIT_FAILED);
  }
  // One point is enough on the liquid-vapour line, whereas the grid needs two each way. The upper
  // limit is MPTT because an "L-V" reaction stores its values in the first temperature column of
  // its slab.
  if (g.ntempLV < 1 || g.ntempLV > MPTT) {
    to_both({MSG_XPT_NTEMPLV, g.ntempLV});
    stop_run(EXIT_FAILED);
  }
  FStr<20> word{};
  // Each grid is a label followed by its values, which may run over several records. The order in
  // the file is fixed: temperatures, pressures, then the liquid-vapour temperatures.
  if (!read_values({&word, fio::In::reals(g.ptgrid_t.data(), g.ntemp)})) {
    fio::write_list(UNIT_RUNLOG, {MSG_XPT_ERR_TEMPS});
    stop_run(EXIT_FAILED);
  }
  if (!read_values({&word, fio::In::reals(g.ptgrid_p.data(), g.npress)}) ||
      !read_values({&word, fio::In::reals(g.ptgrid_tlv.data(), g.ntempLV)})) {
    fio::write_list(UNIT_RUNLOG, {MSG_XPT_ERR_PRESS});
    stop_run(EXIT_FAILED);
  }
  // The limits are the first and last entries of each grid as read. In ptgrid_lim, 1 and 2 hold
  // the pressure ends, 3 and 4 the ends of the liquid-vapour temperatures.
  rxtables.tdbmin = g.ptgrid_t(1);
  rxtables.tdbmax = g.ptgrid_t(g.ntemp);
  g.ptgrid_lim(1) = g.ptgrid_p(1);
  g.ptgrid_lim(2) = g.ptgrid_p(g.npress);
  g.ptgrid_lim(3) = g.ptgrid_tlv(1);
  g.ptgrid_lim(4) = g.ptgrid_tlv(g.ntempLV);
}

/// ntemp x npress values from the file, the temperature index fastest, into A(i, j).
void read_grid_values(std::string_view err, double* A) {
  const PtGrid& g = ptgrid;
  static double vals[MPTT * MPTP];
  // The file packs the values by the actual ntemp, but the table has a fixed stride of MPTT, hence
  // the detour through vals. With ntemp = 8, the value for i = 3, j = 2 is vals[10] and goes to
  // A[MPTT + 2]. Entries of A outside the ntemp x npress part are not touched.
  read_span(err, {fio::In::reals(vals, g.ntemp * g.npress)});
  for (i64 j = 1; j <= g.npress; ++j)
    for (i64 i = 1; i <= g.ntemp; ++i) A[(j - 1) * MPTT + (i - 1)] = vals[(j - 1) * g.ntemp + (i - 1)];
}

void read_dh_blocks() {
  PtGrid& g = ptgrid;
  struct Block {
    std::string_view key, missing;
    PtTable* table;
  };
  // The file is read forwards only, so the blocks have to appear in this order; a search that
  // reaches the end of the file stops with the message of the block it was looking for.
  const Block blocks[] = {{"Debye-H A-gamma", MSG_XPT_NO_AGAMMA, &g.agamma_ptgrid},
                          {"Debye-H B-gamma", MSG_XPT_NO_BGAMMA, &g.bgamma_ptgrid},
                          {"HKF-ext BINACL", MSG_XPT_NO_BINACL, &g.binacl_ptgrid},
                          {"HKF-ext BIL", MSG_XPT_NO_BIL, &g.bil_ptgrid}};
  for (const Block& b : blocks) {
    find_record(b.key, {b.missing});
    read_grid_values(MSG_XPT_ERR_DH, b.table->data());
  }
}

/// The log K values of a reaction of designation lv into its slab (nullptr: read and
/// discarded).
void read_slab(std::string_view err, bool lv, double* slab) {
  const PtGrid& g = ptgrid;
  static double discard[MPTT * MPTP];
  // Even unwanted values have to be read, so that the file is left after them; they then go into
  // the scratch array. An "L-V" reaction has ntempLV values, one per line temperature, stored
  // contiguously from A[0]; the others fill the whole grid.
  double* A = slab ? slab : discard;
  if (lv)
    read_span(err, {fio::In::reals(A, g.ntempLV)});
  else
    read_grid_values(err, A);
}

/// Record a of a reaction block (LINE): its name and designation.
struct BlockHead {
  Name20 name{};
  FStr<4> desig{};
  // Only the first three characters count. Anything other than "All" or "L-V", a blank field
  // included, makes valid() false.
  bool lv() const { return std::string_view(desig.c, 3) == "L-V"; }
  bool valid() const { return std::string_view(desig.c, 3) == "All" || lv(); }
};
// LASTNAME takes the name as the file spells it, before normalisation. Only a read error in
// columns 91-94 stops here; a designation that is absent or unknown is left for
// check_designation(), so reactions the run does not use cannot stop it.
BlockHead read_head(std::string_view err) {
  BlockHead h;
  read_line(err, {&h.name});
  LASTNAME = h.name;
  if (fio::read_list_text(cols(91, 94), {&h.desig}) == fio::IO_ERR) section_error(err);
  normname20(h.name);
  return h;
}
void check_designation(const BlockHead& h) {
  if (h.valid()) return;
  fio::write_list(UNIT_RUNLOG, {MSG_NO_DESIGNATION});
  fio::write_list(UNIT_RUNLOG, {h.name});
  stop_run(EXIT_FAILED);
}

/// The stoichiometry record: n, then n pairs (coefficient, number in the database's primary
/// list); the components by name and by index in name_pri.
void read_stoichiometry(std::string_view err, Reaction& rx) {
  need_line(err);
  i64 n = 0;
  // The count is read alone first, because it fixes how many pairs the second read asks for; that
  // read takes n again as its first item. The range test keeps the pairs within arrays of MPRI
  // entries.
  read_line(err, {&n}, false);
  if (n < 0 || n > MPRI) section_error(err);
  double num[MPRI] = {};
  std::vector<fio::In> items{&n};
  for (i64 k = 0; k < n; ++k) {
    items.emplace_back(&rx.stq[k]);
    items.emplace_back(&num[k]);
  }
  read_line(err, items);
  rx.n = n;
  rx.all_primary = true;
  for (i64 k = 0; k < n; ++k) {
    // Component numbers are read as reals and must be whole: 2.5 rounds to 3, which differs from
    // 2.5, and stops the run. A valid number d names DBPRI[d - 1], which is why that list keeps
    // every primary species of the database and not just the run's.
    const i64 d = static_cast<i64>(std::lround(num[k]));
    if (d < 1 || d > NDBPRI || static_cast<double>(d) != num[k]) {
      fio::write_list(UNIT_RUNLOG, {MSG_XPT_BAD_COMPONENT, rx.name});
      fio::write_list(UNIT_CHEM_OUT, {MSG_XPT_BAD_COMPONENT, rx.name});
      stop_run(EXIT_FAILED);
    }
    rx.comp[k] = DBPRI[d - 1];
    // Zero marks a component that is not among the run's primary species. It clears all_primary,
    // and each caller decides whether that means skipping the reaction or stopping.
    rx.ipri[k] = 0;
    for (i64 i = 1; i <= chemsys.npri; ++i)
      if (chemsys.name_pri(i) == rx.comp[k]) {
        rx.ipri[k] = i;
        break;
      }
    if (rx.ipri[k] == 0) rx.all_primary = false;
  }
}

// Moves the 0-based reaction arrays into row j of the 1-based tables. Slots beyond rx.n are not
// written, so the stored component count has to go with them.
template <class I, class S>
void store_slots(i64 j, const Reaction& rx, I& icomp, S& stq) {
  for (i64 k = 1; k <= rx.n; ++k) {
    stq(j, k) = rx.stq[k - 1];
    icomp(j, k) = rx.ipri[k - 1];
  }
}

// Reads records up to a blank one. Each name enters DBPRI whether or not the run uses it, since
// reactions refer to components by their position there. A name given in two records stops the run
// only if it is one of the run's.
void primary_species() {
  ChemSys& cs = chemsys;
  bool found[MPRI] = {};
  chemprops.naqgas = 0;
  NDBPRI = 0;
  for (;;) {
    need_line(MSG_ERR_PRI);
    if (LINE.blank()) break;
    if (NDBPRI >= MDBPRI)
      limit_stop(MSG_TOO_MANY_DBPRI, MSG_TOO_MANY_DBPRI_CO, MSG_MAX_ALLOWED, MSG_MAX_ALLOWED_CO, MDBPRI);
    Name20 name{};
    double z = 0, a0 = 0, mw = 0;
    if (fio::read_text(std::string_view(LINE.c, 1000), FMT_PRIMARY, {&name, &z, &a0, &mw}) != fio::IO_OK)
      section_error(MSG_ERR_PRI);
    LASTNAME = name;
    normname20(name);
    DBPRI[NDBPRI++] = name;
    for (i64 i = 1; i <= cs.npri; ++i) {
      if (!(cs.name_pri(i) == name)) continue;
      if (found[i - 1]) stop_twice_in_database("primary species", name);
      set_aqueous_species(i, a0, z, mw);
      chemprops.diff_d0(i) = chemprops.diff_ea(i) = 0.0;
      found[i - 1] = true;
      add_dissolved_gas(i, name);
    }
  }
  stop_if_primary_missing(found);
  need_line(MSG_ERR_PRI);  // the record after the blank one
}

/// Set secondary species j from its block.
void store_secondary(i64 j, const BlockHead& h, const Reaction& rx, double z, double a0) {
  // Aqueous species share one numbering with the primaries first: with npri = 10, secondary
  // species 3 is species 13. The molecular weight is passed as zero, as the block supplies none
  // here.
  const i64 npri = chemsys.npri;
  set_aqueous_species(npri + j, a0, z, 0.0);
  add_dissolved_gas(npri + j, h.name);
  rxtables.ncomp_aqx(j) = rx.n;
  store_slots(j, rx, rxtables.icomp_aqx, rxtables.stq_aqx);
  ptgrid.lv_aqx(j) = h.lv() ? 1 : 0;
}

// With a listed run, only complexes named in name_aqx are stored, each in its listed slot.
// Otherwise every complex whose components are all in the system is accepted and numbered in file
// order. Both ways end in end_of_secondary().
void secondary_species() {
  ChemSys& cs = chemsys;
  const bool listed = cs.iaqx_listed == 1;
  bool found[MAQX] = {};
  static Name20 candidates[MCAND];
  i64 ncand = 0, accepted = 0;
  for (;;) {
    need_line(MSG_ERR_AQX);
    if (has("B12 COE")) break;
    if (LINE.blank() || !has("P-T:")) continue;
    const BlockHead h = read_head(MSG_ERR_AQX);
    need_line(MSG_ERR_AQX);
    double z = 0, a0 = 0;
    if (fio::read_list_text(cols(9, 12), {&z}) != fio::IO_OK ||
        fio::read_list_text(cols(28, 32), {&a0}) != fio::IO_OK)
      section_error(MSG_ERR_AQX);
    Reaction rx;
    rx.name = h.name;
    read_stoichiometry(MSG_ERR_AQX, rx);
    // A complex of components outside the system: its values are passed over by the search
    // for the next block.
    if (!rx.all_primary) continue;
    if (ncand < MCAND) candidates[ncand++] = h.name;
    check_designation(h);
    if (!listed) {
      if (accepted >= MAQX)
        limit_stop(MSG_TOO_MANY_AQX_XPT, MSG_TOO_MANY_AQX_XPT_CO, MSG_MAX_ALLOWED, MSG_MAX_ALLOWED_CO, MAQX);
      // Only the slots accepted so far are searched, so the name is compared before it gets its
      // own slot.
      if (name_among(h.name, cs.name_aqx, accepted)) stop_twice_in_database("aqueous complex", h.name);
      const i64 j = ++accepted;
      cs.name_aqx(j) = h.name;
      store_secondary(j, h, rx, z, a0);
      read_slab(MSG_ERR_AQX, h.lv(), &ptgrid.logk_ptgrid_aqx(1, 1, j));
      continue;
    }
    i64 j = 0;
    for (i64 k = 1; k <= cs.naqx && j == 0; ++k)
      if (cs.name_aqx(k) == h.name) j = k;
    // A complex that is not listed still has its values read, into the scratch array.
    read_slab(MSG_ERR_AQX, h.lv(), j > 0 ? &ptgrid.logk_ptgrid_aqx(1, 1, j) : nullptr);
    if (j == 0) continue;
    if (found[j - 1]) stop_twice_in_database("aqueous complex", h.name);
    found[j - 1] = true;
    store_secondary(j, h, rx, z, a0);
  }
  end_of_secondary(listed, found, accepted, candidates, ncand);
}

/// The gases; LINE is left at the record that ends the section (the first mineral block).
void gases() {
  ChemSys& cs = chemsys;
  if (cs.ngas > mgas) {
    for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) {
      fio::write_list(u, {MSG_TOO_MANY_GAS});
      fio::write_list(u, {MSG_MAX_ALLOWED, mgas});
    }
    stop_run(EXIT_FAILED);
  }
  bool found[mgas] = {};
  for (;;) {
    need_line(MSG_ERR_GAS);
    // Records without "P-T:" are passed over, which also skips the remaining values of gases the
    // run does not use.
    if (!has("P-T:")) continue;
    if (cols(81, 83) != "GAS") break;
    const BlockHead h = read_head(MSG_ERR_GAS);
    // The flag has to be taken from the first record now, because need_line() replaces LINE. It
    // announces one more record before the log K values, skipped further down.
    const bool extra = LINE.at(67) == '6';
    need_line(MSG_ERR_GAS);
    // The default 3e-10 for dm holds when columns 23-67 are blank; the blank test comes first
    // because reading a number from an empty field would not return IO_OK.
    double mw = 0, dm = 3e-10;
    if (fio::read_list_text(cols(13, 21), {&mw}) != fio::IO_OK) section_error(MSG_ERR_GAS);
    if (!FStr<45>::of(cols(23, 67)).blank() && fio::read_list_text(cols(23, 67), {&dm}) != fio::IO_OK)
      section_error(MSG_ERR_GAS);
    Reaction rx;
    rx.name = h.name;
    read_stoichiometry(MSG_ERR_GAS, rx);
    i64 g = 0;
    for (i64 k = 1; k <= cs.ngas && g == 0; ++k)
      if (cs.name_gas(k) == h.name) g = k;
    if (g == 0) continue;
    if (found[g - 1]) stop_twice_in_database("gas", h.name);
    // Tested only after the gas is known to be one of the run's. Unlike a selectable complex, a
    // requested gas cannot be dropped, so a missing component stops the run.
    if (!rx.all_primary) {
      for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) {
        fio::write_list(u, {MSG_GAS, h.name});
        fio::write_list(u, {MSG_GAS_COMPS});
      }
      stop_run(EXIT_FAILED);
    }
    chemprops.mw_gas(g) = mw;
    chemprops.dm_gas(g) = dm;
    rxtables.ncomp_gas(g) = rx.n;
    store_slots(g, rx, rxtables.icomp_gas, rxtables.stq_gas);
    if (extra) need_line(MSG_ERR_GAS);
    check_designation(h);
    read_slab(MSG_ERR_GAS, h.lv(), &ptgrid.logk_ptgrid_gas(1, 1, g));
    ptgrid.lv_gas(g) = h.lv() ? 1 : 0;
    found[g - 1] = true;
  }
  stop_if_not_found(found, cs.ngas, cs.name_gas.data(), MSG_GAS_NF);
}

/// The minerals, from the record in LINE; returns whether one of the run's has no molar volume.
bool minerals() {
  ChemSys& cs = chemsys;
  if (cs.nmin > mmin)
    limit_stop(MSG_TOO_MANY_MIN, MSG_TOO_MANY_MIN_CO, MSG_MAX_ALLOWED, MSG_MAX_ALLOWED_CO, mmin);
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_MIN_HEAD1, MSG_MIN_HEAD2});
  bool found[mmin] = {};
  bool zero_volume = false;
  // The first pass uses the record that gases() left in LINE; reading a new one there would lose
  // the head of the first mineral block. Every later pass, also after a continue, reads the next
  // record.
  for (bool have = true;; have = false) {
    if (!have) need_line(MSG_ERR_MIN);
    if (cols(1, 10) == "**********") break;
    if (!has("P-T:")) continue;
    const BlockHead h = read_head(MSG_ERR_MIN);
    need_line(MSG_ERR_MIN);
    double mw = 0, vm = 0, rho = 0;
    if (fio::read_text(std::string_view(LINE.c, 1000), FMT_MINERAL_B, {&mw, &vm, &rho}) != fio::IO_OK)
      section_error(MSG_ERR_MIN);
    // The volume from the file takes precedence. Without it, mw = 100 and rho = 2.5 give vm = 40,
    // stored below as 0.04; with both zero, vm stays zero.
    if (vm == 0.0) vm = rho != 0.0 ? mw / rho : 0.0;
    Reaction rx;
    rx.name = h.name;
    read_stoichiometry(MSG_ERR_MIN, rx);
    const double* first = nullptr;  // a mineral listed twice in the run takes the same values
    // The loop does not end at the first match, so every run entry of this name is filled from the
    // one block. A second block of the same name finds the entry already marked and stops.
    for (i64 m = 1; m <= cs.nmin; ++m) {
      if (!(cs.name_min(m) == h.name)) continue;
      if (found[m - 1]) stop_twice_in_database("mineral", h.name);
      if (!rx.all_primary) {
        // Picks the first component with index zero for the message; one exists, since all_primary
        // is false.
        const Name20* comp = &rx.comp[0];
        for (i64 k = 0; k < rx.n; ++k)
          if (rx.ipri[k] == 0) {
            comp = &rx.comp[k];
            break;
          }
        fio::write_list(UNIT_RUNLOG, {MSG_MINERAL, h.name});
        fio::write_list(UNIT_RUNLOG, {MSG_COMPS_MISSING, *comp, MSG_STOP});
        fio::write_list(UNIT_CHEM_OUT, {MSG_MINERAL, h.name});
        fio::write_list(UNIT_CHEM_OUT, {MSG_COMP_MISSING, *comp, MSG_STOP});
        stop_run(EXIT_FAILED);
      }
      rxtables.ncomp_min(m) = rx.n;
      store_slots(m, rx, rxtables.icomp_min, rxtables.stq_min);
      chemprops.mw_min(m) = mw;
      chemprops.vmol_min(m) = vm * 0.001;
      if (chemprops.vmol_min(m) == 0.0) {
        fio::write_list(UNIT_RUNLOG, {MSG_ZERO_VMOL, h.name});
        fio::write_list(UNIT_RUNLOG, {MSG_CHECK_DB});
        fio::write_list(UNIT_CHEM_OUT, {MSG_ZERO_VMOL, h.name});
        // The stop is put off until the file has been read, so that one run reports all minerals
        // without a volume.
        zero_volume = true;
      }
      fio::write(UNIT_RUNLOG, FMT_MIN_VOLUME, {h.name, chemprops.vmol_min(m)});
      found[m - 1] = true;
      check_designation(h);
      ptgrid.lv_min(m) = h.lv() ? 1 : 0;
      double* slab = &ptgrid.logk_ptgrid_min(1, 1, m);
      // The block's values can be read from the file only once, so further entries copy the first
      // slab. The whole slab is copied, which covers both designations.
      if (first) {
        for (i64 k = 0; k < MPTT * MPTP; ++k) slab[k] = first[k];
      } else {
        read_slab(MSG_ERR_MIN, h.lv(), slab);
        first = slab;
      }
    }
  }
  stop_if_not_found(found, cs.nmin, cs.name_min.data(), MSG_MINERAL_NF);
  return zero_volume;
}

}  // namespace

// The calls follow the order of the sections in the file, which is read once from start to end.
// Two handovers link them: primary_species() builds the list the reactions refer to, and gases()
// leaves the first mineral record in LINE for minerals().
void readtherm_xpt() {
  QV_VERSION(FMT_VERS_READTHERM_XPT);
  clear_and_normalise();
  // This reader has no surface complex section, so a run with sorption is refused before the
  // database is opened.
  if (chemsys.npads > 0 || chemsys.nads > 0) {
    to_both({MSG_XPT_NO_SURFACE});
    stop_run(EXIT_FAILED);
  }
  open_database();
  read_header();
  PtGrid& g = ptgrid;
  // The slabs are cleared first because a reaction fills only part of its own: ntemp x npress
  // entries, or just ntempLV for "L-V". The aqueous table is cleared whole, as the number of
  // complexes may not be settled yet.
  for (double& v : g.logk_ptgrid_aqx.v) v = 0.0;
  for (i64 m = 1; m <= chemsys.nmin && m <= mmin; ++m)
    for (i64 j = 1; j <= MPTP; ++j)
      for (i64 i = 1; i <= MPTT; ++i) g.logk_ptgrid_min(i, j, m) = 0.0;
  for (i64 n = 1; n <= chemsys.ngas && n <= mgas; ++n)
    for (i64 j = 1; j <= MPTP; ++j)
      for (i64 i = 1; i <= MPTT; ++i) g.logk_ptgrid_gas(i, j, n) = 0.0;
  read_dh_blocks();
  find_record("charge", {MSG_XPT_NO_CHARGE1, MSG_XPT_NO_CHARGE2});
  check_primary_capacity();
  primary_species();
  secondary_species();
  gases();
  const bool zero_volume = minerals();
  fio::close(UNIT_THERMO);
  fio::write_list(UNIT_RUNLOG, {MSG_FINISHED_READ});
  fio::write_list(UNIT_CHEM_OUT, {MSG_FINISHED_READ});
  if (zero_volume) stop_run(EXIT_FAILED);
}
