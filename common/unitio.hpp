#pragma once
/// Record transfer on numbered units, used by the formatted and free-form drivers.
/// The caller holds the I/O lock.
#include <string>
#include <string_view>

#include "common/types.hpp"

namespace fio {

/// Read the next record (without its line end) of the unit; false at end of file.
/// An unconnected unit is connected to "fort.<unit>" first, as the Fortran run-time does.
bool unit_get(i64 unit, std::string& rec);
/// Write one record to the unit (STDOUT: the console).
void unit_put(i64 unit, std::string_view rec);
/// Text of the last read error, shown by last_error().
std::string& io_error();
/// Name of the unit's file, for messages.
std::string unit_label(i64 unit);

}  // namespace fio
