/// The conversion of llnl.dat into the native database: the basis (the master species, with
/// O2 in place of e-), every reaction rewritten as the dissociation of one mole into the
/// basis, its log K in the native temperature function, and the species properties.
#include "tools/llnl2native/convert.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>

namespace llnl {

namespace conv {

namespace {
constexpr double LN10 = 2.302585092994045684;
constexpr double R_J = 8.31446261815324;  ///< gas constant, CODATA 2018 [J/(mol K)]
constexpr double T25 = 298.15;
}  // namespace

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "llnl2native: %s\n", what.c_str());
  std::exit(1);
}

/// log K of a reaction as written in llnl.dat, in the native function, times s.
LogK written_logk(const Entry& e, double s) {
  LogK k;
  if (e.has_analytic) {
    k.kind = LogK::Analytic;
    k.c[0] = s * e.A[3] / LN10;
    k.c[1] = s * e.A[0];
    k.c[2] = s * e.A[1];
    k.c[3] = s * e.A[2];
    k.c[4] = s * e.A[4];
    k.t2 = s * e.A6;
    k.k25 = logk_at(k, 25.0);
  } else if (e.has_dh && e.dh_kj != 0.0) {
    double lk = s * e.logk, dh = s * e.dh_kj * 1000.0;
    k.kind = LogK::VantHoff;
    k.c[1] = lk + dh / (R_J * LN10 * T25);
    k.c[3] = -dh / (R_J * LN10);
    k.k25 = lk;
  } else {
    if (!e.has_logk) fail("no log K for " + e.name);
    k.kind = LogK::Constant;
    k.k25 = s * e.logk;
  }
  if (e.has_range) {
    k.lo = e.range_lo;
    k.hi = e.range_hi;
  }
  return k;
}

/// a + f b: coefficients add exactly; a constant part makes the sum known at 25 deg C only.
void add_logk(LogK& a, const LogK& b, double f) {
  a.kind = static_cast<LogK::Kind>(std::max<int>(a.kind, b.kind));
  for (int j = 0; j < 5; ++j) a.c[j] += f * b.c[j];
  a.t2 += f * b.t2;
  a.k25 += f * b.k25;
  a.lo = std::max(a.lo, b.lo);
  a.hi = std::min(a.hi, b.hi);
  if (a.kind == LogK::Constant) {
    for (double& c : a.c) c = 0.0;
    a.t2 = 0.0;
  }
}

void add_term(std::vector<Term>& comps, const std::string& sp, double nu) {
  for (Term& t : comps)
    if (t.species == sp) {
      t.nu += nu;
      return;
    }
  comps.push_back({nu, sp});
}

void drop_zero_terms(std::vector<Term>& comps) {
  std::vector<Term> kept;
  for (const Term& t : comps)
    if (std::fabs(t.nu) > 1e-12) kept.push_back(t);
  comps.swap(kept);
}

Expander::Expander(const Source& s, std::set<std::string> basis_species,
                   std::map<std::string, Reaction> presets)
    : src(s), basis(std::move(basis_species)), done(std::move(presets)) {
  for (const Entry& e : s.aqueous) defined[e.name] = &e;
}

Reaction Expander::into_basis(const std::vector<Term>& comps, LogK lk) {
  Reaction r;
  r.lk = lk;
  for (const Term& t : comps) {
    if (basis.count(t.species)) {
      add_term(r.comps, t.species, t.nu);
      continue;
    }
    const Reaction& sub = species(t.species);
    for (const Term& b : sub.comps) add_term(r.comps, b.species, t.nu * b.nu);
    add_logk(r.lk, sub.lk, t.nu);
  }
  drop_zero_terms(r.comps);
  return r;
}

const Reaction& Expander::species(const std::string& name) {
  auto it = done.find(name);
  if (it != done.end()) return it->second;
  auto d = defined.find(name);
  if (d == defined.end()) fail("component " + name + " is neither a basis species nor defined");
  if (!busy.insert(name).second) fail("circular definition of " + name);
  const Entry& e = *d->second;
  // Formation as written (with its named expressions), then reversed.
  LogK formation = written_logk(e, 1.0);
  for (const auto& [expr, f] : e.add_logk) {
    if (expr != "Log_K_O2") fail("unknown named expression " + expr + " in " + name);
    add_logk(formation, written_logk(src.log_k_o2, 1.0), f);
  }
  LogK diss;
  add_logk(diss, formation, -1.0);
  std::vector<Term> comps;
  for (const Term& t : e.lhs) add_term(comps, t.species, t.nu);
  for (std::size_t k = 1; k < e.rhs.size(); ++k) add_term(comps, e.rhs[k].species, -e.rhs[k].nu);
  Reaction r = into_basis(comps, diss);
  busy.erase(name);
  return done[name] = r;
}

Reaction Expander::phase(const Entry& e) {
  std::vector<Term> comps;
  for (const Term& t : e.rhs) add_term(comps, t.species, t.nu);
  for (std::size_t k = 1; k < e.lhs.size(); ++k) add_term(comps, e.lhs[k].species, -e.lhs[k].nu);
  return into_basis(comps, written_logk(e, 1.0));
}

}  // namespace conv

namespace {

using namespace conv;

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// Names of the native file that need more than lower-casing and "(aq)": too long, or
/// colliding with another name once lower-cased.
const std::map<std::string, std::string> RENAMED = {
    {"(UO2)11(CO3)6(OH)12-2", "u11o22(co3)6(oh)12-2"},
    {"UO2(Thiocyanate)2", "uo2(thiocyan)2(aq)"},
    {"Clinoptilolite-dehy-Ca", "clinoptil-dehy-ca"},
    {"Clinoptilolite-dehy-Cs", "clinoptil-dehy-cs"},
    {"Clinoptilolite-dehy-K", "clinoptil-dehy-k"},
    {"Clinoptilolite-dehy-NH4", "clinoptil-dehy-nh4"},
    {"Clinoptilolite-dehy-Na", "clinoptil-dehy-na"},
    {"Clinoptilolite-dehy-Sr", "clinoptil-dehy-sr"},
    {"Mg1.25SO4(OH)0.5:0.5H2O", "mg1.25so4oh.5:.5h2o"},
    {"Hf(g)", "hafnium(g)"},
};

std::string native_aqueous_name(const std::string& n, std::string& notes) {
  auto r = RENAMED.find(n);
  if (r != RENAMED.end()) {
    notes += " renamed";
    return r->second;
  }
  std::string s = lower(n);
  if (n != "H2O" && charge_of(n) == 0.0) s += "(aq)";
  return s;
}

std::string native_phase_name(const std::string& n, std::string& notes) {
  auto r = RENAMED.find(n);
  if (r != RENAMED.end()) {
    notes += " renamed";
    return r->second;
  }
  return lower(n);
}

}  // namespace

/// Ion size of the native file: the HKF radius where tabulated; else the value whose
/// effective radius 2(a0 + g|z|)/(|z|+1) is llnl.dat's B-dot size (4 where it gives none).
double conv::ion_size(const std::string& name, double z, const Entry* e, std::string& notes) {
  if (z == 0.0) return 0.0;
  double re = hkf_radius(name);
  if (re > 0) {
    notes += " a0=HKF";
    return re;
  }
  double az = std::fabs(z), g = z > 0 ? 1.81 : 1.91;
  double a = e && e->has_gamma && e->gamma_a > 0 ? e->gamma_a : 4.0;
  double a0 = a * (az + 1.0) / 2.0 - g * az;
  if (!(a0 > 0)) {
    a = 4.0;
    a0 = a * (az + 1.0) / 2.0 - g * az;
  }
  notes += e && e->has_gamma && e->gamma_a > 0 ? " a0~llnl" : " a0~default";
  return a0;
}

NativeSpecies conv::make_species(const std::string& llnl_name, const std::string& formula,
                                 const std::string& native, const std::string& notes) {
  NativeSpecies s;
  s.llnl = llnl_name;
  s.formula = formula;
  s.native = native;
  s.notes = notes;
  if (!molecular_weight(formula, s.mw)) {
    s.mw = 999.999;
    s.notes += " mw=none";
  }
  return s;
}

double logk_at(const LogK& k, double t) {
  if (k.kind == LogK::Constant) return k.k25;
  double tk = t + 273.15;
  return k.c[0] * std::log(tk) + k.c[1] + k.c[2] * tk + k.c[3] / tk + k.c[4] / (tk * tk) + k.t2 * tk * tk;
}

Native convert(const Source& src, const std::map<std::string, PhaseVolume>& volumes) {
  Native db;
  std::set<std::string> basis;
  for (const Entry& b : src.identity)
    if (b.name != "e-") basis.insert(b.name);
  basis.insert("O2");
  // e- = 1/2 H2O - 1/4 O2 - H+, log K = -1/4 log K(O2 formation)
  Reaction electron;
  electron.comps = {{0.5, "H2O"}, {-0.25, "O2"}, {-1.0, "H+"}};
  electron.lk = written_logk(src.log_k_o2, -0.25);
  Expander ex(src, basis, {{"e-", electron}});
  const Entry* o2 = nullptr;
  for (const Entry& e : src.aqueous)
    if (e.name == "O2") o2 = &e;
  // Basis: the master species in file order, O2 where e- stood. The identity entries carry
  // llnl.dat's ion sizes; O2's is in its own (aqueous) entry.
  for (const Entry& b : src.identity) {
    std::string name = b.name == "e-" ? "O2" : b.name;
    std::string notes;
    NativeSpecies s = make_species(name, name, native_aqueous_name(name, notes), notes);
    if (s.mw == 999.999) fail("basis species " + name + " has no formula weight");
    s.z = charge_of(name);
    s.a0 = ion_size(name, s.z, b.name == "e-" ? o2 : &b, s.notes);
    db.native_name[name] = s.native;
    db.primary.push_back(s);
  }
  for (const Entry& e : src.aqueous) {
    if (e.name == "O2") continue;  // a basis species here
    std::string notes;
    NativeSpecies s = make_species(e.name, e.formula, native_aqueous_name(e.name, notes), notes);
    s.z = charge_of(e.name);
    s.a0 = ion_size(e.name, s.z, &e, s.notes);
    s.rx = ex.species(e.name);
    db.secondary.push_back(s);
  }
  for (const Entry& e : src.phases) {
    bool gas = e.name.size() > 3 && e.name.compare(e.name.size() - 3, 3, "(g)") == 0;
    std::string notes;
    NativeSpecies s = make_species(e.name, e.formula, native_phase_name(e.name, notes), notes);
    s.rx = ex.phase(e);
    if (gas) {
      s.dm = gas_diameter(e.formula);
      s.notes += s.dm > 0 ? " dm=Breck" : " dm=unknown";
      db.gases.push_back(s);
      continue;
    }
    auto v = volumes.find(lower(e.name));
    std::map<std::string, double> c1, c2;
    bool same = v != volumes.end() && composition(e.formula, c1) && composition(v->second.formula, c2);
    if (same)
      for (const auto& [el, n] : c1) same = same && std::fabs(c2[el] - n) < 1e-9 && c1.size() == c2.size();
    if (same) {
      s.vm = v->second.vm;
      s.notes += " vm=" + v->second.file;
    } else {
      s.notes += " vm=unknown";
    }
    db.minerals.push_back(s);
  }
  return db;
}

}  // namespace llnl
