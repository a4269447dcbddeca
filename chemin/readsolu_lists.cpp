/// Output selections and the chemical-zone table of solute.inp (the end of READSOLU's pass).
#include <cstdint>
#include <string>

#include "chemin/readsolu_lists.hpp"
#include "chemin/solurec.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"

using solurec::Rec;

namespace {

constexpr std::string_view FMT_NODES_HEAD = "(/,1X,'Elements for which to output time series:')";
// Forty fields of five characters, which is why a positive NWNODE may not exceed 40.
constexpr std::string_view FMT_NODE_NAMES_IN = "(40A5)";
constexpr std::string_view FMT_NODE_NAMES = "(15(1X,A5))";
constexpr std::string_view MSG_TOO_MANY_NODES = "grid blocks to print exceed maximum number of 200";
constexpr std::string_view FMT_NODE_UNKNOWN = "(/,1X,'Error: Grid block  ',A5,'  is not found in the MESH')";
constexpr std::string_view MSG_ALL_SPECIES = "All species in chemical.inp will be written out";
constexpr std::string_view MSG_ALL_MINERALS = "All minerals in chemical.inp will be written out";
constexpr std::string_view FMT_LIST_NAME = "(1X,A20)";
constexpr std::string_view FMT_DEFAULTS_HEAD = "(/,1X,'Default values for chemical zones:',/,1X,33('*'))";
constexpr std::string_view FMT_DEFAULTS_COLS =
    "(2X,'      IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG IZBOUT',/,2X,'      ---- ---- ---- ---- ---- ---- ---- ---- ---- ----')";
constexpr std::string_view FMT_DEFAULTS_COLS_VSED =
    "(2X,'       IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG VSED'' IZBOUT',/,2X,'       ---- ---- ---- ---- ---- ---- ---- ---- ---- ----'' ----')";
constexpr std::string_view FMT_DEFAULTS = "(4X,10I5)";
constexpr std::string_view FMT_DEFAULTS_VSED = "(4X,9I5,ES10.3,I5)";
constexpr std::string_view FMT_ZONES_HEAD = "(/,1X,'Data for chemical zones:',/,1X,23('*'))";
constexpr std::string_view FMT_ZONES_COLS =
    "('ELEM NSEQ NADD IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG',' IZBOUT',/,' ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ----',' -----')";
constexpr std::string_view FMT_ZONES_COLS_VSED =
    "('ELEM NSEQ NADD IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG'' IZBOUT, VSED',/,'---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ----',' ----- ----')";
// The same warning exists in two wordings: this one for solute.out, where the surrounding echo
// gives the context, and the next for runlog.out, which names the input file as well.
constexpr std::string_view FMT_ZONE_UNKNOWN_SO = "(/,1X,'!!! Warning: grid block  ',A5,' is not found in the MESH',/)";
constexpr std::string_view FMT_ZONE_UNKNOWN_RL =
    "(/,1X,'!!! Warning: grid block  ',A5,' in solute.inp zone is not found in the MESH',/)";
// The element number printed is the first or last repetition computed by read_zone_table, not
// necessarily the only one outside the grid.
constexpr std::string_view FMT_ZONE_OUTSIDE =
    "(/,1X,'Error: the zone record of grid block ',A5,' with NSEQ = ',I0,' and NADD = ',I0,/,1X,'       reaches element',I9,', outside the grid blocks 1 to',I8,' - stop')";
constexpr std::string_view FMT_NSEQ_RANGE =
    "(/,1X,'Error: the zone record of grid block ',A5,' has NSEQ = ',I0,'; the repetitions of a record',/,1X,'       must number 0 to ',I0,' (the grid blocks less one) - stop')";
constexpr std::string_view FMT_BLOCK_ZONES = "(A5,2I5,10I5)";
constexpr std::string_view FMT_BLOCK_ZONES_VSED = "(A5,2I5,10I5,ES10.3)";
constexpr std::string_view FMT_IZBW_RANGE =
    "(/,1X,'Error: grid block ',A5,' has injection water IZBW =',I8,', outside 1 to',I3,' - stop')";
constexpr std::string_view MSG_END = "end";
constexpr std::string_view MSG_FINISHED = " ---> finished reading solute.inp ";

/// One species list of the output selections.
struct SpeciesList {
  // The five lists share one reader, so all that differs between them is held here: texts,
  // destinations and limits. The pointers refer to the arrays and counts of the shared zone data,
  // and reading writes straight into them.
  std::string_view heading;
  std::string_view index_echo;
  std::string_view too_many;
  std::string_view when_zero;  ///< list-directed line for a count of 0 (empty: nothing)
  // The sign selects the input form: positive for that many indices, negative for names one per
  // record, zero for no list. A list of names replaces it by the number read.
  i64* count;
  FStr<20>* names;  ///< names(0..) = name 1..
  i64 name_cap;
  i64* index;       ///< index(0..) = index 1..
  i64 index_cap;
};

ChemZones& Z = chemzones;

// Fills NWNAME and IWNODE, with NWNODE choosing the form: zero reads nothing, a positive count
// takes that many names from one record, and a negative one takes a name per record up to a blank
// record.
void read_time_series_blocks() {
  fio::write(UNIT_SOLU_OUT, FMT_NODES_HEAD);
  if (Z.NWNODE == 0) return;
  Rec rec;
  solurec::data_record(rec);
  Z.NWNAME(1).set("");
  if (Z.NWNODE > 0) {
    if (Z.NWNODE > 40) solurec::read_error();
    if (fio::read_text(rec.str(), FMT_NODE_NAMES_IN, {fio::In::texts(Z.NWNAME.data(), Z.NWNODE)}) != fio::IO_OK)
      solurec::read_error();
  } else {
    i64 n = 0;
    FStr<5> name = FStr<5>::of(std::string_view(rec.c, 5));
    for (;;) {
      // Tested before the name is stored, so exactly MWNODE names fit and the next one stops the
      // run.
      if (n >= MWNODE) solurec::input_stop({MSG_TOO_MANY_NODES});
      Z.NWNAME(++n) = name;
      if (!solurec::plain_record(rec)) solurec::read_error();
      // The blank test follows each further read, so the first record is stored without it and the
      // closing blank record is not counted.
      if (rec.blank()) break;
      name.set(std::string_view(rec.c, 5));
    }
    // The negative marker gives way to the real count: -1 followed by three names and a blank
    // record ends as 3. The echo and the search below depend on this.
    Z.NWNODE = n;
  }
  fio::write(UNIT_SOLU_OUT, FMT_NODE_NAMES, {fio::Out::texts(Z.NWNAME.data(), Z.NWNODE)});
  // Names are turned into element numbers by a scan of the whole mesh.
  for (i64 i = 1; i <= Z.NWNODE; ++i) {
    Z.IWNODE(i) = 0;
    for (i64 n = 1; n <= DIMS.NEL; ++n)
      if (ELEMTAB.ELEM(n) == Z.NWNAME(i)) Z.IWNODE(i) = n;  // the last of a repeated name
    // A block missing from the mesh ends the run here, whereas the zone table only warns about one
    // and goes on.
    if (Z.IWNODE(i) == 0) {
      fio::write(UNIT_SOLU_OUT, FMT_NODE_UNKNOWN, {Z.NWNAME(i)});
      stop_run(EXIT_FAILED);
    }
  }
}

// Reads one list in the form its count selects and echoes it. Afterwards a nonzero count is
// positive in either form.
void read_species_list(const SpeciesList& L) {
  fio::write(UNIT_SOLU_OUT, L.heading);
  i64& count = *L.count;
  if (count == 0) {
    if (!L.when_zero.empty()) fio::write_list(UNIT_SOLU_OUT, {L.when_zero});
    return;
  }
  Rec rec;
  solurec::data_record(rec);
  // Cleared before the form is known, so after a list of indices the first name is blank and no
  // earlier name remains there.
  L.names[0].set("");
  if (count > 0) {
    // The limit is checked before the read, because the read stores count numbers in the index
    // array.
    if (count > L.index_cap) solurec::input_stop({L.too_many});
    if (fio::read_list_text(rec.str(), {fio::In::ints(L.index, count)}) != fio::IO_OK) solurec::read_error();
    fio::write(UNIT_SOLU_OUT, L.index_echo, {fio::Out::ints(L.index, count)});
    return;
  }
  i64 n = 0;
  FStr<20> name = FStr<20>::of(std::string_view(rec.c, 20));
  for (;;) {
    // The names have a limit of their own, separate from that of the indices; for the primary
    // species the two constants differ.
    if (n >= L.name_cap) solurec::input_stop({L.too_many});
    L.names[n++] = name;
    if (!solurec::plain_record(rec)) solurec::read_error();
    if (rec.blank()) break;
    name.set(std::string_view(rec.c, 20));
  }
  count = n;
  for (i64 k = 0; k < n; ++k) fio::write(UNIT_SOLU_OUT, FMT_LIST_NAME, {L.names[k]});
}

void read_species_lists() {
  // The order of the rows is the order of the lists in solute.inp, so exchanging two rows would
  // assign records to the wrong list.
  const SpeciesList lists[] = {
      {"(/,1X,'Aqueous components for which to output data: ')", "(15I5)",
       "number of primary species to print exceeds maximum", MSG_ALL_SPECIES, &Z.NWPRI, Z.name_wpri.data(), MPRI,
       Z.iwpri.data(), MWPRI_IDX},
      {"(/,1X,'Minerals for which to output data: ')", "(20I5)", "number of minerals to print exceeds maximum",
       MSG_ALL_MINERALS, &Z.NWMIN, Z.name_wmin.data(), mmin, Z.iwmin.data(), mmin},
      {"(/,1X,'Individual aqueous species for which to',' output molalities:')", "(20I5)",
       "number of individual species to print exceeds maximum", "", &Z.NWAQ, Z.name_waq.data(), MAQX,
       Z.iwaq.data(), MAQX},
      {"(/,1X,'Surface complexes for which to',' output molalities:')", "(20I5)",
       "number of sorption species to print exceeds maximum", "", &Z.NWADS, Z.name_wads.data(), mads,
       Z.iwads.data(), mads},
      {"(/,1X,'Exchanged species for which to',' output data: ')", "(20I5)",
       "number of exchange species to print exceeds maximum", "", &Z.NWEXC, Z.name_wexc.data(), MEXC,
       Z.iwexc.data(), MEXC},
  };
  for (const SpeciesList& L : lists) read_species_list(L);
}

/// The zone values of one record (default-zones or zone table) in their reading order.
struct ZoneValues {
  // Repetition count and element step. They start at zero because the default-zones record has no
  // such columns.
  i64 nseq = 0, nadd = 0;
  i64 z[10] = {};  ///< IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG IZBOUT
  double vsed = 0.0;
};

// Spreads one record over the separate arrays of a block. The positions must agree with the order
// in which the values are read and with the zone array in echo_zones_and_sources.
void set_block(i64 n, const ZoneValues& v) {
  Z.IZIW(n) = v.z[0];
  Z.IZBW(n) = v.z[1];
  Z.IZMI(n) = v.z[2];
  Z.IZGS(n) = v.z[3];
  Z.IZAD(n) = v.z[4];
  Z.IZEX(n) = v.z[5];
  Z.IZPP(n) = v.z[6];
  Z.IZKD(n) = v.z[7];
  Z.IZBG(n) = v.z[8];
  Z.IZBOUT(n) = v.z[9];
  Z.VSED(n) = v.vsed;
}

ZoneValues read_default_zones(bool vsed) {
  Rec rec;
  solurec::data_record(rec);
  fio::write(UNIT_SOLU_OUT, FMT_DEFAULTS_HEAD);
  fio::write(UNIT_SOLU_OUT, vsed ? FMT_DEFAULTS_COLS_VSED : FMT_DEFAULTS_COLS);
  ZoneValues d;
  // Zeroed first, so without the VSED option the default stays 0 and is not left from earlier use.
  Z.VSED0 = 0.0;
  fio::In items[] = {&d.z[0], &d.z[1], &d.z[2], &d.z[3], &d.z[4], &d.z[5], &d.z[6], &d.z[7], &d.z[8], &d.z[9],
                     &Z.VSED0};
  // One item array serves both layouts: the span stops at ten items, or includes VSED0 as the
  // eleventh.
  solurec::read_some(rec.str(), std::span<const fio::In>(items, vsed ? 11 : 10));
  d.vsed = Z.VSED0;
  // The echo places VSED0 before IZBOUT, although the record supplies it last.
  if (vsed)
    fio::write(UNIT_SOLU_OUT, FMT_DEFAULTS_VSED, {fio::Out::ints(d.z, 9), Z.VSED0, d.z[9]});
  else
    fio::write(UNIT_SOLU_OUT, FMT_DEFAULTS, {fio::Out::ints(d.z, 10)});
  return d;
}

// Replaces the thresholds and step factors set by read_convergence. If a record before the
// thresholds is missing, it returns and both sets keep those values.
void read_convp() {
  Rec rec;
  SoluCtl& S = soluctl;
  // Two records as they come, the thresholds, one record, the step factors; no checks.
  if (!solurec::plain_record(rec) || !solurec::plain_record(rec)) return;
  if (!solurec::read_span_loose({fio::In::ints(S.ITCHT.data(), 4)})) return;
  if (!solurec::plain_record(rec)) return;
  solurec::read_span_loose({fio::In::reals(S.DTFAC.data(), 6)});
}

// Reads zone records up to an end mark. Each record starts from the values of the one before, and
// blocks that no record reaches keep the defaults already stored.
void read_zone_table(bool vsed, ZoneValues prev) {
  const i64 nel = DIMS.NEL;
  // The default VSED is not inherited: the first zone record starts from 0, while its ten zone
  // numbers start from the defaults.
  prev.vsed = 0.0;
  Rec rec;
  for (;;) {
    if (!solurec::plain_record(rec)) solurec::read_error();
    // Three characters decide, so any record beginning with "end" or "END" closes the table,
    // whatever follows.
    std::string_view head(rec.c, 3);
    if (head == "end" || head == "END") return;
    if (rec.at(0) == '#' || rec.blank()) continue;
    FStr<5> name = FStr<5>::of(std::string_view(rec.c, 5));
    // Entirely blank records were skipped above, so a blank name here means that only the first
    // five columns are empty. With MOPR(10) = 2 this or CONVP leads to the convergence data;
    // otherwise a blank name ends the table and CONVP is looked up like any block name.
    if (name.blank() || name == "CONVP") {
      if (OPTIONS.MOPR(10) == 2) {
        read_convp();
        return;
      }
      if (name.blank()) return;
    }
    ZoneValues v = prev;
    fio::In items[] = {&v.nseq, &v.nadd, &v.z[0], &v.z[1], &v.z[2], &v.z[3], &v.z[4], &v.z[5], &v.z[6],
                       &v.z[7], &v.z[8], &v.z[9], &v.vsed};
    // The numbers start after the five-column name and may run to column 200. VSED is the
    // thirteenth item and is requested only with its option.
    solurec::read_some(std::string_view(rec.c + 5, 195), std::span<const fio::In>(items, vsed ? 13 : 12));
    // Stored before the block is looked up, so a record for an unknown block still hands its
    // values, NSEQ and NADD included, to the next record.
    prev = v;
    i64 j = ELEMINDEX.find(name);
    if (j == 0) {
      fio::write(UNIT_SOLU_OUT, FMT_ZONE_UNKNOWN_SO, {name});
      fio::write(UNIT_RUNLOG_NEW, FMT_ZONE_UNKNOWN_RL, {name});
      continue;
    }
    // NSEQ below NEL keeps the loops short; the repetitions step by NADD from element j, so
    // they stay in the grid when the first (for |NADD| beyond NEL) or the last one does.
    if (v.nseq < 0 || v.nseq >= nel) solurec::input_stop_fmt(FMT_NSEQ_RANGE, {name, v.nseq, nel - 1});
    if (v.nseq > 0) {
      const bool far = v.nadd > nel || v.nadd < -nel;
      // For j = 10, NSEQ = 3 and NADD = 2 the last block is 16, and that is tested. With 100
      // blocks, j = 1 and NADD = 150, the first repetition, 151, is tested instead. The INT64_MAX
      // branch prevents overflow in the sum.
      const i64 n = !far ? j + v.nseq * v.nadd : v.nadd > INT64_MAX - j ? INT64_MAX : j + v.nadd;
      if (n < 1 || n > nel) solurec::input_stop_fmt(FMT_ZONE_OUTSIDE, {name, v.nseq, v.nadd, n, nel});
    }
    // The named block comes first, then its NSEQ repetitions: the example above sets 10, 12, 14
    // and 16. Later records overwrite earlier ones where they overlap.
    set_block(j, v);
    for (i64 k = 1; k <= v.nseq; ++k) set_block(j + k * v.nadd, v);
  }
}

/// Echo of every grid block's zones and the blocks supplying the injection waters.
void echo_zones_and_sources(bool vsed) {
  const i64 nel = DIMS.NEL;
  // Indexed by water number, with slot 0 unused. The ascending scan leaves the highest block for
  // each number: if blocks 7 and 12 both have IZBOUT = 2, last_out[2] is 12.
  i64 last_out[MBOUND + 1] = {};
  for (i64 k = 1; k <= nel; ++k)
    if (Z.IZBOUT(k) >= 1 && Z.IZBOUT(k) <= MBOUND) last_out[Z.IZBOUT(k)] = k;
  for (i64 w = 1; w <= MBOUND; ++w) Z.ibw_src(w) = 0;
  for (i64 j = 1; j <= nel; ++j) {
    i64 zone[10] = {Z.IZIW(j), Z.IZBW(j), Z.IZMI(j), Z.IZGS(j), Z.IZAD(j),
                    Z.IZEX(j), Z.IZPP(j), Z.IZKD(j), Z.IZBG(j), Z.IZBOUT(j)};
    // The two zeros fill the NSEQ and NADD columns, because each block now has a line of its own
    // and no repetitions.
    if (vsed)
      fio::write(UNIT_SOLU_OUT, FMT_BLOCK_ZONES_VSED, {ELEMTAB.ELEM(j), 0, 0, fio::Out::ints(zone, 10), Z.VSED(j)});
    else
      fio::write(UNIT_SOLU_OUT, FMT_BLOCK_ZONES, {ELEMTAB.ELEM(j), 0, 0, fio::Out::ints(zone, 10)});
    i64 w = Z.IZBW(j);
    if (w == 0) continue;
    // The range is tested before w is used as an index. Zero was passed over above as no injection
    // water.
    if (w < 1 || w > MBOUND) solurec::input_stop_fmt(FMT_IZBW_RANGE, {ELEMTAB.ELEM(j), w, MBOUND});
    // Only waters that some block uses get a source. The source stays 0 when no block has a
    // matching IZBOUT.
    Z.ibw_src(w) = last_out[w];
  }
}

}  // namespace

// Finishes the pass over solute.inp, so it needs the three files open and the list counts already
// read. The defaults go to every block before the table overrides some of them, and the echo comes
// last to show the final zones.
void readsolu_lists() {
  const bool vsed = OPTIONS.MOPR(11) == 1;
  read_time_series_blocks();
  read_species_lists();
  ZoneValues defaults = read_default_zones(vsed);
  fio::write(UNIT_SOLU_OUT, FMT_ZONES_HEAD);
  fio::write(UNIT_SOLU_OUT, vsed ? FMT_ZONES_COLS_VSED : FMT_ZONES_COLS);
  for (i64 n = 1; n <= DIMS.NEL; ++n) set_block(n, defaults);
  read_zone_table(vsed, defaults);
  echo_zones_and_sources(vsed);
  fio::write_list(UNIT_SOLU_OUT, {});
  fio::write_list(UNIT_SOLU_OUT, {MSG_END});
  fio::write_list(UNIT_SOLU_OUT, {});
  fio::write_list(UNIT_RUNLOG_NEW, {MSG_FINISHED});
  fio::write_list(UNIT_SOLU_OUT, {MSG_FINISHED});
  // Nothing after this point can read solute.inp or write to the two listings without opening them
  // again.
  fio::close(UNIT_SOLU_INP);
  fio::close(UNIT_SOLU_OUT);
  fio::close(UNIT_RUNLOG_NEW);
}
