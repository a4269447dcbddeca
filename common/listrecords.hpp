#pragma once
/// Free-form values read straight from a file of the chemistry input or a database, over as
/// many records as they need (a record end separates values), each record read whole into
/// last, so that a message can name the record read last.
#include <span>
#include <string>

#include "common/fortio.hpp"

/// IO_OK when every item was read; IO_END when the file ended first; IO_ERR when a value did
/// not convert. Items after a slash keep their values. With from_last, the values begin in
/// the record already read into last (a count read from it first, say).
template <std::size_t N>
int read_list_records(i64 unit, FStr<N>& last, std::span<const fio::In> items, bool from_last = false) {
  static const std::string layout = "(A" + std::to_string(N) + ")";
  std::string text;
  if (from_last) {
    text.assign(last.c, N);
    int st = fio::read_list_text(text, items);
    if (st != fio::IO_END) return st;
  }
  for (;;) {
    last.set("");
    if (fio::read(unit, layout, {&last}) != fio::IO_OK) return fio::IO_END;
    if (!text.empty()) text += '\n';
    text.append(last.c, N);
    int st = fio::read_list_text(text, items);
    if (st != fio::IO_END) return st;
  }
}
