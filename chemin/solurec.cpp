/// Record handling of solute.inp and the stops of its reader.
#include "chemin/solurec.hpp"

#include <string>
#include <vector>

#include "common/fileunits.hpp"
#include "common/listrecords.hpp"
#include "common/stop.hpp"

namespace solurec {

Rec LAST;

namespace {
constexpr std::string_view FMT_REC = "(A200)";
constexpr std::string_view MSG_SEE_SOLUTE_OUT = "error reading solute.inp - see solute.out";
constexpr std::string_view MSG_ERROR_ON_INPUT = "error on input";
constexpr std::string_view FMT_LAST_RECORD = "('  last input record starts with',A40)";

void last_record_line() {
  fio::write(UNIT_SOLU_OUT, FMT_LAST_RECORD, {std::string_view(LAST.c, 40)});
}
}  // namespace

bool plain_record(Rec& rec) {
  rec.set("");
  if (fio::read(UNIT_SOLU_INP, FMT_REC, {&rec}) != fio::IO_OK) return false;
  LAST = rec;
  return true;
}

void data_record(Rec& rec) {
  for (;;) {
    if (!plain_record(rec)) read_error();
    if (rec.at(0) != '#' && !rec.blank()) return;
  }
}

void read_all(std::string_view text, std::initializer_list<fio::In> items) {
  if (fio::read_list_text(text, items) != fio::IO_OK) read_error();
}

void read_some(std::string_view text, std::span<const fio::In> items) {
  // A free-form read sets each value as it converts it: at the end of the record or at a
  // value that does not convert it stops, and the items before it are set.
  (void)fio::read_list_text(text, items);
}

bool read_span_loose(std::initializer_list<fio::In> items) {
  return read_list_records(UNIT_SOLU_INP, LAST, std::span<const fio::In>(items.begin(), items.size())) == fio::IO_OK;
}

void read_error() {
  fio::write_list(UNIT_RUNLOG_NEW, {MSG_SEE_SOLUTE_OUT});
  fio::write_list(UNIT_SOLU_OUT, {MSG_ERROR_ON_INPUT});
  last_record_line();
  stop_run(EXIT_FAILED);
}

void input_stop(std::initializer_list<fio::Out> message) {
  fio::write_list(UNIT_RUNLOG_NEW, {MSG_SEE_SOLUTE_OUT});
  fio::write_list(UNIT_SOLU_OUT, message);
  last_record_line();
  stop_run(EXIT_FAILED);
}

void input_stop_fmt(std::string_view layout, std::initializer_list<fio::Out> items) {
  fio::write_list(UNIT_RUNLOG_NEW, {MSG_SEE_SOLUTE_OUT});
  fio::write(UNIT_SOLU_OUT, layout, items);
  last_record_line();
  stop_run(EXIT_FAILED);
}

}  // namespace solurec
