/// Record handling of the native database reader: lines, comments, free-form values,
/// section read errors and the log K of a reaction.
#include "thermodb/dbread.hpp"

#include <string>

#include "common/cut_comment.hpp"
#include "common/fileunits.hpp"
#include "common/listrecords.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "thermodb/formats.hpp"
#include "thermodb/thermodb.hpp"

namespace dbread {

// Must hold the temperature count and values before any log K record is read, since ntemp sets how
// many values are taken.
Grid GRID;
// The record last read, shared by the functions here; section_error prints its first 40
// characters.
FStr<1000> LINE;
// Name of the entry being read, for error messages. If the head of a record cannot be read, it is
// still the previous entry's name.
Name20 LASTNAME;

namespace {
constexpr std::string_view FMT_LINE = "(A1000)";
}

void open_database() {
  const FStr<20>& dbname = soluctl.dbname(1);
  if (fio::open(UNIT_THERMO, dbname.trimmed(), fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write_list(UNIT_RUNLOG, {MSG_OPEN_FAILED, dbname, MSG_STOP_WORD});
    stop_run(EXIT_FAILED);
  }
  for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT, fio::STDOUT}) fio::write_list(u, {MSG_START_READ, dbname});
  LASTNAME.set("");
}

void check_primary_capacity() {
  if (chemsys.npri <= MPRI) return;
  fio::write_list(UNIT_RUNLOG, {MSG_TOO_MANY_PRI});
  fio::write_list(UNIT_RUNLOG, {MSG_MAX_ALLOWED, MPRI});
  fio::write_list(UNIT_CHEM_OUT, {MSG_TOO_MANY_PRI_CO});
  fio::write_list(UNIT_CHEM_OUT, {MSG_MAX_ALLOWED_CO, MPRI});
  stop_run(EXIT_FAILED);
}

// False covers the end of the file as well as a read error.
bool next_line() {
  LINE.set("");
  return fio::read(UNIT_THERMO, FMT_LINE, {&LINE}) == fio::IO_OK;
}

void section_error(std::string_view msg) {
  fio::write_list(UNIT_RUNLOG, {msg});
  fio::write_list(UNIT_RUNLOG, {MSG_RECORD_START, std::string_view(LINE.c, 40)});
  fio::write_list(UNIT_RUNLOG, {MSG_RECORD_NAME, LASTNAME});
  stop_run(EXIT_FAILED);
}

void need_line(std::string_view err) {
  if (!next_line()) section_error(err);
}

// Only the first 20 characters are searched, and the quotes and lower case are required: 'END'
// does not end a section.
bool is_terminator() {
  std::string_view head(LINE.c, 20);
  return head.find("'null'") != std::string_view::npos || head.find("'end'") != std::string_view::npos;
}

void next_record_a(std::string_view err) {
  for (;;) {
    need_line(err);
    // A star starts a comment only when a blank follows it; a record starting "*a" is returned as
    // data.
    bool skip = LINE.blank() || LINE.at(0) == '#' || (LINE.at(0) == '*' && LINE.at(1) == ' ');
    if (!skip) return;
  }
}

// With allow_short a line may end before all items are filled, so read_logk_records zeroes its
// arrays first.
void read_line(std::string_view err, std::span<const fio::In> items, bool allow_short) {
  int st = fio::read_list_text(std::string_view(LINE.c, 1000), items);
  if (st == fio::IO_ERR || (st == fio::IO_END && !allow_short)) section_error(err);
}

void read_span(std::string_view err, std::span<const fio::In> items) {
  if (read_list_records(UNIT_THERMO, LINE, items) != fio::IO_OK) section_error(err);
}

// LINE is parsed twice: once for the head, which gives n, then again for the head and n pairs of
// coefficient and name. The head items must point into the same rx and n that are passed in.
void read_reaction(std::string_view err, std::vector<fio::In>& head, i64& n, Reaction& rx) {
  read_line(err, head);
  LASTNAME = rx.name;
  // Has to precede the loop, which indexes the component arrays by n.
  if (n < 0 || n > MPRI) section_error(err);
  std::vector<fio::In> items = head;
  for (i64 k = 0; k < n; ++k) {
    rx.comp[k].set("");
    items.emplace_back(&rx.stq[k]);
    items.emplace_back(&rx.comp[k]);
  }
  read_line(err, items);
  rx.n = n;
  normname20(rx.name);
  rx.all_primary = true;
  for (i64 k = 0; k < n; ++k) {
    // Names are normalised before the comparison. ipri becomes the position in name_pri counted
    // from 1, or 0 if absent.
    normname20(rx.comp[k]);
    rx.ipri[k] = 0;
    for (i64 i = 1; i <= chemsys.npri; ++i)
      if (chemsys.name_pri(i) == rx.comp[k]) { rx.ipri[k] = i; break; }
    if (rx.ipri[k] == 0) rx.all_primary = false;
  }
}

void read_logk_records(std::string_view err, double* grid, double* coef, double* dv, bool pressure) {
  Name20 bname{}, cname{};
  for (i64 k = 0; k < MTEMP; ++k) grid[k] = 0.0;
  read_span(err, {&bname, fio::In::reals(grid, GRID.ntemp)});
  need_line(err);
  cut_comment(LINE);
  // Values absent from a short line stay zero, and logk_coefficients takes all-zero coefficients
  // as none given. On the line, dv follows the nfit coefficients: with nfit = 5 it starts at the
  // sixth number.
  for (i64 k = 0; k < 5; ++k) coef[k] = dv[k] = 0.0;
  if (pressure)
    read_line(err, {&cname, fio::In::reals(coef, rxtables.nfit), fio::In::reals(dv, 5)}, true);
  else
    read_line(err, {&cname, fio::In::reals(coef, rxtables.nfit)}, true);
}

// Returns false at the terminator, leaving e untouched. With pass_over, an entry with unknown
// components comes back true but without log K data, so callers must test all_primary.
bool next_entry(std::string_view err, int nhead, bool pressure, bool pass_over, Entry& e) {
  next_record_a(err);
  if (is_terminator()) return false;
  e = Entry{};
  i64 n = 0;
  std::vector<fio::In> head{&e.rx.name};
  for (int k = 0; k < nhead; ++k) head.emplace_back(&e.head[k]);
  head.emplace_back(&n);
  read_reaction(err, head, n, e.rx);
  if (pass_over && !e.rx.all_primary) {
    need_line(err);  // records b and c, on one line each
    need_line(err);
    return true;
  }
  read_logk_records(err, e.grid, e.given, e.dv, pressure);
  return true;
}

void logk_coefficients(const Name20& name, double* grid, const double* given, double* out) {
  bool any = false;
  // One nonzero coefficient is enough to use the given set and ignore the grid; otherwise the grid
  // values are checked, fitted, and the fit checked, in that order.
  for (i64 k = 0; k < rxtables.nfit; ++k) any = any || given[k] != 0.0;
  if (any) {
    for (i64 k = 0; k < 5; ++k) out[k] = k < rxtables.nfit ? given[k] : 0.0;
    return;
  }
  const i64 m = 5, ngrid = MTEMP;
  chklogk(grid, ngrid, GRID.ntemp, GRID.temps, name);
  fitlogk(GRID.temps, grid, m, GRID.ntemp, ngrid, out, name);
  chkfit(out, ngrid, GRID.ntemp, GRID.temps, name);
}

}  // namespace dbread
