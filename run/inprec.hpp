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
/// One input error: the message (a layout and its values) goes to flow.out, ERRCNT + 1.
void input_error(std::string_view layout, std::initializer_list<fio::Out> items = {});
