/*
 * Builds the text of a fixed-column input deck in memory; nothing is written to disk here. The
 * small formatters turn a string, integer or real into a field of an exact width, and text() joins
 * those fields into records, block after block. Column positions carry the meaning, so a field of
 * the wrong width would shift everything after it on its record.
 */
#include "run_input.hpp"

#include <cstdio>
#include <cstdlib>

namespace runinp {

std::string pad(const std::string& s, std::size_t w) {
  std::string t = s.substr(0, w);
  return t + std::string(w - t.size(), ' ');
}

// v must fit in w columns, sign included: the blank count is unsigned and cannot go below zero.
std::string i(long long v, int w) {
  std::string s = std::to_string(v);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

namespace {
/// DELTMN in F5.3 (blank: the default).
std::string f53(double x) {
  if (x == 0) return "     ";
  char b[16];
  // One significant digit is kept; 1E-04 is rebuilt without the exponent's leading zero as 1.E-4,
  // which just fills the five columns.
  std::snprintf(b, sizeof b, "%.0E", x);  // e.g. 1E-04
  std::string s(b);
  std::string m = s.substr(0, s.find('E')), ex = s.substr(s.find('E') + 1);
  int ev = std::stoi(ex);
  std::string r = m + ".E" + std::to_string(ev);
  return std::string(5 - r.size(), ' ') + r;
}
}  // namespace

// For 2600 one digit gives 3.E+03, which reads back as 3000, so two digits are tried and 2.6E+03
// is taken.
std::string e(double x, int w) {
  // The shortest text that reads back as x and fits, else the E form with fewer digits.
  for (int d = 1; d <= 17; ++d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", d, x);
    std::string s(buf);
    // Without a decimal point the field would be read with implied decimals.
    if (s.find('.') == std::string::npos) {
      // The point goes in front of the exponent (1E+07 becomes 1.E+07), or at the end when there
      // is none (5 becomes 5.).
      const std::size_t at = s.find('E');
      s.insert(at == std::string::npos ? s.size() : at, ".");
    }
    if (static_cast<int>(s.size()) <= w && std::strtod(s.c_str(), nullptr) == x)
      return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
  }
  // Reached when no exact text fits, so the value is rounded: 1/3 in ten columns becomes
  // 3.3333E-01.
  for (int d = 6; d >= 0; --d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", d, x);
    std::string s(buf);
    if (static_cast<int>(s.size()) <= w) return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
  }
  return std::string(static_cast<std::size_t>(w), '*');
}

// Each k must lie in 1 to 24 and each v in 0 to 9; a repeated k keeps its last value.
std::string mop_with(std::initializer_list<std::pair<int, int>> digits) {
  std::string m(24, '0');
  for (auto [k, v] : digits) m[static_cast<std::size_t>(k - 1)] = static_cast<char>('0' + v);
  return m;
}

std::string gener_record(const std::string& el, const std::string& src, const std::string& type, double gx,
                         double ex) {
  return pad(el, 5) + pad(src, 5) + std::string(20, ' ') + "     " + pad(type, 5) + e(gx) + e(ex) + "\n";
}

std::string text(const Inp& c) {
  std::string s = "time-loop case\n";
  s += "ROCKS\n";
  s += "SAND1    2" + e(2600) + e(0.3) + e(1e-12) + e(1e-12) + e(1e-13) + e(2.51) + e(920) + "\n";
  s += e(c.compr) + e(c.expan) + e(2.51) + e(1) + "\n";
  s += "    3     3.0000E-015.0000E-020.0000E+001.0000E+00\n";
  s += "    1     0.0000E+000.0000E+001.0000E+00\n\n";
  s += "MULTI\n    3    4    3    6\n";
  std::string mop = pad(c.mop, 24);
  for (char& ch : mop)
    if (ch == ' ') ch = '0';
  s += "PARAM\n" + i(c.noite, 2) + " 1" + i(c.mcyc, 4) + i(c.msec, 4) + i(c.mcypr, 4) + mop + "\n";
  // With user steps the field holds minus the number of records, eight steps to each: 9 steps give
  // -2.
  double delten = c.dlt.empty() ? c.delten : -static_cast<double>((c.dlt.size() + 7) / 8);
  s += e(c.tstart) + e(c.timax) + e(delten) + e(c.deltmx) + pad(c.elst, 5) + f53(c.deltmn) + e(0) +
       e(c.redlt) + "\n";
  if (c.elst == "wdata") {
    s += " " + std::to_string(c.obs.size()) + "\n";
    for (const std::string& o : c.obs) s += o + "\n";
  }
  if (!c.dlt.empty()) {
    // Filled up with zeros to whole records, so 9 steps are written as 16 values and the last
    // record still gets its line end.
    std::size_t n = ((c.dlt.size() + 7) / 8) * 8;
    for (std::size_t k = 0; k < n; ++k) {
      s += e(k < c.dlt.size() ? c.dlt[k] : 0.0);
      if (k % 8 == 7) s += "\n";
    }
  }
  s += e(c.re1) + "\n";
  char dep[128];
  std::snprintf(dep, sizeof dep, "%20.13E%20.13E%20.13E%20.13E\n", c.p, c.xs, c.x3, c.t);
  s += dep;
  if (!c.tprint.empty()) {
    s += "TIMES\n" + i(static_cast<long long>(c.tprint.size()), 5) + i(0, 5) + e(c.dtprt) + "\n";
    for (std::size_t k = 0; k < c.tprint.size(); ++k) {
      s += e(c.tprint[k]);
      // A short last record is closed here too: 10 times make records of 8 and 2.
      if (k % 8 == 7 || k + 1 == c.tprint.size()) s += "\n";
    }
  }
  if (!c.react.empty()) s += "REACT\n" + c.react + "\n";
  // Blocks "A11 1" to "A1199", then "A 100" on.
  auto name = [&](int n) { return n <= 99 ? "A11" + i(n, 2) : "A" + i(n, 4); };
  s += "ELEME\n";
  for (int n = 1; n <= c.nel; ++n)
    s += name(n) + std::string(10, ' ') + "SAND1" + e(1.0) + (c.aht != 0 ? e(c.aht) : "") + "\n";
  if (c.reference) s += "REF 1" + std::string(10, ' ') + "SAND1" + e(0.0) + "\n";
  s += "\nCONNE\n";
  // Chains each element to the next; a single element gets no connection.
  for (int n = 1; n < c.nel; ++n)
    s += name(n) + name(n + 1) + std::string(15, ' ') + i(c.wellbore ? 5 : 3, 5) + e(0.5) +
         e(0.5) + e(1.0) + e(1.0) + "\n";
  // The leading line end makes the blank record that closes CONNE; the one before START closes
  // whichever block came last.
  if (!c.gener.empty()) s += "\nGENER\n" + c.gener;
  s += "\nSTART\n";
  if (c.incon) s += "INCON\n\n";
  s += "ENDCY\n";
  return s;
}

}  // namespace runinp
