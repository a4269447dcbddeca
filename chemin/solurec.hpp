#pragma once
/// Records of solute.inp: the next data record (neither beginning with "#" nor blank), the
/// plain next record, free-form values of one record, and the stops of the reader, which
/// name the record read last.
#include <initializer_list>
#include <span>
#include <string_view>

#include "common/fortio.hpp"

namespace solurec {

using Rec = FStr<200>;
/// The record read last (its first 40 characters go into the messages).
extern Rec LAST;

/// Next data record; the end of the file is a read error.
void data_record(Rec& rec);
/// The next record as it comes; false at the end of the file.
bool plain_record(Rec& rec);
/// All items from the text; a missing or unconvertible value is a read error.
void read_all(std::string_view text, std::initializer_list<fio::In> items);
/// Items from the text as far as they go: reading ends at the first missing or unconvertible
/// value (or a slash); the items before it are set, the others keep their values.
void read_some(std::string_view text, std::span<const fio::In> items);
/// Free-form items from the records as they come, over as many records as needed, without
/// error checking: returns false when the file ends or a value does not convert.
bool read_span_loose(std::initializer_list<fio::In> items);

/// A read error: "error reading solute.inp - see solute.out" (runlog.out), "error on input"
/// and the start of the last record (solute.out); the run stops.
[[noreturn]] void read_error();
/// A fault of the input with its own message: the runlog.out line, the message (free form)
/// and the start of the last record in solute.out; the run stops.
[[noreturn]] void input_stop(std::initializer_list<fio::Out> message);
/// As input_stop with a message under a layout.
[[noreturn]] void input_stop_fmt(std::string_view layout, std::initializer_list<fio::Out> items);

}  // namespace solurec
