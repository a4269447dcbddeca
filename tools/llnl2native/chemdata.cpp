/// Chemical data of the converter: standard atomic weights, the formulas of llnl.dat's
/// pseudo-elements, HKF effective ionic radii and kinetic diameters of gas molecules.
///
/// Sources:
/// - Atomic weights: IUPAC/CIAAW, "Standard atomic weights of the elements 2021",
///   T. Prohaska et al., Pure Appl. Chem. 94 (2022) 573-600; conventional values where the
///   standard weight is an interval (H, Li, B, C, N, O, Mg, Si, S, Cl, Ar, Br, Tl, Pb). For
///   elements without a standard atomic weight, the mass number of the longest-lived isotope
///   (Tc 98, Pm 145, Rn 222, Ra 226, Np 237, Pu 244, Am 243).
/// - Effective electrostatic radii r_e of ions: H. C. Helgeson, D. H. Kirkham and G. C.
///   Flowers, Am. J. Sci. 281 (1981) 1249-1516, Table 3 (r_e = r_x + |z| 0.94 for cations,
///   r_x for anions, with the crystallographic radii r_x given there; H+ 3.08).
/// - Kinetic diameters of gas molecules: D. W. Breck, Zeolite Molecular Sieves, Wiley, New
///   York (1974), Table 8.14.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "tools/llnl2native/native.hpp"

namespace llnl {

namespace {

struct Weight {
  const char* el;
  double w;
};
constexpr Weight WEIGHTS[] = {
    {"H", 1.008},        {"He", 4.002602},    {"Li", 6.94},         {"Be", 9.0121831},  {"B", 10.81},
    {"C", 12.011},       {"N", 14.007},       {"O", 15.999},        {"F", 18.998403162}, {"Ne", 20.1797},
    {"Na", 22.98976928}, {"Mg", 24.305},      {"Al", 26.9815384},   {"Si", 28.085},     {"P", 30.973761998},
    {"S", 32.06},        {"Cl", 35.45},       {"Ar", 39.95},        {"K", 39.0983},     {"Ca", 40.078},
    {"Sc", 44.955907},   {"Ti", 47.867},      {"V", 50.9415},       {"Cr", 51.9961},    {"Mn", 54.938043},
    {"Fe", 55.845},      {"Co", 58.933194},   {"Ni", 58.6934},      {"Cu", 63.546},     {"Zn", 65.38},
    {"Ga", 69.723},      {"Ge", 72.630},      {"As", 74.921595},    {"Se", 78.971},     {"Br", 79.904},
    {"Kr", 83.798},      {"Rb", 85.4678},     {"Sr", 87.62},        {"Y", 88.905838},   {"Zr", 91.222},
    {"Nb", 92.90637},    {"Mo", 95.95},       {"Tc", 98.0},         {"Ru", 101.07},     {"Rh", 102.90549},
    {"Pd", 106.42},      {"Ag", 107.8682},    {"Cd", 112.414},      {"In", 114.818},    {"Sn", 118.710},
    {"Sb", 121.760},     {"Te", 127.60},      {"I", 126.90447},     {"Xe", 131.293},    {"Cs", 132.90545196},
    {"Ba", 137.327},     {"La", 138.90547},   {"Ce", 140.116},      {"Pr", 140.90766},  {"Nd", 144.242},
    {"Pm", 145.0},       {"Sm", 150.36},      {"Eu", 151.964},      {"Gd", 157.249},    {"Tb", 158.925354},
    {"Dy", 162.500},     {"Ho", 164.930329},  {"Er", 167.259},      {"Tm", 168.934219}, {"Yb", 173.045},
    {"Lu", 174.9668},    {"Hf", 178.486},     {"Ta", 180.94788},    {"W", 183.84},      {"Re", 186.207},
    {"Os", 190.23},      {"Ir", 192.217},     {"Pt", 195.084},      {"Au", 196.966570}, {"Hg", 200.592},
    {"Tl", 204.38},      {"Pb", 207.2},       {"Bi", 208.98040},    {"Rn", 222.0},      {"Ra", 226.0},
    {"Th", 232.0377},    {"Pa", 231.03588},   {"U", 238.02891},     {"Np", 237.0},      {"Pu", 244.0},
    {"Am", 243.0},
};

/// Pseudo-elements of llnl.dat (its SOLUTION_MASTER_SPECIES) and their formulas.
struct Pseudo {
  const char* name;
  const char* formula;
};
constexpr Pseudo PSEUDO[] = {
    {"O_phthalate", "C8H4O4"}, {"Thiocyanate", "SCN"}, {"Ethylene", "C2H4"}, {"Acetate", "C2H3O2"},
    {"Cyanide", "CN"},
};

struct Radius {
  const char* ion;
  double re;
};
constexpr Radius HKF_RADII[] = {
    {"H+", 3.08},    {"Na+", 1.91},    {"K+", 2.27},     {"Ca+2", 2.87},   {"Mg+2", 2.54},
    {"Cl-", 1.81},   {"OH-", 1.40},    {"HCO3-", 2.10},  {"CO3-2", 2.81},  {"SO4-2", 3.15},
};

struct Diameter {
  const char* gas;
  double angstrom;
};
constexpr Diameter DIAMETERS[] = {
    {"He", 2.6},  {"Ne", 2.75}, {"Ar", 3.4},  {"Kr", 3.6},  {"Xe", 3.96}, {"H2", 2.89},
    {"O2", 3.46}, {"N2", 3.64}, {"CO", 3.76}, {"CO2", 3.3}, {"CH4", 3.8}, {"H2O", 2.65},
    {"NH3", 2.6}, {"H2S", 3.6}, {"SO2", 3.6}, {"C2H4", 3.9},
};

double weight_of(std::string_view el) {
  for (const Weight& w : WEIGHTS)
    if (el == w.el) return w.w;
  return -1.0;
}

/// Parser of formulas: elements, pseudo-elements, groups (...), coefficients (also ".5"),
/// hydrate parts after ":" with their leading coefficient.
struct FormulaParser {
  std::string_view s;
  std::size_t p = 0;
  bool ok = true;

  double number(double dflt) {
    std::size_t q = p;
    while (q < s.size() && (std::isdigit(static_cast<unsigned char>(s[q])) || s[q] == '.')) ++q;
    if (q == p) return dflt;
    double v = std::atof(std::string(s.substr(p, q - p)).c_str());
    p = q;
    return v;
  }

  void add(std::map<std::string, double>& to, const std::map<std::string, double>& part, double k) {
    for (const auto& [el, n] : part) to[el] += n * k;
  }

  std::map<std::string, double> sequence(bool in_group) {
    std::map<std::string, double> comp;
    while (ok && p < s.size()) {
      char c = s[p];
      if (c == ')') {
        if (!in_group) ok = false;
        return comp;
      }
      if (c == '(') {
        ++p;
        auto inner = sequence(true);
        if (p >= s.size() || s[p] != ')') { ok = false; return comp; }
        ++p;
        add(comp, inner, number(1.0));
        continue;
      }
      if (c == ':') {
        if (in_group) { ok = false; return comp; }
        ++p;
        double k = number(1.0);
        auto rest = sequence(false);
        add(comp, rest, k);
        return comp;
      }
      bool pseudo = false;
      for (const Pseudo& ps : PSEUDO) {
        std::string_view nm(ps.name);
        if (s.substr(p, nm.size()) == nm) {
          p += nm.size();
          std::map<std::string, double> pc;
          FormulaParser sub{ps.formula};
          pc = sub.sequence(false);
          add(comp, pc, number(1.0));
          pseudo = true;
          break;
        }
      }
      if (pseudo) continue;
      if (!std::isupper(static_cast<unsigned char>(c))) { ok = false; return comp; }
      std::string el(1, c);
      ++p;
      if (p < s.size() && std::islower(static_cast<unsigned char>(s[p])) && weight_of(el + s[p]) > 0) el += s[p++];
      if (weight_of(el) < 0) { ok = false; return comp; }
      comp[el] += number(1.0);
    }
    return comp;
  }
};

}  // namespace

bool composition(const std::string& formula, std::map<std::string, double>& comp) {
  std::string f = formula;
  // charge suffix: a trailing sign with its digits
  std::size_t k = f.size();
  while (k > 0 && std::isdigit(static_cast<unsigned char>(f[k - 1]))) --k;
  if (k > 0 && (f[k - 1] == '+' || f[k - 1] == '-')) f.resize(k - 1);
  if (f.empty()) return false;
  FormulaParser fp{f};
  comp = fp.sequence(false);
  return fp.ok && fp.p == f.size() && !comp.empty();
}

bool molecular_weight(const std::string& formula, double& mw) {
  std::map<std::string, double> comp;
  if (!composition(formula, comp)) return false;
  mw = 0.0;
  for (const auto& [el, n] : comp) mw += n * weight_of(el);
  return true;
}

double charge_of(const std::string& name) {
  std::size_t k = name.size();
  while (k > 0 && std::isdigit(static_cast<unsigned char>(name[k - 1]))) --k;
  if (k == 0 || (name[k - 1] != '+' && name[k - 1] != '-')) return 0.0;
  double n = k == name.size() ? 1.0 : std::atof(name.c_str() + k);
  return name[k - 1] == '+' ? n : -n;
}

double hkf_radius(const std::string& llnl_name) {
  for (const Radius& r : HKF_RADII)
    if (llnl_name == r.ion) return r.re;
  return 0.0;
}

double gas_diameter(const std::string& formula) {
  for (const Diameter& d : DIAMETERS)
    if (formula == d.gas) return d.angstrom * 1e-10;
  return 0.0;
}

}  // namespace llnl
