#pragma once
/// Record reading of flow.inp for the input blocks: a record that does not match its
/// layout, or the end of the file inside a block, ends the run with a message that names
/// the record.
#include <initializer_list>
#include <string_view>

#include "common/fortio.hpp"

void inp_read(std::string_view layout, std::initializer_list<fio::In> items);
void inp_read_list(std::initializer_list<fio::In> items);
/// Read one record as text (A80); false at the end of the file (no message).
bool inp_record(FStr<80>& rec);
/// A record of an auxiliary file (unit) that does not match its layout, or its end where a
/// record is required: the message names the file and the record; the run ends.
[[noreturn]] void aux_read_failure(i64 unit);
/// Width of index lists: (16I5) when fewer than 100000 element records were read, else (15I6).
std::string_view index_layout();
/// Read a list of n reals from unit, per values to a record under layout (each list starts
/// on a new record); the first cap are stored in dst, the rest read and dropped. Returns
/// whether all n fitted. A record that does not read ends the run with its message.
bool read_real_list(i64 unit, std::string_view layout, i64 per, double* dst, i64 n, i64 cap);
/// One input error: the message (a layout and its values) goes to flow.out, ERRCNT + 1.
void input_error(std::string_view layout, std::initializer_list<fio::Out> items = {});
