#pragma once
/// Formatted record input/output on numbered units.
///
/// Every listing and file of the program is written and read through this engine. It takes
/// the Fortran layouts exactly as they are printed, e.g. "(/,' MNEL =',I7,'   MNCON =',I7)",
/// parses each layout once and keeps it, and carries out the Fortran editing rules:
/// A, Iw[.m], Fw.d, Ew.d[Ee], ESw.d, ENw.d, Dw.d, Gw.d, Lw, kP, nX, Tn, TLn, TRn, literals,
/// nH, /, :, n(...) groups, BN/BZ, S/SP/SS, and reversion to the last parenthesised group
/// when values outlast the layout. Reals are rounded with ties away from zero.
/// Input reads fixed-column fields (blank fields read as 0, a short record is padded with
/// blanks; "NaN", "Inf" and numbers beyond the range of a double are read errors);
/// free-form (list-directed) input and output serve the free-form files.
///
/// Statements may be reached from worker threads: a statement on a unit holds that unit's
/// lock for its whole duration (its records are never interleaved with others), internal
/// statements (format, read_text) take no lock at all. Layouts are parsed once and found
/// again by the address of their text. A layout that cannot work (bad syntax, a repeat
/// count of 0, values beyond the layout with no data descriptor to take them, values for a
/// layout without data descriptors) is a fault of the program: a message naming the layout
/// and the stop routine. So is a statement on a unit never opened. A write that fails
/// (disk full, a closed or read-only unit) stops the run with a message naming the file.
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/fstr.hpp"
#include "common/types.hpp"

namespace fio {

constexpr i64 STDOUT = 6;  ///< the console (standard output)

enum class Kind : unsigned char { Int, Real, Text, Logical, Ints, Reals, Texts, Logicals };

/// One value, or an array of values (an implied loop), handed to a write.
struct Out {
  Kind kind;
  i64 n = 1;       ///< number of values (arrays)
  i64 len = 0;     ///< characters per text value
  i64 stride = 1;  ///< distance between array values, in values (numbers) or characters (texts)
  union {
    i64 i;
    double r;
    bool b;
    const i64* ip;
    const double* rp;
    const bool* bp;
    const char* tp;
  };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  Out(T v) : kind(Kind::Int), i(static_cast<i64>(v)) {}
  Out(double v) : kind(Kind::Real), r(v) {}
  Out(std::string_view s) : kind(Kind::Text), len(static_cast<i64>(s.size())), tp(s.data()) {}
  Out(const char* s) : Out(std::string_view(s)) {}
  Out(const std::string& s) : Out(std::string_view(s)) {}
  template <std::size_t N>
  Out(const FStr<N>& s) : kind(Kind::Text), len(N), tp(s.c) {}

  static Out logical(bool v) { Out o(0); o.kind = Kind::Logical; o.b = v; return o; }
  static Out ints(const i64* p, i64 count, i64 stride = 1) {
    Out o(0); o.kind = Kind::Ints; o.ip = p; o.n = count; o.stride = stride; return o;
  }
  static Out reals(const double* p, i64 count, i64 stride = 1) {
    Out o(0); o.kind = Kind::Reals; o.rp = p; o.n = count; o.stride = stride; return o;
  }
  static Out logicals(const bool* p, i64 count) {
    Out o(0); o.kind = Kind::Logicals; o.bp = p; o.n = count; return o;
  }
  /// count texts of textlen characters, one after the other.
  static Out texts(const char* p, i64 textlen, i64 count) {
    Out o(0); o.kind = Kind::Texts; o.tp = p; o.len = textlen; o.n = count; o.stride = textlen;
    return o;
  }
  template <std::size_t N>
  static Out texts(const FStr<N>* p, i64 count) {
    return texts(p ? p->c : nullptr, static_cast<i64>(N), count);
  }
};

/// One variable, or an array of variables, filled by a read.
struct In {
  Kind kind;
  i64 n = 1;
  i64 len = 0;
  i64 stride = 1;
  void* p;

  In(i64* v) : kind(Kind::Int), p(v) {}
  In(double* v) : kind(Kind::Real), p(v) {}
  In(bool* v) : kind(Kind::Logical), p(v) {}
  template <std::size_t N>
  In(FStr<N>* s) : kind(Kind::Text), len(N), p(s->c) {}
  /// A character variable of textlen characters at s.
  static In text(char* s, i64 textlen) { In o(static_cast<i64*>(nullptr)); o.kind = Kind::Text; o.p = s; o.len = textlen; return o; }
  static In ints(i64* v, i64 count, i64 stride = 1) {
    In o(v); o.kind = Kind::Ints; o.n = count; o.stride = stride; return o;
  }
  static In reals(double* v, i64 count, i64 stride = 1) {
    In o(v); o.kind = Kind::Reals; o.n = count; o.stride = stride; return o;
  }
  static In texts(char* s, i64 textlen, i64 count) {
    In o(static_cast<i64*>(nullptr)); o.kind = Kind::Texts; o.p = s; o.len = textlen; o.n = count;
    o.stride = textlen; return o;
  }
  template <std::size_t N>
  static In texts(FStr<N>* s, i64 count) { return texts(s->c, static_cast<i64>(N), count); }
};

/// Read status, as Fortran's IOSTAT: 0 success, END at end of file, ERR for anything else.
constexpr int IO_OK = 0;
constexpr int IO_END = -1;
constexpr int IO_ERR = 1;

// ---- formatted statements -------------------------------------------------------------

/// Write the values under the layout to a unit (STDOUT for the console).
void write(i64 unit, std::string_view layout, std::span<const Out> items);
/// Internal write: the records the layout makes, joined by '\n' (no final newline).
std::string format(std::string_view layout, std::span<const Out> items);
/// Read the variables under the layout from a unit; returns IO_OK, IO_END or IO_ERR.
int read(i64 unit, std::string_view layout, std::span<const In> items);
/// Internal read from text holding one or more records separated by '\n'.
int read_text(std::string_view text, std::string_view layout, std::span<const In> items);

inline void write(i64 unit, std::string_view layout, std::initializer_list<Out> items = {}) {
  write(unit, layout, std::span<const Out>(items.begin(), items.size()));
}
inline std::string format(std::string_view layout, std::initializer_list<Out> items = {}) {
  return format(layout, std::span<const Out>(items.begin(), items.size()));
}
inline int read(i64 unit, std::string_view layout, std::initializer_list<In> items = {}) {
  return read(unit, layout, std::span<const In>(items.begin(), items.size()));
}
inline int read_text(std::string_view text, std::string_view layout, std::initializer_list<In> items) {
  return read_text(text, layout, std::span<const In>(items.begin(), items.size()));
}

/// Free-form write: the record begins with one blank and shows each value in its default
/// layout (the layout the common Fortran run-time library uses).
void write_list(i64 unit, std::span<const Out> items);
inline void write_list(i64 unit, std::initializer_list<Out> items) {
  write_list(unit, std::span<const Out>(items.begin(), items.size()));
}
/// The free-form record as text.
std::string format_list(std::initializer_list<Out> items);
/// Free-form read: values separated by blanks or commas, over as many records as needed;
/// texts with or without apostrophes, r*value repeats, r* and empty values leave the variable
/// unchanged, a slash ends the values early and leaves the remaining variables unchanged.
/// A repeat count below 1 or too large, "NaN", "Inf" and numbers beyond the range of a
/// double are read errors (IO_ERR).
int read_list(i64 unit, std::span<const In> items);
int read_list_text(std::string_view text, std::span<const In> items);
inline int read_list(i64 unit, std::initializer_list<In> items) {
  return read_list(unit, std::span<const In>(items.begin(), items.size()));
}
inline int read_list_text(std::string_view text, std::initializer_list<In> items) {
  return read_list_text(text, std::span<const In>(items.begin(), items.size()));
}

/// A real in w columns with as many digits as they hold: the field the layout (a single
/// real descriptor of width w) writes when that reads back exactly, otherwise the closest
/// fixed or exponent form (always with a decimal point) that fits.
std::string exact_field(double x, i64 w, std::string_view layout);

/// The message of the calling thread's last read error (file, record number, what went
/// wrong).
std::string last_error();

// ---- units ----------------------------------------------------------------------------

enum class Status { Old, New, Unknown, Replace, Scratch };
enum class Action { ReadWrite, Read, Write };
enum class Position { AsIs, Rewind, Append };

/// Connect a file to a unit. Old requires the file, New requires that it does not exist,
/// Unknown opens or creates, Replace creates anew. Returns IO_OK or IO_ERR.
int open(i64 unit, std::string_view name, Status status, Action action = Action::ReadWrite,
         Position position = Position::AsIs);
bool exists(std::string_view name);
bool is_open(i64 unit);
std::string file_name(i64 unit);
/// Close the unit (its records are written out first; a failure stops the run).
void close(i64 unit);
/// Close the unit and delete its file.
void close_delete(i64 unit);
void rewind(i64 unit);
/// Step back over the record last read or written.
void backspace(i64 unit);
/// End the file at the current position (what follows is cut off).
void endfile(i64 unit);
/// Write out the buffered records of one unit, or of all (a failure stops the run).
void flush(i64 unit);
void flush_all();
/// Records read or written on the unit since it was opened or rewound.
i64 record_number(i64 unit);

/// Hold every unit: statements on units by other threads wait until unlock() (internal
/// statements go on). Recursive. Called inside a statement only on the way to a stop.
void lock();
void unlock();

}  // namespace fio
