/// The time-series lists FOFT, COFT, GOFT and the zone lines of POISE.
#include "common/fileunits.hpp"
#include "run/inprec.hpp"
#include "run/input_blocks.hpp"
#include "run/inputstate.hpp"

void block_foft() {
  i64 n = 0;
  while (n < MFOFT) {
    FStr<5> name{};
    FStr<75> rest{};
    inp_read("(A5,A75)", {&name, &rest});
    if (name.blank()) break;
    INPST.FOFTEL(++n) = name;
  }
  INPST.NFOFT = INPST.NFOFTK = n;
  if (n > 0) fio::open(UNIT_FOFT, "FOFT", fio::Status::Unknown);
  fio::rewind(UNIT_FOFT);
}

void block_coft() {
  i64 n = 0;
  while (n < MCOFT) {
    FStr<10> name{};
    inp_read("(A10)", {&name});
    if (name.blank()) break;
    INPST.COFTCN(++n) = name;
  }
  INPST.NCOFT = INPST.NCOFTK = n;
  if (n > 0) fio::open(UNIT_COFT, "COFT", fio::Status::Unknown);
  fio::rewind(UNIT_COFT);
}

void block_goft() {
  fio::open(UNIT_GOFT, "GOFT", fio::Status::Unknown);
  fio::rewind(UNIT_GOFT);
  i64 n = 0;
  bool empty = false;
  while (n < MGOFT) {
    FStr<5> name{};
    inp_read("(A5)", {&name});
    if (name.blank()) {
      empty = n == 0;
      break;
    }
    INPST.GOFTEL(++n) = name;
  }
  INPST.NGOFT = INPST.NGOFTK = empty ? -1 : n;
}

void block_poise() {
  INPST.NPOISE = 0;
  for (int r = 0; r < 5; ++r) {
    FStr<80> rec{};
    if (!inp_record(rec)) return;
    if (rec.blank()) return;
    double z[5] = {};
    if (fio::read_list_text(rec.str(), {fio::In::reals(z, 5)}) != fio::IO_OK) {
      // Not a zone line (a keyword record after a block without its blank end): leave it
      // to the keyword loop.
      fio::backspace(UNIT_INP);
      return;
    }
    if (r == 4) return;  // a fifth line is discarded
    i64 k = ++INPST.NPOISE;
    INPST.PZX1(k) = z[0];
    INPST.PZY1(k) = z[1];
    INPST.PZX2(k) = z[2];
    INPST.PZY2(k) = z[3];
    INPST.PZW(k) = z[4];
  }
}
