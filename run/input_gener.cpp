/// The sinks-and-sources block GENER, copied to the file GENER.
#include <cstdlib>

#include "common/capacities.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "run/inprec.hpp"
#include "run/input_blocks.hpp"
#include "run/input_copy.hpp"
#include "run/messages.hpp"

namespace {

// Copies the sources of flow.inp to the file GENER, writing out each repeated source as a record
// of its own. block_gener reads a source record, formats its reals once, then loops over the
// generated names and writes record and tables for each; time tables are read on the first pass
// only and kept in GENTABLES. A blank name or a "+++" record ends the block. DIMS.NOGN counts the
// sources written.
constexpr std::string_view FMT_SOURCE_IN = "(A3,I2,A3,I2,4I5,5X,A4,A1,3E10.4,I2)";
// The increments are dropped and LTAB widens to I8, but it still ends in column 30 as in the
// input: 10 + 12 + 8.
constexpr std::string_view FMT_SOURCE_OUT = "(A3,I2,A3,I2,12X,I8,5X,A4,A1,3A10,I2)";
constexpr std::string_view FMT_TABLE = "(4E14.7)";
constexpr std::string_view FMT_TIMES = "(4E14.8)";

/// Time tables of the current source record, read once and copied for every generated source.
struct GenTables {
  Arr1<double, MGTAB> times, rates, enth;
};
GenTables GENTABLES;


}  // namespace

void block_gener() {
  fio::write(UNIT_OUT, "(A5)", {"     "});
  fio::rewind(UNIT_GENER);
  fio::write(UNIT_OUT, "(A)", {" WRITE FILE *GENER* FROM INPUT DATA"});
  fio::write(UNIT_GENER, "(A5)", {"GENER"});
  DIMS.NOGN = 0;
  for (;;) {
    FStr<3> el{}, sl{};
    FStr<4> word{};
    FStr<1> itab{};
    i64 ne = 0, ns = 0, nseq = 0, nadd = 0, nads = 0, ltab = 0, ntabf = 0;
    double gx = 0, ex = 0, hx = 0;
    inp_read(FMT_SOURCE_IN, {&el, &ne, &sl, &ns, &nseq, &nadd, &nads, &ltab, &word, &itab, &gx, &ex, &hx, &ntabf});
    if (el.blank() && ne == 0) {
      fio::write(UNIT_GENER, "(A5)", {"     "});
      return;
    }
    if (el == "+++") {
      fio::write(UNIT_GENER, "(A5)", {"+++  "});
      copy_index_list(UNIT_GENER, DIMS.NOGN);
      return;
    }
    if (ltab == 0) ltab = 1;
    i64 nt = std::llabs(ltab);
    // For DELV, ltab is no table length, so no time tables follow the record.
    bool timetable = nt > 1 && !(word == "DELV");
    std::string fgx = field10(gx, "(G10.4)"), fex = field10(ex, "(G10.4)"), fhx = field10(hx, "(G10.4)");
    // nseq counts the additional sources. With ne = 5, nadd = 3 and nseq = 2 the numbers are 5, 8
    // and 11.
    for (i64 k = 0; k <= nseq; ++k) {
      i64 nume = ne + k * nadd, nums = ns + k * nads;
      bool fits = name_number_fits("GENER", el.str(), nume) && name_number_fits("GENER", sl.str(), nums);
      if (fits) {
        ++DIMS.NOGN;
        fio::write(UNIT_GENER, FMT_SOURCE_OUT, {el, nume, sl, nums, ltab, word, itab, fgx, fex, fhx, ntabf});
      }
      // These tables stand in the input once per generated source, so they are read even when the
      // name does not fit. An I2 field gives at most 99 values, within the arrays of 100.
      if (ntabf > 0) {
        double t[100], f[100];
        inp_read(FMT_TABLE, {fio::In::reals(t, ntabf)});
        inp_read(FMT_TABLE, {fio::In::reals(f, ntabf)});
        if (fits) {
          fio::write(UNIT_GENER, FMT_TABLE, {fio::Out::reals(t, ntabf)});
          fio::write(UNIT_GENER, FMT_TABLE, {fio::Out::reals(f, ntabf)});
        }
      }
      if (!timetable) continue;
      if (k == 0) {
        bool ok = read_real_list(UNIT_INP, FMT_TIMES, 4, GENTABLES.times.data(), nt, MGTAB);
        // The read stands to the left of "&& ok" so that it takes place even if the earlier table
        // overflowed.
        ok = read_real_list(UNIT_INP, FMT_TABLE, 4, GENTABLES.rates.data(), nt, MGTAB) && ok;
        if (!itab.blank()) ok = read_real_list(UNIT_INP, FMT_TABLE, 4, GENTABLES.enth.data(), nt, MGTAB) && ok;
        if (!ok) {
          input_error(MSG_OVER_CAPACITY, {"GENER", "LTAB", nt, MGTAB, MGTAB});
          // The shortened length holds for the later passes too, which write from the same tables.
          nt = MGTAB;
        }
      }
      if (!fits) continue;
      fio::write(UNIT_GENER, FMT_TABLE, {fio::Out::reals(GENTABLES.times.data(), nt)});
      fio::write(UNIT_GENER, FMT_TABLE, {fio::Out::reals(GENTABLES.rates.data(), nt)});
      if (!itab.blank()) fio::write(UNIT_GENER, FMT_TABLE, {fio::Out::reals(GENTABLES.enth.data(), nt)});
    }
  }
}
