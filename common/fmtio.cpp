/// The formatted write and read drivers: they walk a parsed layout, hand each value to its
/// edit descriptor and cut the output into records (or take fields from input records).
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "common/fmtedit.hpp"
#include "common/fmtparse.hpp"
#include "common/fortio.hpp"
#include "common/unitio.hpp"

namespace fio {

namespace {

[[noreturn]] void layout_fault(std::string_view layout, const std::string& why) {
  std::fprintf(stderr, "internal error in a formatted statement: %s\n  layout: %.*s\n", why.c_str(),
               static_cast<int>(layout.size()), layout.data());
  flush_all();
  std::_Exit(1);
}

struct LockGuard {
  LockGuard() { lock(); }
  ~LockGuard() { unlock(); }
};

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

/// Output record under construction, with Fortran positioning (T, X can move anywhere).
struct Record {
  std::string text;
  i64 pos = 0;
  void put(const std::string& s) {
    if (pos > static_cast<i64>(text.size())) text.append(static_cast<std::size_t>(pos) - text.size(), ' ');
    for (std::size_t j = 0; j < s.size(); ++j) {
      std::size_t at = static_cast<std::size_t>(pos) + j;
      if (at < text.size()) text[at] = s[j]; else text += s[j];
    }
    pos += static_cast<i64>(s.size());
  }
};

void edit_value(std::string& f, const Out& v, const Node& n, i64 k, bool plus, std::string_view layout) {
  switch (n.op) {
    case Op::I:
      if (v.kind != Kind::Int) layout_fault(layout, "a non-integer value under an I descriptor");
      edit_int(f, v.i, n, plus);
      return;
    case Op::F: case Op::E: case Op::ES: case Op::EN: case Op::D:
      if (v.kind == Kind::Real) edit_real(f, v.r, n, k, plus);
      else if (v.kind == Kind::Int) edit_real(f, static_cast<double>(v.i), n, k, plus);
      else layout_fault(layout, "a non-numeric value under a real descriptor");
      return;
    case Op::G:
      if (v.kind == Kind::Real) edit_real(f, v.r, n, k, plus);
      else if (v.kind == Kind::Int) { Node m = n; m.d = -1; edit_int(f, v.i, m, plus); }
      else if (v.kind == Kind::Text) edit_text(f, v.tp, v.len, n.w);
      else { std::string t = v.b ? "T" : "F"; edit_text(f, t.c_str(), 1, n.w < 0 ? 1 : n.w); }
      return;
    case Op::A:
      if (v.kind != Kind::Text) layout_fault(layout, "a non-text value under an A descriptor");
      edit_text(f, v.tp, v.len, n.w);
      return;
    case Op::L: {
      if (v.kind != Kind::Logical) layout_fault(layout, "a non-logical value under an L descriptor");
      edit_text(f, v.b ? "T" : "F", 1, n.w < 0 ? 1 : n.w);
      return;
    }
    case Op::B: case Op::O: case Op::Z: {
      if (v.kind != Kind::Int) layout_fault(layout, "a non-integer value under a B, O or Z descriptor");
      unsigned long long a = static_cast<unsigned long long>(v.i);
      int base = n.op == Op::B ? 2 : n.op == Op::O ? 8 : 16;
      std::string s;
      do { s.insert(s.begin(), "0123456789ABCDEF"[a % static_cast<unsigned>(base)]); a /= static_cast<unsigned>(base); } while (a);
      if (n.d > 0 && static_cast<i64>(s.size()) < n.d) s.insert(0, static_cast<std::size_t>(n.d) - s.size(), '0');
      edit_text(f, s.c_str(), static_cast<i64>(s.size()), n.w <= 0 ? static_cast<i64>(s.size()) : n.w);
      if (n.w > 0 && static_cast<i64>(s.size()) > n.w) { f.resize(f.size() - static_cast<std::size_t>(n.w)); f.append(static_cast<std::size_t>(n.w), '*'); }
      return;
    }
    default:
      layout_fault(layout, "not a data descriptor");
  }
}

struct Frame {
  i64 open;
  i64 left;
};

/// Runs a write: emit(record) is called for every finished record.
template <class Emit>
void run_write(std::string_view layout, std::span<const Out> items, Emit emit) {
  const Prog& p = compiled(layout);
  if (!p.error.empty()) layout_fault(layout, p.error);
  OutCursor cur{items.data(), items.data() + items.size()};
  Record rec;
  i64 k = 0;
  bool plus = false;
  std::vector<Frame> stack;
  std::string field;
  i64 pc = 0;
  for (;;) {
    const Node& n = p.nodes[static_cast<std::size_t>(pc)];
    switch (n.op) {
      case Op::Lit: rec.put(n.lit); ++pc; break;
      case Op::X: case Op::TR: rec.pos += n.n; ++pc; break;
      case Op::T: rec.pos = n.n > 0 ? n.n - 1 : 0; ++pc; break;
      case Op::TL: rec.pos = rec.pos > n.n ? rec.pos - n.n : 0; ++pc; break;
      case Op::Slash:
        for (i64 r = 0; r < n.rep; ++r) { emit(rec.text); rec = Record{}; }
        ++pc;
        break;
      case Op::Colon:
        if (cur.done()) { emit(rec.text); return; }
        ++pc;
        break;
      case Op::P: k = n.n; ++pc; break;
      case Op::SP: plus = true; ++pc; break;
      case Op::SS: plus = false; ++pc; break;
      case Op::BN: case Op::BZ: ++pc; break;
      case Op::Open: stack.push_back({pc, n.rep}); ++pc; break;
      case Op::Close: {
        Frame& f = stack.back();
        if (--f.left > 0) pc = f.open + 1;
        else { stack.pop_back(); ++pc; }
        break;
      }
      case Op::End:
        if (cur.done() || !p.has_data) { emit(rec.text); return; }
        emit(rec.text);
        rec = Record{};
        stack.clear();
        pc = p.revert;
        break;
      default:  // data descriptors
        for (i64 r = 0; r < n.rep; ++r) {
          if (cur.done()) { emit(rec.text); return; }
          field.clear();
          edit_value(field, cur.next(), n, k, plus, layout);
          rec.put(field);
        }
        ++pc;
        break;
    }
  }
}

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
      default: ++it; return v;
    }
    if (++sub >= it->n) { ++it; sub = 0; }
    return v;
  }
};

std::string field_of(const std::string& rec, i64 pos, i64 w) {
  std::string f;
  for (i64 j = 0; j < w; ++j) {
    i64 at = pos + j;
    // Columns past the end of the record are padding: blanks that never read as zeros.
    f += at < static_cast<i64>(rec.size()) ? rec[static_cast<std::size_t>(at)] : '\0';
  }
  return f;
}

template <class Get, class Where>
int run_read(std::string_view layout, std::span<const In> items, Get get, Where where) {
  const Prog& p = compiled(layout);
  if (!p.error.empty()) layout_fault(layout, p.error);
  InCursor cur{items.data(), items.data() + items.size()};
  std::string rec;
  if (!get(rec)) {
    io_error() = "end of file after " + where();
    return IO_END;
  }
  i64 pos = 0, k = 0;
  bool bz = false;
  std::vector<Frame> stack;
  i64 pc = 0;
  auto next_record = [&]() {
    pos = 0;
    if (!get(rec)) {
      io_error() = "end of file after " + where();
      return false;
    }
    return true;
  };
  for (;;) {
    const Node& n = p.nodes[static_cast<std::size_t>(pc)];
    switch (n.op) {
      case Op::Lit: pos += static_cast<i64>(n.lit.size()); ++pc; break;
      case Op::X: case Op::TR: pos += n.n; ++pc; break;
      case Op::T: pos = n.n > 0 ? n.n - 1 : 0; ++pc; break;
      case Op::TL: pos = pos > n.n ? pos - n.n : 0; ++pc; break;
      case Op::Slash:
        for (i64 r = 0; r < n.rep; ++r)
          if (!next_record()) return IO_END;
        ++pc;
        break;
      case Op::Colon:
        if (cur.done()) return IO_OK;
        ++pc;
        break;
      case Op::P: k = n.n; ++pc; break;
      case Op::BN: bz = false; ++pc; break;
      case Op::BZ: bz = true; ++pc; break;
      case Op::SP: case Op::SS: ++pc; break;
      case Op::Open: stack.push_back({pc, n.rep}); ++pc; break;
      case Op::Close: {
        Frame& f = stack.back();
        if (--f.left > 0) pc = f.open + 1;
        else { stack.pop_back(); ++pc; }
        break;
      }
      case Op::End:
        if (cur.done() || !p.has_data) return IO_OK;
        if (!next_record()) return IO_END;
        stack.clear();
        pc = p.revert;
        break;
      default:
        for (i64 r = 0; r < n.rep; ++r) {
          if (cur.done()) return IO_OK;
          In v = cur.next();
          i64 w = n.w;
          if (n.op == Op::A && w < 0) w = v.kind == Kind::Text ? v.len : 1;
          if (w < 0) w = 0;
          std::string f = field_of(rec, pos, w);
          i64 used = w;
          bool numeric = n.op != Op::A && !(n.op == Op::G && v.kind == Kind::Text);
          if (numeric) {
            std::size_t comma = f.find(',');
            if (comma != std::string::npos) { f.resize(comma); used = static_cast<i64>(comma) + 1; }
          }
          pos += used;
          bool ok = true;
          switch (v.kind) {
            case Kind::Int:
              if (!numeric) layout_fault(layout, "an integer variable under an A descriptor");
              ok = parse_int_field(f, bz, *static_cast<i64*>(v.p));
              break;
            case Kind::Real:
              if (!numeric) layout_fault(layout, "a real variable under an A descriptor");
              if (n.op == Op::I) {
                i64 t;
                ok = parse_int_field(f, bz, t);
                if (ok) *static_cast<double*>(v.p) = static_cast<double>(t);
              } else {
                ok = parse_real_field(f, n.d < 0 ? 0 : n.d, k, bz, *static_cast<double*>(v.p));
              }
              break;
            case Kind::Text: {
              if (n.op != Op::A && n.op != Op::G) layout_fault(layout, "a text variable under a numeric descriptor");
              char* t = static_cast<char*>(v.p);
              for (char& ch : f) if (ch == '\0') ch = ' ';
              if (w >= v.len) {
                for (i64 j = 0; j < v.len; ++j) t[j] = f[static_cast<std::size_t>(w - v.len + j)];
              } else {
                for (i64 j = 0; j < v.len; ++j) t[j] = j < w ? f[static_cast<std::size_t>(j)] : ' ';
              }
              break;
            }
            case Kind::Logical: {
              std::size_t q = f.find_first_not_of(" .");
              char c = q == std::string::npos ? 'F' : static_cast<char>(std::toupper(static_cast<unsigned char>(f[q])));
              if (c != 'T' && c != 'F') ok = false;
              else *static_cast<bool*>(v.p) = c == 'T';
              break;
            }
            default:
              break;
          }
          if (!ok) {
            io_error() = "cannot read \"" + f + "\" as a number in " + where() + ": \"" + rec + "\"";
            return IO_ERR;
          }
        }
        ++pc;
        break;
    }
  }
}

}  // namespace

std::string last_error() {
  LockGuard g;
  return io_error();
}

void write(i64 unit, std::string_view layout, std::span<const Out> items) {
  LockGuard g;
  run_write(layout, items, [unit](const std::string& r) { unit_put(unit, r); });
}

std::string format(std::string_view layout, std::span<const Out> items) {
  LockGuard g;
  std::string out;
  bool first = true;
  run_write(layout, items, [&](const std::string& r) {
    if (!first) out += '\n';
    out += r;
    first = false;
  });
  return out;
}

int read(i64 unit, std::string_view layout, std::span<const In> items) {
  LockGuard g;
  return run_read(
      layout, items, [unit](std::string& r) { return unit_get(unit, r); },
      [unit]() { return "record " + std::to_string(record_number(unit)) + " of " + unit_label(unit); });
}

int read_text(std::string_view text, std::string_view layout, std::span<const In> items) {
  LockGuard g;
  std::size_t at = 0;
  bool more = true;
  auto get = [&](std::string& r) {
    if (!more) return false;
    std::size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) { r = std::string(text.substr(at)); more = false; }
    else { r = std::string(text.substr(at, nl - at)); at = nl + 1; }
    return true;
  };
  i64 recno = 0;
  auto counted = [&](std::string& r) { bool ok = get(r); if (ok) ++recno; return ok; };
  return run_read(layout, items, counted,
                  [&recno]() { return "internal record " + std::to_string(recno); });
}

}  // namespace fio
