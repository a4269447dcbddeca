#pragma once
/// The Pitzer (Harvie-Moller-Weare) ion-interaction model of the run, filled once during the
/// chemistry input and read-only afterwards:
/// - pitzpairs: the species classes (cations, anions, neutral species, water among them) and
///   the numbers of their pairs (PITZ_PAIRS);
/// - pitzpar: the interaction parameters with their six temperature coefficients, the alpha
///   parameters and the A-phi fit (READPITZ).
/// Temperature function of a parameter, T in K, Tr = 298.15 K: P(T) = c1 + c2 (1/T - 1/Tr) +
/// c3 ln(T/Tr) + c4 (T - Tr) + c5 (T^2 - Tr^2) + c6 (1/T^2 - 1/Tr^2).
#include "common/arr.hpp"
#include "common/chempar.hpp"

constexpr i64 MPAIRROW = 270;  ///< rows and columns of the pair-number table ipair
constexpr i64 MPITZC = 6;      ///< temperature coefficients of a Pitzer parameter

struct PitzPairs {
  i64 ncat;             ///< cations (charge above 0) among the aqueous species
  i64 nan;              ///< anions (charge below 0)
  i64 nneu;             ///< neutral species (|z| below 1e-20; water is one)
  Arr1<i64, MAQ> icat;  ///< position in name_aq of the k-th cation, list order
  Arr1<i64, MAQ> ian;   ///< of the k-th anion
  Arr1<i64, MAQ> ineu;  ///< of the k-th neutral species
  /// (c, a): (c - 1) nan + a; (ncat + n, c): npair_ca + (n - 1) ncat + c;
  /// (ncat + nneu + n, a): npair_nc + (n - 1) nan + a
  Arr2<i64, MPAIRROW, MPAIRROW> ipair;
  i64 npair_ca;  ///< ncat nan, the cation-anion pairs
  i64 npair_nc;  ///< npair_ca + nneu ncat
  i64 npair;     ///< npair_nc + nneu nan, at most mpair
};
extern PitzPairs pitzpairs;

struct PitzPar {
  Arr1<double, MPITZC> aphi_coef;         ///< a, b, c, d, e of A-phi = a ln T + b + c T + d/T + e/T^2 (6th 0)
  Arr2<double, mpair, MPITZC> betat0;     ///< (cation-anion pair, coefficient): beta0
  Arr2<double, mpair, MPITZC> betat1;     ///< beta1
  Arr2<double, mpair, MPITZC> betat2;     ///< beta2
  Arr2<double, mpair, MPITZC> cmxt;       ///< C-phi
  Arr1<double, mpair> alpha1;             ///< alpha of beta1, from the charges
  Arr1<double, mpair> alpha2;             ///< alpha of beta2
  Arr2<double, mpair, MPITZC> lambda_nc;  ///< (neutral-cation pair - npair_ca, coefficient)
  Arr2<double, mpair, MPITZC> lambda_na;  ///< (neutral-anion pair - npair_nc, coefficient)
  i64 ntheta_cc;                          ///< cation-cation entries
  Arr2<double, mpair, MPITZC> theta_cc;   ///< (entry, coefficient)
  Arr1<i64, mpair> itheta_cc1, itheta_cc2;  ///< the two cations (positions in the cation list)
  i64 ntheta_aa;                            ///< anion-anion entries
  Arr2<double, mpair, MPITZC> theta_aa;
  Arr1<i64, mpair> itheta_aa1, itheta_aa2;  ///< the two anions (anion list)
  i64 npsi_cca;                             ///< cation-cation-anion entries
  Arr2<double, mpair, MPITZC> psit_cca;
  Arr1<i64, mpair> ipsi_cca1, ipsi_cca2, ipsi_cca3;  ///< cation, cation, anion
  i64 npsi_caa;                                      ///< cation-anion-anion entries
  Arr2<double, mpair, MPITZC> psi_caa;
  Arr1<i64, mpair> ipsi_caa1, ipsi_caa2, ipsi_caa3;  ///< cation, anion, anion
  i64 nzeta;                                         ///< neutral-cation-anion entries
  Arr2<double, mpair, MPITZC> zeta_nca;
  Arr1<i64, mpair> izeta1, izeta2, izeta3;  ///< neutral, cation, anion
};
extern PitzPar pitzpar;
