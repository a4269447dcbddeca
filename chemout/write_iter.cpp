/// The iteration file: the run's progress log, one line per reported time step.
#include "chemout/chemout.hpp"
#include "common/couplestate.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"

// Counts the calls of WRITE_ITER for the whole run. The count decides when the headings are
// written; after them each call adds one line built from its arguments and the shared step and
// coupling state, then clears the caller's iteration maximum.
IterFile ITERFILE;

namespace {
constexpr std::string_view FMT_VERS_WRITE_ITER =
    "(6X,'WRITE_ITER  2.1   17 September 2013',6X,'Write iteration information')";
constexpr std::string_view FMT_PROGRAM = "(A30,A9,A4,I2)";
constexpr std::string_view FMT_LEGEND =
    "(/,10X,'---- Modelling Progress and Iteration',' Messages ----',/,/,1X,'Description of column-headers "
    "and variables:',/,1X,'  TIMESTEP = Total number of timesteps',/,1X,'  TIME     = Total simulation time "
    "(seconds and years)',/,1X,'  ITFLO    = Iterations to solve flow',/,1X,'  ITSQ     = Sequential "
    "transport-chemistry iterations',/,1X,'  MXITCH   = Maximum iterations to solve chemistry',/,1X,'  "
    "AVITCH   = Average iterations to solve chemistry',/,1X,'  Dt(s)    = Current time step "
    "(seconds)',/,1X,'  Dt-LIMIT = Criterion limiting timestep',/,1X,'  MXITCH-ID = Grid block: maximum "
    "chemical iterations')";
constexpr std::string_view FMT_COLUMNS =
    "(/,1X,'TIMESTEP     TIME(s)       TIME(y)  ITFLO ITSQ',' MXITCH AVITCH    Dt(s)      Dt-LIMIT     "
    "MXITCH-ID',/"
    ",1X,'--------------------------------------------------','----------------------------------------------"
    "----')";
constexpr std::string_view FMT_RUNLOG =
    "(/,2X,'...running...',/,5X,'see output file: ',A20,' for time and time step information',/)";
// One field for each of the ten values in the write below, in the same order; the two must change
// together.
constexpr std::string_view FMT_LINE = "(1X,I8,2(1X,ES13.6),I4,I4,I6,F9.3,1X,ES12.5,2X,A16,2X,A5)";
constexpr std::string_view PROGRAM_NAME = "                   QUARVENTIS ";
// About 365.242 days of 86400 s, so 3.15569e9 s is shown as 100 years.
constexpr double SECONDS_PER_YEAR = 31556900.0;
}  // namespace

void WRITE_ITER(i64 kcyc, double time, i64& itchmx, double avitch, const FStr<5>& elem) {
  QV_VERSION(FMT_VERS_WRITE_ITER);
  // The increment stands first so that it happens on every call. Behind the kcyc test it would be
  // skipped at step 0, and the next call would count as the first and repeat the headings. Step 0
  // writes them again even on a later call.
  if (++ITERFILE.NCALL == 1 || kcyc == 0) {
    fio::write(UNIT_ITER, FMT_PROGRAM, {PROGRAM_NAME, VERSION9, "EOS ", DIMS.IEOS});
    fio::write(UNIT_ITER, FMT_LEGEND);
    fio::write(UNIT_ITER, FMT_COLUMNS);
    const i64 mode = OPTIONS.MOPR(1);
    // Modes 1 and 2 suppress only this pointer in the run log; the iteration file gets its
    // headings and lines regardless.
    if (mode != 1 && mode != 2) fio::write(UNIT_RUNLOG, FMT_RUNLOG, {soluctl.iter_file});
  }
  const StepState& S = STEPSTATE;
  fio::write(UNIT_ITER, FMT_LINE,
             {kcyc, time, time / SECONDS_PER_YEAR, S.ITFLO, COUPLESTATE.ITSQ, itchmx, avitch, S.DELTEX,
              S.DTLIMIT, elem});
  // Cleared only after it has been written, through the reference, so the caller's next maximum
  // starts from zero. The average is passed by value and is left to the caller.
  itchmx = 0;
}
