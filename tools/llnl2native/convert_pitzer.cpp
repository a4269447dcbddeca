/// The conversion of pitzer.dat into a native database with a Pitzer section: its own basis
/// with hco3- and sio2(aq) in place of CO3-2 and H4SiO4 (the basis matrix of the new basis
/// species in the old one, inverted), every reaction the dissociation of one mole into that
/// basis, its gas pseudo-species (Hdg, Oxg, Mtg, Ntg, H2Sg) under the names of the dissolved
/// gases of the run, and its PITZER block in the native layout: cation-anion entries (B0, B1,
/// B2, C0 = C-phi), like-sign theta entries, neutral-ion lambda entries (neutral first;
/// neutral-neutral ones dropped), psi entries (cation first), zeta entries (neutral, cation,
/// anion), the six coefficients as written. A-phi at eight temperatures of 0.01 to 150 deg C
/// from the density and the dielectric constant of water (below).
#include <cmath>
#include <set>

#include "common/fortio.hpp"
#include "tools/llnl2native/convert.hpp"

namespace llnl {

namespace {

using namespace conv;

/// The swaps of the basis: old basis species, new basis species.
const std::pair<std::string, std::string> SWAPS[] = {{"CO3-2", "HCO3-"}, {"H4SiO4", "SiO2"}};

/// Native names and formulas of pitzer.dat's pseudo-species and of names needing more than
/// lower case and "(aq)".
struct Pseudo {
  const char *source, *native, *formula;
};
constexpr Pseudo PSEUDO[] = {
    {"Hdg", "h2(aq)", "H2"},
    {"Oxg", "o2(aq)", "O2"},
    {"Mtg", "ch4(aq)", "CH4"},
    {"Ntg", "n2(aq)", "N2"},
    {"H2Sg", "h2s(aq)", "H2S"},
    {"HSg-", "hs-", "HS-"},
    {"(H2Sg)2", "(h2s)2(aq)", "(H2S)2"},
    {"SiO2", "sio2(aq)", "SiO2"},
    {"Hdg(g)", "h2(g)", "H2"},
    {"Oxg(g)", "o2(g)", "O2"},
    {"Mtg(g)", "ch4(g)", "CH4"},
    {"Ntg(g)", "n2(g)", "N2"},
    {"H2Sg(g)", "h2s(g)", "H2S"},
    {"Boric_acid,s", "boric_acid(s)", "B(OH)3"},
};
const Pseudo* pseudo(const std::string& n) {
  for (const Pseudo& p : PSEUDO)
    if (n == p.source) return &p;
  return nullptr;
}

/// Temperatures of the A-phi values [deg C]: the range where the five-term fit of the reader
/// follows A-phi to 4e-5 (over 0-300 deg C it cannot: 3e-3 off at 25 deg C).
constexpr double APHI_T[8] = {0.01, 20.0, 40.0, 60.0, 80.0, 100.0, 125.0, 150.0};

/// A-phi = (1/3) (2 pi N_A rho_w)^(1/2) (e^2 / (4 pi eps0 eps_r k T))^(3/2) [kg^1/2 mol^-1/2] at
/// t deg C and 1.01325 bar, the saturation pressure above 100 deg C. eps_r: D. J. Bradley and
/// K. S. Pitzer, J. Phys. Chem. 83 (1979) 1599-1603; rho_w: G. S. Kell, J. Chem. Eng. Data 20
/// (1975) 97-105 (0-150 deg C); saturation pressure: W. Wagner and A. Pruss, J. Phys. Chem. Ref.
/// Data 31 (2002) 387-535, eq. 2.5; constants CODATA 2018. PHREEQC 3 gives with pitzer.dat
/// 0.37673, 0.39146, 0.41900, 0.46057, 0.52953 at 0.01, 25, 60, 100, 150 deg C (the data's
/// README); this formula 0.37672, 0.39145, 0.41898, 0.46056, 0.52946.
double aphi_of_water(double t) {
  const double T = t + 273.15;
  double P = 1.01325;  // bar
  if (t > 100.0) {
    const double Tc = 647.096, tau = 1.0 - T / Tc;
    const double a[6] = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
    const double s = a[0] * tau + a[1] * std::pow(tau, 1.5) + a[2] * std::pow(tau, 3) +
                     a[3] * std::pow(tau, 3.5) + a[4] * std::pow(tau, 4) + a[5] * std::pow(tau, 7.5);
    P = 220.64 * std::exp(Tc / T * s);
  }
  const double U[9] = {3.4279e2,  -5.0866e-3, 9.4690e-7, -2.0525, 3.1159e3,
                       -1.8289e2, -8.0325e3,  4.2142e6,  2.1417};
  const double e1000 = U[0] * std::exp(U[1] * T + U[2] * T * T);
  const double C = U[3] + U[4] / (U[5] + T), B = U[6] + U[7] / T + U[8] * T;
  const double eps = e1000 + C * std::log((B + P) / (B + 1000.0));
  const double rho = (999.83952 + 16.945176 * t - 7.9870401e-3 * t * t - 46.170461e-6 * std::pow(t, 3) +
                      105.56302e-9 * std::pow(t, 4) - 280.54253e-12 * std::pow(t, 5)) /
                     (1.0 + 16.879850e-3 * t);
  const double NA = 6.02214076e23, e = 1.602176634e-19, eps0 = 8.8541878128e-12, k = 1.380649e-23, pi = M_PI;
  return std::sqrt(2.0 * pi * NA * rho) * std::pow(e * e / (4.0 * pi * eps0 * eps * k * T), 1.5) / 3.0;
}
const std::string SEP = "+" + std::string(70, '-');

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string aqueous_name(const std::string& n, std::string& notes) {
  if (const Pseudo* p = pseudo(n)) {
    notes += " renamed";
    return p->native;
  }
  std::string s = lower(n);
  if (n != "H2O" && charge_of(n) == 0.0) s += "(aq)";
  return s;
}
std::string formula_of(const std::string& n) {
  const Pseudo* p = pseudo(n);
  return p ? p->formula : n;
}

/// Invert the n x n matrix a (row-major) in place by Gauss-Jordan with partial pivoting.
void invert(std::vector<double>& a, std::size_t n) {
  std::vector<double> inv(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) inv[i * n + i] = 1.0;
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
    if (std::fabs(a[p * n + c]) < 1e-12) fail("the basis matrix is singular");
    for (std::size_t k = 0; k < n; ++k)
      std::swap(a[c * n + k], a[p * n + k]), std::swap(inv[c * n + k], inv[p * n + k]);
    const double d = a[c * n + c];
    for (std::size_t k = 0; k < n; ++k) a[c * n + k] /= d, inv[c * n + k] /= d;
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c || a[r * n + c] == 0.0) continue;
      const double f = a[r * n + c];
      for (std::size_t k = 0; k < n; ++k)
        a[r * n + k] -= f * a[c * n + k], inv[r * n + k] -= f * inv[c * n + k];
    }
  }
  a.swap(inv);
}

/// The dissociations of the old basis species that leave the basis, into the new basis.
std::map<std::string, Reaction> swapped_basis(const Source& src, const std::vector<std::string>& old_basis) {
  const std::size_t n = old_basis.size();
  std::map<std::string, std::size_t> at;
  for (std::size_t j = 0; j < n; ++j) at[old_basis[j]] = j;
  Expander old(src, std::set<std::string>(old_basis.begin(), old_basis.end()), {});
  // rows: the new basis species in the old basis (their dissociation), unit rows elsewhere
  std::vector<double> A(n * n, 0.0);
  std::vector<std::string> nb = old_basis;
  std::vector<LogK> lk(n);
  for (std::size_t j = 0; j < n; ++j) A[j * n + j] = 1.0;
  for (const auto& [o, w] : SWAPS) {
    const std::size_t r = at.at(o);
    nb[r] = w;
    A[r * n + r] = 0.0;
    Reaction d;
    if (w == "SiO2") {
      d.comps = {{1.0, "H4SiO4"}, {-2.0, "H2O"}};  // SiO2 is H4SiO4 less two waters, log K 0
      d.lk.kind = LogK::Analytic;
    } else {
      d = old.species(w);
    }
    for (const Term& t : d.comps) A[r * n + at.at(t.species)] += t.nu;
    lk[r] = d.lk;
  }
  invert(A, n);
  std::map<std::string, Reaction> out;
  for (const auto& [o, w] : SWAPS) {
    const std::size_t j = at.at(o);
    Reaction r;
    r.lk.kind = LogK::Analytic;
    for (std::size_t k = 0; k < n; ++k) {
      const double v = A[j * n + k];
      if (std::fabs(v) < 1e-12) continue;
      r.comps.push_back({std::round(v * 1e9) / 1e9, nb[k]});
      add_logk(r.lk, lk[k], -v);
    }
    out[o] = r;
  }
  return out;
}

/// The Pitzer section of the native database from the PITZER block.
struct Section {
  const Native& db;
  std::map<std::string, std::string> native;  ///< pitzer.dat aqueous name -> native name
  std::map<std::string, double> z;            ///< native name -> charge
  std::vector<std::string> out;

  const std::string& name(const std::string& n) const {
    auto it = native.find(n);
    if (it == native.end()) fail("PITZER entry of an unknown species " + n);
    return it->second;
  }
  double charge(const std::string& n) const { return z.at(name(n)); }
  void coefs(const std::string* c, const char* label) {
    out.push_back(std::string("  ") + label + ":");
    for (int k = 0; k < 6; ++k) out.push_back("     a" + std::to_string(k + 1) + " = " + c[k]);
  }
  void entry(const std::vector<std::string>& names, const std::string* c, const char* label) {
    std::string head;
    for (const std::string& n : names) head += (head.empty() ? "'" : " '") + n + "'";
    out.push_back(head);
    coefs(c, label);
    out.push_back(SEP);
  }
};

std::vector<std::string> pitzer_section(const Native& db, const PitzerBlock& pz, const Source& src) {
  Section s{db, {}, {}, {}};
  for (const NativeSpecies& p : db.primary) s.z[p.native] = p.z;
  for (const NativeSpecies& p : db.secondary) s.z[p.native] = p.z;
  for (const NativeSpecies& p : db.primary) s.native[p.llnl] = p.native;
  for (const NativeSpecies& p : db.secondary) s.native[p.llnl] = p.native;
  s.native["H4SiO4"] = s.native.at("SiO2");  // the same species, hydrated
  (void)src;
  auto& o = s.out;
  double ap[8];
  for (int k = 0; k < 8; ++k) ap[k] = aphi_of_water(APHI_T[k]);
  o = {"StartPitzerParams",
       SEP,
       "Miscellaneous parameters",
       SEP,
       "temperature limits (degC)",
       "    0.0100  150.0000",
       "temperatures",
       fio::format("(4F10.4)", {fio::Out::reals(APHI_T, 4)}),
       fio::format("(4F10.4)", {fio::Out::reals(APHI_T + 4, 4)}),
       "debye huckel aphi (Bradley-Pitzer dielectric constant, Kell density of water)",
       fio::format("(4F10.5)", {fio::Out::reals(ap, 4)}),
       fio::format("(4F10.5)", {fio::Out::reals(ap + 4, 4)}),
       SEP,
       "ca combinations: beta(n)(ca) and Cphi(ca)",
       SEP};
  // cation-anion entries: the four groups of each pair, in order of first appearance
  struct Ca {
    std::string c, a;
    std::string g[4][6];
  };
  std::vector<Ca> ca;
  const char* groups[4] = {"B0", "B1", "B2", "C0"};
  for (int gi = 0; gi < 4; ++gi) {
    auto it = pz.find(groups[gi]);
    if (it == pz.end()) continue;
    for (const PitzerLine& l : it->second) {
      std::string c = s.name(l.names[0]), a = s.name(l.names[1]);
      if (s.z.at(c) < 0) std::swap(c, a);
      if (!(s.z.at(c) > 0 && s.z.at(a) < 0))
        fail("PITZER " + std::string(groups[gi]) + " entry of no cation-anion pair");
      Ca* e = nullptr;
      for (Ca& x : ca)
        if (x.c == c && x.a == a) e = &x;
      if (!e) {
        ca.push_back(Ca{c, a, {}});
        e = &ca.back();
        for (auto& gr : e->g)
          for (auto& v : gr) v = "0";
      }
      for (int k = 0; k < 6; ++k) e->g[gi][k] = l.coef[k];
    }
  }
  for (const Ca& e : ca) {
    const double zc = s.z.at(e.c), za = -s.z.at(e.a);
    const bool uni = zc == 1 || za == 1, two = zc == 2 && za == 2;
    o.push_back("'" + e.c + "' '" + e.a + "'");
    o.push_back(std::string("  alpha(1) = ") + (uni ? "2.0" : two ? "1.4" : "2.0"));
    o.push_back(std::string("  alpha(2) = ") + (uni || two ? "12.0" : "50.0"));
    s.coefs(e.g[0], "beta(0)");
    s.coefs(e.g[1], "beta(1)");
    s.coefs(e.g[2], "beta(2)");
    s.coefs(e.g[3], "Cphi");
    o.push_back(SEP);
  }
  // like-sign entries, then zero ones where the model needs a pair of its own
  o.insert(o.end(), {"cc' and aa' combinations: theta(cc') and theta(aa')", SEP});
  std::set<std::pair<std::string, std::string>> have;
  for (const PitzerLine& l : pz.at("THETA")) {
    const std::string i = s.name(l.names[0]), j = s.name(l.names[1]);
    if (s.z.at(i) * s.z.at(j) <= 0) fail("PITZER THETA entry of no like-sign pair");
    have.insert({i, j}), have.insert({j, i});
    s.entry({i, j}, l.coef, "theta");
  }
  const std::string zero[6] = {"0", "0", "0", "0", "0", "0"};
  bool first = true;
  auto zero_theta = [&](const std::string& i, const std::string& j, const char* why) {
    if (have.count({i, j})) return;
    have.insert({i, j}), have.insert({j, i});
    if (first) o.push_back(std::string("* zero theta entries: ") + why);
    first = false;
    s.entry({i, j}, zero, "theta");
  };
  for (const PitzerLine& l : pz.at("PSI")) {
    std::vector<std::string> n = {s.name(l.names[0]), s.name(l.names[1]), s.name(l.names[2])};
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b)
        if (s.z.at(n[a]) * s.z.at(n[b]) > 0)
          zero_theta(n[a], n[b], "pairs of psi entries that pitzer.dat gives no theta");
  }
  first = true;
  std::vector<std::string> ions;
  for (const NativeSpecies& p : db.primary) ions.push_back(p.native);
  for (const NativeSpecies& p : db.secondary) ions.push_back(p.native);
  for (std::size_t a = 0; a < ions.size(); ++a)
    for (std::size_t b = a + 1; b < ions.size(); ++b) {
      const double za = s.z.at(ions[a]), zb = s.z.at(ions[b]);
      if (za * zb > 0 && za != zb)
        zero_theta(ions[a], ions[b], "the unsymmetrical mixing terms of ions of unequal charge");
    }
  o.insert(o.end(), {"nc and na combinations: lambda(nc) and lambda(na)", SEP});
  for (const PitzerLine& l : pz.at("LAMBDA")) {
    std::string n = s.name(l.names[0]), i = s.name(l.names[1]);
    if (s.z.at(n) != 0) std::swap(n, i);
    if (s.z.at(n) != 0) fail("PITZER LAMBDA entry without a neutral species");
    if (s.z.at(i) == 0) continue;  // neutral-neutral: the model has no such terms
    s.entry({n, i}, l.coef, "lambda");
  }
  o.insert(o.end(), {"nn combinations: lambda(nn) and mu(nnn)", SEP, "nn' combinations: lambda(nn')", SEP,
                     "cc'a and aa'c combinations: psi(cc'a) and psi(aa'c)", SEP});
  for (const PitzerLine& l : pz.at("PSI")) {
    std::vector<std::string> n = {s.name(l.names[0]), s.name(l.names[1]), s.name(l.names[2])};
    // the like-sign pair (file order) and the third ion: written c c' a, or c a a'
    int third = -1;
    for (int k = 0; k < 3; ++k)
      if (s.z.at(n[k]) * s.z.at(n[(k + 1) % 3]) < 0 && s.z.at(n[k]) * s.z.at(n[(k + 2) % 3]) < 0) third = k;
    if (third < 0) fail("PITZER PSI entry without a like-sign pair");
    std::vector<std::string> pair;
    for (int k = 0; k < 3; ++k)
      if (k != third) pair.push_back(n[k]);
    if (s.z.at(n[third]) < 0)
      s.entry({pair[0], pair[1], n[third]}, l.coef, "psi");
    else
      s.entry({n[third], pair[0], pair[1]}, l.coef, "psi");
  }
  o.insert(o.end(), {"nca combinations: zeta(nca)", SEP});
  for (const PitzerLine& l : pz.at("ZETA")) {
    std::string n, c, a;
    for (const std::string& x : l.names) {
      const std::string y = s.name(x);
      (s.z.at(y) == 0 ? n : s.z.at(y) > 0 ? c : a) = y;
    }
    if (n.empty() || c.empty() || a.empty()) fail("PITZER ZETA entry of no neutral-cation-anion triplet");
    s.entry({n, c, a}, l.coef, "zeta");
  }
  o.insert(o.end(), {"nnn' combinations: mu(nnn')", SEP, "'null'"});
  return o;
}

}  // namespace

Native convert_pitzer(const Source& src, const PitzerBlock& pz,
                      const std::map<std::string, PhaseVolume>& volumes) {
  Native db;
  db.source_label = "pitzer.dat";
  std::vector<std::string> old_basis;
  for (const Entry& b : src.identity)
    if (b.name != "e-") old_basis.push_back(b.name);
  std::map<std::string, Reaction> presets = swapped_basis(src, old_basis);
  std::vector<std::string> basis = old_basis;
  for (std::string& b : basis)
    for (const auto& [o, w] : SWAPS)
      if (b == o) b = w;
  Expander ex(src, std::set<std::string>(basis.begin(), basis.end()), presets);
  for (const std::string& b : basis) {
    std::string notes;
    NativeSpecies s = make_species(b, formula_of(b), aqueous_name(b, notes), notes);
    if (s.mw == 999.999) fail("basis species " + b + " has no formula weight");
    s.z = charge_of(s.formula);
    s.a0 = ion_size(b, s.z, nullptr, s.notes);
    db.native_name[b] = s.native;
    db.primary.push_back(s);
  }
  // the secondary species: CO3-2 (out of the basis) first, then pitzer.dat's in file order
  std::vector<std::string> names = {"CO3-2"};
  for (const Entry& e : src.aqueous)
    if (e.name != "HCO3-") names.push_back(e.name);
  for (const std::string& n : names) {
    std::string notes;
    NativeSpecies s = make_species(n, formula_of(n), aqueous_name(n, notes), notes);
    s.z = charge_of(s.formula);
    s.a0 = ion_size(n, s.z, nullptr, s.notes);
    s.rx = ex.species(n);
    for (const Term& t : s.rx.comps)
      if (t.species == "e-") fail("a reaction of " + n + " holds e-");
    db.secondary.push_back(s);
  }
  for (const Entry& e : src.phases) {
    const bool gas = e.name.size() > 3 && e.name.compare(e.name.size() - 3, 3, "(g)") == 0;
    std::string notes;
    const Pseudo* ps = pseudo(e.name);
    if (ps) notes += " renamed";
    const std::string formula = ps ? ps->formula : formula_of(e.formula);
    NativeSpecies s = make_species(e.name, formula, ps ? ps->native : lower(e.name), notes);
    s.rx = ex.phase(e);
    if (gas) {
      s.dm = gas_diameter(formula);
      s.notes += s.dm > 0 ? " dm=Breck" : " dm=unknown";
      db.gases.push_back(s);
      continue;
    }
    auto v = volumes.find(lower(e.name));
    if (v != volumes.end()) {
      s.vm = v->second.vm;
      s.notes += " vm=" + v->second.file;
    } else {
      s.notes += " vm=unknown";
    }
    db.minerals.push_back(s);
  }
  db.pitzer = pitzer_section(db, pz, src);
  return db;
}

}  // namespace llnl
