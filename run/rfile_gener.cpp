/// Source set-up: GENER into GENTAB with type codes, time tables, generation-factor tables
/// and wellbore-pressure tables; source lookups of the GOFT list.
#include <cstdlib>

#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/gentab.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "run/inprec.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"
#include "run/rfile.hpp"

namespace {

// By columns, the names fill 1 to 10, the table length 23 to 30, the type word 36 to 40, GX, EX
// and HX 41 to 70, and the factor-table length 71 to 72.
constexpr std::string_view FMT_SOURCE = "(2A5,12X,I8,5X,A5,3G10.4,I2)";
constexpr std::string_view FMT_TOO_MANY =
    "(' NUMBER OF SINKS/SOURCES SPECIFIED IN DATA BLOCK \"GENER\"',' EXCEEDS ALLOWABLE MAXIMUM OF ',I6,/,' INCREASE PARAMETER *MNOGN* IN MAIN PROGRAM, AND RECOMPILE',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_UNKNOWN_ELEMENT =
    "(' REFERENCE TO UNKNOWN ELEMENT *',A5,'* AT SOURCE #',I7,' --- WILL IGNORE SOURCE')";
constexpr std::string_view FMT_NO_WELL_FILE = "(' Invalid F-type GENER item;  file *',A5,'* is',' not available')";
constexpr std::string_view FMT_TABLE_FULL =
    "(' NUMBER OF TABULAR GENERATION DATA SPECIFIED IN DATA',' BLOCK \"GENER\" EXCEEDS ALLOWABLE MAXIMUM OF ',I7,/,' INCREASE PARAMETER *MGTAB* IN MAIN PROGRAM, AND RECOMPILE',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_UNKNOWN_TYPE =
    "(' IGNORE UNKNOWN GENERATION OPTION *',A5,'* AT ELEMENT *',A5,'* SOURCE *',A5,'*')";
constexpr std::string_view FMT_UNKNOWN_GOFT =
    "(' element *',A5,'* in data block \"GOFT\" does not',' have a valid \"GENER\" item - ignore this and proceed')";

/// Type code of a type word: components by number or name (water 1, salt 2, CO2 3 in this
/// module), heat, deliverability, volumetric; 0 for an unknown word, -1 for a component
/// word beyond the components of the problem.
i64 type_code(const std::string& word) {
  i64 nk = DIMS.NK, nk1 = DIMS.NK1;
  // With NK = 2, COM2 gives 2 and COM3 gives -1. COM7 fails the digit test and falls through to 0,
  // as an unknown word does.
  if (word.size() == 4 && word.rfind("COM", 0) == 0 && word[3] >= '1' && word[3] <= '6') {
    i64 k = word[3] - '0';
    return k <= nk ? k : -1;
  }
  if (word == "MASS" || word == "WATE" || word == "WATR") return 1;
  if (word == "NACL") return 2 <= nk ? 2 : -1;
  if (word == "AIR ") return 2 <= nk ? 2 : -1;
  if (word == "HEAT") return nk1;
  // NK1 + 2 is missing from this sequence because rfile_sources gives it to F-type sources itself.
  if (word == "DELV") return nk1 + 1;
  if (word == "VOL.") return nk1 + 3;
  return 0;
}


// The result is always false, so a caller can report and leave in one statement. The value need
// counts what did not fit as well.
bool store_full(const char* what, i64 need, i64 cap) {
  input_error(MSG_STORE_FULL, {what, need, cap});
  return false;
}

/// Read the wellbore-pressure table file of source n into a new table; false after an
/// input error (a malformed or short file).
bool read_well_table(i64 n, const std::string& file) {
  GenTab& G = GENTAB;
  if (G.NWTAB >= MNWTAB) return store_full("WELLBORE-PRESSURE TABLE FILES", G.NWTAB + 1, MNWTAB);
  // The table is numbered and named before its data are read. Every failure below returns false,
  // which also ends rfile_sources, so a half-read table is never matched by a later source.
  i64 k = ++G.NWTAB;
  G.WTNAME(k) = file;
  G.IWTAB(n) = k;
  // Tables lie end to end in WTAB. A first table with 3 rates and 4 enthalpies takes 3 + 4 + 12 =
  // 19 values, so the second starts at offset 19.
  i64 off = k == 1 ? 0 : G.WTOFF(k - 1) + G.NGW(k - 1) + G.NHW(k - 1) + G.NGW(k - 1) * G.NHW(k - 1);
  G.WTOFF(k) = off;
  FStr<80> title{};
  i64 ngw = 0, nhw = 0;
  auto fail = [&](const std::string& why) {
    input_error(MSG_WELL_TABLE, {file, G.SOURCE(n), G.ELEG(n), why});
    fio::close(UNIT_WELLTAB);
    return false;
  };
  if (fio::read(UNIT_WELLTAB, "(A80)", {&title}) != fio::IO_OK ||
      fio::read(UNIT_WELLTAB, "(2I5)", {&ngw, &nhw}) != fio::IO_OK)
    return fail(fio::last_error());
  if (ngw < 1 || nhw < 1) return fail("the numbers of flow rates and enthalpies must be positive");
  // The size is checked before NGW and NHW are stored and before the first value goes into WTAB.
  i64 need = off + ngw + nhw + ngw * nhw;
  if (need > MWTAB) {
    fio::close(UNIT_WELLTAB);
    return store_full("WELLBORE-PRESSURE TABLES", need, MWTAB);
  }
  G.NGW(k) = ngw;
  G.NHW(k) = nhw;
  double* w = G.WTAB.data() + off;
  // A record holds at most 8 values, so a list of 10 takes two records, of 8 and 2. The next list
  // starts on a new record.
  auto list = [&](double* at, i64 cnt) {
    for (i64 done = 0; done < cnt; done += 8) {
      i64 m = cnt - done < 8 ? cnt - done : 8;
      if (fio::read(UNIT_WELLTAB, "(8E10.4)", {fio::In::reals(at + done, m)}) != fio::IO_OK) return false;
    }
    return true;
  };
  bool ok = list(w, ngw) && list(w + ngw, nhw);
  // The pressures follow the two axes, one row per flow rate with the enthalpy running fastest.
  for (i64 r = 0; ok && r < ngw; ++r) ok = list(w + ngw + nhw + r * nhw, nhw);
  if (!ok) return fail(fio::last_error());
  fio::close(UNIT_WELLTAB);
  return true;
}

// The index-list routines count positions from 0, while ELEG and NEXG count from 1.
const FStr<5>& source_list_name(i64 pos) { return GENTAB.ELEG(pos + 1); }
void source_list_store(i64 pos, i64 v) { GENTAB.NEXG(pos + 1) = v; }

/// Behind the "+++  " record: the element of every source by name, the index list, the end.
void complete_gener(i64 u) {
  rfile_write_index_list(u, DIMS.NOGN, 1, index_layout(), source_list_name, source_list_store,
                         FMT_UNKNOWN_ELEMENT);
}

// Needs NEXG, so it must run after the index list has been read or rebuilt.
void lookup_goft() {
  GenTab& G = GENTAB;
  if (INPST.NGOFT <= 0) return;
  for (i64 i = 1; i <= INPST.NGOFT; ++i) {
    INPST.IGOFT(i) = 0;
    // The first source that matches by element or by source name wins. Later sources in the same
    // element are not recorded for this entry.
    for (i64 n = 1; n <= DIMS.NOGN; ++n) {
      if ((G.ELEG(n) == INPST.GOFTEL(i) || G.SOURCE(n) == INPST.GOFTEL(i)) && G.NEXG(n) != 0) {
        INPST.IGOFT(i) = n;
        break;
      }
    }
    if (INPST.IGOFT(i) == 0) {
      // NGOFT and the order of the list stay as they are. An entry without a source keeps its
      // place with IGOFT = 0, and only NGOFTK falls.
      --INPST.NGOFTK;
      fio::write(UNIT_OUT, FMT_UNKNOWN_GOFT, {INPST.GOFTEL(i)});
    }
  }
}

}  // namespace

bool rfile_sources() {
  GenTab& G = GENTAB;
  i64 u = UNIT_GENER;
  fio::rewind(u);
  DIMS.NOGN = 0;
  G.NWTAB = 0;
  G.NFTAB = 0;
  // Number of values already stored in TIMTAB, RATTAB and ENTTAB, and so the zero-based start of
  // the next source's table.
  i64 stored = 0;
  FStr<5> head{};
  // An empty file means no sources and is no error. The GOFT names are still looked up, and with
  // NOGN = 0 each is reported as unknown.
  if (fio::read(u, "(A5)", {&head}) != fio::IO_OK) {
    lookup_goft();
    return true;
  }
  for (;;) {
    i64 n = DIMS.NOGN + 1;
    FStr<5> ele{}, src{}, gtype{};
    i64 ltab = 0, ntabf = 0;
    double gx = 0, ex = 0, hx = 0;
    if (fio::read(u, FMT_SOURCE, {&ele, &src, &ltab, &gtype, &gx, &ex, &hx, &ntabf}) != fio::IO_OK)
      aux_read_failure(u);
    if (ele == "+++  ") {
      // A list that does not fit the sources read is replaced by their lookups.
      if (DIMS.NOGN > 0 &&
          !rfile_index_list(u, "GENER", "SOURCE", 1, DIMS.NOGN, index_layout(), source_list_name,
                            source_list_store))
        complete_gener(u);
      break;
    }
    if (ele.blank()) {
      if (DIMS.NOGN > 0) {
        // The blank end record is overwritten by the "+++  " record and the index list, so a later
        // run takes the branch above and can skip the lookups.
        fio::backspace(u);
        fio::write(u, "(A5)", {"+++  "});
        complete_gener(u);
      }
      break;
    }
    // Tested only after the end records, so exactly MNOGN sources still fit.
    if (n > MNOGN) {
      fio::write(UNIT_OUT, FMT_TOO_MANY, {MNOGN});
      fio::write(fio::STDOUT, FMT_TOO_MANY, {MNOGN});
      ++ERRCNT;
      return false;
    }
    // Counted before the type is known. An ignored source takes the count back further down, and
    // the next record then reuses slot n.
    DIMS.NOGN = n;
    G.ELEG(n) = ele;
    G.SOURCE(n) = src;
    G.LTAB(n) = ltab;
    G.GTYPE(n) = gtype;
    G.GX(n) = gx;
    G.EX(n) = ex;
    G.EXREAD(n) = ex;
    G.HX(n) = hx;
    G.NTABF(n) = ntabf;
    G.GTOFF(n) = stored;
    G.ITYPG(n) = 0;
    G.IWTAB(n) = 0;
    // Four characters select the type. The fifth only tells whether an enthalpy table follows.
    std::string word = gtype.str().substr(0, 4);
    bool reads_tables = true;
    if (gtype.at(0) == 'F' || gtype.at(0) == 'f') {
      std::string file = gtype.str();
      // The whole type word up to its first blank is the file name.
      file = file.substr(0, file.find(' '));
      i64 known = 0;
      // Sources that name the same file share one table, so the file is opened and read only for
      // the first of them.
      for (i64 k = 1; k <= G.NWTAB; ++k)
        if (G.WTNAME(k) == file) { known = k; break; }
      if (known == 0 && fio::open(UNIT_WELLTAB, file, fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
        fio::write(UNIT_OUT, FMT_NO_WELL_FILE, {gtype});
        reads_tables = false;
      } else {
        G.ITYPG(n) = DIMS.NK1 + 2;
        G.GPI(n) = gx;
        if (known > 0) G.IWTAB(n) = known;
        else if (!read_well_table(n, file)) return false;
      }
    } else {
      i64 code = type_code(word);
      if (code < 0) {
        input_error(MSG_COMPONENT_WORD, {src, ele, word, DIMS.NK});
        code = 0;
      }
      G.ITYPG(n) = code;
      // For deliverability, GX and EX also go into GPI and PWB.
      if (code == DIMS.NK1 + 1) {
        G.GPI(n) = gx;
        G.PWB(n) = ex;
      }
      reads_tables = code != 0;
    }
    if (!reads_tables) {
      fio::write(UNIT_OUT, FMT_UNKNOWN_TYPE, {gtype, ele, src});
      DIMS.NOGN = n - 1;
      continue;
    }
    if (ntabf > 0) {
      // Factor tables are stacked in source order without a stored offset. A source's table starts
      // at the sum of NTABF over the sources before it.
      if (G.NFTAB + ntabf > MFTAB) return store_full("GENERATION-FACTOR TABLES", G.NFTAB + ntabf, MFTAB);
      read_real_list(u, "(4E14.7)", 4, G.FTIM.data() + G.NFTAB, ntabf, ntabf);
      read_real_list(u, "(4E14.7)", 4, G.FFAC.data() + G.NFTAB, ntabf, ntabf);
      G.NFTAB += ntabf;
    }
    // The sign of LTAB does not affect the length: -5 reads five values. With 0 or 1 there is no
    // table, and GX and EX stand alone.
    i64 nt = std::llabs(ltab);
    // For DELV, LTAB is not a table length, so no table records are read.
    if (nt > 1 && word != "DELV") {
      if (stored + nt > MGTAB) {
        fio::write(UNIT_OUT, FMT_TABLE_FULL, {MGTAB});
        ++ERRCNT;
        return false;
      }
      // Times, rates and enthalpies share the offset GTOFF(n). Each list starts on a new record
      // with four values to a record.
      read_real_list(u, "(4E14.8)", 4, G.TIMTAB.data() + stored, nt, nt);
      read_real_list(u, "(4E14.7)", 4, G.RATTAB.data() + stored, nt, nt);
      if (gtype.at(4) != ' ') read_real_list(u, "(4E14.7)", 4, G.ENTTAB.data() + stored, nt, nt);
      stored += nt;
    }
  }
  lookup_goft();
  return ERRCNT == 0;
}
