/// Set-up of the elements whose state is prescribed in time (file FIXPT).
#include <cstdlib>

#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/gentab.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "run/inprec.hpp"
#include "run/messages.hpp"
#include "run/rfile.hpp"

namespace {
constexpr std::string_view FMT_FIX = "(A5,20X,I5,1X,E10.4)";
constexpr std::string_view FMT_TOO_MANY =
    "(' NUMBER OF PRESSURES SPECIFIED IN DATA BLOCK \"FIXPT\"',' EXCEEDS ALLOWABLE MAXIMUM OF ',I6,/,' INCREASE PARAMETER *MNOGN* IN MAIN PROGRAM, AND RECOMPILE',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_TABLE_FULL =
    "(' NUMBER OF TABULAR PRESSURE DATA SPECIFIED IN DATA',' BLOCK \"FIXPT\" EXCEEDS ALLOWABLE MAXIMUM OF ',I7,/,' INCREASE PARAMETER *MGTAB* IN MAIN PROGRAM, AND RECOMPILE',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_UNKNOWN =
    "(' REFERENCE TO UNKNOWN ELEMENT *',A5,'* AT FIXGB #',I7,' --- WILL IGNORE FIX P')";

/// The index list of FIXPT always has this width.
constexpr std::string_view FMT_LIST = "(15I6)";

const FStr<5>& fixed_list_name(i64 pos) { return FIXTAB.FIXEL(pos + 1); }
void fixed_list_store(i64 pos, i64 v) { FIXTAB.IFIX(pos + 1) = v; }

/// Behind the "+++  " record: every element's index by name, the index list, the end.
void complete_fixpt(i64 u) {
  rfile_write_index_list(u, FIXTAB.NFIX, 1, FMT_LIST, fixed_list_name, fixed_list_store, FMT_UNKNOWN);
}

}  // namespace

bool rfile_fixed_states() {
  FixTab& F = FIXTAB;
  i64 u = UNIT_FIXPT;
  fio::rewind(u);
  F.NFIX = 0;
  i64 stored = 0;
  FStr<5> head{};
  if (fio::read(u, "(A5)", {&head}) != fio::IO_OK) return true;
  for (;;) {
    FStr<5> name{};
    i64 lfix = 0;
    double pfix2 = 0;
    if (fio::read(u, FMT_FIX, {&name, &lfix, &pfix2}) != fio::IO_OK) aux_read_failure(u);
    if (name == "+++  ") {
      // A list that does not fit the elements read is replaced by their lookups.
      if (F.NFIX > 0 &&
          !rfile_index_list(u, "FIXPT", "ENTRY", 1, F.NFIX, FMT_LIST, fixed_list_name, fixed_list_store))
        complete_fixpt(u);
      return true;
    }
    if (name.blank()) {
      if (F.NFIX > 0) {
        fio::backspace(u);
        fio::write(u, "(A5)", {"+++  "});
        complete_fixpt(u);
      }
      return true;
    }
    if (F.NFIX >= MNFIX) {
      fio::write(UNIT_OUT, FMT_TOO_MANY, {MNFIX});
      ++ERRCNT;
      return false;
    }
    i64 i = ++F.NFIX;
    F.FIXEL(i) = name;
    F.LFIX(i) = lfix;
    F.FIXOFF(i) = stored;
    i64 nt = std::llabs(lfix);
    // Without a table the time loop would apply a point of undefined values.
    if (nt < 2) {
      input_error(MSG_FIX_POINTS, {name, lfix});
      return false;
    }
    if (stored + nt > MFIXPT) {
      fio::write(UNIT_OUT, FMT_TABLE_FULL, {MFIXPT});
      ++ERRCNT;
      return false;
    }
    read_real_list(u, "(4E14.7)", 4, F.FIXT.data() + stored, nt, nt);
    read_real_list(u, "(4E14.7)", 4, F.FIXV1.data() + stored, nt, nt);
    if (pfix2 <= 0) read_real_list(u, "(4E14.7)", 4, F.FIXV2.data() + stored, nt, nt);
    else
      for (i64 k = 1; k <= nt; ++k) F.FIXV2(stored + k) = pfix2;
    stored += nt;
  }
}
