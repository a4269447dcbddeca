/// Report of the arithmetic precision and choice of the derivative increment.
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/version.hpp"
#include "run/io.hpp"

namespace {
constexpr std::string_view FMT_VERS_FLOP =
    "(6X,'FLOP     2.0      12 FEB       2012',6X,'CALCULATE NUMBER OF SIGNIFICANT DIGITS FOR FLOATING POINT',' ARITHMETIC')";
// Leaves the box open at the bottom: one of the two DFAC lines and then FMT_END must follow. Each
// row is 84 characters wide after the 24-column indent, so changed text needs its padding
// adjusted.
constexpr std::string_view FMT_BOX =
    "(/,24X,84('*'),/,24X,'*',23X,'EVALUATE FLOATING POINT',' ARITHMETIC',25X,'*',/,24X,84('*'),/,24X,'*',82X,'*',/,24X,'*',' FLOATING POINT PROCESSOR HAS APPROXIMATELY',I3,' SIGNIFICANT DIGITS',17X,'*',/,24X,'*',82X,'*',/,24X,'*',' DEFAULT VALUE OF INCREMENT FACTOR FOR NUMERICAL DERIVATIVES',' IS DFAC = ',E10.4,' *')";
constexpr std::string_view FMT_DEFAULT = "(24X,'* DEFAULT VALUE FOR DFAC WILL BE USED',46X,'*')";
constexpr std::string_view FMT_USER = "(24X,'*',' USER-SPECIFIED VALUE DFAC = ',E10.4,' WILL BE USED',30X,'*')";
constexpr std::string_view FMT_END = "(24X,'*',82X,'*',/,24X,84('*'),/)";
/// Significant decimal digits of the 64-bit arithmetic.
constexpr i64 DIGITS = 15;
/// 2**-26, the default increment factor for numerical derivatives.
constexpr double DFAC_DEFAULT = 1.4901161193847656e-08;
}  // namespace

// Settles PARAMS.DFAC in place, so it has to run after any user value is stored there. The digits
// and default it prints are constants, not measurements.
void FLOP() {
  QV_VERSION(FMT_VERS_FLOP);
  fio::write(UNIT_OUT, FMT_BOX, {DIGITS, DFAC_DEFAULT});
  // Zero means no value was given; any other value is kept unchanged. A second call would
  // therefore report the default stored by the first as user-specified.
  if (PARAMS.DFAC == 0) {
    PARAMS.DFAC = DFAC_DEFAULT;
    fio::write(UNIT_OUT, FMT_DEFAULT);
  } else {
    fio::write(UNIT_OUT, FMT_USER, {PARAMS.DFAC});
  }
  fio::write(UNIT_OUT, FMT_END);
}
