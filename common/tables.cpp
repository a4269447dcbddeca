/// The global instances of the flow-side tables. They are zero-initialised static storage,
/// so pages of the large tables are only touched when a run uses them.
#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/gentab.hpp"
#include "common/gridlists.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"

DimsTab DIMS;
ElemTab ELEMTAB;
ConnTab CONNTAB;
GenTab GENTAB;
FixTab FIXTAB;
RockTab ROCKTAB;
PrimVar PRIMVAR;
SecPar SECPAR;
JacobianTab JACOBIAN;
StepState STEPSTATE;
ParamsTab PARAMS;
OptionsTab OPTIONS;
LinSolver LSOLV;
NameIndex ELEMINDEX;
GridLists GRIDLISTS;
i64 ERRCNT;
i64 PMODE;
i64 NELST;
double TWALL0;

void derive_dims() {
  DIMS.NK1 = DIMS.NK + 1;
  DIMS.NEQ1 = DIMS.NEQ + 1;
  DIMS.NBK = DIMS.NB + DIMS.NK;
  DIMS.NSEC = DIMS.NPH * DIMS.NBK + 2;
  DIMS.NFLX = 2 * DIMS.NEQ + 1;
}
