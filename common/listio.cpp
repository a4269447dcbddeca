/// Free-form (list-directed) records.
///
/// Output follows the common Fortran run-time layout: the record begins with one blank,
/// values after the first are preceded by a blank (two texts in a row are joined), integers
/// take 20 columns, reals 17 significant digits in 25 columns (fixed form from 0.1 to 1e17,
/// otherwise d.dddE+ddd), logicals T or F.
/// Input takes values separated by blanks, commas or record ends, as described in fortio.hpp.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

#include "common/fmtedit.hpp"
#include "common/fortio.hpp"
#include "common/outhold.hpp"
#include "common/unitio.hpp"

namespace fio {

namespace {

// The form is chosen from the decimal exponent of the value rounded to 17 digits. Both forms fill
// 25 columns, so columns of reals line up whichever form each value takes.
void list_real(std::string& s, double x) {
  Node f{Op::F};
  if (std::isnan(x) || std::isinf(x)) {
    f.w = 25; f.d = 0;
    edit_real(s, x, f, 0, false);
    return;
  }
  double ax = std::fabs(x);
  int ex = 0;
  if (!is_zero(ax)) {
    thread_local std::string digs;
    // The digits themselves are not used here; ex, the count of digits before the decimal point,
    // selects the form below.
    round_digits(ax, 17, digs, ex);
  }
  if (is_zero(ax) || (ex >= 0 && ex <= 17)) {
    f.w = 20;
    // The decimals shrink as the integer part grows, which keeps 17 significant digits: 250.0 has
    // ex = 3 and gets 14 decimals, 0.5 has ex = 0 and gets 17. A negative value below 1 then fills
    // the 20 columns exactly (sign, zero, point, 17 digits).
    f.d = is_zero(ax) ? 16 : 17 - ex;
    edit_real(s, x, f, 0, false);
    s.append(5, ' ');
  } else {
    Node e{Op::ES};
    e.w = 25; e.d = 16; e.e = 3;
    edit_real(s, x, e, 0, false);
  }
}

// Appends one scalar. The caller carries prev_text and first from value to value across the whole
// record, because the separator depends on the previous value: none between two texts, a blank
// otherwise.
void list_value(std::string& s, const Out& v, bool& prev_text, bool& first) {
  bool text = v.kind == Kind::Text;
  if (!first && !(text && prev_text)) s += ' ';
  first = false;
  prev_text = text;
  switch (v.kind) {
    case Kind::Int: {
      Node n{Op::I};
      n.w = 20;
      edit_int(s, v.i, n, false);
      break;
    }
    case Kind::Real: list_real(s, v.r); break;
    case Kind::Logical: s += v.b ? 'T' : 'F'; break;
    case Kind::Text: edit_text(s, v.tp, v.len, -1); break;
    default: break;
  }
}

/// The free-form record of the values into s.
void list_record(std::string& s, std::span<const Out> items) {
  // An empty item list gives an empty record, without even the leading blank.
  s.clear();
  if (items.size() == 0) return;
  s = " ";
  bool prev_text = false, first = true;
  for (const Out& o : items) {
    // Relies on the order of Kind: the scalar kinds come before Ints, the array kinds from Ints
    // on. Array elements are turned into scalars one at a time, so they are separated just like
    // single items.
    if (o.kind < Kind::Ints) { list_value(s, o, prev_text, first); continue; }
    for (i64 j = 0; j < o.n; ++j) {
      Out v = o;
      switch (o.kind) {
        case Kind::Ints: v.kind = Kind::Int; v.i = o.ip[j * o.stride]; break;
        case Kind::Reals: v.kind = Kind::Real; v.r = o.rp[j * o.stride]; break;
        case Kind::Logicals: v.kind = Kind::Logical; v.b = o.bp[j]; break;
        default: v.kind = Kind::Text; v.tp = o.tp + j * o.stride; break;
      }
      list_value(s, v, prev_text, first);
    }
  }
}

/// Tokens of a free-form read, taken from as many records as needed.
template <class Get>
struct Tokens {
  Get get;
  std::string rec;
  std::size_t pos = 0;
  bool have = false;
  // Tells a comma that merely ends a value from one that marks a null. In "1,,3" the first comma
  // clears the flag and the second returns Null. The flag survives a record end, so a comma
  // opening the next record still belongs to the value before it.
  bool after_value = false;
  i64 repeat_left = 0;   ///< further copies of the last value (r*value)
  bool repeat_null = false;
  std::string repeat_tok;

  bool bad_repeat = false;  ///< a repeat count of 0 or one that does not fit

  enum Result { Value, Null, Slash, End, Bad };

  static bool sep(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

  // Pending repeats are served before any text is scanned. tok is set only for Value; with Null it
  // may hold stale text and must not be used.
  Result next(std::string& tok) {
    if (repeat_left > 0) {
      --repeat_left;
      tok = repeat_tok;
      return repeat_null ? Null : Value;
    }
    for (;;) {
      if (!have) {
        if (!get(rec)) return End;
        have = true;
        pos = 0;
      }
      while (pos < rec.size() && (rec[pos] == ' ' || rec[pos] == '\t')) ++pos;
      if (pos >= rec.size()) { have = false; continue; }
      char c = rec[pos];
      if (c == ',') {
        ++pos;
        if (after_value) { after_value = false; continue; }
        return Null;
      }
      // The slash is not consumed, and the caller stops reading at it.
      if (c == '/') return Slash;
      after_value = true;
      // r*value or r*
      std::size_t q = pos;
      while (q < rec.size() && std::isdigit(static_cast<unsigned char>(rec[q]))) ++q;
      i64 rep = 1;
      // Digits count as a repeat only when a star follows directly; otherwise pos has not moved
      // and they are read as the value. "3*5" returns 5 now and leaves repeat_left = 2; "3*" gives
      // three nulls in the same way.
      if (q > pos && q < rec.size() && rec[q] == '*') {
        if (!parse_int_field(std::string_view(rec).substr(pos, q - pos), false, rep) || rep < 1) {
          bad_repeat = true;
          return Bad;
        }
        pos = q + 1;
        if (pos >= rec.size() || sep(rec[pos])) {
          repeat_null = true;
          repeat_left = rep - 1;
          return Null;
        }
      }
      tok.clear();
      if (rec[pos] == '\'' || rec[pos] == '"') {
        char quote = rec[pos++];
        while (pos < rec.size()) {
          if (rec[pos] == quote) {
            // A doubled quote inside a quoted text stands for one quote character: 'it''s' gives
            // it's. Blanks, commas and slashes lose their separating role between quotes.
            if (pos + 1 < rec.size() && rec[pos + 1] == quote) { tok += quote; pos += 2; continue; }
            ++pos;
            break;
          }
          tok += rec[pos++];
        }
      } else {
        while (pos < rec.size() && !sep(rec[pos])) tok += rec[pos++];
      }
      repeat_null = false;
      repeat_tok = tok;
      repeat_left = rep - 1;
      return Value;
    }
  }
};

// Fills the items in order, with one token per array element. Repeats can run on from one item
// into the next. Values stored before an error or the end of the records stay stored.
template <class Get>
int run_list_read(std::span<const In> items, Get get, const std::string& where, std::string& err) {
  Tokens<Get> tk{get};
  for (const In& item : items) {
    i64 count = item.kind >= Kind::Ints ? item.n : 1;
    for (i64 j = 0; j < count; ++j) {
      std::string tok;
      auto r = tk.next(tok);
      if (r == Tokens<Get>::End) { err = "end of file reading " + where; return IO_END; }
      // A slash ends the read successfully, and the items not yet reached keep their old values.
      if (r == Tokens<Get>::Slash) return IO_OK;
      if (r == Tokens<Get>::Bad) {
        err = "repeat count that is not a whole number from 1 to " + std::to_string(INT64_MAX) + " reading " + where +
              ": \"" + tk.rec + "\"";
        return IO_ERR;
      }
      // A null uses up its element but leaves the variable as it was, so callers can preset
      // defaults.
      if (r == Tokens<Get>::Null) continue;
      bool ok = true;
      switch (item.kind) {
        case Kind::Int: case Kind::Ints:
          ok = parse_int_field(tok, false, static_cast<i64*>(item.p)[j * item.stride]);
          break;
        case Kind::Real: case Kind::Reals:
          ok = parse_real_field(tok, 0, 0, false, static_cast<double*>(item.p)[j * item.stride]);
          break;
        case Kind::Logical: {
          // The first character after leading periods decides, in either case: ".TRUE.", "t" and
          // "T" read as true. A token with nothing but periods fails.
          std::size_t q = tok.find_first_not_of('.');
          char c = q == std::string::npos ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(tok[q])));
          if (c == 'T' || c == 'F') *static_cast<bool*>(item.p) = c == 'T';
          else ok = false;
          break;
        }
        case Kind::Text: case Kind::Texts: {
          char* t = static_cast<char*>(item.p) + j * item.stride;
          // Longer text is cut to len and shorter text is filled with blanks; no NUL is written.
          // The stride is in characters here, but in elements for numbers.
          for (i64 q = 0; q < item.len; ++q) t[q] = q < static_cast<i64>(tok.size()) ? tok[static_cast<std::size_t>(q)] : ' ';
          break;
        }
        default:
          break;
      }
      if (!ok) {
        err = "cannot read \"" + tok + "\" as a " +
              std::string(item.kind == Kind::Int || item.kind == Kind::Ints ? "whole number" : "value") +
              " reading " + where + ": \"" + tk.rec + "\"";
        return IO_ERR;
      }
    }
  }
  return IO_OK;
}

}  // namespace

void write_list(i64 unit, std::span<const Out> items) {
  thread_local std::string rec;  // reused: no allocation per record
  // A holding thread only stores the text, and out_hold_replay writes it later in item order.
  // hold_record copies the characters, so rec can be reused at once.
  if (HeldRecords* held = held_here()) {
    list_record(rec, items);
    hold_record(*held, unit, rec);
    return;
  }
  UnitHold h(unit);
  UnitRec& r = unit_for_write(unit);
  list_record(rec, items);
  unit_put(r, rec);
}

std::string format_list(std::initializer_list<Out> items) {
  std::string s;
  list_record(s, std::span<const Out>(items.begin(), items.size()));
  return s;
}

// The token state lives for one call, so whatever follows the last value used in a record is
// dropped. An empty item list reads no record.
int read_list(i64 unit, std::span<const In> items) {
  UnitHold h(unit);
  UnitRec* r = unit_for_read(unit);
  if (!r) return IO_ERR;
  auto get = [r](std::string& rec) { return unit_get(*r, rec); };
  std::string err;
  int st = run_list_read(items, get, unit_label(unit), err);
  if (st != IO_OK) io_error() = err + " (record " + std::to_string(record_number(unit)) + ")";
  return st;
}

// IO_END means the text ran out before the items did; read_list_records depends on this to append
// another record and convert everything again from the start.
int read_list_text(std::string_view text, std::span<const In> items) {
  TextRecords get{text};
  std::string err;
  int st = run_list_read(items, std::ref(get), "an internal record", err);
  if (st != IO_OK) io_error() = err;
  return st;
}

}  // namespace fio
