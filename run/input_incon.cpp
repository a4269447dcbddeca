/// The initial-condition block INCON, copied to the file INCON.
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "run/inprec.hpp"
#include "run/input_blocks.hpp"
#include "run/input_copy.hpp"

namespace {
// Copies initial conditions from flow.inp to the file INCON, giving each element generated from a
// record the same values. Normal records end with a blank name; a "+++" record is read again as
// text and ends the block.
constexpr std::string_view FMT_ELEM_IN = "(A3,I2,2I5,4E15.8)";
constexpr std::string_view FMT_ELEM_OUT = "(A3,I2,10X,4ES15.8)";
constexpr std::string_view FMT_VARS = "(4E20.13)";
}  // namespace

void block_incon() {
  fio::write(UNIT_OUT, "(A5)", {"     "});
  fio::rewind(UNIT_INCON);
  fio::write(UNIT_OUT, "(A)", {" WRITE FILE *INCON* FROM INPUT DATA"});
  fio::write(UNIT_INCON, "(A5)", {"INCON"});
  for (;;) {
    FStr<3> el{};
    i64 ne = 0, nseq = 0, nadd = 0;
    double v[4] = {};
    inp_read(FMT_ELEM_IN, {&el, &ne, &nseq, &nadd, fio::In::reals(v, 4)});
    if (el.blank() && ne == 0) {
      fio::write(UNIT_INCON, "(A5)", {"     "});
      return;
    }
    if (el == "+++") {
      // The "+++" record (with its layout mark) and the restart record go over unchanged.
      fio::backspace(UNIT_INP);
      FStr<80> plus{};
      FStr<200> rec{};
      inp_read("(A80)", {&plus});
      inp_read("(A200)", {&rec});
      // A bare "+++" is padded to five columns, while a longer record keeps the mark that follows.
      fio::write(UNIT_INCON, "(A)", {plus.trimmed().size() < 5 ? std::string("+++  ") : plus.trimmed()});
      fio::write(UNIT_INCON, "(A)", {rec.trimmed()});
      return;
    }
    double x[MDEP] = {};
    // NKIC fixes how many values are read, so a MULTI block that changes it must come before
    // INCON.
    inp_read(FMT_VARS, {fio::In::reals(x, DIMS.NKIC + 1)});
    for (i64 k = 0; k <= nseq; ++k) {
      i64 num = ne + k * nadd;
      // The first number outside 0 to 99 ends the sequence, with one error for the record.
      if (!name_number_fits("INCON", el.str(), num)) break;
      fio::write(UNIT_INCON, FMT_ELEM_OUT, {el, num, fio::Out::reals(v, 4)});
      fio::write(UNIT_INCON, FMT_VARS, {fio::Out::reals(x, DIMS.NKIC + 1)});
    }
  }
}
