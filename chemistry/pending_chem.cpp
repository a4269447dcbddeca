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
  PRTLOCK section;
  fio::write_list(UNIT_RUNLOG, {msg});
  fio::write_list(fio::STDOUT, {msg});
  stop_run(EXIT_FAILED);
}

}  // namespace

void PITZ(const double&, const double&, const double&, const KAq&, KGam&, KAqx&, KGam&, KAqx&) {
  not_available(MSG_NO_PITZER);
}
void PITZ_TRAN(const double&) { not_available(MSG_NO_PITZER); }
void assign_high_PT(const double&, const double&, const double&, const double&, double&, double&, double&,
                    double&, KAqx&, KMin&, KGas&, KAds&, KMin&, KMin&, KMin&, KAqx&, KMin&, KMin&, KGas&) {
  not_available(MSG_NO_GRID_LOGK);
}

void rsfarea(const i64&, KMin&, const double&, const double&) {}

void eleccond(const i64& n, const double& T) {
  const ChemProps& p = chemprops;
  BlockChem& b = BLOCKCHEM;
  const double s = std::sqrt(b.ionstr(n));
  double ec = 0.0;
  for (i64 r = 1; r <= p.nec; ++r) {
    const i64 m = p.iec_aq(r);
    if (m <= 0) continue;
    const double a = p.ec_coef(r, 1), bb = p.ec_coef(r, 2), c0 = p.ec_coef(r, 3);
    const double d = p.ec_coef(r, 4), e = p.ec_coef(r, 5), f0 = p.ec_coef(r, 6), g = p.ec_coef(r, 7);
    ec += (a * T * T + bb * T + c0 - (d * T * T + e * T + f0) * s / (1.0 + g * s)) * b.c(n, m);
  }
  b.econd(n) = ec;
}
