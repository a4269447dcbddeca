/// Linear-solver settings: chosen from MOP(21) or the SOLVR block, checked, and listed in
/// flow.out with a warning for every setting that had to be reset.
#include <cmath>

#include "common/dims.hpp"
#include "common/fortio.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/version.hpp"
#include "flow/solvers/formats.hpp"
#include "flow/solvers/lineq.hpp"

namespace {

/// Two-character code c followed by one digit 0..4.
bool known_code(const FStr<2>& s, char c) {
  return s.at(0) == c && s.at(1) >= '0' && s.at(1) <= '4';
}

}  // namespace

void SIN() {
  QV_VERSION(FMT_VERS_SIN);
  auto& S = LSOLV;
  const char eject[2] = {PAGE_EJECT, 0};
  fio::write(IUFLOW, FMT_EJECT, {eject});
  fio::write(IUFLOW, FMT_SIN_HEAD);

  if (S.ISOLVR == 0) {
    S.MATSLV = PARAMS.MOP(21);
    S.ZPROCS = S.MATSLV == 6 ? "Z0" : "Z1";
    S.OPROCS = "O0";
    S.RITMAX = 0.1;
    S.CLOSUR = 1.0e-6;
    fio::write(IUFLOW, FMT_SIN_FROM_MOP);
  } else {
    fio::write(IUFLOW, FMT_SIN_FROM_SOLVR);
  }
  // A choice outside 1..6 (a blank SOLVR column gives 0) selects no solver: reset it.
  if (S.MATSLV > 6 || S.MATSLV <= 0) {
    fio::write(IUFLOW, FMT_SIN_MATSLV_RESET, {S.MATSLV});
    S.MATSLV = 3;
  }
  fio::write(IUFLOW, FMT_SIN_SOLVERS, {S.MATSLV});

  if (S.MATSLV != 6) {
    if (S.RITMAX == 0.0 || S.RITMAX > 1.0) S.RITMAX = 0.1;
    if (std::fabs(S.CLOSUR) > 1.0e-6) S.CLOSUR = 1.0e-6;
    if (std::fabs(S.CLOSUR) < 1.0e-12) S.CLOSUR = 1.0e-12;
    // A negative tolerance can never be met: the solvers would raise it to their floor or
    // iterate to their limit at every call.
    if (S.CLOSUR < 0.0) {
      fio::write(IUFLOW, FMT_SIN_CLOSUR_NEG, {S.CLOSUR});
      S.CLOSUR = 1.0e-6;
    }
    S.NMAXIT = static_cast<i64>(S.RITMAX * static_cast<double>(DIMS.NEQ) *
                                static_cast<double>(DIMS.NELA));
    if (S.NMAXIT <= 20) S.NMAXIT = 20;
    fio::write(IUFLOW, FMT_SIN_ITERS, {S.RITMAX, S.CLOSUR, S.NMAXIT});
  }

  if (S.MATSLV == 6) {
    if (!(S.ZPROCS == "Z0")) {
      fio::write(IUFLOW, FMT_SIN_BAND_NOZ, {i64{6}, S.ZPROCS});
      S.ZPROCS = "Z0";
    }
    if (!(S.OPROCS == "O0")) {
      fio::write(IUFLOW, FMT_SIN_BAND_NOO, {i64{6}, S.OPROCS});
      S.OPROCS = "O0";
    }
  }
  if (!known_code(S.ZPROCS, 'Z')) {
    fio::write(IUFLOW, FMT_SIN_ZUNKNOWN, {S.ZPROCS});
    S.ZPROCS = "Z1";
  }
  if (!known_code(S.OPROCS, 'O')) {
    fio::write(IUFLOW, FMT_SIN_OUNKNOWN, {S.OPROCS});
    S.OPROCS = "O0";
  }
  if (DIMS.NEQ == 1) {
    fio::write(IUFLOW, FMT_SIN_NEQ1);
    S.ZPROCS = "Z0";
    S.OPROCS = "O0";
  }
  fio::write(IUFLOW, FMT_SIN_ZLIST, {S.ZPROCS});
  fio::write(IUFLOW, FMT_SIN_OLIST, {S.OPROCS});
}
