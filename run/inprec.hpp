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
/// Write count integers value(0..count-1) as an index list, record by record.
template <class F>
void write_index_list(i64 unit, i64 count, F value) {
  i64 per = index_layout() == "(16I5)" ? 16 : 15;
  for (i64 done = 0; done < count; done += per) {
    i64 n = count - done < per ? count - done : per;
    i64 v[16];
    for (i64 j = 0; j < n; ++j) v[j] = value(done + j);
    fio::write(unit, index_layout(), {fio::Out::ints(v, n)});
  }
}
/// Read count integers of an index list into store(pos, value), record by record.
template <class F>
void read_index_list(i64 unit, i64 count, std::string_view layout, F store) {
  i64 per = layout == "(16I5)" ? 16 : 15;
  for (i64 done = 0; done < count; done += per) {
    i64 n = count - done < per ? count - done : per;
    i64 v[16] = {};
    if (fio::read(unit, layout, {fio::In::ints(v, n)}) != fio::IO_OK)
      aux_read_failure(unit);
    for (i64 j = 0; j < n; ++j) store(done + j, v[j]);
  }
}
/// Read a list of n reals from unit, per values to a record under layout (each list starts
/// on a new record); the first cap are stored in dst, the rest read and dropped. Returns
/// whether all n fitted. A record that does not read ends the run with its message.
bool read_real_list(i64 unit, std::string_view layout, i64 per, double* dst, i64 n, i64 cap);
/// One input error: the message (a layout and its values) goes to flow.out, ERRCNT + 1.
void input_error(std::string_view layout, std::initializer_list<fio::Out> items = {});
