/// The kernel services of later versions in their least form (chemistry/pending_chem.hpp).
#include "chemistry/pending_chem.hpp"

#include <cmath>
#include <string_view>

#include "chemistry/formats.hpp"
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
