/// The linter of a native database: layout, names, values and the balance of every reaction,
/// checked from the file and its name map alone (the formulas come from the map).
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "thermodb/thermodb.hpp"
#include "tools/llnl2native/native.hpp"

namespace llnl {

namespace {

// State of one pass over the file. Each check appends to faults and reading goes on, so one run
// reports many errors. The sections must be read in file order, because the reaction checks look
// up charges in zpri and the Pitzer checks look them up in zpri and zsec, both filled by the
// sections before.
struct Linter {
  std::vector<std::string> lines, faults;
  // Index of the next unread line. Just after next() succeeds it equals the 1-based number of the
  // line returned, which is why callers save at + 1 before reading or use at afterwards.
  std::size_t at = 0;
  std::map<std::string, std::string> formula;  ///< native name -> formula (from the map)
  std::map<std::string, double> zpri;          ///< primary species -> charge
  // Shared by all sections, so a mineral may not repeat the name of an aqueous species or a gas.
  std::set<std::string> names;
  std::map<std::string, double> zlast;  ///< secondary species -> charge (while reading them)
  std::map<std::string, double> zsec;   ///< the same, kept

  /// The charge of an aqueous species of the file, or NAN when it is none.
  double zaq(const std::string& n) const {
    auto p = zpri.find(n);
    if (p != zpri.end()) return p->second;
    auto q = zsec.find(n);
    // Minerals and gases are in neither map, so a Pitzer entry naming one gets NAN and is
    // reported.
    return q != zsec.end() ? q->second : NAN;
  }

  /// The Pitzer section: the headings in order, each followed by a separator; the species of
  /// every entry aqueous species of the file of the classes its section takes; six finite
  /// coefficients per group; the 'null' end and nothing after it.
  void pitzer() {
    // HEAD[sec] is the heading that ends section sec: in section 0 the next one expected is
    // HEAD[0], which opens section 1. A heading out of order is not matched and falls through to
    // the entry check, where its unquoted words are reported.
    static const char* HEAD[] = {"cc' and aa' combi",   "nc and na combi", "nn combi",  "nn' combi",
                                 "cc'a and aa'c combi", "nca combi",       "nnn' combi"};
    std::string l;
    int sec = -1;  // -1 before the cation-anion heading, 0 cation-anion, 1.. the headings
    for (;;) {
      const std::size_t ln = at + 1;
      if (!next(l)) {
        fault(ln, "Pitzer section without its 'null' end");
        return;
      }
      // The temperature and A-phi records before the first heading are passed over unchecked.
      if (sec < 0) {
        if (l.rfind("ca combinations", 0) == 0) sec = 0;
        continue;
      }
      if (sec < 7 && l.rfind(HEAD[sec], 0) == 0) {
        ++sec;
        std::string sep;
        if (!next(sep) || sep.rfind("+---------------", 0) != 0)
          fault(ln + 1, "heading without its separator line");
        continue;
      }
      if (l == "'null'") break;
      // Only indented and similar lines with " = " carry a value, such as "  alpha(1) = 2.0";
      // separators, remarks and group labels hold none.
      if (l.empty() || l[0] == '+' || l[0] == '*' || l[0] == ' ') {
        if (l.find(" = ") != std::string::npos) {
          double v;
          if (!number(fields(l.substr(l.find(" = ") + 3))[0], v)) fault(ln, "not a finite number: " + l);
        }
        continue;
      }
      std::vector<bool> q;
      auto f = fields(l, &q);
      std::vector<double> z;
      for (std::size_t k = 0; k < f.size(); ++k) {
        if (!q[k]) fault(ln, "Pitzer entry name without quotes: " + f[k]);
        z.push_back(zaq(f[k]));
        if (std::isnan(z.back())) fault(ln, "Pitzer entry of a species not in the file: " + f[k]);
      }
      // One NAN makes the sum NAN. The unknown species is already reported, and its class cannot
      // be tested.
      if (std::isnan(std::accumulate(z.begin(), z.end(), 0.0))) continue;
      bool ok = false;
      switch (sec) {
        case 0:
          ok = z.size() == 2 && z[0] > 0 && z[1] < 0;
          break;
        case 1:
          // A product above zero means two cations or two anions; a neutral species gives 0 and
          // fails.
          ok = z.size() == 2 && z[0] * z[1] > 0;
          break;
        case 2:
          ok = z.size() == 2 && z[0] == 0 && z[1] != 0;
          break;
        case 5:
          // Psi entries are written c c' a or c a a', so the cation leads in both forms.
          ok = z.size() == 3 && ((z[0] > 0 && z[1] > 0 && z[2] < 0) || (z[0] > 0 && z[1] < 0 && z[2] < 0));
          break;
        case 6:
          ok = z.size() == 3 && z[0] == 0 && z[1] > 0 && z[2] < 0;
          break;
        default:
          // The nn, nn' and nnn' sections put no condition on the charges.
          ok = sec == 3 || sec == 4 || sec == 7;
          break;
      }
      if (!ok) fault(ln, "Pitzer entry of the wrong classes for its section: " + l);
    }
    // sec rises by one per heading matched in order, so 7 proves that all seven were seen.
    if (sec != 7) fault(at, "Pitzer section without all seven headings");
    if (next(l)) fault(at, "records after the Pitzer section");
  }

  void fault(std::size_t line, const std::string& what) {
    faults.push_back("line " + std::to_string(line) + ": " + what);
  }

  /// Blank-separated fields, a quoted field kept whole (without its quotes).
  static std::vector<std::string> fields(const std::string& s, std::vector<bool>* quoted = nullptr) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < s.size()) {
      while (p < s.size() && (s[p] == ' ' || s[p] == ',')) ++p;
      if (p >= s.size()) break;
      std::string f;
      bool q = s[p] == '\'';
      if (q) {
        std::size_t e = s.find('\'', p + 1);
        // A quote left open takes the rest of the line as one field.
        f = s.substr(p + 1, e == std::string::npos ? std::string::npos : e - p - 1);
        p = e == std::string::npos ? s.size() : e + 1;
      } else {
        while (p < s.size() && s[p] != ' ' && s[p] != ',') f += s[p++];
      }
      out.push_back(f);
      if (quoted) quoted->push_back(q);
    }
    return out;
  }

  bool number(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole text must be consumed, so a Fortran exponent as in 1.0d-5 is refused: strtod stops
    // at the d. v is written even when the result is false.
    return !s.empty() && end && *end == '\0' && std::isfinite(v);
  }

  void check_name(std::size_t line, const std::string& n) {
    if (n.size() > 20) fault(line, "name longer than 20 characters: " + n);
    for (char c : n)
      if (c >= 'A' && c <= 'Z') fault(line, "name not in lower case: " + n);
    FStr<80> w;
    w.set(n);
    normname(w);
    // A name must already be in the form normname gives, so that normalizing it leaves it
    // unchanged.
    if (w.trimmed() != n) fault(line, "name changes under normname: " + n);
    if (!names.insert(n).second) fault(line, "name given twice: " + n);
  }

  bool next(std::string& l) {
    if (at >= lines.size()) return false;
    l = lines[at++];
    return true;
  }

  /// Records a, b, c of one section up to its terminator.
  void reactions(const std::string& what, int nhead, bool charged) {
    std::string a, b, c;
    for (;;) {
      std::size_t la = at + 1;
      if (!next(a)) {
        fault(la, what + " section without its 'null' terminator");
        return;
      }
      if (a == "'null'") return;
      std::vector<bool> q;
      auto f = fields(a, &q);
      if (f.size() < static_cast<std::size_t>(nhead) + 1 || !q[0]) {
        fault(la, what + " record a too short or without a quoted name");
        // Skips records b and c of the bad entry so that the next read starts at a record a again.
        next(b), next(c);
        continue;
      }
      const std::string& name = f[0];
      check_name(la, name);
      if (charged && f.size() > 3) {
        double zz = 0;
        if (number(f[3], zz)) zlast[name] = zz;
      }
      std::vector<double> head(nhead);
      for (int k = 0; k < nhead; ++k)
        if (!number(f[k + 1], head[k])) fault(la, "not a finite number: " + f[k + 1]);
      double n = 0;
      if (!number(f[nhead + 1 < static_cast<int>(f.size()) ? nhead + 1 : 0], n) || n != std::floor(n))
        fault(la, "component count missing");
      // Name, nhead numbers, the count, then a coefficient and a name per component: with nhead 3
      // and two components, 3 + 2 + 4 = 9 fields.
      if (f.size() != static_cast<std::size_t>(nhead) + 2 + 2 * static_cast<std::size_t>(n))
        fault(la, "record a holds " + std::to_string(f.size()) + " fields for " + std::to_string(n) + " components");
      // Starts as the composition of the species and loses nu times that of each component, so a
      // balanced reaction leaves zeros. For CO3-2 = HCO3- - H+, hydrogen gives 0 - 1 + 1 = 0 and
      // the charge -1 - 1 = -2.
      std::map<std::string, double> elements;
      double zsum = 0;
      bool balance = formula.count(name) && composition(formula[name], elements);
      if (!balance) fault(la, "no formula for " + name + " in the name map");
      for (std::size_t k = 0; k < static_cast<std::size_t>(n) && nhead + 3 + 2 * k < f.size(); ++k) {
        double nu = 0;
        const std::string& comp = f[nhead + 3 + 2 * k];
        if (!number(f[nhead + 2 + 2 * k], nu)) fault(la, "bad coefficient " + f[nhead + 2 + 2 * k]);
        auto z = zpri.find(comp);
        if (z == zpri.end()) {
          fault(la, "component " + comp + " is not a primary species");
          // Without this component the element sums mean nothing, so their check is dropped; the
          // charge check still runs.
          balance = false;
          continue;
        }
        zsum += nu * z->second;
        std::map<std::string, double> ce;
        if (!composition(formula[comp], ce)) balance = false;
        for (const auto& [el, m] : ce) elements[el] -= nu * m;
      }
      // Minerals and gases carry no charge, so their components must sum to zero.
      double zs = charged ? head[2] : 0.0;
      if (std::fabs(zsum - zs) > 1e-6) fault(la, "charge not balanced in " + name);
      if (balance)
        for (const auto& [el, m] : elements)
          if (std::fabs(m) > 1e-6) fault(la, "element " + el + " not balanced in " + name);
      std::size_t lb = at + 1;
      // Nine fields are a leading one, not checked here, and the eight grid values.
      if (!next(b) || fields(b).size() != 9) fault(lb, "grid record of " + name + " is not one line of 8 values");
      else
        for (std::size_t k = 1; k < 9; ++k) {
          double v;
          if (!number(fields(b)[k], v)) fault(lb, "not a finite number: " + fields(b)[k]);
        }
      std::size_t lc = at + 1;
      if (!next(c) || fields(c).size() != 11) fault(lc, "coefficient record of " + name + " is not 5 + 5 values");
      else
        for (std::size_t k = 1; k < 11; ++k) {
          double v;
          if (!number(fields(c)[k], v)) fault(lc, "not a finite number: " + fields(c)[k]);
        }
    }
  }
};

// A file that cannot be opened gives no lines, which lint then reports as a missing header end.
// Binary mode keeps a carriage return on its line, where it breaks the exact comparisons.
std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream f(path, std::ios::binary);
  std::string l;
  while (std::getline(f, l)) out.push_back(l);
  return out;
}

}  // namespace

// An empty result means no fault was found. A missing header end or primary terminator stops the
// check at once, since the sections after it could not be located.
std::vector<std::string> lint(const std::string& dat_path, const std::string& map_path) {
  Linter L;
  L.lines = read_lines(dat_path);
  for (const std::string& m : read_lines(map_path)) {
    if (m.empty() || m[0] == '#') continue;
    std::istringstream cols(m);  // blank-separated columns (a source name may hold a comma)
    std::vector<std::string> f;
    for (std::string w; cols >> w;) f.push_back(w);
    // Column 2 is the native name and column 4 the formula. Shorter rows are skipped, and a
    // reaction species left without a formula is reported later.
    if (f.size() >= 4) L.formula[f[1]] = f[3];
  }
  std::string l;
  while (L.next(l) && l != "!end-of-header") {
  }
  if (L.at >= L.lines.size()) {
    L.fault(L.at, "no !end-of-header record");
    return L.faults;
  }
  if (!L.next(l) || l != "coefficients 5") L.fault(L.at, "coefficient-count record is not 'coefficients 5'");
  if (!L.next(l) || l != "8 0.01 25 60 100 150 200 250 300") L.fault(L.at, "temperature record is not the 8-point grid");
  for (;;) {
    std::size_t ln = L.at + 1;
    if (!L.next(l)) {
      L.fault(ln, "primary section without its 'null' terminator");
      return L.faults;
    }
    if (l == "'null'") break;
    auto f = Linter::fields(l);
    if (f.size() != 6) {
      L.fault(ln, "primary record does not hold name, a0, z, mw, D0, Ea");
      // The species stays out of zpri, so reactions that use it are reported too.
      continue;
    }
    L.check_name(ln, f[0]);
    double v[5];
    for (int k = 0; k < 5; ++k)
      if (!L.number(f[k + 1], v[k])) L.fault(ln, "not a finite number: " + f[k + 1]);
    if (v[2] <= 0 || v[2] == 999.999) L.fault(ln, "primary species without a molecular weight: " + f[0]);
    L.zpri[f[0]] = v[1];
  }
  L.reactions("secondary", 3, true);
  // Must follow the secondary section and precede pitzer(), whose zaq() reads zsec.
  L.zsec = L.zlast;
  L.reactions("mineral", 2, false);
  L.reactions("gas", 2, false);
  if (!L.next(l) || l != "'null'") L.fault(L.at, "the surface section is not just 'null'");
  // The Pitzer section is optional: a file may end after the surface section.
  if (L.next(l)) {
    if (l == "StartPitzerParams")
      L.pitzer();
    else
      L.fault(L.at, "records after the surface section");
  }
  return L.faults;
}

}  // namespace llnl
