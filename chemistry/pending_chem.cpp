/// The kernel services of later versions in their least form (chemistry/pending_chem.hpp).
#include "chemistry/pending_chem.hpp"

#include <cmath>
#include <string_view>

#include "chemistry/formats.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/prtlock.hpp"
#include "common/rxtables.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {

/// A model this version does not hold: the message to runlog.out and the console, the stop.
[[noreturn]] void not_available(std::string_view msg) {
  // The section spans both writes and the stop, so the two copies of the message stay together
  // when several chemistry threads print.
  PRTLOCK section;
  fio::write_list(UNIT_RUNLOG, {msg});
  fio::write_list(fio::STDOUT, {msg});
  stop_run(EXIT_FAILED);
}

}  // namespace

// Returns instead of stopping, so a run with surfaces goes on until a solve calls admodel.
void surfequil(Arr1<i64, MIWORK>&) {}

// Sums log10 of the component activities into log Q, then forms Q/K. Each cp(i) must be positive
// for the logarithm; nrinit passes cp = 1 for water, which then enters through lgamp alone.
void cr_cp_init(KMin& omega_kin, KMin& omega_dir, const KMin& logk_minkin_t, const KPri& cp,
                const KGam& lgamp) {
  QV_VERSION(FMT_VERS_CR_CP_INIT);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  for (i64 k = 1; k <= s.nmkin; ++k) {
    // Kinetic minerals follow the equilibrium ones in the reaction tables, but logk and the
    // results count from 1: with nmequ = 4, k = 2 reads table row 6.
    const i64 m = s.nmequ + k;
    double L = 0.0;
    for (i64 j = 1; j <= t.ncomp_min(m); ++j) {
      const i64 i = t.icomp_min(m, j);
      L += t.stq_min(m, j) * (std::log10(cp(i)) + lgamp(i));
    }
    // Activities 1e-3 and 1e-4 with stq = 1 and log K = -8 give L = -7 and a ratio of 10. Staying
    // in logarithms until here keeps the product from underflowing on the way.
    omega_kin(k) = omega_dir(k) = std::pow(10.0, L - logk_minkin_t(k));
  }
}

void cr_cp(const i64&, const i64&, const double&, KMin&, KMin&, KMin&, KMin&, KMin&, const KMin&, const KMin&,
           const KMin&, KPri&, KPriPri&, const KGam&, const KAqx&, const KAqx&, const KPri&, const double&,
           KBlkMinI&, KBlkMin&, const double&, const KGam&) {
  not_available(MSG_NO_KINETICS);
}
void cx_ct(KExc&, const KAq&, const KAq&, const double&, const double&, const double&, const double&,
           const KExc&, double&, const double&, const double&) {
  not_available(MSG_NO_EXCHANGE);
}
void dcx_dcp(Arr2<double, MEXC, MPRI>&, KExc&, KAq&, const KAq&, KPri&, const double&, const double&,
             const double&, const double&, const KExc&, double&, const double&, const double&) {
  not_available(MSG_NO_EXCHANGE);
}
void cr_cp_rx(const KGam&, const KAqx&, const KAqx&, KAq&, const KPri&, KPri&, const KPri&, const double&,
              const double&, const double&, const double&) {
  not_available(MSG_NO_AQKIN);
}
void dcr_dcp_rx(const KGam&, const KAqx&, KAqx&, KAq&, KPri&, KPriPri&, const KPri&, KPriPri&, const KAqx&,
                KPri&, const double&, const double&, const double&, double&, const double&, const KGam&,
                const KAqx&) {
  not_available(MSG_NO_AQKIN);
}
// nrinit gets here in any mode other than 0 when surface complexes exist, so such a run ends in
// its first iteration.
void admodel(const double&, const double&, const KGam&, const KAds&, KSurfMat&, KSurfMat&, KSurfMat&,
             const KSurf&, KAds&, KAdsPri&, const KSurf&, KSurf&, const KPri&, const double&, const i64&,
             const KSurfIdx&, const KAdsIdx&) {
  not_available(MSG_NO_SURFACE);
}

void rsfarea(const i64&, KMin&, const double&, const double&) {}

void eleccond(const i64& n, const double& T) {
  const ChemProps& p = chemprops;
  BlockChem& b = BLOCKCHEM;
  const double s = std::sqrt(b.ionstr_b(n));
  double ec = 0.0;
  for (i64 r = 1; r <= p.nec; ++r) {
    const i64 m = p.iec_aq(r);
    // Records without a species in this system carry no index and add nothing.
    if (m <= 0) continue;
    const double a = p.ec_coef(r, 1), bb = p.ec_coef(r, 2), c0 = p.ec_coef(r, 3);
    const double d = p.ec_coef(r, 4), e = p.ec_coef(r, 5), f0 = p.ec_coef(r, 6), g = p.ec_coef(r, 7);
    // With a = d = e = 0, bb = 2, c0 = 50, f0 = 60, g = 1, T = 25 and ionic strength 0.01 (s =
    // 0.1), the bracket is 100 - 6/1.1 = 94.5; a molality of 0.01 adds 0.945.
    ec += (a * T * T + bb * T + c0 - (d * T * T + e * T + f0) * s / (1.0 + g * s)) * b.c(n, m);
  }
  b.econd(n) = ec;
}
