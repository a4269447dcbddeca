/// INDATA: echo of the input data as stored after the set-up.
#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "run/inputstate.hpp"
#include "run/pending.hpp"

namespace {
// Writes the stored problem to UNIT_OUT in one pass: run parameters, rock domains, elements,
// connections, sources and initial conditions, with rules of asterisks between them. INDATA only
// reads the process-wide tables, so they must be filled before the call, and defaults or counts
// adjusted during input appear as they ended up, not as they were typed. The layouts here and the
// value lists in INDATA are pairs: the order and kind of the values must agree with the edit
// descriptors.
constexpr std::string_view FMT_RULE = "(5X,117('*'))";
constexpr std::string_view FMT_HEAD = "(A1,/,'     FENRO2 INPUT DATA',/)";
constexpr std::string_view FMT_TITLE = "(5X,'PROBLEM TITLE: ',A80,/)";
constexpr std::string_view FMT_SPEC_HEAD = "(/,5X,'PROBLEM SPECIFICATIONS',/)";
constexpr std::string_view FMT_SPEC_COLS =
    "('     NOITE     KDATA      MCYC      MSEC     MCYPR      MOP                   DIFF0          TEXP            BE     RCOUR')";
// Each integer takes 4 + 5 + 1 = 10 columns, which lines it up with the ten-wide headings. 24I1
// gives one column to each MOP digit, so MMOP has to agree with the 24, or DIFF0 and the reals
// after it would meet the wrong descriptor.
constexpr std::string_view FMT_SPEC = "(5(4X,I5,1X),6X,24I1,4(5X,ES10.3),/)";
constexpr std::string_view FMT_TIME_COLS =
    "('       TSTART         TIMAX          DELTEN         DELTMX            ELST        GF             REDLT         SCALE ')";
// ELST is text and sits between four reals before it and three after it, so A5 must keep its place
// if a value is added.
constexpr std::string_view FMT_TIMES = "(4(5X,E10.4),10X,A5,3(5X,E10.4))";
constexpr std::string_view FMT_CONSTANT = "(/,5X,' A CONSTANT TIME STEP OF DELTEN IS PRESCRIBED',/)";
constexpr std::string_view FMT_VARIABLE = "(/,5X,' VARIABLE TIME STEPS ARE PRESCRIBED')";
constexpr std::string_view FMT_8E = "(5X,8(5X,E10.4))";
constexpr std::string_view FMT_TOL_COLS =
    "('            RE1            RE2            U              WUP            WNR            DFAC           FOR')";
constexpr std::string_view FMT_DEP_COLS =
    "(/,'             DEP(1)              DEP(2)              DEP(3)              DEP(4)')";
constexpr std::string_view FMT_DEP = "(5X,4(5X,E15.8))";
constexpr std::string_view FMT_ROCK_HEAD = "(/,5X,'ROCK PROPERTIES',/)";
constexpr std::string_view FMT_ROCK_COLS =
    "(5X,'DOMAIN     MAT        DENSITY        POROSITY     CONDUCTIVITY     HEAT CAP       COMPR          EXPAN')";
constexpr std::string_view FMT_ROCK = "(5X,I4,6X,A5,6(5X,E10.4),/)";
constexpr std::string_view FMT_PERM_COLS = "(2X,'          PERM1          PERM2          PERM3')";
constexpr std::string_view FMT_PERM = "(5X,3(5X,E10.4),/)";
constexpr std::string_view FMT_ELEM_HEAD = "(/,5X,'ELEMENTS',/)";
constexpr std::string_view FMT_ELEM_COLS = "(5X,'        ELEMENT       MATERIAL         VOLUME')";
constexpr std::string_view FMT_ELEM = "(14X,A5,8X,I5,10X,E10.4)";
constexpr std::string_view FMT_CONN_HEAD = "(/,5X,'CONNECTIONS',/)";
constexpr std::string_view FMT_CONN_COLS =
    "(5X,'          ELEM1          ELEM2           ISOT    ','       DEL1           DEL2           AREA           BETA',/)";
constexpr std::string_view FMT_CONN = "(5X,2(10X,A5),9X,I5,6X,4(5X,E10.4))";
constexpr std::string_view FMT_GEN_HEAD = "(/,5X,'GENERATION DATA')";
constexpr std::string_view FMT_DELV_HEAD =
    "(5X,'WELL ON DELIVERABILITY   $$$$$$$$   OPEN IN',I3,'  LAYERS   $$$$$$$$',/,/,5X,'   ELEMENT         SOURCE           PI','             PWB            DEL(Z)',/)";
constexpr std::string_view FMT_GEN_COLS = "('        ELEMENT         SOURCE           RATE','           ENTHALPY',/)";
constexpr std::string_view FMT_GEN = "(5X,5X,A5,10X,A5,4X,4(5X,E10.4))";
constexpr std::string_view FMT_CONST_RATE = "(5X,'CONSTANT RATE IS SPECIFIED',/)";
constexpr std::string_view FMT_VAR_RATE = "(5X,'VARIABLE RATE IS SPECIFIED',/)";
constexpr std::string_view FMT_INIT_HEAD = "(/,5X,'INITIAL CONDITIONS',/)";
constexpr std::string_view FMT_INIT_COLS =
    "(5X,'        ELEMENT       POROSITY       X1             X2             X3             X4',/)";
constexpr std::string_view FMT_INIT = "(5X,10X,A5,5(5X,E10.4))";
constexpr std::string_view FMT_END = "(/,5X,'END OF INPUT DATA',/)";
}  // namespace

void INDATA() {
  i64 unit = UNIT_OUT;
  const ParamsTab& P = PARAMS;
  // The form feed goes out through A1 at the start of the heading, which begins a new page on a
  // printer.
  fio::write(unit, FMT_HEAD, {std::string_view("\f", 1)});
  fio::write(unit, FMT_TITLE, {INPST.TITLE});
  fio::write(unit, FMT_RULE);
  fio::write(unit, FMT_RULE);
  fio::write(unit, FMT_SPEC_HEAD);
  fio::write(unit, FMT_SPEC_COLS);
  fio::write(unit, FMT_SPEC, {P.NOITE, P.KDATA, P.MCYC, P.MSEC, P.MCYPR, fio::Out::ints(P.MOP.data(), MMOP),
                              P.DIFF0, P.TEXP, P.BE, P.RCOUR});
  fio::write(unit, FMT_TIME_COLS);
  fio::write(unit, FMT_TIMES, {P.TSTART, P.TIMAX, P.DELTEN, P.DELTMX, P.ELST, P.GF, P.REDLT, P.SCALE});
  // NDLT counts records of eight steps, not single steps. With NDLT = 2 the 16 values of DLT are
  // printed, and the layout starts over on a new line after the first eight.
  if (P.NDLT == 0) {
    fio::write(unit, FMT_CONSTANT);
  } else {
    fio::write(unit, FMT_VARIABLE);
    fio::write(unit, FMT_8E, {fio::Out::reals(P.DLT.data(), 8 * P.NDLT)});
  }
  fio::write(unit, FMT_TOL_COLS);
  // Seven values go to a layout with room for eight; output stops at the first descriptor that has
  // no value left.
  fio::write(unit, FMT_8E, {P.RE1, P.RE2, P.U, P.WUP, P.WNR, P.DFAC, P.FOR});
  fio::write(unit, FMT_DEP_COLS);
  // Four columns are printed whatever the number of primary variables, to match the fixed heading.
  fio::write(unit, FMT_DEP, {fio::Out::reals(P.DEP.data(), 4)});
  fio::write(unit, FMT_RULE);

  const RockTab& R = ROCKTAB;
  fio::write(unit, FMT_ROCK_HEAD);
  for (i64 m = 1; m <= R.NM; ++m) {
    // The heading is repeated inside the loop because the permeability lines of the previous
    // domain come in between. The number m printed below is the index by which domain_of finds a
    // material.
    fio::write(unit, FMT_ROCK_COLS);
    fio::write(unit, FMT_ROCK, {m, R.MAT(m), R.DROK(m), R.POR(m), R.CWET(m), R.SPHEAT(m), R.COMPR(m), R.EXPAN(m)});
    fio::write(unit, FMT_PERM_COLS);
    fio::write(unit, FMT_PERM, {R.PER(1, m), R.PER(2, m), R.PER(3, m)});
  }
  fio::write(unit, FMT_RULE);

  const ElemTab& E = ELEMTAB;
  fio::write(unit, FMT_ELEM_HEAD);
  fio::write(unit, FMT_ELEM_COLS);
  for (i64 n = 1; n <= DIMS.NEL; ++n) fio::write(unit, FMT_ELEM, {E.ELEM(n), E.EMAT(n), E.EVOL(n)});
  fio::write(unit, FMT_RULE);

  const ConnTab& C = CONNTAB;
  fio::write(unit, FMT_CONN_HEAD);
  fio::write(unit, FMT_CONN_COLS);
  for (i64 i = 1; i <= DIMS.NCON; ++i)
    fio::write(unit, FMT_CONN, {C.ELEM1(i), C.ELEM2(i), C.ISOX(i), C.DEL1(i), C.DEL2(i), C.AREA(i), C.BETA(i)});

  // Without sources the section is left out together with its leading rule, and the rule before
  // the initial conditions then closes the connections.
  if (DIMS.NOGN > 0) {
    const GenTab& G = GENTAB;
    fio::write(unit, FMT_RULE);
    fio::write(unit, FMT_GEN_HEAD);
    bool delv_head = false;
    for (i64 n = 1; n <= DIMS.NOGN; ++n) {
      // A type one above NK1 marks a well on deliverability; its line shows GPI, PWB and HX in
      // place of rate and enthalpy.
      if (G.ITYPG(n) == DIMS.NK1 + 1) {
        // The heading appears once, before the first such source, and takes its number of layers
        // from the LTAB of that source.
        if (!delv_head) fio::write(unit, FMT_DELV_HEAD, {G.LTAB(n)});
        delv_head = true;
        fio::write(unit, FMT_GEN, {G.ELEG(n), G.SOURCE(n), G.GPI(n), G.PWB(n), G.HX(n)});
      } else {
        fio::write(unit, FMT_GEN_COLS);
        // FMT_GEN offers four reals, but two are given here and three for deliverability; the
        // unused ones print nothing.
        fio::write(unit, FMT_GEN, {G.ELEG(n), G.SOURCE(n), G.GX(n), G.EX(n)});
        fio::write(unit, G.LTAB(n) < 2 ? FMT_CONST_RATE : FMT_VAR_RATE);
      }
    }
  }

  fio::write(unit, FMT_RULE);
  fio::write(unit, FMT_INIT_HEAD);
  fio::write(unit, FMT_INIT_COLS);
  // X is a flat array with NK1 consecutive values for each element. With NK1 = 4, element 3 starts
  // at offset (3 - 1) * 4 = 8 and fills offsets 8 to 11.
  for (i64 n = 1; n <= DIMS.NEL; ++n)
    fio::write(unit, FMT_INIT, {E.ELEM(n), E.PHI(n), fio::Out::reals(PRIMVAR.X.data() + (n - 1) * DIMS.NK1, DIMS.NK1)});
  fio::write(unit, FMT_RULE);
  fio::write(unit, FMT_END);
  fio::write(unit, FMT_RULE);
  fio::write(unit, FMT_RULE);
}
