/// A real value in a field of fixed width with as many digits as the field holds.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/fmtedit.hpp"
#include "common/fortio.hpp"

namespace fio {

namespace {

double read_back(const std::string& s) {
  double v = 0;
  parse_real_field(s, 0, 0, false, v);
  return v;
}

}  // namespace

std::string exact_field(double x, i64 w, std::string_view layout) {
  std::string pref = format(layout, {x});
  if (static_cast<i64>(pref.size()) == w && read_back(pref) == x) return pref;
  if (!std::isfinite(x)) return pref;
  std::string best;
  double best_err = HUGE_VAL;
  auto consider = [&](const std::string& s) {
    if (static_cast<i64>(s.size()) > w) return;
    double err = std::fabs(read_back(s) - x);
    if (err < best_err) { best_err = err; best = s; }
  };
  // Fixed form with a decimal point, so that no implied decimals apply on reading.
  for (int d = 0; d <= static_cast<int>(w); ++d) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%#.*f", d, x);
    consider(buf);
  }
  // Exponent form d.ddd...E-n with the shortest exponent.
  double ax = std::fabs(x);
  if (ax > 0) {
    for (int nd = 1; nd <= static_cast<int>(w); ++nd) {
      std::string digs;
      int e10;
      round_digits(ax, nd, digs, e10);
      std::string s = (x < 0 ? "-" : "") + digs.substr(0, 1) + "." + digs.substr(1) + "E" +
                      std::to_string(e10 - 1);
      consider(s);
    }
  }
  if (best.empty()) return pref;
  return std::string(static_cast<std::size_t>(w) - best.size(), ' ') + best;
}

}  // namespace fio
