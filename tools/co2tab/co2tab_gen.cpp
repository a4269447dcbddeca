/// co2tab_gen: writes the CO2 property table file read by the fluid-property module.
///   co2tab_gen [FILE] [--report]
/// FILE defaults to CO2TAB in the working directory. With --report the grid and the
/// interpolation errors against the equation of state are printed on the console.
#include <string_view>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "props/props.hpp"
#include "tools/co2tab/co2table.hpp"

namespace {

constexpr std::string_view FMT_MSG = "(A)";
constexpr std::string_view FMT_GRID =
    "(' GRID: NPK =',I4,'  (',ES12.5,' TO ',ES12.5,' PA)   NTK =',I4,'  (',F8.4,' TO ',F8.3,"
    "' DEG C)',/,' SATURATION LINE: NSAT =',I3,'  ISAT =',I4,'  (',F8.4,' TO ',F8.4,' DEG C)')";

co2tab::CO2TABLE TAB;  // 480 kB: kept out of the stack

}  // namespace

int main(int argc, char** argv) {
  std::string_view file = "CO2TAB";
  bool report = false;
  for (int a = 1; a < argc; ++a) {
    const std::string_view s = argv[a];
    if (s == "--report") {
      report = true;
    } else if (!s.empty() && s[0] == '-') {
      fio::write(fio::STDOUT, FMT_MSG, {"usage: co2tab_gen [FILE] [--report]"});
      return 1;
    } else {
      file = s;
    }
  }
  if (!co2tab::co2tab_build(TAB)) {
    fio::write(fio::STDOUT, FMT_MSG, {"co2tab_gen: the equation of state failed on the grid"});
    return 1;
  }
  co2tab_check(TAB);  // the reader's own checks: a table it would reject is not written
  if (fio::open(UNIT_CO2TAB, file, fio::Status::Replace, fio::Action::Write) != fio::IO_OK) {
    fio::write(fio::STDOUT, FMT_MSG, {"co2tab_gen: cannot write " + std::string(file)});
    return 1;
  }
  co2tab::co2tab_write(UNIT_CO2TAB, TAB);
  fio::close(UNIT_CO2TAB);
  if (report) {
    fio::write(fio::STDOUT, FMT_GRID,
               {TAB.NPK, TAB.PKV(1), TAB.PKV(TAB.NPK), TAB.NTK, TAB.TKV(1), TAB.TKV(TAB.NTK),
                TAB.NSAT, TAB.ISAT, TAB.TSATL(1), TAB.TSATL(TAB.NSAT)});
    co2tab::co2tab_report(fio::STDOUT, TAB);
  }
  return 0;
}
