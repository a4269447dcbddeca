/// MATRIXC_IMPLICIT: the implicit advective system of the aqueous components, assembled once
/// per coupling step and shared by all of them (each component's solve starts from a copy).
///
/// Outline: 1. per block (parallel from 40): deff, rhand, the diagonal wcont; 2. injection of
/// the injection water of the block's zone; 3. withdrawal of water; 4. advection over the
/// connections, upstream weighted by WUPC; 5. inactive rows (zero volume, dry); the debug
/// dump of MOPR(2). Each row is the balance of one component in one block over the step per
/// unit bulk volume; concentrations in mol/L water, velocity x area x dtvol dimensionless.
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

/// Liquid volume [L] that a mass of liquid [kg] of block n takes (its liquid density);
/// 0 in a block without liquid density.
inline double water_litres(double kg, i64 n) {
  const double d = FLOWCHEM.dliq_chem(n);
  return d > 0 ? kg / d : 0.0;
}

/// Injection of the block's injection water by the liquid water sources: the water
/// component's mass [kg] times the water's totals [mol per kg of water].
void injection(Arr2<double, MNEL, MPRI>& rhand, const Arr2<double, MBOUND, MPRI>& ub, i64 nw) {
  const GenTab& G = GENTAB;
  const double dt = STEPSTATE.DELTEX;
  const i64 npri = chemsys.npri;
  for (i64 s = 1; s <= DIMS.NOGN; ++s) {
    const i64 n = G.NEXG(s);
    if (n < 1 || n > DIMS.NEL) continue;
    const i64 w = chemzones.IZBW(n);
    if (G.ITYPG(s) != 1 || G.GX(s) <= 0 || w == 0 || G.EX(s) >= STEAM_ENTHALPY) continue;
    // kg of water injected per litre of bulk volume over the step: the injection water's
    // totals are per kg of water, whatever the density of the block's liquid.
    const double q = G.GX(s) * dt / block_litres(n);
    for (i64 i = 1; i <= npri; ++i)
      if (i != nw) rhand(n, i) += q * ub(w, i);
  }
}

/// Withdrawal of liquid by rate sources of water and by deliverability wells (the flow
/// takes the block's fluid, so the rate is a mass of liquid): the diagonal grows by the
/// volume fraction of liquid withdrawn.
void withdrawal(Arr1<double, LICN + 1>& CO) {
  const GenTab& G = GENTAB;
  const double dt = STEPSTATE.DELTEX;
  const i64 deliv = DIMS.NK1 + 1;
  for (i64 s = 1; s <= DIMS.NOGN; ++s) {
    const i64 n = G.NEXG(s);
    if (n < 1 || n > DIMS.NEL) continue;
    double rate = 0;  // water withdrawn [kg/s], negative
    if (G.ITYPG(s) == 1 && G.GX(s) < 0 && G.EX(s) < STEAM_ENTHALPY)
      rate = G.GX(s);
    else if (G.ITYPG(s) == deliv && G.GX(s) * G.FF(IPLIQ, s) < 0)
      rate = G.GX(s) * G.FF(IPLIQ, s);
    if (rate < 0) CO(n) -= water_litres(rate * dt, n) / block_litres(n);
  }
}

/// The debug dump of the system as assembled (MOPR(2) > 0).
void dump_blocks(const Arr2<double, MNEL, MPRI>& rhand, const Arr2<double, MNEL, MPRI>& utold,
                 const Arr2<double, MBOUND, MPRI>& ub) {
  const i64 u = UNIT_RUNLOG, nel = DIMS.NEL, npri = chemsys.npri;
  const ElemTab& E = ELEMTAB;
  const FlowChem& F = FLOWCHEM;
  fio::write_list(u, {});
  fio::write_list(u, {});
  fio::write(u, FMT_ASM_HEAD);
  for (i64 n = 1; n <= nel; ++n)
    fio::write(u, FMT_ASM_BLOCK,
               {E.PHIOLD(n), E.PHI(n), F.SLOLD(n), F.sl_chem(n), E.EVOL(n), chemzones.IZBW(n)});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_ASM_SOURCES});
  for (i64 s = 1; s <= DIMS.NOGN; ++s)
    fio::write(u, FMT_ASM_SOURCE, {GENTAB.NEXG(s), GENTAB.ITYPG(s), GENTAB.GX(s)});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_UTOLD});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW5, {row_of(utold, n, npri)});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_RHAND});
  for (i64 n = 1; n <= nel; ++n) fio::write(u, FMT_ROW7, {row_of(rhand, n, npri)});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_UB});
  fio::write(u, FMT_ROW5, {fio::Out::reals(ub.data(), npri, MBOUND)});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_SIZES});
  fio::write(u, FMT_SIZES, {nel, npri, STEPSTATE.DELTEX, F.TIMETOT});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_DARCY});
  for (i64 c = 1; c <= DIMS.NCON; ++c) fio::write(u, FMT_VEL, {VDARCY(IPGAS, c), VDARCY(IPLIQ, c)});
  fio::write_list(u, {});
  fio::write_list(u, {TXT_PORE});
  for (i64 c = 1; c <= DIMS.NCON; ++c) fio::write(u, FMT_VEL, {VPORE(IPGAS, c), VPORE(IPLIQ, c)});
}

}  // namespace

void MATRIXC_IMPLICIT(Arr1<double, LICN + 1>& CO, Arr1<i64, LIRN>& IRN, Arr1<i64, LICN + 2>& ICN,
                      Arr2<double, MNEL, MPRI>& rhand, const Arr2<double, MNEL, MPRI>& utold,
                      const Arr2<double, MBOUND, MPRI>& ub, const Arr1<double, MNEL>& dtvol,
                      const Arr2<double, MPRI, MNEL>& dsp, Arr2<double, MPRI, MNEL>& deff, i64 nw) {
  QV_VERSION(FMT_VERS_MATRIXC);
  const CoupleWork& W = COUPLEWORK;
  const FlowChem& F = FLOWCHEM;
  const i64 nel = DIMS.NEL, ncon = DIMS.NCON, npri = chemsys.npri;
  const double slmin = soluctl.SLMINC, wupc = soluctl.WUPC;
  JACOBIAN.NZ = 0;

#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 j = 1; j <= nel; ++j) {
    for (i64 i = 1; i <= npri; ++i) deff(i, j) = dsp(i, j) * W.wcont(j) * W.tort_blk(j);
    IRN(j) = j;
    ICN(j) = j;
    CO(j) = W.wcont(j);
  }
  // rhand is block-first: the block loop innermost runs over contiguous memory.
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 j = 1; j <= nel; ++j)
    for (i64 i = 1; i <= npri; ++i) rhand(j, i) = W.wcont_old(j) * utold(j, i);

  injection(rhand, ub, nw);
  withdrawal(CO);
  if (OPTIONS.MOPR(2) > 0) dump_blocks(rhand, utold, ub);

  const ConnTab& C = CONNTAB;
  for (i64 c = 1; c <= ncon; ++c) {
    const i64 k = C.NEX1(c), l = C.NEX2(c);
    const double u = VDARCY(IPLIQ, c);
    const double f = ADVFAC(c) * C.AREA(c) * u;
    const double w1 = u >= 0 ? 1 - wupc : wupc;
    const double w2 = u >= 0 ? wupc : 1 - wupc;
    const i64 e1 = nel + 2 * c - 1, e2 = nel + 2 * c;
    IRN(e1) = k;
    ICN(e1) = l;
    CO(e1) = active_row(k, F.sl_chem(k), slmin) ? (w1 - 1) * f * dtvol(k) : 0.0;
    IRN(e2) = l;
    ICN(e2) = k;
    CO(e2) = active_row(l, F.sl_chem(l), slmin) ? (1 - w2) * f * dtvol(l) : 0.0;
    CO(k) -= w1 * f * dtvol(k);
    CO(l) += w2 * f * dtvol(l);
  }
  JACOBIAN.NZ = nel + 2 * ncon;
  for (i64 j = 1; j <= nel; ++j)
    if (!active_row(j, F.sl_chem(j), slmin)) CO(j) = 1;
  if (OPTIONS.MOPR(2) > 0) dump_triplets(CO, IRN, ICN, JACOBIAN.NZ);
}

void assemble_advective_system() {
  CoupleWork& W = COUPLEWORK;
  JacobianTab& J = JACOBIAN;
  MATRIXC_IMPLICIT(J.CO, J.IRN, J.ICN, W.rhand, BLOCKCHEM.utold, W.ub, W.dtvol, W.dsp, W.deff, chemsys.nw);
  W.NZ0 = J.NZ;
  for (i64 k = 1; k <= W.NZ0; ++k) {
    W.irn_save(k) = J.IRN(k);
    W.icn_save(k) = J.ICN(k);
    W.co_save(k) = J.CO(k);
  }
}
