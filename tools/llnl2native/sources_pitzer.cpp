/// The reader of pitzer.dat (PHREEQC 3, USGS): master species, aqueous species, phases and the
/// PITZER block. Options the native database has no use for (-Vm of aqueous species, -dw,
/// -viscosity, critical constants) are passed over; the molar volumes of phases are read by
/// read_phase_volumes.
#include <cstdlib>
#include <sstream>

#include "tools/llnl2native/native.hpp"
#include "tools/llnl2native/srcparse.hpp"

namespace llnl {

namespace {

using namespace src;

/// One option of an entry (a part of a line between ';').
void pitzer_option(const std::vector<std::string>& t, Entry& e, const std::string& path, int line) {
  const std::string key = lower(t[0]);
  if (key == "log_k" || key == "-log_k") {
    if (t.size() < 2) fail(path, line, "log_k without a value");
    e.logk = to_number(t[1], path, line);
    e.has_logk = true;
  } else if (key == "delta_h" || key == "-delta_h") {
    if (t.size() < 2) fail(path, line, "delta_h without a value");
    double v = to_number(t[1], path, line);
    const std::string unit = t.size() > 2 ? lower(t[2]) : "kj/mol";
    if (unit == "kcal" || unit == "kcal/mol")
      v *= 4.184;
    else if (unit != "kj" && unit != "kj/mol")
      fail(path, line, "delta_h unit " + t[2]);
    e.dh_kj = v;
    e.has_dh = true;
  } else if (key.rfind("-analytic", 0) == 0) {
    if (t.size() > 7) fail(path, line, "-analytic with more than six coefficients");
    for (std::size_t k = 1; k < t.size(); ++k) {
      const double v = to_number(t[k], path, line);
      if (k <= 5)
        e.A[k - 1] = v;
      else
        e.A6 = v;
    }
    e.has_analytic = true;
  }
  // -Vm, Vm, -dw, -viscosity, -T_c, T_c, -P_c, -Omega, -gamma: not in the native database
}

bool is_option_word(const std::string& w) {
  const std::string k = lower(w);
  return w[0] == '-' || k == "log_k" || k == "delta_h" || k == "vm" || k == "t_c";
}

void pitzer_line(const std::string& l, const std::string& kind, PitzerBlock& pz, const std::string& path,
                 int ln) {
  auto t = tokens(l);
  const std::size_t nnames = kind == "ZETA" || kind == "PSI" ? 3 : 2;
  if (t.size() < nnames + 1) fail(path, ln, "PITZER line with too few fields");
  PitzerLine p;
  p.line = ln;
  for (std::size_t k = 0; k < nnames; ++k) p.names.push_back(t[k]);
  if (t.size() > nnames + 6) fail(path, ln, "PITZER line with more than six coefficients");
  for (std::size_t k = nnames; k < t.size(); ++k) {
    if (!is_number(t[k])) fail(path, ln, "not a number: " + t[k]);
    p.coef[k - nnames] = t[k];
  }
  pz[kind].push_back(p);
}

}  // namespace

Source read_pitzer_dat(const std::string& path, PitzerBlock& pitzer) {
  Source src;
  src.path = path;
  src.text = slurp(path);
  auto lines = split_lines(src.text);
  enum Sec { NONE, SPECIES, PHASES_SEC, PITZ, OTHER } sec = NONE;
  Entry* cur = nullptr;
  std::string pending_phase, kind;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int ln = static_cast<int>(i + 1);
    std::string l = lines[i];
    if (is_keyword(l)) {
      const std::string k = tokens(l)[0];
      sec = k == "SOLUTION_SPECIES" ? SPECIES : k == "PHASES" ? PHASES_SEC : k == "PITZER" ? PITZ : OTHER;
      cur = nullptr;
      continue;
    }
    if (sec == NONE || sec == OTHER) continue;
    l = l.substr(0, l.find('#'));
    auto t = tokens(l);
    if (t.empty()) continue;
    if (sec == PITZ) {
      if (t.size() == 1 && t[0][0] == '-') {
        kind = t[0].substr(1);
        continue;
      }
      if (kind.empty()) fail(path, ln, "PITZER line before its kind");
      pitzer_line(l, kind, pitzer, path, ln);
      continue;
    }
    if (is_option_word(t[0])) {
      if (!cur) {
        if (sec == PHASES_SEC) continue;  // options of a phase passed over (none here)
        fail(path, ln, "option outside an entry");
      }
      std::stringstream parts(l);
      std::string part;
      while (std::getline(parts, part, ';')) {
        auto pt = tokens(part);
        if (!pt.empty()) pitzer_option(pt, *cur, path, ln);
      }
      continue;
    }
    entry_line(src, sec == SPECIES, lines[i], l, pending_phase, cur, path, ln);
  }
  return src;
}

}  // namespace llnl
