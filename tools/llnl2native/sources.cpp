/// Readers of the source databases: llnl.dat (basis, aqueous species, phases, the named
/// expression Log_K_O2) and the phase molar volumes (-Vm) of phreeqc.dat and pitzer.dat.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/llnl2native/native.hpp"
#include "tools/llnl2native/srcparse.hpp"

namespace llnl {

namespace src {

// Being noreturn, it lets callers use the checked value on the next line without a branch of their
// own.
[[noreturn]] void fail(const std::string& path, int line, const std::string& what) {
  std::fprintf(stderr, "llnl2native: %s, line %d: %s\n", path.c_str(), line, what.c_str());
  std::exit(1);
}

// Binary mode keeps the bytes as they are on disk, line endings included; git_blob_hash needs that
// to reproduce the blob hash of the source file.
std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "llnl2native: cannot read %s\n", path.c_str());
    std::exit(1);
  }
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Blank lines are kept, so index + 1 is the line number in the file that the error messages give.
// Carriage returns are dropped, and a last line without a newline still counts.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> t;
  std::istringstream in(s);
  std::string w;
  while (in >> w) t.push_back(w);
  return t;
}

bool is_number(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  // The whole token must be consumed: "2.5" is a number, "2H2O" is not, and neither is a lone "+"
  // or "-", where strtod converts nothing.
  return end && *end == '\0';
}

double to_number(const std::string& s, const std::string& path, int line) {
  if (!is_number(s)) fail(path, line, "not a number: " + s);
  return std::strtod(s.c_str(), nullptr);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// A reaction "a A + b B = c C + ..." into its two sides; a term after " - " (pitzer.dat
/// writes "... + 2 H4SiO4 - H2O") enters its side with the negative coefficient.
void parse_reaction(const std::string& text, Entry& e, const std::string& path, int line) {
  // Splitting at blanks alone keeps the charge sign of "Ca+2" inside the name; a "+" or "-" is an
  // operator only as a token of its own, and a coefficient must stand apart from its species.
  auto t = tokens(text);
  std::vector<Term>* side = &e.lhs;
  double nu = 1.0, sign = 1.0;
  bool have_nu = false, expect_term = true, have_sign = false;
  for (const std::string& w : t) {
    if (w == "=") {
      // Rejects a second "=" and an "=" that follows an operator, a coefficient or nothing at all.
      if (side == &e.rhs || expect_term) fail(path, line, "malformed reaction: " + text);
      side = &e.rhs;
      expect_term = true;
      continue;
    }
    if ((w == "+" || w == "-") && !expect_term) {
      expect_term = true;
      sign = w == "-" ? -1.0 : 1.0;
      continue;
    }
    if (w == "-" && expect_term && !have_nu && !have_sign) {  // a side that opens with " - "
      sign = -1.0;
      have_sign = true;
      continue;
    }
    if (!expect_term) fail(path, line, "malformed reaction: " + text);
    if (!have_nu && is_number(w)) {
      nu = std::strtod(w.c_str(), nullptr);
      have_nu = true;
      continue;
    }
    // The sign and the coefficient are kept apart until the name arrives. "2 H4SiO4 - H2O" gives
    // {2, H4SiO4}, then {-1, H2O}, since both are reset to 1 after each term.
    side->push_back({sign * nu, w});
    nu = sign = 1.0;
    have_nu = have_sign = false;
    expect_term = false;
  }
  // Catches what the loop cannot see: a missing "=", an empty side, or a text that ends in an
  // operator or a coefficient.
  if (side != &e.rhs || expect_term || e.lhs.empty() || e.rhs.empty()) fail(path, line, "malformed reaction: " + text);
}

/// "Range:  0-300" in a comment.
bool parse_range(const std::string& comment, double& lo, double& hi) {
  std::size_t k = comment.find("Range:");
  if (k == std::string::npos) return false;
  std::string r = comment.substr(k + 6);
  // The first dash separates the bounds, so the lower one is read as unsigned: "Range:  0-300"
  // gives 0 and 300. When false is returned, lo and hi are left untouched.
  std::size_t dash = r.find('-');
  if (dash == std::string::npos) return false;
  lo = std::atof(r.substr(0, dash).c_str());
  hi = std::atof(r.substr(dash + 1).c_str());
  return true;
}

void entry_line(Source& src, bool species, const std::string& raw, const std::string& l, std::string& pending_phase,
                Entry*& cur, const std::string& path, int ln) {
  const bool reaction = l.find('=') != std::string::npos;
  if (!species && !reaction) {
    // Phase names start in the first column. The test uses raw, which still has its leading
    // blanks; raw[0] exists because the callers skip lines without tokens.
    if (std::isspace(static_cast<unsigned char>(raw[0]))) fail(path, ln, "phase name expected");
    pending_phase = tokens(l)[0];
    // With no current entry, an option between a phase name and its reaction cannot attach to the
    // previous phase.
    cur = nullptr;
    return;
  }
  if (!reaction) fail(path, ln, "reaction expected");
  Entry e;
  e.line = ln;
  parse_reaction(l, e, path, ln);
  if (species) {
    // PHREEQC writes a species as a formation reaction, and the first term on the right is the one
    // defined.
    if (e.rhs[0].nu != 1.0) fail(path, ln, "defined species with a coefficient other than 1");
    e.name = e.formula = e.rhs[0].species;
    const bool identity = e.lhs.size() == 1 && e.rhs.size() == 1 && e.lhs[0].species == e.name;
    std::vector<Entry>& to = identity ? src.identity : src.aqueous;
    to.push_back(e);
    // The pointer into the vector holds only until the next push_back there, so it is set anew
    // after each one; do not keep it across entries.
    cur = &to.back();
    return;
  }
  if (pending_phase.empty()) fail(path, ln, "reaction without a phase name");
  if (e.lhs[0].nu != 1.0) fail(path, ln, "phase formula with a coefficient other than 1");
  e.name = pending_phase;
  e.formula = e.lhs[0].species;
  // Clearing the name makes a second reaction under the same phase name fail instead of adding a
  // duplicate phase.
  pending_phase.clear();
  src.phases.push_back(e);
  cur = &src.phases.back();
}

}  // namespace src

namespace {

using namespace src;

/// One option line of an entry (without its comment).
void parse_option(const std::vector<std::string>& t, Entry& e, const std::string& path, int line) {
  std::string key = lower(t[0]);
  if (key == "log_k" || key == "-log_k") {
    if (t.size() < 2) fail(path, line, "log_k without a value");
    e.logk = to_number(t[1], path, line);
    e.has_logk = true;
  } else if (key == "-delta_h" || key == "delta_h") {
    if (t.size() < 2) fail(path, line, "-delta_H without a value");
    e.dh_kj = to_number(t[1], path, line);
    // A missing unit is taken as kJ/mol; another unit stops the program, as no conversion is done
    // here.
    if (t.size() > 2 && lower(t[2]) != "kj/mol") fail(path, line, "-delta_H unit " + t[2]);
    e.has_dh = true;
  } else if (key == "-analytic" || key == "-analytical_expression") {
    // The bound of 5 protects A from overrun, and the check below then rejects a longer list.
    // Fewer than five values leave the remaining coefficients as they were, 0 in a new entry.
    for (std::size_t k = 1; k < t.size() && k <= 5; ++k) e.A[k - 1] = to_number(t[k], path, line);
    if (t.size() > 6) fail(path, line, "-analytic with a sixth coefficient");
    e.has_analytic = true;
  } else if (key == "-llnl_gamma") {
    if (t.size() < 2) fail(path, line, "-llnl_gamma without a value");
    e.gamma_a = to_number(t[1], path, line);
    e.has_gamma = true;
  } else if (key == "-add_logk") {
    if (t.size() < 3) fail(path, line, "-add_logk needs a name and a factor");
    e.add_logk.emplace_back(t[1], to_number(t[2], path, line));
  } else if (key == "-co2_llnl_gamma" || key == "-mass_balance") {
    // Drummond's activity coefficient follows from the native name; mass balance is PHREEQC's
  } else {
    fail(path, line, "unknown option " + t[0]);
  }
}

}  // namespace

bool src::is_keyword(const std::string& l) {
  static const char* KEYS[] = {"LLNL_AQUEOUS_MODEL_PARAMETERS", "NAMED_EXPRESSIONS", "SOLUTION_MASTER_SPECIES",
                               "SOLUTION_SPECIES", "PHASES", "EXCHANGE_MASTER_SPECIES", "EXCHANGE_SPECIES",
                               "SURFACE_MASTER_SPECIES", "SURFACE_SPECIES", "RATES", "END", "PITZER", "SIT",
                               "GAS_BINARY_PARAMETERS", "MEAN_GAMMAS", "KNOBS"};
  auto t = tokens(l);
  // A keyword must stand alone on its line, in the first column and in capitals. A phase name has
  // the same layout, hence the comparison with a fixed list.
  if (t.size() != 1 || l.empty() || std::isspace(static_cast<unsigned char>(l[0]))) return false;
  for (const char* k : KEYS)
    if (t[0] == k) return true;
  return false;
}

using namespace src;

Source read_llnl(const std::string& path) {
  Source src;
  src.path = path;
  src.text = slurp(path);
  auto lines = split_lines(src.text);
  enum Sec { NONE, NAMED, SPECIES, PHASES_SEC, OTHER } sec = NONE;
  Entry* cur = nullptr;
  std::string pending_phase;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int ln = static_cast<int>(i + 1);
    std::string l = lines[i];
    if (is_keyword(l)) {
      std::string k = tokens(l)[0];
      // SOLUTION_MASTER_SPECIES falls under OTHER and is skipped: the master species are collected
      // from the X = X reactions of SOLUTION_SPECIES.
      sec = k == "NAMED_EXPRESSIONS" ? NAMED : k == "SOLUTION_SPECIES" ? SPECIES : k == "PHASES" ? PHASES_SEC : OTHER;
      cur = nullptr;
      continue;
    }
    if (sec == NONE || sec == OTHER) continue;
    std::string comment;
    std::size_t hash = l.find('#');
    if (hash != std::string::npos) {
      comment = l.substr(hash);
      l = l.substr(0, hash);
    }
    // Done before blank lines are skipped, because the range may stand on a line that is only a
    // comment. It belongs to the entry read last.
    if (cur && !comment.empty() && parse_range(comment, cur->range_lo, cur->range_hi)) cur->has_range = true;
    auto t = tokens(l);
    if (t.empty()) continue;
    // log_k and delta_h may be written without a dash; other options are recognised by it.
    bool option = t[0][0] == '-' || lower(t[0]) == "log_k" || lower(t[0]) == "delta_h";
    if (option) {
      if (!cur) fail(path, ln, "option outside an entry");
      parse_option(t, *cur, path, ln);
      continue;
    }
    if (sec == NAMED) {
      if (t[0] != "Log_K_O2") fail(path, ln, "unknown named expression " + t[0]);
      src.log_k_o2 = Entry{};
      src.log_k_o2.name = t[0];
      src.log_k_o2.line = ln;
      cur = &src.log_k_o2;
      continue;
    }
    entry_line(src, sec == SPECIES, lines[i], l, pending_phase, cur, path, ln);
  }
  return src;
}

std::map<std::string, PhaseVolume> read_phase_volumes(const std::string& path, const std::string& label) {
  std::map<std::string, PhaseVolume> out;
  auto lines = split_lines(slurp(path));
  bool in_phases = false;
  std::string name, formula;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    if (is_keyword(raw)) {
      in_phases = tokens(raw)[0] == "PHASES";
      // Forgetting the name at each keyword keeps options of a later block from reaching the last
      // phase.
      name.clear();
      continue;
    }
    if (!in_phases) continue;
    std::string l = raw.substr(0, raw.find('#'));
    if (tokens(l).empty()) continue;
    if (!std::isspace(static_cast<unsigned char>(raw[0])) && l.find('=') == std::string::npos) {
      name = lower(tokens(l)[0]);
      formula.clear();
      continue;
    }
    // Lines before the first phase name of a block are passed over.
    if (name.empty()) continue;
    if (formula.empty() && l.find('=') != std::string::npos) {
      formula = tokens(l)[0];
      continue;
    }
    // options, possibly several on a line separated by ';'
    std::stringstream parts(l);
    std::string part;
    while (std::getline(parts, part, ';')) {
      auto t = tokens(part);
      // Only the first number after -Vm is kept. A value that is no number is skipped without an
      // error, a phase without -Vm gets no entry, and a repeated name overwrites the earlier
      // volume.
      if (t.size() >= 2 && (lower(t[0]) == "-vm" || lower(t[0]) == "vm") && is_number(t[1]))
        out[name] = PhaseVolume{std::strtod(t[1].c_str(), nullptr), formula, label};
    }
  }
  return out;
}

}  // namespace llnl
