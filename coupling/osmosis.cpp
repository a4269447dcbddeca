/// The osmotic membrane option (MOPR(25) non-zero): the water component moves by its
/// activity difference (with a pressure term) through the extended diffusion operator;
/// blocks of the rock domain "ROmem" are the membrane. This file holds the coupling step's
/// share: the files, the water terms before the transport, the store of the step start and
/// the water balance after the component solves, which feeds the flow a water source.
/// A block whose membrane term has no value (no totals, S = 0) adds no osmotic term.
#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/rocktab.hpp"
#include "common/rxfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/formats.hpp"

using namespace cpl_fmt;

namespace {

constexpr double WATER_MOLAL = 55.50929781;  ///< mol/kg
constexpr double VW = 0.018;                 ///< molar volume of water [L/mol]
constexpr double R_BAR = 0.083144;           ///< L bar/(mol K)
constexpr double D_WATER = 2.3e-9;           ///< water diffusion coefficient outside the membrane [m2/s]
constexpr double MW_H2O_G = 18.015;
constexpr double UT_FLOOR = 1e-6;      ///< smallest water total of the balance
constexpr double VOL_BOUNDARY = 1e20;  ///< m3
constexpr double DAY = 86400.0;

inline bool domain_is(i64 n, std::string_view name) { return ROCKTAB.MAT(ELEMTAB.EMAT(n)) == name; }

}  // namespace

void osmosis_open() {
  CoupleWork& W = COUPLEWORK;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    BLOCKCHEM.osm_fac(n) = 1;
    W.osmo_cum(n) = W.osmo_cum0(n) = 0;
  }
  fio::open(UNIT_OSMOFLUX, "osmo-flux.dat", fio::Status::Replace);
  fio::open(UNIT_PERMEATE, "permeate.out", fio::Status::Replace);
  fio::write(UNIT_OSMOFLUX, FMT_OSMO_HEAD);
  fio::write(UNIT_PERMEATE, FMT_PERMEATE_HEAD);
}

void osmosis_prepare() {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const FlowChem& F = FLOWCHEM;
  const ChemSys& S = chemsys;
  const i64 nw = S.nw, npri = S.npri;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    if (nw > 0) B.utold(n, nw) = W.wfrac(n) * WATER_MOLAL * F.dliq_chem(n);
    double sum = 0;
    for (i64 j = 1; j <= npri; ++j) sum += B.utold(n, j);
    W.aterm(n) = sum > 0
                     ? std::exp((ELEMTAB.PREF(n) * 1e-5 - 1) * VW / R_BAR / F.tk_chem(n)) * B.osm_fac(n) / sum
                     : 0.0;
    double d = D_WATER;
    if (domain_is(n, "ROmem") && npri > 0) {
      for (i64 j = 1; j <= npri; ++j) W.dsp(j, n) = chemprops.diff_d0(j);
      if (nw > 0) d = chemprops.diff_d0(nw);
    }
    if (nw > 0) W.dsp(nw, n) = W.aterm(n) > 0 ? d / W.aterm(n) : d;
    W.osmo_cum0(n) = W.osmo_cum(n);
  }
  W.c55 = soluctl.MEMFAC * WATER_MOLAL;
}

void osmosis_restore() {
  CoupleWork& W = COUPLEWORK;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) W.osmo_cum(n) = W.osmo_cum0(n);
}

void osmosis_balance() {
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const ElemTab& E = ELEMTAB;
  const StepState& T = STEPSTATE;
  const i64 nw = chemsys.nw;
  if (nw < 1) return;
  const bool print = T.IPRNT == 1;
  if (print) fio::write_list(UNIT_OSMOFLUX, {TXT_OSMO_TIME, FLOWCHEM.TIMETOT});
  double total = 0, litres = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    double delta = 0;
    if (W.aterm(n) > 0) {
      double u = B.ut(n, nw) / W.aterm(n);
      if (!(u > 0)) u = UT_FLOOR;
      B.ut(n, nw) = u;
      if (E.EVOL(n) < VOL_BOUNDARY) delta = u - B.utold(n, nw);
    }
    const double m = W.wcont(n) * MW_H2O_G * delta;
    RXFEED.rsrc_h2o(n) = m;
    const double flux = m / T.DELTEX * E.EVOL(n);
    W.osmo_cum(n) += E.EVOL(n) * m;
    if (print)
      fio::write(UNIT_OSMOFLUX, FMT_OSMO_ROW,
                 {ELEMCOPY.XPLOT(n), ELEMCOPY.YPLOT(n), ELEMCOPY.ZPLOT(n), W.osmo_cum(n), flux, B.aw(n),
                  W.aterm(n)});
    if (domain_is(n, "perm1") && E.EVOL(n) < VOL_BOUNDARY) {
      total += flux;
      if (FLOWCHEM.dliq_chem(n) > 0) litres += flux / FLOWCHEM.dliq_chem(n) * DAY;
    }
  }
  const i64 nf = soluctl.NWFREQ;
  if (print || (nf > 0 && T.KCYC % nf == 0))
    fio::write(UNIT_PERMEATE, FMT_PERMEATE_ROW, {FLOWCHEM.TIMETOT, total, litres});
}
