#pragma once
/// Record transfer on numbered units, used by the formatted and free-form statements.
#include <string>
#include <string_view>

#include "common/types.hpp"

namespace fio {

struct UnitRec;

/// A statement's hold of one unit for its whole duration: the unit's own lock, inside the
/// shared hold of the gate that fio::lock() closes. Statements on other units go on.
class UnitHold {
 public:
  explicit UnitHold(i64 unit);
  ~UnitHold();
  UnitHold(const UnitHold&) = delete;
  UnitHold& operator=(const UnitHold&) = delete;
  UnitRec& rec() { return *r_; }

 private:
  UnitRec* r_;
  bool gate_;  ///< this hold took the gate (the thread does not hold it alone)
  int gen_;
};

/// The unit of a write statement; a unit that is not connected, closed or read-only ends
/// the run with a message (a program fault, or a failed write naming the file).
UnitRec& unit_for_write(i64 unit);
/// The unit of a read statement; a unit never connected is a program fault. Returns
/// nullptr (with the message in io_error) when the unit cannot be read.
UnitRec* unit_for_read(i64 unit);
/// Read the next record (without its line end); false at end of file.
bool unit_get(UnitRec& r, std::string& rec);
/// Write rec and its line end as one record; a failed write ends the run naming the file.
/// rec is given back unchanged.
void unit_put(UnitRec& r, std::string& rec);
/// Text of the calling thread's last read error, shown by last_error().
std::string& io_error();
/// Name of the unit's file (or "unit N"), for messages; the caller holds the unit.
std::string unit_label(i64 unit);

/// The records of an internal text, one per line, handed out like the records of a unit.
struct TextRecords {
  std::string_view text;
  std::size_t at = 0;
  bool more = true;
  i64 recno = 0;  ///< records handed out
  bool operator()(std::string& r) {
    if (!more) return false;
    std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) { r.assign(text.substr(at)); more = false; }
    else { r.assign(text.substr(at, nl - at)); at = nl + 1; }
    ++recno;
    return true;
  }
};

/// Flush every unit without checking, for the stop routine (which holds the gate).
void stop_flush();

/// A fault of the program in a formatted statement: message (with the layout) to the
/// error stream, then the stop routine.
[[noreturn]] void program_fault(std::string_view why, std::string_view layout = {});

}  // namespace fio
