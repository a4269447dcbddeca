#pragma once
/// Test environment of the Pitzer model: the values of tools/oracles/pitzer.py
/// (tests/chemistry/data/pitzer_oracle.txt), a system of named species set up without a
/// database (charges, the pair set-up, parameters given directly), and the NaCl fixture
/// database with its Pitzer section loaded through the chemistry input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chemistry/kernel_fixture.hpp"
#include "chemistry/pitzer.hpp"
#include "common/chemprops.hpp"
#include "common/pitzer.hpp"

namespace pzfix {

/// A value of tests/chemistry/data/pitzer_oracle.txt.
inline double oracle(const std::string& key) { return kfix::oracle_in("tests/chemistry/data/pitzer_oracle.txt", key); }

/// A system of aqueous primary species (name, charge), water first, set up for the model.
inline void species(const std::vector<std::pair<std::string, double>>& sp) {
  ChemSys& s = chemsys;
  ChemProps& p = chemprops;
  s.npri = s.npaq = static_cast<i64>(sp.size());
  s.naqx = 0;
  s.nw = s.ne = s.nxoh = 0;
  for (i64 i = 1; i <= s.npri; ++i) {
    const auto& [n, z] = sp[static_cast<std::size_t>(i - 1)];
    s.name_pri(i).set(n);
    s.name_aq(i).set(n);
    s.trflag(i) = 0;
    p.z_aq(i) = z, p.zz_aq(i) = z * z, p.absz_aq(i) = std::abs(z);
    if (n == "h2o") s.nw = i;
  }
  PitzPar& par = pitzpar;
  par.ntheta_cc = par.ntheta_aa = par.npsi_cca = par.npsi_caa = par.nzeta = 0;
  PITZ_PAIRS();
  for (i64 k = 1; k <= mpair; ++k) {
    par.alpha1(k) = par.alpha2(k) = 0.0;
    for (i64 c = 1; c <= MPITZC; ++c)
      par.betat0(k, c) = par.betat1(k, c) = par.betat2(k, c) = par.cmxt(k, c) = par.lambda_nc(k, c) =
          par.lambda_na(k, c) = 0.0;
  }
  for (i64 c = 1; c <= MPITZC; ++c) par.aphi_coef(c) = 0.0;
  par.aphi_coef(2) = 0.3915;
}

/// Positions in the cation, anion and neutral lists by name.
inline i64 cat(const char* n) {
  for (i64 k = 1; k <= pitzpairs.ncat; ++k)
    if (chemsys.name_aq(pitzpairs.icat(k)) == n) return k;
  return 0;
}
inline i64 an(const char* n) {
  for (i64 k = 1; k <= pitzpairs.nan; ++k)
    if (chemsys.name_aq(pitzpairs.ian(k)) == n) return k;
  return 0;
}
inline i64 neu(const char* n) {
  for (i64 k = 1; k <= pitzpairs.nneu; ++k)
    if (chemsys.name_aq(pitzpairs.ineu(k)) == n) return k;
  return 0;
}

/// Constant parameters (the first temperature coefficient) of the pairs and entries.
inline void pair(const char* c, const char* a, double b0, double b1, double b2, double cphi) {
  PitzPar& par = pitzpar;
  const i64 p = pitzpairs.ipair(cat(c), an(a));
  par.betat0(p, 1) = b0, par.betat1(p, 1) = b1, par.betat2(p, 1) = b2, par.cmxt(p, 1) = cphi;
  const double zc = chemprops.z_aq(pitzpairs.icat(cat(c))), za = -chemprops.z_aq(pitzpairs.ian(an(a)));
  par.alpha1(p) = (zc == 1 || za == 1) ? 2.0 : (zc == 2 && za == 2) ? 1.4 : 2.0;
  par.alpha2(p) = (zc == 1 || za == 1 || (zc == 2 && za == 2)) ? 12.0 : 50.0;
}
inline void theta_cc(const char* i, const char* j, double v) {
  PitzPar& par = pitzpar;
  const i64 n = ++par.ntheta_cc;
  par.theta_cc(n, 1) = v, par.itheta_cc1(n) = cat(i), par.itheta_cc2(n) = cat(j);
}
inline void theta_aa(const char* i, const char* j, double v) {
  PitzPar& par = pitzpar;
  const i64 n = ++par.ntheta_aa;
  par.theta_aa(n, 1) = v, par.itheta_aa1(n) = an(i), par.itheta_aa2(n) = an(j);
}
inline void psi_cca(const char* i, const char* j, const char* k, double v) {
  PitzPar& par = pitzpar;
  const i64 n = ++par.npsi_cca;
  par.psit_cca(n, 1) = v, par.ipsi_cca1(n) = cat(i), par.ipsi_cca2(n) = cat(j), par.ipsi_cca3(n) = an(k);
}
inline void psi_caa(const char* c, const char* i, const char* j, double v) {
  PitzPar& par = pitzpar;
  const i64 n = ++par.npsi_caa;
  par.psi_caa(n, 1) = v, par.ipsi_caa1(n) = cat(c), par.ipsi_caa2(n) = an(i), par.ipsi_caa3(n) = an(j);
}
inline void lambda(const char* nn, const char* ion, double v) {
  PitzPar& par = pitzpar;
  const PitzPairs& pp = pitzpairs;
  if (cat(ion) > 0)
    par.lambda_nc(pp.ipair(pp.ncat + neu(nn), cat(ion)) - pp.npair_ca, 1) = v;
  else
    par.lambda_na(pp.ipair(pp.ncat + pp.nneu + neu(nn), an(ion)) - pp.npair_nc, 1) = v;
}
inline void zeta(const char* nn, const char* c, const char* a, double v) {
  PitzPar& par = pitzpar;
  const i64 n = ++par.nzeta;
  par.zeta_nca(n, 1) = v, par.izeta1(n) = neu(nn), par.izeta2(n) = cat(c), par.izeta3(n) = an(a);
}

/// The model at 25 deg C for molalities m of the primary species (water excluded).
struct Eval {
  KAq caq{};
  KGam gamp{}, lgamp{};
  KAqx gams{}, lgams{};
  double I = 0, summ = 0;
  void run(const std::vector<double>& m) {
    const ChemSys& s = chemsys;
    summ = I = 0.0;
    for (i64 i = 1; i <= s.npri; ++i) {
      caq(i) = i == s.nw ? 1.0 : m[static_cast<std::size_t>(i - 1)];
      if (i == s.nw) continue;
      summ += caq(i);
      I += 0.5 * chemprops.zz_aq(i) * caq(i);
    }
    PITZ_TRAN(25.0);
    PITZ(summ, I, std::sqrt(I), caq, gamp, gams, lgamp, lgams);
  }
  double lng(i64 i) const { return lgamp(i) * LN10; }
};

/// gamma+- and the osmotic coefficient of NaCl at molality m (primary species na+, cl-, h2o of
/// the loaded system) through dh_hkf81 at 25 deg C, block 1's log K and the Pitzer option.
inline void nacl_activity(double m, double& gpm, double& phi) {
  const i64 na = kfix::pri("na+"), cl = kfix::pri("cl-"), nw = kfix::pri("h2o");
  kfix::BlockSolve b;
  b.from_block(1);
  for (i64 i = 1; i <= chemsys.npri; ++i) b.cp(i) = b.U2(i) = 0.0;
  b.cp(nw) = 1.0;
  b.cp(na) = b.cp(cl) = b.U2(na) = b.U2(cl) = m;
  for (i64 j = 1; j <= chemsys.naqx; ++j) b.cs(j) = 0.0;
  i64 flag = 7;
  double I = 0;
  dh_hkf81(flag, 298.15, b.agamma, b.bgamma, b.binacl, b.bil, I, b.gamp, b.gams, b.cs, b.caq, b.U2, b.cp, 1.0, b.lgamp,
           b.lgams, b.summ, b.sqrti);
  gpm = std::sqrt(b.gamp(na) * b.gamp(cl));
  phi = -std::log(b.gamp(nw)) * H2O_MOL_PER_KG / (2.0 * m);
}

}  // namespace pzfix
