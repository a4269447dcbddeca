/// Record rules and stops of the chemistry input.
#include "chemin/chemrec.hpp"

#include <string>

#include "common/fileunits.hpp"
#include "common/listrecords.hpp"
#include "common/stop.hpp"

namespace chemrec {

// Reads chemical.inp strictly forward, one record at a time, and ends the run at the first record
// that cannot be read. The block and zone readers fetch their records through next, which keeps a
// copy in LAST, and then convert the values from the text in memory; read_span and zone_span take
// values directly from the unit instead. On failure a message is picked from a table by block or
// zone, written to the listings, and stop_run is called. Since the file position and LAST are
// shared by all calls, the readers must be called in the order of the blocks in the file.
Rec LAST;

namespace {

constexpr std::string_view FMT_REC = "(A200)";
constexpr std::string_view FMT_LAST_RECORD = "('last input record starts with: ',A40,/)";
constexpr std::string_view MSG_CHECK_CHEMICAL_OUT = "Error in chemical.inp, check chemical.out";
constexpr std::string_view MSG_EOF = "(the end of chemical.inp came where a record was expected)";
constexpr std::string_view FMT_AFTER_LAST_BLOCK =
    "(/,1X,'Error: chemical.inp goes on after its last block (the cation exchange zones)',' with the record',/,1X,A40,/,1X,'       a block above holds a record more than it is read with,',' so the later blocks were read from the wrong records - stop')";

/// Read-error texts of a block: runlog.out (one or two parts), chemical.out, last record shown.
struct BlockMessage {
  // An empty second part means that the text is written as a single item.
  std::string_view runlog1, runlog2, chemout1, chemout2;
  bool last_record;
};
// Indexed by the numeric value of Block, so the entries must stay in the order of that
// enumeration, one for each enumerator; a block added in the middle there needs its row at the
// same place here.
constexpr BlockMessage MESSAGES[] = {
    {"error reading title in chemical.inp", "", "error reading title", "", true},
    {"error reading primary species in chemical.inp", "", "error reading primary species", "", true},
    {"error reading surface complexation model", " parameters in chemical.inp",
     "error reading surface complexation model", " parameters", true},
    {"error reading aqueous kinetics in chemical.inp", "", "error reading aqueous kinetics", "", false},
    {"error reading secondary species in chemical.inp", "", "error reading secondary species", "", true},
    {"error reading minerals in chemical.inp", "", "error reading minerals", "", true},
    {"error reading gases in chemical.inp", "", "error reading gases", "", true},
    {"error reading surface in chemical.inp", "", "error reading surface complexes", "", true},
    {"error reading species with Kd and decay", " in chemical.inp", "error reading species with Kd and decay", "",
     true},
    {"error reading exchange cations in chemical.inp", "", "error reading exchange cations", "", true},
};

void write_block_message(Block b) {
  const BlockMessage& m = MESSAGES[static_cast<int>(b)];
  if (m.runlog2.empty()) fio::write_list(UNIT_RUNLOG, {m.runlog1});
  else fio::write_list(UNIT_RUNLOG, {m.runlog1, m.runlog2});
  if (m.chemout2.empty()) fio::write_list(UNIT_CHEM_OUT, {m.chemout1});
  else fio::write_list(UNIT_CHEM_OUT, {m.chemout1, m.chemout2});
  // Only the first 40 of the 200 characters are passed, the width of the A40 field in the layout.
  if (m.last_record) fio::write(UNIT_CHEM_OUT, FMT_LAST_RECORD, {std::string_view(LAST.c, 40)});
}

[[noreturn]] void eof_error(Block b) {
  write_block_message(b);
  both_list({MSG_EOF});
  stop_run(EXIT_FAILED);
}

// Any status other than IO_OK gives false, which most callers report as the end of the file. LAST
// is set only after a successful read, so after a failure it still holds the record before, and
// the message can show where the input stopped.
bool next(Rec& rec) {
  rec.set("");
  if (fio::read(UNIT_CHEM_INP, FMT_REC, {&rec}) != fio::IO_OK) return false;
  LAST = rec;
  return true;
}

}  // namespace

void block_start(Block b, Rec& rec) {
  for (;;) {
    if (!next(rec)) eof_error(b);
    // The "#" counts only in the first column: a record with a blank before it is returned as
    // data.
    if (rec.at(0) != '#' && !rec.blank()) return;
  }
}

void list_record(Block b, Rec& rec) {
  if (!next(rec)) eof_error(b);
}

bool is_terminator(const Rec& rec) {
  // Positions count from 0, so a "*" in the 20th character ends the list and one in the 21st does
  // not. A repeat count such as 3*0.0 within these characters would also end it.
  for (std::size_t k = 0; k < 20; ++k)
    if (rec.at(k) == '*') return true;
  return false;
}

void read_rec(Block b, const Rec& rec, std::span<const fio::In> items) {
  // The values come from the text in memory, so the file does not advance and the same record can
  // be converted again with other items.
  if (fio::read_list_text(std::string_view(rec.c, 200), items) != fio::IO_OK) read_error(b);
}

void read_rec(Block b, const Rec& rec, std::initializer_list<fio::In> items) {
  // The explicit span selects the other overload; passing the list itself would call this function
  // again. The items live until the caller's statement ends, so the view stays valid.
  read_rec(b, rec, std::span<const fio::In>(items.begin(), items.size()));
}

void read_span(Block b, std::initializer_list<fio::In> items) {
  int st = read_list_records(UNIT_CHEM_INP, LAST, std::span<const fio::In>(items.begin(), items.size()));
  // The end of the file gets the block's message plus the end-of-file line, a bad value the
  // block's message alone. Neither call returns.
  if (st == fio::IO_END) eof_error(b);
  if (st == fio::IO_ERR) read_error(b);
}

void read_error(Block b) {
  write_block_message(b);
  stop_run(EXIT_FAILED);
}

void both_list(std::initializer_list<fio::Out> items) {
  fio::write_list(UNIT_CHEM_OUT, items);
  fio::write_list(UNIT_RUNLOG, items);
}

void both_fmt(std::string_view layout, std::initializer_list<fio::Out> items) {
  fio::write(UNIT_CHEM_OUT, layout, items);
  fio::write(UNIT_RUNLOG, layout, items);
}

void console_error() { fio::write_list(fio::STDOUT, {MSG_CHECK_CHEMICAL_OUT}); }

void capacity_stop(std::string_view layout, std::initializer_list<fio::Out> items) {
  // The listings and the console line must be written before stop_run, which does not come back.
  both_fmt(layout, items);
  console_error();
  stop_run(EXIT_FAILED);
}

}  // namespace chemrec

namespace chemrec {

void capacity_stop_list(std::initializer_list<fio::Out> items) {
  both_list(items);
  console_error();
  stop_run(EXIT_FAILED);
}

}  // namespace chemrec

namespace chemrec {

namespace {

/// Read-error texts of a zone block: runlog.out (one or two parts, the zone number after it
/// or not), chemical.out (the zone number after it or not), the last record shown or not.
struct ZoneMessage {
  std::string_view runlog1, runlog2;
  // When set, the number follows runlog1 and runlog2 is not written.
  bool runlog_number;
  std::string_view chemout;
  bool chemout_number, last_record;
};
// Indexed by the numeric value of Zone, with the same rule of order as MESSAGES. For example,
// Exchange with number 3 puts the 3 after its text in both listings, Water only in chemical.out,
// and Kd in neither.
constexpr ZoneMessage ZONE_MESSAGES[] = {
    {"error reading initial water zone in chemical.inp", "", false, "error reading initial water zone=", true, true},
    {"error reading initial mineral zone in chemical.inp", "", false, "error reading initial mineral zone=", true,
     true},
    {"error reading initial gas zone in chemical.inp", "", false, "error reading initial gas zone=", true, true},
    {"error reading permeability-porosity in chemical.inp", "", false, "error reading permeability-porosity zone=",
     true, false},
    {"error reading initial adsorption zone", " in chemical.inp", false, "error reading initial adsorption zone=",
     true, false},
    {"error reading Kd zone in chemical.inp", "", false, "error reading Kd zone", false, false},
    {"error reading initial cation exchange zone=", "", true, "error reading initial cation exchange zone=", true,
     false},
};

void write_zone_message(Zone z, i64 number) {
  const ZoneMessage& m = ZONE_MESSAGES[static_cast<int>(z)];
  if (m.runlog_number) fio::write_list(UNIT_RUNLOG, {m.runlog1, number});
  else if (m.runlog2.empty()) fio::write_list(UNIT_RUNLOG, {m.runlog1});
  else fio::write_list(UNIT_RUNLOG, {m.runlog1, m.runlog2});
  if (m.chemout_number) fio::write_list(UNIT_CHEM_OUT, {m.chemout, number});
  else fio::write_list(UNIT_CHEM_OUT, {m.chemout});
  if (m.last_record) fio::write(UNIT_CHEM_OUT, FMT_LAST_RECORD, {std::string_view(LAST.c, 40)});
}

}  // namespace

void zone_read_error(Zone z, i64 number) {
  write_zone_message(z, number);
  stop_run(EXIT_FAILED);
}

void zone_start(Zone z, i64 number, Rec& rec) {
  for (;;) {
    // The end of the file is dealt with inside zone_record, so this loop ends with a data record
    // or with the run.
    zone_record(z, number, rec);
    if (rec.at(0) != '#' && !rec.blank()) return;
  }
}

void zone_record(Zone z, i64 number, Rec& rec) {
  if (next(rec)) return;
  write_zone_message(z, number);
  both_list({MSG_EOF});
  stop_run(EXIT_FAILED);
}

void require_end() {
  Rec rec;
  // Here the failed read is the normal way out, unlike in the other readers. A leftover "*" record
  // is neither blank nor a comment, so it stops the run too.
  while (next(rec)) {
    if (rec.at(0) == '#' || rec.blank()) continue;
    both_fmt(FMT_AFTER_LAST_BLOCK, {std::string_view(rec.c, 40)});
    console_error();
    stop_run(EXIT_FAILED);
  }
}

void zone_read(Zone z, i64 number, const Rec& rec, std::initializer_list<fio::In> items) {
  if (fio::read_list_text(std::string_view(rec.c, 200), items) != fio::IO_OK) zone_read_error(z, number);
}

void zone_span(Zone z, i64 number, std::initializer_list<fio::In> items) {
  int st = read_list_records(UNIT_CHEM_INP, LAST, std::span<const fio::In>(items.begin(), items.size()));
  // As in read_span, the end of the file is told apart from a bad value by the extra line in both
  // listings.
  if (st == fio::IO_END) {
    write_zone_message(z, number);
    both_list({MSG_EOF});
    stop_run(EXIT_FAILED);
  }
  if (st == fio::IO_ERR) zone_read_error(z, number);
}

}  // namespace chemrec
