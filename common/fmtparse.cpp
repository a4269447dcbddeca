/// Parser of Fortran layouts into a flat list of edit descriptors with group brackets.
#include "common/fmtparse.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace fio {

// Turns the text of a Fortran layout into a flat vector of nodes and keeps the result for reuse.
// compiled looks first in a slot of the calling thread's cache, then in the shared registry under
// its mutex, where a new text goes through parse_layout. That drives a recursive-descent parser:
// list walks the items, item reads one and calls list again for a group, and both work on the same
// cursor k and the growing prog. Syntax errors are stored in prog.error rather than thrown, so
// callers have to test it before using the nodes.
bool is_data(Op op) {
  switch (op) {
    case Op::I: case Op::F: case Op::E: case Op::ES: case Op::EN: case Op::D: case Op::G:
    case Op::A: case Op::L: case Op::B: case Op::O: case Op::Z:
      return true;
    default:
      return false;
  }
}

namespace {

struct Parser {
  std::string_view s;
  std::size_t k = 0;
  Prog prog;

  void skip_blanks() { while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k; }
  // Leaves k on the character it reports, so a caller can step over it with ++k. '\0' stands for
  // the end of the layout.
  char peek() { skip_blanks(); return k < s.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[k]))) : '\0'; }
  bool digit() { skip_blanks(); return k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])); }
  // Blanks between digits are dropped, so "1 2" gives 12. With no digit at k the result is 0, so
  // code that must tell a missing number from a zero tests digit() first.
  i64 number() {
    skip_blanks();
    i64 v = 0;
    while (k < s.size() && (std::isdigit(static_cast<unsigned char>(s[k])) || s[k] == ' ')) {
      if (s[k] != ' ') v = v * 10 + (s[k] - '0');
      ++k;
    }
    return v;
  }
  // Only the first error is kept, because the callers up the recursion may report a follow-up
  // error while they unwind.
  void fail(const std::string& why) {
    if (prog.error.empty()) prog.error = why + " at column " + std::to_string(k + 1) + " of layout " + std::string(s);
  }
  bool eat(char c) {
    if (peek() == c) { ++k; return true; }
    return false;
  }
  bool eat2(const char* two) {
    skip_blanks();
    if (k + 1 < s.size() && std::toupper(static_cast<unsigned char>(s[k])) == two[0] &&
        std::toupper(static_cast<unsigned char>(s[k + 1])) == two[1]) {
      k += 2;
      return true;
    }
    return false;
  }
  void add(Node n) { prog.nodes.push_back(std::move(n)); }

  void literal(char q) {
    ++k;  // opening quote
    std::string t;
    for (;;) {
      if (k >= s.size()) { fail("unterminated text"); return; }
      if (s[k] == q) {
        // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
        if (k + 1 < s.size() && s[k + 1] == q) { t += q; k += 2; continue; }
        ++k;
        break;
      }
      t += s[k++];
    }
    Node n{Op::Lit};
    n.lit = std::move(t);
    add(std::move(n));
  }

  /// Width and decimals after a data descriptor letter: w[.d[Ee]] (w may be absent for A).
  void field(Node& n, bool needs_d, bool allows_e) {
    if (digit()) n.w = number();
    if (peek() == '.') {
      ++k;
      n.d = digit() ? number() : 0;
      if (allows_e && peek() == 'E') {
        std::size_t save = k;
        ++k;
        // An E without digits after it is not an exponent width but the start of the next
        // descriptor, as in E12.4EN10.2, so the cursor goes back to it.
        if (digit()) n.e = number(); else k = save;
      }
    } else if (needs_d && n.w >= 0) {
      n.d = 0;  // Fw without .d is read as Fw.0
    }
  }

  /// One list of items up to the closing bracket of the current group.
  void list(int depth) {
    for (;;) {
      char c = peek();
      if (c == '\0') { if (depth > 0) fail("missing closing bracket"); return; }
      // The bracket is left unread; the caller that opened the group consumes it with eat.
      if (c == ')') return;
      // Commas are simply skipped, so items may also follow each other without one, as in 1PE12.4.
      if (c == ',') { ++k; continue; }
      item(depth);
      if (!prog.error.empty()) return;
    }
  }

  void item(int depth) {
    char c = peek();
    if (c == '\'' || c == '"') { literal(s[k]); return; }
    if (c == '/') { ++k; add(Node{Op::Slash}); return; }
    if (c == ':') { ++k; add(Node{Op::Colon}); return; }
    // signed scale factor: -kP / +kP
    i64 rep = -1;
    bool neg = false;
    if (c == '-' || c == '+') {
      neg = c == '-';
      ++k;
      if (!digit()) { fail("sign without number"); return; }
    }
    if (digit()) rep = number();
    c = peek();
    // Zero is meaningful for 0P, which resets the scale factor, and is let through for 0X;
    // elsewhere it is an error.
    if (rep == 0 && c != 'P' && c != 'X') { fail("repeat count 0"); return; }
    if (c == 'P') {
      ++k;
      Node n{Op::P};
      n.n = neg ? -rep : rep;
      add(n);
      return;
    }
    if (neg) { fail("negative repeat count"); return; }
    // The text is taken by count, so quotes, brackets and blanks in it lose their meaning: 3H)'(
    // gives the three characters )'(.
    if (c == 'H' && rep > 0) {  // Hollerith text nH...
      ++k;
      Node n{Op::Lit};
      if (k + static_cast<std::size_t>(rep) > s.size()) { fail("Hollerith text runs past the layout"); return; }
      n.lit = std::string(s.substr(k, static_cast<std::size_t>(rep)));
      k += static_cast<std::size_t>(rep);
      add(std::move(n));
      return;
    }
    if (c == 'X') { ++k; Node n{Op::X}; n.n = rep < 0 ? 1 : rep; add(n); return; }
    if (c == '/') { ++k; Node n{Op::Slash}; n.rep = rep < 0 ? 1 : rep; add(n); return; }
    if (c == '(') {
      ++k;
      if (depth + 1 > MAX_GROUP_DEPTH) { fail("groups nested too deeply"); return; }
      // The group is remembered by index, not by reference, since parsing its contents can
      // reallocate nodes.
      i64 open = static_cast<i64>(prog.nodes.size());
      Node n{Op::Open};
      n.rep = rep < 0 ? 1 : rep;
      add(n);
      // Each outermost group overwrites the last, so the final one wins and nested groups never
      // count. In (I3,2(F5.1),(A)) the nodes are I, Open, F, Close, Open, A, Close, and revert
      // ends as 4.
      if (depth == 0) prog.revert = open;
      list(depth + 1);
      if (!eat(')')) { fail("missing closing bracket"); return; }
      Node cl{Op::Close};
      cl.match = open;
      // The Close is added just below, so the present size is the index it will get.
      prog.nodes[static_cast<std::size_t>(open)].match = static_cast<i64>(prog.nodes.size());
      add(cl);
      return;
    }
    Node n{Op::Lit};
    n.rep = rep < 0 ? 1 : rep;
    // Two-letter names are tried before the single letters; otherwise ES, TL or BN would be taken
    // as E, T or B.
    if (eat2("ES")) { n.op = Op::ES; field(n, true, true); }
    else if (eat2("EN")) { n.op = Op::EN; field(n, true, true); }
    else if (eat2("TL")) { n.op = Op::TL; n.n = number(); }
    else if (eat2("TR")) { n.op = Op::TR; n.n = number(); }
    else if (eat2("BN")) { n.op = Op::BN; }
    else if (eat2("BZ")) { n.op = Op::BZ; }
    else if (eat2("SP")) { n.op = Op::SP; }
    else if (eat2("SS")) { n.op = Op::SS; }
    else if (eat2("RN") || eat2("RC") || eat2("RZ") || eat2("RU") || eat2("RD") || eat2("RP") ||
             eat2("DC") || eat2("DP")) {
      return;  // rounding and decimal modes: this engine always rounds ties away from zero
    } else {
      switch (c) {
        // For integers the part after the point, the m of Iw.m, is kept in d; I5 leaves d at -1,
        // whereas F5 sets it to 0.
        case 'I': ++k; n.op = Op::I; field(n, false, false); break;
        case 'F': ++k; n.op = Op::F; field(n, true, false); break;
        case 'E': ++k; n.op = Op::E; field(n, true, true); break;
        case 'D': ++k; n.op = Op::D; field(n, true, false); break;
        case 'G': ++k; n.op = Op::G; field(n, true, true); break;
        case 'A': ++k; n.op = Op::A; if (digit()) n.w = number(); break;
        case 'L': ++k; n.op = Op::L; if (digit()) n.w = number(); break;
        case 'B': ++k; n.op = Op::B; field(n, false, false); break;
        case 'O': ++k; n.op = Op::O; field(n, false, false); break;
        case 'Z': ++k; n.op = Op::Z; field(n, false, false); break;
        case 'T': ++k; n.op = Op::T; n.n = number(); break;
        case 'S': ++k; n.op = Op::SS; break;
        default:
          fail(std::string("unknown edit descriptor '") + c + "'");
          return;
      }
    }
    if (n.op == Op::I && n.w < 0) n.w = 0;
    if (is_data(n.op)) prog.has_data = true;
    add(std::move(n));
  }
};

}  // namespace

Prog parse_layout(std::string_view layout) {
  Parser p{layout};
  if (!p.eat('(')) {
    p.fail("layout does not begin with '('");
    return p.prog;
  }
  p.list(0);
  if (p.prog.error.empty() && !p.eat(')')) p.fail("missing closing bracket");
  if (p.prog.error.empty()) {
    p.skip_blanks();
    if (p.k != layout.size()) p.fail("text after the closing bracket");
  }
  p.prog.nodes.push_back(Node{Op::End});
  Prog& g = p.prog;
  g.text = std::string(layout);
  // Values one pass of the layout takes, and whether the part that values beyond them
  // repeat (the last group, or the whole layout) holds a data descriptor.
  i64 mult[MAX_GROUP_DEPTH + 2] = {1};
  int depth = 0;
  constexpr i64 HUGE_COUNT = i64{1} << 40;
  for (const Node& n : g.nodes) {
    // mult[d] is how often the contents at depth d run in one pass. For (2(I3,3F5.1)) the group
    // sets mult[1] to 2, so I3 adds 2 and 3F5.1 adds 6, giving 8 values. MAX_GROUP_DEPTH keeps the
    // index inside the array.
    if (n.op == Op::Open) { mult[depth + 1] = std::min(mult[depth] * n.rep, HUGE_COUNT); ++depth; }
    else if (n.op == Op::Close) --depth;
    else if (is_data(n.op)) g.pass_values = std::min(g.pass_values + mult[depth] * n.rep, HUGE_COUNT);
  }
  g.revert_has_data = g.has_data;
  if (g.error.empty() && g.revert > 0) {
    g.revert_has_data = false;
    for (i64 j = g.revert; j <= g.nodes[static_cast<std::size_t>(g.revert)].match; ++j)
      g.revert_has_data = g.revert_has_data || is_data(g.nodes[static_cast<std::size_t>(j)].op);
  }
  return p.prog;
}

namespace {

/// All layouts parsed so far, by their text; never freed, so references stay valid.
struct Registry {
  std::mutex m;
  std::unordered_map<std::string_view, std::unique_ptr<Prog>> progs;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Parsing happens under the lock, so two threads that meet the same new layout do not both parse
// it.
const Prog& registered(std::string_view layout) {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.m);
  auto it = r.progs.find(layout);
  if (it != r.progs.end()) return *it->second;
  auto prog = std::make_unique<Prog>(parse_layout(layout));
  const Prog& ref = *prog;
  // The key views the text held in the stored Prog, not the caller's buffer, which may go away.
  // The Prog stays at its heap address when the pointer moves or the map rehashes.
  r.progs.emplace(std::string_view(ref.text), std::move(prog));
  return ref;
}

/// One slot of a thread's cache: where the caller's text lies, and its program.
struct Slot {
  // Compared as an address but never read through, so it may outlive the caller's text.
  const char* p;
  std::size_t n;
  const Prog* prog;
};
// Must stay a power of two, because compiled masks with NSLOT - 1 to get the index.
constexpr std::size_t NSLOT = 512;
thread_local Slot slots[NSLOT];

}  // namespace

const Prog& compiled(std::string_view layout) {
  // Layouts are mostly constants at fixed addresses: the address finds the slot without
  // hashing the text, and the comparison keeps texts that reuse an address apart.
  auto a = reinterpret_cast<std::uintptr_t>(layout.data());
  Slot& s = slots[((a >> 3) ^ (a >> 12) ^ layout.size()) & (NSLOT - 1)];
  if (s.p == layout.data() && s.n == layout.size() &&
      (s.n == 0 || std::memcmp(s.prog->text.data(), layout.data(), s.n) == 0))
    return *s.prog;
  const Prog& prog = registered(layout);
  // Replacing another layout's slot loses nothing but time: its program remains in the registry
  // and is found there again.
  s = Slot{layout.data(), layout.size(), &prog};
  return prog;
}

}  // namespace fio
