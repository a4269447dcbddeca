/// The per-block quantities of a coupling step: the first-call initialisation of the run,
/// the preparation of a new time step (water and gas contents, water fraction, gas term,
/// step per volume, step-start state) and the diffusion set-up of every call.
#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "coupling/couplecalls.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

namespace {

constexpr double MW_H2O_KG = 0.01815;   ///< kg/mol of water in the gas-mixture molar mass
constexpr double MW_CO2_KG = 0.044;     ///< kg/mol
// Equals 1e-5 times MW_H2O_KG, so the term COUPLE_omp2 forms from it is what rtgas_of gives for
// pure water vapour at its fallback density.
constexpr double RT_NO_GAS = 1.815e-7;  ///< pressure-volume factor without gases

/// The kinetic rate-law tables of block n at a new step: every mineral's factor 1 and each
/// kinetic mineral's own step-start amount; a mineral group shares its summed amount, each
/// member taking its share as the factor.
void rate_law_tables(i64 n) {
  const ChemSys& S = chemsys;
  const BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  // Minerals outside the groups keep this 1; the group loop overwrites its members, so it has to
  // run afterwards.
  for (i64 m = 1; m <= S.nmin; ++m) W.ss_xfrac(n, m) = 1;
  for (i64 k = 1; k <= S.nmkin; ++k) W.kin_avail(n, k) = B.preold(n, S.nmequ + k);
  for (i64 g = 1; g <= S.nss; ++g) {
    double sum = 0;
    for (i64 j = 1; j <= S.ss_nend(g); ++j) sum += B.preold(n, S.ss_member(g, j));
    for (i64 j = 1; j <= S.ss_nend(g); ++j) {
      const i64 m = S.ss_member(g, j);
      // Kinetic minerals are numbered after the equilibrium ones, so a member up to nmequ has no
      // kin_avail column. Two kinetic members with amounts 3 and 1 both get 4, with factors 0.75
      // and 0.25; a group that sums to zero gets factors 0 instead of a division by zero.
      if (m > S.nmequ) W.kin_avail(n, m - S.nmequ) = sum;
      W.ss_xfrac(n, m) = sum > 0 ? B.preold(n, m) / sum : 0.0;
    }
  }
}

}  // namespace

// Gas term p M / rho of block n, which for an ideal gas is RT in bar L/mol: pressure goes from Pa
// to bar, density from kg/m3 to kg/L. The molar mass comes from mass fractions, so reciprocals are
// summed: w = 0.5 gives 1 / (27.5 + 11.4) = 0.0257 kg/mol.
double rtgas_of(i64 n) {
  const double w = par_word(n, 1, IPGAS, pw_mass(1));
  const double m = 1 / (w / MW_H2O_KG + (1 - w) / MW_CO2_KG);
  const double d = par_word(n, 1, IPGAS, PW_DEN);
  const double rho = d == 0 ? 0.001 : d / 1000;
  return ELEMTAB.PREF(n) * 1e-5 * m / rho;
}

// Has to run before the first COUPLE_omp2, which saves the rtgas set here as the previous step's
// value.
void COUPLE_omp1(Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac) {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  FlowChem& F = FLOWCHEM;
  const ElemTab& E = ELEMTAB;
  const i64 nel = F.nel, ngas = chemsys.ngas, npri = chemsys.npri, nmin = chemsys.nmin;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    W.wcont_old(n) = F.SLOLD(n) * E.PHIOLD(n);
    W.gcont_old(n) = E.PHIOLD(n) * F.SGOLD(n);
    if (ngas > 0) {
      W.rtgas(n) = rtgas_of(n);
      for (i64 j = 1; j <= ngas; ++j) {
        // Ideal gas law, n = p V / RT: 1 bar with gas content 0.05 and rtgas 25 gives 0.002 mol
        // per litre of medium.
        B.cgas(n, j) = W.rtgas(n) > 0 ? B.pgas(n, j) * W.gcont_old(n) / W.rtgas(n) : 0.0;
        if (W.wcont_old(n) > 0) W.gconc(n, j) = B.cgas(n, j) / W.wcont_old(n);
      }
    }
    F.TCOLD(n) = F.tc_chem(n);
    // Gives steady_state_test a baseline for its first comparison.
    for (i64 j = 1; j <= npri; ++j) W.utprev(n, j) = B.utold(n, j);
    ionstr_sw(n) = B.ionstr(n);
    for (i64 m = 1; m <= nmin; ++m) swfrac(n, m) = 0;
    W.tort_blk(n) = 1;
    W.tortg_blk(n) = 1;
  }
}

// Moves the current state into the step-start tables. Each pass writes the entries of block n
// alone, so blocks can run on several threads, but within a block the order of the copies matters.
void COUPLE_omp2(Arr1<double, MNEL>& rtgas_old, Arr1<double, MNEL>& ionstr_sw) {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const FlowChem& F = FLOWCHEM;
  const ElemTab& E = ELEMTAB;
  const ChemSys& S = chemsys;
  const i64 nel = F.nel, ngas = S.ngas, npri = S.npri, nmin = S.nmin;
  const bool co2 = DIMS.NK == 3;
  const double dt = STEPSTATE.DELTEX;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    const double c = co2 ? par_word(n, 1, IPLIQ, pw_mass(3)) : 0.0;
    const double s = F.sl_chem(n) > 0 ? par_word(n, 1, IPLIQ, pw_mass(2)) : 0.0;
    W.wfrac(n) = 1 - c - s;
    W.blkfac(n) = 1;
    JACOBIAN.R(n) = 0;
    // Saved before the next line replaces rtgas; gas_pass takes it as the previous gas term.
    rtgas_old(n) = W.rtgas(n);
    W.rtgas(n) = ngas > 0 ? rtgas_of(n) : RT_NO_GAS * E.PREF(n) / 0.001;
    W.wcont_old(n) = F.SLOLD(n) * E.PHIOLD(n);
    W.wcont(n) = F.sl_chem(n) * E.PHI(n);
    W.gcont(n) = E.PHI(n) * F.sg_chem(n);
    W.gcont_old(n) = E.PHIOLD(n) * F.SGOLD(n);
    // A zero volume counts as 1000 m3, so a step of 3600 s gives 3.6 rather than infinity.
    W.dtvol(n) = dt / (E.EVOL(n) == 0 ? ZERO_VOLUME_M3 : E.EVOL(n));
    for (i64 j = 1; j <= npri; ++j) B.rsource(n, j) = B.rsource2(n, j) = 0;
    for (i64 j = 1; j <= ngas; ++j) B.gsource(n, j) = 0;
    RXFEED.rsrc_gas(n) = 0;
    W.h2o_rx_step(n) = W.co2_rx_step(n) = 0;
    ionstr_sw(n) = B.ionstr(n);
    // rate_law_tables reads preold, so this copy has to come first.
    for (i64 m = 1; m <= nmin; ++m) B.preold(n, m) = B.pre(n, m);
    rate_law_tables(n);
    for (i64 j = 1; j <= ngas; ++j) {
      W.cgas_start(n, j) = B.cgas(n, j);
      W.pgas_start(n, j) = B.pgas(n, j);
    }
    for (i64 s = 1; s <= S.nxsite; ++s)
      for (i64 e = 1; e <= S.nexc; ++e) W.xexc_start(n, s, e) = B.xexc(n, s, e);
    for (i64 a = 1; a <= S.nads; ++a) W.cads_start(n, a) = B.cads(n, a);
  }
}

// Sets the common coefficient of each block first, since species with trflag 0 copy it in the
// second loop.
void diffusion_setup() {
  CoupleWork& W = COUPLEWORK;
  const SoluCtl& C = soluctl;
  const ChemSys& S = chemsys;
  const ChemProps& P = chemprops;
  const FlowChem& F = FLOWCHEM;
  const i64 nel = DIMS.NEL;
  const bool species = OPTIONS.MOPR(18) > 0 || C.DIFUN > 0;
  if (species) COUPLECALLS.TORTCALC(nel, F.sl_chem, W.tort_blk);
  for (i64 n = 1; n <= nel; ++n) {
    if (C.DIFUN > 0 && C.DIFUNEA != 0)
      arrhenius(F.tk_chem(n), C.DIFUN, C.DIFUNEA, W.Daq_blk(n));
    else
      W.Daq_blk(n) = C.DIFUN;
  }
  if (!species) return;
  for (i64 n = 1; n <= nel; ++n)
    for (i64 j = 1; j <= S.npri; ++j) {
      // A negative flag gives the species its own coefficient, zero the block's; with a positive
      // flag its dsp entry is left untouched.
      if (S.trflag(j) < 0) {
        if (P.diff_ea(j) == 0)
          W.dsp(j, n) = P.diff_d0(j);
        else
          arrhenius(F.tk_chem(n), P.diff_d0(j), P.diff_ea(j), W.dsp(j, n));
      } else if (S.trflag(j) == 0) {
        W.dsp(j, n) = W.Daq_blk(n);
      }
    }
}
