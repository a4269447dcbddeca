#pragma once
/// Record handling shared by the sections of the native database reader: the line last read
/// (for the messages of a read error), comment skipping, free-form reads of one line or of
/// values that run over several lines, section read errors, and the log K of a reaction
/// from its grid and coefficient records.
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "common/chempar.hpp"
#include "common/chemsys.hpp"
#include "common/fortio.hpp"

namespace dbread {

/// The grid of the file being read: ntemp temperatures (deg C).
struct Grid {
  i64 ntemp = 0;
  double temps[MTEMP] = {};
};
extern Grid GRID;
extern FStr<1000> LINE;   ///< the line last read
extern Name20 LASTNAME;   ///< the species name last read

/// Open the database dbname(1) on unit 45 (it must exist, else its message and the stop) and
/// announce it on runlog.out, chemical.out and the console.
void open_database();
/// More primary species than MPRI stop the run (both listings).
void check_primary_capacity();
/// Read the next line into LINE; false at the end of the file.
bool next_line();
/// The section's read error: its message, the start of LINE and LASTNAME; stops the run.
[[noreturn]] void section_error(std::string_view msg);
/// Next line of a section, where a record must follow; the end of the file is a read error.
void need_line(std::string_view err);
/// Next record a of a section: lines beginning with "* " or "#" and blank lines are skipped.
void next_record_a(std::string_view err);
/// LINE holds 'null' or 'end' (apostrophes included) in its first 20 characters.
bool is_terminator();
/// Free-form read from LINE: values missing at its end are an error unless allow_short.
void read_line(std::string_view err, std::span<const fio::In> items, bool allow_short = false);
inline void read_line(std::string_view err, std::initializer_list<fio::In> items, bool allow_short = false) {
  read_line(err, std::span<const fio::In>(items.begin(), items.size()), allow_short);
}
/// Free-form read from the next line on, running over further lines while values are missing.
void read_span(std::string_view err, std::span<const fio::In> items);
inline void read_span(std::string_view err, std::initializer_list<fio::In> items) {
  read_span(err, std::span<const fio::In>(items.begin(), items.size()));
}

/// A reaction record a: its name and components (normalised), found in name_pri or not.
struct Reaction {
  Name20 name{};
  i64 n = 0;
  double stq[MPRI] = {};
  Name20 comp[MPRI] = {};
  i64 ipri[MPRI] = {};    ///< primary index of each component, 0 when not a primary species
  bool all_primary = true;
};
/// Read the n (coefficient, name) pairs of a record a from LINE, after the head values
/// (items). A count beyond MPRI is a read error.
void read_reaction(std::string_view err, std::vector<fio::In>& head, i64& n, Reaction& rx);
/// Records b and c of a reaction: the grid values, then the coefficients (nfit of them; with
/// pressure the five pressure coefficients follow). All ten are cleared before record c.
void read_logk_records(std::string_view err, double* grid, double* coef, double* dv, bool pressure);
/// One entry of a reaction section: its record a (name, the head values, the count and the
/// components), the grid values of record b, the coefficients of record c.
struct Entry {
  Reaction rx;
  double head[3] = {};  ///< the values between the name and the component count
  double grid[MTEMP] = {};
  double given[5] = {};
  double dv[5] = {};
};
/// The next entry of a section, comment records skipped; false at its terminator. With
/// pass_over, an entry with a component that is not a primary species has its records b and c
/// passed over as two lines, unread; otherwise they are read (with pressure terms or not).
bool next_entry(std::string_view err, int nhead, bool pressure, bool pass_over, Entry& e);
/// The five log K coefficients of a reaction: those of record c when any is non-zero, else
/// the check, fit and fit check of the grid values.
void logk_coefficients(const Name20& name, double* grid, const double* given, double* out);

}  // namespace dbread
