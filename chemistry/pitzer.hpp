#pragma once
/// The Pitzer activity model (Harvie, Moller and Weare 1984, with neutral-ion terms): the
/// species classes and pair numbers (PITZ_PAIRS, at the chemistry input), the parameters at
/// the temperature of a block or water (PITZ_TRAN, called by assign and assign_high_PT), the
/// activity coefficients and water activity (PITZ, called by dh_hkf81 under MOPR(21) > 0)
/// and the unsymmetrical mixing terms (PITZ_MIX).
///
/// Threads: PITZ_TRAN, PITZ and PITZ_MIX run on the chemistry threads; each thread has its
/// own work block PITZWK and PITZ scratch (static storage, one per thread; never allocated);
/// the tables pitzpairs and pitzpar are read-only during the run. PITZ relies on PITZ_TRAN
/// having been called on the same thread for the same block. None of them reports failures.
#include "chemistry/kernel.hpp"
#include "common/pitzer.hpp"

/// PITZWK: the parameters of one thread at the temperature of its last PITZ_TRAN (fields 1
/// to 6 and 10 to 15) and the pair terms of its last PITZ (fields 7 to 9, 16, 17).
struct PitzWork {
  Arr1<double, mpair> beta0;     ///< 1: beta0 of each cation-anion pair
  Arr1<double, mpair> beta1;     ///< 2: beta1
  Arr1<double, mpair> beta2;     ///< 3: beta2
  Arr1<double, mpair> cmx;       ///< 4: C = C-phi / (2 sqrt|z_c z_a|)
  Arr1<double, mpair> lam2_nc;   ///< 5: 2 lambda of neutral n and cation c at (n - 1) ncat + c
  Arr1<double, mpair> lam2_na;   ///< 6: 2 lambda of neutral n and anion a at (n - 1) nan + a
  Arr1<double, mpair> bprime;    ///< 7: B' of each cation-anion pair
  double zsum;                   ///< 8: Z = sum |z| m
  double work[2];                ///< 9: F and the sum of m_c m_a C of the last PITZ
  double aphi;                   ///< 10: A-phi
  Arr1<double, mpair> theta_cc;  ///< 11: theta of each cation-cation entry
  Arr1<double, mpair> theta_aa;  ///< 12: theta of each anion-anion entry
  Arr1<double, mpair> psi_cca;   ///< 13: psi of each cation-cation-anion entry
  Arr1<double, mpair> psi_caa;   ///< 14: psi of each cation-anion-anion entry
  Arr1<double, mpair> zeta;      ///< 15: zeta of each neutral-cation-anion entry
  Arr1<double, mpair> bphi;      ///< 16: B-phi of each cation-anion pair
  Arr1<double, mpair> bmx;       ///< 17: B of each cation-anion pair
};
/// The calling thread's PITZWK.
PitzWork& PITZWK();

/// Classify the aqueous species (name_aq, z_aq) into cations, anions and neutral species
/// and number their pairs into pitzpairs; more than mpair pairs, or more than MPAIRROW rows
/// (ncat + 2 nneu) of the pair table, stop the run with a message.
void PITZ_PAIRS();
/// All Pitzer parameters of pitzpar at T [deg C] into the calling thread's PITZWK.
void PITZ_TRAN(const double& T);
/// Activity coefficients of all aqueous species (gamp, gams and their log10) and the water
/// activity gamp(nw) from the molalities caq (summ: sum of the solute molalities; ionstr, sqrti:
/// I and sqrt(I)); gamp(npri + 1) gets the activity coefficient of water on the mole-fraction
/// scale. Reads the calling thread's PITZWK.
void PITZ(const double& summ, const double& ionstr, const double& sqrti, const KAq& caq, KGam& gamp,
          KAqx& gams, KGam& lgamp, KAqx& lgams);
/// E-theta and E-theta' of two like-sign ions of charges zi, zj at ionic strength I (sqrtI
/// its root), with A-phi of the calling thread's PITZWK.
void PITZ_MIX(const double& zi, const double& zj, const double& I, const double& sqrtI, double& etheta,
              double& ethetap);
/// Harvie's integral J(x) = x^-1 int_0^inf (1 + q + q^2/2 - e^q) y^2 dy, q = -(x/y) e^-y, and
/// its derivative J'(x), by his Chebyshev approximation (x > 0).
void pitz_jfun(double x, double& J, double& Jp);
