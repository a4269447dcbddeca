/// The formatted write and read statements: one walker goes through a parsed layout (groups,
/// reversion, positioning, records) and hands each data descriptor to the transfer of the
/// statement, which edits a value into the record or takes a field from it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <string>

#include "common/fmtedit.hpp"
#include "common/fmtparse.hpp"
#include "common/fortio.hpp"
#include "common/outhold.hpp"
#include "common/unitio.hpp"

namespace fio {

namespace {

/// Record and field buffers of the calling thread, one set per statement in progress on
/// it, reused from statement to statement (no allocation once they have grown).
struct Scratch {
  std::string rec, field;
};
constexpr int NSCRATCH = 4;
thread_local Scratch scratch_sets[NSCRATCH];
thread_local int scratch_depth = 0;

class ScratchUse {
 public:
  ScratchUse() : s_(scratch_depth < NSCRATCH ? &scratch_sets[scratch_depth] : &own_) {
    ++scratch_depth;
    s_->rec.clear();
  }
  ~ScratchUse() { --scratch_depth; }
  Scratch& operator*() { return *s_; }

 private:
  Scratch own_;
  Scratch* s_;
};

/// Position and modes of a statement, changed by the control descriptors.
struct Pos {
  i64 col = 0;       ///< column of the next character (0-based)
  i64 k = 0;         ///< scale factor
  bool plus = false; ///< SP in force
  bool bz = false;   ///< BZ in force
};

/// Walk the layout: every data descriptor goes to x.data until x.done(); x.next_record()
/// ends the record (false: stop with x.status()); x.finish() ends the statement.
template <class X>
int walk(const Prog& p, X& x) {
  struct Frame {
    i64 open, left;
  };
  Frame stack[MAX_GROUP_DEPTH + 1];
  int sp = 0;
  Pos st;
  const Node* nodes = p.nodes.data();
  i64 pc = 0;
  for (;;) {
    const Node& n = nodes[pc];
    switch (n.op) {
      case Op::Lit: x.literal(n, st); ++pc; break;
      case Op::X: case Op::TR: st.col += n.n; ++pc; break;
      case Op::T: st.col = n.n > 0 ? n.n - 1 : 0; ++pc; break;
      case Op::TL: st.col = st.col > n.n ? st.col - n.n : 0; ++pc; break;
      case Op::Slash:
        for (i64 r = 0; r < n.rep; ++r) {
          if (!x.next_record()) return x.status();
          st.col = 0;
        }
        ++pc;
        break;
      case Op::Colon:
        if (x.done()) return x.finish();
        ++pc;
        break;
      case Op::P: st.k = n.n; ++pc; break;
      case Op::SP: st.plus = true; ++pc; break;
      case Op::SS: st.plus = false; ++pc; break;
      case Op::BN: st.bz = false; ++pc; break;
      case Op::BZ: st.bz = true; ++pc; break;
      case Op::Open: stack[sp++] = {pc, n.rep}; ++pc; break;
      case Op::Close: {
        Frame& f = stack[sp - 1];
        if (--f.left > 0) pc = f.open + 1;
        else { --sp; ++pc; }
        break;
      }
      case Op::End:
        if (x.done() || !p.has_data) return x.finish();
        if (!x.next_record()) return x.status();
        st.col = 0;
        sp = 0;
        pc = p.revert;
        break;
      default:  // data descriptors
        for (i64 r = 0; r < n.rep; ++r) {
          if (x.done()) return x.finish();
          if (!x.data(n, st)) return x.status();
        }
        ++pc;
        break;
    }
  }
}

/// The parsed layout of a statement for count values (variables). A layout that is not
/// valid, values for a layout without data descriptors, and more values than one pass
/// takes when the part repeated for them holds no data descriptor (the records would never
/// end) are faults of the program, found before the statement begins.
const Prog& program(std::string_view layout, i64 count) {
  const Prog& p = compiled(layout);
  if (!p.error.empty()) program_fault(p.error, layout);
  if (count > 0 && !p.has_data) program_fault("values given to a layout without data descriptors", layout);
  if (count > p.pass_values && !p.revert_has_data)
    program_fault(std::to_string(count) + " values for a layout that takes " + std::to_string(p.pass_values) +
                      ", and its last group, where further values would go, holds no data descriptor",
                  layout);
  return p;
}

template <class Item>
i64 count_values(std::span<const Item> items) {
  i64 c = 0;
  for (const Item& it : items) c += it.kind < Kind::Ints ? 1 : std::max<i64>(it.n, 0);
  return c;
}

// ---- write ----------------------------------------------------------------------------

/// Walks the values of a write: scalars and the elements of arrays, in order.
struct OutCursor {
  const Out* it;
  const Out* end;
  i64 sub = 0;
  bool done() {
    while (it != end && it->kind >= Kind::Ints && sub >= it->n) { ++it; sub = 0; }
    return it == end;
  }
  /// Current value as a scalar Out (arrays give one element), then advance.
  Out next() {
    Out v = *it;
    switch (it->kind) {
      case Kind::Ints: v.kind = Kind::Int; v.i = it->ip[sub * it->stride]; break;
      case Kind::Reals: v.kind = Kind::Real; v.r = it->rp[sub * it->stride]; break;
      case Kind::Logicals: v.kind = Kind::Logical; v.b = it->bp[sub]; break;
      case Kind::Texts: v.kind = Kind::Text; v.tp = it->tp ? it->tp + sub * it->stride : nullptr; break;
      default: ++it; return v;
    }
    if (++sub >= it->n) { ++it; sub = 0; }
    return v;
  }
};

/// Put s at column col of the record (T and X may have moved anywhere), blank-filling.
void put(std::string& rec, const char* s, std::size_t n, i64& col) {
  std::size_t at = static_cast<std::size_t>(col);
  if (at > rec.size()) rec.append(at - rec.size(), ' ');
  if (at + n > rec.size()) rec.resize(at + n);
  std::memcpy(rec.data() + at, s, n);
  col += static_cast<i64>(n);
}

/// Append the field of value v under data descriptor n to f; a value of the wrong kind for
/// the descriptor is a fault of the program.
void edit_value(std::string& f, const Out& v, const Node& n, i64 k, bool plus, std::string_view layout) {
  switch (n.op) {
    case Op::I:
      if (v.kind != Kind::Int) program_fault("a non-integer value under an I descriptor", layout);
      edit_int(f, v.i, n, plus);
      return;
    case Op::F: case Op::E: case Op::ES: case Op::EN: case Op::D:
      if (v.kind == Kind::Real) edit_real(f, v.r, n, k, plus);
      else if (v.kind == Kind::Int) edit_real(f, static_cast<double>(v.i), n, k, plus);
      else program_fault("a non-numeric value under a real descriptor", layout);
      return;
    case Op::G:
      if (v.kind == Kind::Real) edit_real(f, v.r, n, k, plus);
      else if (v.kind == Kind::Int) { Node m = n; m.d = -1; edit_int(f, v.i, m, plus); }
      else if (v.kind == Kind::Text) edit_text(f, v.tp, v.len, n.w);
      else edit_text(f, v.b ? "T" : "F", 1, n.w < 0 ? 1 : n.w);
      return;
    case Op::A:
      if (v.kind != Kind::Text) program_fault("a non-text value under an A descriptor", layout);
      edit_text(f, v.tp, v.len, n.w);
      return;
    case Op::L:
      if (v.kind != Kind::Logical) program_fault("a non-logical value under an L descriptor", layout);
      edit_text(f, v.b ? "T" : "F", 1, n.w < 0 ? 1 : n.w);
      return;
    case Op::B: case Op::O: case Op::Z:
      if (v.kind != Kind::Int) program_fault("a non-integer value under a B, O or Z descriptor", layout);
      edit_based(f, v.i, n);
      return;
    default:
      program_fault("not a data descriptor", layout);
  }
}

/// The transfer of a write: emit(rec) takes every finished record.
template <class Emit>
struct WriteX {
  OutCursor cur;
  Scratch& s;
  Emit& emit;
  std::string_view layout;

  bool done() { return cur.done(); }
  void literal(const Node& n, Pos& st) { put(s.rec, n.lit.data(), n.lit.size(), st.col); }
  bool data(const Node& n, Pos& st) {
    if (st.col == static_cast<i64>(s.rec.size())) {  // at the end: edit in place
      edit_value(s.rec, cur.next(), n, st.k, st.plus, layout);
      st.col = static_cast<i64>(s.rec.size());
    } else {
      s.field.clear();
      edit_value(s.field, cur.next(), n, st.k, st.plus, layout);
      put(s.rec, s.field.data(), s.field.size(), st.col);
    }
    return true;
  }
  bool next_record() {
    emit(s.rec);
    s.rec.clear();
    return true;
  }
  int finish() {
    emit(s.rec);
    return IO_OK;
  }
  int status() { return IO_OK; }
};

/// A write statement: the records go to emit.
template <class Emit>
void run_write(std::string_view layout, std::span<const Out> items, Emit emit) {
  const Prog& p = program(layout, count_values(items));
  ScratchUse use;
  WriteX<Emit> x{{items.data(), items.data() + items.size()}, *use, emit, layout};
  walk(p, x);
}

// ---- read -----------------------------------------------------------------------------

/// Walks the variables of a read.
struct InCursor {
  const In* it;
  const In* end;
  i64 sub = 0;
  bool done() {
    while (it != end && it->kind >= Kind::Ints && sub >= it->n) { ++it; sub = 0; }
    return it == end;
  }
  /// The current variable as a scalar In; then advance.
  In next() {
    In v = *it;
    switch (it->kind) {
      case Kind::Ints: v.kind = Kind::Int; v.p = static_cast<i64*>(it->p) + sub * it->stride; break;
      case Kind::Reals: v.kind = Kind::Real; v.p = static_cast<double*>(it->p) + sub * it->stride; break;
      case Kind::Texts: v.kind = Kind::Text; v.p = static_cast<char*>(it->p) + sub * it->stride; break;
      case Kind::Logicals: v.kind = Kind::Logical; v.p = static_cast<bool*>(it->p) + sub; break;
      default: ++it; return v;
    }
    if (++sub >= it->n) { ++it; sub = 0; }
    return v;
  }
};

/// The transfer of a read: get(rec) gives the next record (false at end of file), where()
/// names the record for messages.
template <class Get, class Where>
struct ReadX {
  InCursor cur;
  Scratch& s;
  Get& get;
  Where& where;
  std::string_view layout;
  int st = IO_OK;

  bool done() { return cur.done(); }
  void literal(const Node& n, Pos& pos) { pos.col += static_cast<i64>(n.lit.size()); }
  bool next_record() {
    if (get(s.rec)) return true;
    io_error() = "end of file after " + where();
    st = IO_END;
    return false;
  }
  int finish() { return IO_OK; }
  int status() { return st; }

  bool data(const Node& n, Pos& pos) {
    In v = cur.next();
    i64 w = n.w;
    if (n.op == Op::A && w < 0) w = v.kind == Kind::Text ? v.len : 1;
    if (w < 0) w = 0;
    // Columns past the end of the record are padding: blanks that never read as zeros.
    std::string_view rec(s.rec);
    std::size_t at = static_cast<std::size_t>(pos.col);
    std::string_view f = at < rec.size() ? rec.substr(at, static_cast<std::size_t>(w)) : std::string_view();
    i64 used = w;
    bool numeric = n.op != Op::A && !(n.op == Op::G && v.kind == Kind::Text);
    if (numeric) {
      std::size_t comma = f.find(',');
      if (comma != std::string_view::npos) { f = f.substr(0, comma); used = static_cast<i64>(comma) + 1; }
    }
    pos.col += used;
    bool ok = true;
    switch (v.kind) {
      case Kind::Int:
        if (!numeric) program_fault("an integer variable under an A descriptor", layout);
        ok = parse_int_field(f, pos.bz, *static_cast<i64*>(v.p));
        break;
      case Kind::Real:
        if (!numeric) program_fault("a real variable under an A descriptor", layout);
        if (n.op == Op::I) {
          i64 t;
          ok = parse_int_field(f, pos.bz, t);
          if (ok) *static_cast<double*>(v.p) = static_cast<double>(t);
        } else {
          ok = parse_real_field(f, n.d < 0 ? 0 : n.d, pos.k, pos.bz, *static_cast<double*>(v.p));
        }
        break;
      case Kind::Text: {
        if (n.op != Op::A && n.op != Op::G) program_fault("a text variable under a numeric descriptor", layout);
        char* t = static_cast<char*>(v.p);
        auto ch = [&](i64 j) { return j < static_cast<i64>(f.size()) ? f[static_cast<std::size_t>(j)] : ' '; };
        if (w >= v.len) {
          for (i64 j = 0; j < v.len; ++j) t[j] = ch(w - v.len + j);
        } else {
          for (i64 j = 0; j < v.len; ++j) t[j] = j < w ? ch(j) : ' ';
        }
        break;
      }
      case Kind::Logical: {
        std::size_t q = f.find_first_not_of(" .");
        char c = q == std::string_view::npos ? 'F' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[q])));
        if (c != 'T' && c != 'F') ok = false;
        else *static_cast<bool*>(v.p) = c == 'T';
        break;
      }
      default:
        break;
    }
    if (!ok) {
      io_error() = "cannot read \"" + std::string(f) + "\" as a number in " + where() + ": \"" + s.rec + "\"";
      st = IO_ERR;
    }
    return ok;
  }
};

/// A read statement: IO_OK, IO_END (end of file, message in io_error) or IO_ERR.
template <class Get, class Where>
int run_read(std::string_view layout, std::span<const In> items, Get get, Where where) {
  const Prog& p = program(layout, count_values(items));
  ScratchUse use;
  ReadX<Get, Where> x{{items.data(), items.data() + items.size()}, *use, get, where, layout};
  if (!x.next_record()) return IO_END;
  return walk(p, x);
}

}  // namespace

void write(i64 unit, std::string_view layout, std::span<const Out> items) {
  if (HeldRecords* held = held_here()) {
    run_write(layout, items, [held, unit](std::string& rec) { hold_record(*held, unit, rec); });
    return;
  }
  UnitHold h(unit);
  UnitRec& r = unit_for_write(unit);
  run_write(layout, items, [&r](std::string& rec) { unit_put(r, rec); });
}

std::string format(std::string_view layout, std::span<const Out> items) {
  std::string out;
  bool first = true;
  run_write(layout, items, [&](std::string& rec) {
    if (!first) out += '\n';
    out += rec;
    first = false;
  });
  return out;
}

int read(i64 unit, std::string_view layout, std::span<const In> items) {
  UnitHold h(unit);
  UnitRec* r = unit_for_read(unit);
  if (!r) return IO_ERR;
  return run_read(
      layout, items, [r](std::string& rec) { return unit_get(*r, rec); },
      [unit]() { return "record " + std::to_string(record_number(unit)) + " of " + unit_label(unit); });
}

int read_text(std::string_view text, std::string_view layout, std::span<const In> items) {
  TextRecords recs{text};
  return run_read(layout, items, std::ref(recs),
                  [&recs]() { return "internal record " + std::to_string(recs.recno); });
}

}  // namespace fio
