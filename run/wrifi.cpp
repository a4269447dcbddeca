/// The restart file SAVE.
#include "run/wrifi.hpp"

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "flow/qloss.hpp"
#include "run/restartrec.hpp"

namespace {
constexpr std::string_view FMT_MESSAGE =
    "(/,' WRITE FILE *SAVE* AFTER',I7,' TIME STEPS  ---  THE',' TIME IS ',ES12.6,' SECONDS',/)";
constexpr std::string_view FMT_HEAD = "('INCON -- INITIAL CONDITIONS FOR',I7,' ELEMENTS AT TIME',ES14.6)";
constexpr std::string_view FMT_NAME_ONLY = "(A5,/,1(4ES20.13))";
// The widths match those by which the initial state is read: four fields of 15 behind column 15,
// then variables of 20 columns, four to a record.
constexpr std::string_view FMT_ELEMENT = "(A5,10X,4ES15.8,/,1(4ES20.13))";
}  // namespace

void WRIFI() {
  // Each call overwrites the state saved before, so the file holds only the latest one.
  fio::rewind(UNIT_SAVE);
  const StepState& S = STEPSTATE;
  fio::write(UNIT_OUT, FMT_MESSAGE, {S.KCYC, S.SUMTIM});
  fio::write(UNIT_SAVE, FMT_HEAD, {DIMS.NEL, S.SUMTIM});
  const ElemTab& E = ELEMTAB;
  i64 nk1 = DIMS.NK1;
  // With MOPR(5) = 2 porosity and permeabilities are left out. A positional restart finds these
  // fields blank and takes the domain values instead.
  bool name_only = OPTIONS.MOPR(5) == 2;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const double* x = PRIMVAR.X.data() + (n - 1) * nk1;
    if (name_only)
      fio::write(UNIT_SAVE, FMT_NAME_ONLY, {E.ELEM(n), fio::Out::reals(x, nk1)});
    else
      fio::write(UNIT_SAVE, FMT_ELEMENT,
                 {E.ELEM(n), E.PHI(n), E.PERM(1, n), E.PERM(2, n), E.PERM(3, n), fio::Out::reals(x, nk1)});
  }
  // Must follow the last element record directly, where the reader expects it. The SUMTIM stored
  // here becomes TZERO of the continued run.
  write_restart_record(UNIT_SAVE, {S.KCYC, S.ITERC, ROCKTAB.NM, PARAMS.TSTART, S.SUMTIM}, false);
  fio::endfile(UNIT_SAVE);
  write_qloss_table();
}
