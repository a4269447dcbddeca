/// The main program: start-up and banner, input phase, simulation, version summary, timing.
#include "run/main.hpp"

#include <omp.h>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/fpmode.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "flow/solvers/lineq.hpp"
#include "run/banner.hpp"
#include "run/flowcalls.hpp"
#include "run/input.hpp"
#include "run/inputstate.hpp"
#include "run/io.hpp"
#include "run/pending.hpp"

namespace {

constexpr std::string_view BANNER_TITLE = "     ----------- QUARVENTIS V4.13omp  -------";
constexpr std::string_view BANNER_EOS = "                       EOS ";
constexpr std::string_view BANNER_LAB = "          Ostervane   ";
constexpr std::string_view BANNER_DATE = "                   Jan 10, 2022";
constexpr std::string_view BANNER_OMP = "    ***** OpenMP Parallel Code Settings **** ";
constexpr std::string_view BANNER_THREADS = "    *** maximum number of threads allotted  = ";
constexpr std::string_view BANNER_PROCS = "    *** maximum number of threads available = ";
constexpr std::string_view FMT_A27I2 = "(A27,I2)";
// Both thread labels are exactly 46 characters long, so A46 neither pads nor cuts them. I3 has
// room for counts up to 999; a larger one would print as asterisks.
constexpr std::string_view FMT_A46I3 = "(A46,I3)";

constexpr std::string_view FMT_PROGRAM_LINE =
    "(20X,'QUARVENTIS ',A9,' IS A PROGRAM FOR NONISOTHERMAL',' MULTIPHASE MULTICOMPONENT REACTIVE TRANSPORT IN PERMEABLE ',/,17X,' MEDIA, DEVELOPED AT OSTERVANE.')";
constexpr std::string_view FMT_PROGRAM_BOX =
    "(/,26X,80('*'),/,26X,19('*'),41X,20('*'),/,26X,19('*'),'   QUARVENTIS ',A9,' ',A12,'  ',20('*'),/,26X,19('*'),'          MERVO Solver Package           ',20('*'),/,26X,19('*'),41X,20('*'),/,26X,80('*'),/)";
constexpr std::string_view FMT_LIMITS1 =
    "(/,/,' PARAMETERS FOR FLEXIBLE DIMENSIONING OF MAJOR ARRAYS ','(MAIN PROGRAM) ARE AS FOLLOWS',/,/,' MNEL =',I7,'   MNCON =',I7,'   MNEQ =',I3,'   MNK =',I3,'   MNPH =',I3,'   MNB =',I3,'   MNOGN =',I5,'   MGTAB =',I7,/,' ',131('='))";
constexpr std::string_view FMT_LIMITS2 =
    "(/,' MAXIMUM NUMBER OF VOLUME ELEMENTS (GRID BLOCKS):',12X,'MNEL  =',I9,/,' MAXIMUM NUMBER OF CONNECTIONS (INTERFACES):',17X,'MNCON =',I9,/,' MAXIMUM LENGTH OF PRIMARY VARIABLE ARRAYS:',18X,'MPRIM =',I9,/,' MAXIMUM NUMBER OF GENERATION ITEMS (SINKS/SOURCES):',9X,'MNOGN =',I9)";
constexpr std::string_view FMT_LIMITS3 =
    "(' MAXIMUM NUMBER OF TABULAR (TIME-DEPENDENT) GENERATION DATA',': MGTAB =',I9,/,' LENGTH OF SECONDARY PARAMETER ARRAY:',24X,'MSEC  =',I10,/,' MAXIMUM NUMBER OF JACOBIAN MATRIX ELEMENTS:',17X,'MNZ   =',I10,/,/,' LARGE LINEAR EQUATION ARRAYS: LENGTH OF IRN IS',14X,'LIRN  =',I10,/,'                               LENGTH OF ICN AND CO IS',7X,'LICN  =',I10,/,/,' ',131('='))";
constexpr std::string_view FMT_LIMITS_NOTE =
    "(/,' array dimensioning is made according to the needs of',' the conjugate gradient solvers',/,' when using LUBAND, only a smaller-size problem can be',' accommodated',/,' restriction with MA28 is: ','{number of elements} + 2 * {number of connections} < {MNEL',' + 2* MNCON}/4',/,/,' ',131('='))";
constexpr std::string_view FMT_VERS_MAIN = "('      QUARVENTIS ',A9,' ',A12,6X,' MAIN PROGRAM')";
// The title is the whole first record, up to 80 characters; anything beyond is not kept.
constexpr std::string_view FMT_TITLE_READ = "(A80)";
constexpr std::string_view FMT_TITLE = "(/,1X,131('='),/,/,5X,'PROBLEM TITLE:  ',A80,/,/)";
constexpr std::string_view FMT_MESH_SUMMARY =
    "(/,' MESH HAS',I7,' ELEMENTS (',I7,' ACTIVE) AND',I7,' CONNECTIONS (INTERFACES)',' BETWEEN THEM',/,' GENER HAS',I6,' SINKS/SOURCES')";
constexpr std::string_view FMT_PERM_MOD = "(' BLOCK-BY-BLOCK PERMEABILITY MODIFICATION IS IN EFFECT')";
constexpr std::string_view FMT_INPUT_TIME =
    "(/,/,' END OF FENRO2 INPUT JOB --- ELAPSED TIME = ',F8.4,' SECONDS',/)";
// The leading A1 takes the page-eject character, so the summary starts on a new page of the
// listing.
constexpr std::string_view FMT_SUMMARY_HEAD =
    "(A1,/,' ',131('*'),/,' *',120X,'*',/,' *',49X,'SUMMARY OF PROGRAM UNITS',' USED',51X,'*',/,' *',120X,'*',/,' ',131('*'),/,/,'       UNIT    VERSION     DATE                 COMMENTS',/,1X,131('_'),/)";
// 26 groups of 5 characters make lines of 130 columns, the size of the buffer in version_summary.
// The same layout serves reading and writing, which copies a line unchanged.
constexpr std::string_view FMT_26A5 = "(26A5)";
constexpr std::string_view FMT_END_RULE = "(/,/,1X,131('*'))";
// The order is version, total time, calculation time, input time and page eject. The two derived
// times are placed around each other, so the caller must keep this order.
constexpr std::string_view FMT_TIMES =
    "(/,'    END OF QUARVENTIS ',A9,' SIMULATION',/,/,'    ELAPSED TIME = ',F10.3,' SEC   CALCULATION TIME = ',F10.3,' SEC   DATA INPUT TIME = ',F9.3,' SEC',/,A1)";

// This message and the next two go to the console alone, because the listing is not open yet when
// they are needed. The one for an empty input goes to both.
constexpr std::string_view MSG_NO_INPUT = " FILE *flow.inp* DOES NOT EXIST --- STOP EXECUTION";
constexpr std::string_view MSG_CANNOT_OPEN_INPUT = " FILE *flow.inp* CANNOT BE OPENED FOR READING --- STOP EXECUTION";
constexpr std::string_view MSG_CANNOT_OPEN_OUTPUT = " FILE *flow.out* CANNOT BE CREATED --- STOP EXECUTION";
constexpr std::string_view MSG_EMPTY_INPUT = " FILE *flow.inp* IS EMPTY (NO TITLE RECORD) --- STOP EXECUTION";

/// Derived sizes of the linear-equation interface.
struct MainSizes {
  i64 NZP1, MPRIMP1, MNELP1;
};
MainSizes MAINSIZES;

/// Lines 2 to 9 of the banner, to the console or to the listing.
void banner_lines(i64 unit) {
  // MAIN calls this twice with different units, so console and listing show the same lines.
  // DIMS.IEOS must be set before the first call, because the next line prints it.
  fio::write_list(unit, {BANNER_TITLE});
  fio::write(unit, FMT_A27I2, {BANNER_EOS, DIMS.IEOS});
  fio::write_list(unit, {BANNER_LAB});
  fio::write_list(unit, {BANNER_DATE});
  fio::write(unit, "()");
  fio::write_list(unit, {BANNER_OMP});
  // This is the upper bound on the team size of a parallel region, which may differ from the
  // number of processors on the next line. The cast gives the integer type the formatted output
  // takes.
  fio::write(unit, FMT_A46I3, {BANNER_THREADS, static_cast<i64>(omp_get_max_threads())});
  fio::write(unit, FMT_A46I3, {BANNER_PROCS, static_cast<i64>(omp_get_num_procs())});
}

// The value lists must follow the order of the fields in their formats, since nothing else links a
// number to its label. Some limits, such as MNEL and MNCON, appear twice: in the short line and
// again with a description.
void limit_report() {
  fio::write(UNIT_OUT, FMT_LIMITS1, {MNEL, MNCON, MNEQ, MNK, MNPH, MNB, MNOGN, MGTAB});
  fio::write(UNIT_OUT, FMT_LIMITS2, {MNEL, MNCON, MPRIM, MNOGN});
  fio::write(UNIT_OUT, FMT_LIMITS3, {MGTAB, MSECP, MNZ, LIRN, LICN});
  fio::write(UNIT_OUT, FMT_LIMITS_NOTE);
}

// Prints the explanation of each option with its current value filled in. It only reads MOP and
// changes no choice, so it has to run after the input has set the options.
void option_listing() {
  static constexpr std::string_view FMT_HEAD1 = "(A1,/,' ',131('*'))";
  static constexpr std::string_view FMT_HEAD2 =
      "(' *          ARRAY *MOP*',' ALLOWS TO GENERATE MORE PRINTOUT IN VARIOUS SUBROUTINES, AND',' TO MAKE SOME CALCULATIONAL CHOICES.           *')";
  static constexpr std::string_view FMT_HEAD3 = "(' ',131('*'),/)";
  // One block of text with the MOP numbers for its I2 fields, in the order the fields appear. A
  // block holds at most six; unused places are zero, which is no valid index and is skipped.
  struct Rec { std::string_view layout; int mops[6]; };
  static constexpr Rec recs[] = {
      {"(' ','  MOP(1)  =',I2,' *** ALLOWS TO GENERATE A SHORT PRINTOUT FOR',' EACH NEWTON-RAPHSON ITERATION',/,'           = 0, 1, OR 2: GENERATE 0, 1, OR 2 LINES OF PRINTOUT',/,/,12X,'MORE PRINTOUT IS GENERATED FOR MOP(I) > 0 IN THE FOLLOWING',' SUBROUTINES (THE LARGER MOP IS, THE MORE WILL BE PRINTED).',/)",
       {1}},
      {"(' ','  MOP(2)  =',I2,' *** CYCIT    ','   MOP(3) =',I2,' *** MULTI    ','   MOP(4) =',I2,' *** QU    ','   MOP(5) =',I2,' *** EOS    ','   MOP(6) =',I2,' *** LINEQ    ',/,'   MOP(8)  =',I2,' *** DISF (F2DM ONLY)',/)",
       {2, 3, 4, 5, 6, 8}},
      {"(' ','  MOP(7)  =',I2,' *** IF UNEQUAL ZERO, WILL GENERATE A PRINTOUT',' OF INPUT DATA',/)", {7}},
      {"(' ',8X,'   CALCULATIONAL CHOICES OFFERED BY MOP ARE AS FOLLOWS:',/,/,'   MOP(9)  =',I2,' *** CHOOSES FLUID COMPOSITION ON WITHDRAWAL',' (PRODUCTION).',/,'           = 0: ACCORDING TO RELATIVE MOBILITIES.',/,'           = 1: ACCORDING TO COMPOSITION IN PRODUCING ELEMENT.',/,/,'   MOP(10) =',I2,' *** CHOOSES INTERPOLATION FORMULA FOR DEPEN','DENCE OF THERMAL CONDUCTIVITY ON LIQUID SATURATION (SL).',/,'           = 0: K = KDRY + SQRT(SL)*(KWET-KDRY)',/,'           = 1: K = KDRY + SL*(KWET-KDRY)',/)",
       {9, 10}},
      {"(' ','  MOP(11) =',I2,' *** CHOOSES EVALUATION OF MOBILITY',' AND ABSOLUTE PERMEABILITY AT INTERFACES.',/,'           = 0: MOBILITIES ARE UPSTREAM WEIGHTED WITH WUP.',' (DEFAULT IS WUP = 1.0). PERMEABILITY IS UPSTREAM WEIGHTED.',/,'           = 1: MOBILITIES ARE AVERAGED BETWEEN',' ADJACENT ELEMENTS. PERMEABILITY IS UPSTREAM WEIGHTED.',/,'           = 2: MOBILITIES ARE UPSTREAM WEIGHTED WITH WUP.',' (DEFAULT IS WUP = 1.0). PERMEABILITY IS HARMONIC WEIGHTED.',/,'           = 3: MOBILITIES ARE AVERAGED BETWEEN',' ADJACENT ELEMENTS. PERMEABILITY IS HARMONIC WEIGHTED.',/,'           = 4: MOBILITY * PERMEABILITY PRODUCT IS HARMONIC',' WEIGHTED.',/)",
       {11}},
      {"('   MOP(12) =',I2,' *** CHOOSES PROCEDURE FOR INTERPOLATING ','GENERATION RATES FROM A TIME TABLE.',/,'           = 0: TRIPLE LINEAR INTERPOLATION.',/,'           = 1: \"STEP FUNCTION\" OPTION.',/,'           = 2: \"RIGOROUS STEP FUNCTION\" OPTION.',/,/,'   MOP(13) =',I2,' *** F2DM ONLY.  SPECIFIES ASSIGNMENT OF',' COMPONENTS OF BOUNDARY VELOCITY AND',' CONCENTRATION GRADIENT VECTORS.',/,'                   AFFECTS ONLY THE INTERPOLATED ',' COMPONENTS.  DIRECT COMPONENTS ARE USED WHERE AVAILABLE.',/,'           = 0: VELOCITY AND GRADIENT AT BOUNDARY ARE ZERO.',/,'           = 1: VELOCITY IS ZERO; GRADIENT AT BOUNDARY IS',' NEAREST-NEIGHBOR.',/,'           = 2: VELOCITY IS NEAREST NEIGHBOR; GRADIENT AT',' BOUNDARY IS ZERO.',/,'           = 3: VELOCITY AND GRADIENT AT BOUNDARY',' ARE NEAREST-NEIGHBOR.',/,/,'   MOP(14) =',I2,' *** SPECIFIES USE OF TEMPERATURE-DEPENDENT',' ROCK HEAT CAPACITY AND THERMAL CONDUCTIVITY',/,'           = 0: DO NOT USE TEMPERATURE-DEPENDENT ROCK HEAT',' CAPACITY AND THERMAL CONDUCTIVITY.',/,'           = 1: CALCULATE T-DEPENDENT HEAT CAPACITY.',/,'           = 2: CALCULATE T-DEPENDENT THERMAL CONDUCTIVITY',/,'           = 3: CALCULATE BOTH T-DEPENDENT Cp & k',/,/,'   MOP(15) =',I2,' *** ALLOWS TO SELECT A SEMI-ANALYTICAL HEAT',' EXCHANGE CALCULATION WITH CONFINING BEDS.',/,'           = 0: NO SEMI-ANALYTICAL HEAT EXCHANGE',/,'           > 0: SEMI-ANALYTICAL HEAT EXCHANGE ENGAGED (WHEN A',' SPECIAL SUBROUTINE MODULE *QLOSS* IS PRESENT)',/)",
       {12, 13, 14, 15}},
      {"(' ','  MOP(16) =',I2,' *** PERMITS TO CHOOSE TIME STEP SELECTION ','OPTION',/,'           = 0: USE TIME STEPS EXPLICITLY PROVIDED AS INPUT.',/,'           > 0: INCREASE TIME STEP BY AT LEAST A FACTOR 2, IF',' CONVERGENCE OCCURS IN .LE. MOP(16) ITERATIONS.',/,/,'   MOP(17) =',I2,' *** Wellbore Permeability Model',/,'           = 0: Wellbore Permeability Model Off',/,'           = 1: Wellbore Perm Model On (ISOX=5): Mean Wt',/,'           = 2: Wellbore Perm Model On (ISOX=5): Geom Mean Wt',/,/,'   MOP(18) =',I2,' *** ALLOWS TO SELECT HANDLING OF INTERFACE ','DENSITY.',/,'           = 0: PERFORM UPSTREAM WEIGHTING FOR INTERFACE DENSITY.',/,'           > 0: COMPUTE INTERFACE DENSITY AS AVERAGE OF',' THE TWO GRID BLOCK DENSITIES.',/,'                HOWEVER, WHEN ONE OF THE TWO PHASE SATURATIONS',' IS ZERO, DO UPSTREAM WEIGHTING.',/)",
       {16, 17, 18}},
      {"('   MOP(19) =',I2,' *** is used in some EOS-modules for',' selecting different options',/,/,'   MOP(20) =',I2,' *** is used in some EOS-modules for',' selecting different options',/,/,'   MOP(21) =',I2,' *** PERMITS TO SELECT LINEAR',' EQUATION SOLVER',/,'           = 0: DEFAULTS TO MOP(21) = 3',/,'           = 1: DEFAULTS TO MOP(21) = 3',/,'           = 2: SUBROUTINE DSLUBC: BI-CONJUGATE GRADIENT',' SOLVER; PRECONDITIONER: INCOMPLETE LU FACTORIZATION',/,'           = 3: SUBROUTINE DSLUCS: BI-CONJUGATE GRADIENT',' SOLVER - LANCZOS TYPE; PRECONDITIONER: INCOMPLETE LU',' FACTORIZATION',/,'           = 4: SUBROUTINE DSLUGM: GENERALIZED MINIMUM',' RESIDUAL CONJUGATE GRADIENTS; PRECONDITIONER: INCOMPLETE LU',' FACTORIZATION',/,'           = 5: SUBROUTINE DLUSTB: Stabilized bi-conjugate',' gradient solver; PRECONDITIONER: INCOMPLETE LU',' FACTORIZATION',/,'           = 6: SUBROUTINE LUBAND: Direct solver using',' LU decomposition',/,/)",
       {19, 20, 21}},
      {"('   MOP(22) =',I2,' *** F2DM ONLY.  SPECIFIES METHOD OF',' SUMMATION OF DUPLICATE ELEMENTS IN THE JACOBIAN. ***',/,'           = 0: USE SUMDUP2.',/,'           = 1: USE SUMDUP.',/,'           = 2:                                        ',/,/,'   MOP(23) =',I2,' *** F2DM ONLY.  HANDLES EFFECTS OF',' NON-CONNECTED NEIGHBOR GRID BLOCKS ON DISPERSIVE FLUX IN ',' DISF. ***',/,'           = 0: INCLUDE INFLUENCE OF NEIGHBOR GRID BLOCKS.','  (MORE ACCURATE JACOBIAN, SLOWER LINEAR EQUATION SOLUTION).',/,'           = 1: NEGLECT INFLUENCE OF NEIGHBOR GRID BLOCKS.','  (LESS ACCURATE JACOBIAN, FASTER LINEAR EQUATION SOLUTION).',/,/)",
       {22, 23}},
      {"('   MOP(24) =',I2,' *** PERMITS TO SELECT HANDLING OF',' MULTIPHASE DIFFUSIVE FLUXES AT INTERFACES',/,'           = 0: HARMONIC WEIGHTING OF FULLY-COUPLED EFFECTIVE ','MULTIPHASE DIFFUSIVITY',/,'           = 1: SEPARATE HARMONIC WEIGHTING OF GAS AND LIQUID ','PHASE DIFFUSIVITIES.',/,/,' ',131('*'))",
       {24}},
  };
  // The view covers just one character, so no terminating null is needed after PAGE_EJECT.
  fio::write(UNIT_OUT, FMT_HEAD1, {std::string_view(&PAGE_EJECT, 1)});
  fio::write(UNIT_OUT, FMT_HEAD2);
  fio::write(UNIT_OUT, FMT_HEAD3);
  for (const Rec& r : recs) {
    // Only the first n entries are filled and passed on; the rest are never read.
    i64 vals[6];
    i64 n = 0;
    // For the block with {9, 10} the other four places are zero, so n ends at 2 and just MOP(9)
    // and MOP(10) are printed. A number missing from the list would shift the later values to the
    // wrong labels.
    for (int m : r.mops)
      if (m > 0) vals[n++] = PARAMS.MOP(m);
    fio::write(UNIT_OUT, r.layout, {fio::Out::ints(vals, n)});
  }
}

// Copies the version table, gathered on its own unit during the run, into the listing. It must
// come after the last program unit has written its line.
void version_summary() {
  fio::write(UNIT_OUT, FMT_SUMMARY_HEAD, {std::string_view(&PAGE_EJECT, 1)});
  // The end mark goes right after the last line written, and the unit is then taken back to its
  // start. Reversing these two steps would cut off the table at its beginning.
  fio::endfile(UNIT_VERSFILE);
  fio::rewind(UNIT_VERSFILE);
  char fields[130];
  for (;;) {
    // Blanks clear the previous line, so a shorter record cannot show its leftovers.
    for (char& c : fields) c = ' ';
    // Any status other than success ends the copy, which includes the normal end of the file.
    if (fio::read(UNIT_VERSFILE, FMT_26A5, {fio::In::texts(fields, 5, 26)}) != fio::IO_OK) break;
    fio::write(UNIT_OUT, FMT_26A5, {fio::Out::texts(fields, 5, 26)});
  }
}

}  // namespace

// Runs the phases in sequence and lets the error count decide how far the run goes. Reading the
// mesh and simulating need a count of zero, while the version summary and the timing lines are
// written either way. Failures before the listing is open return at once.
int MAIN() {
  set_fp_mode();
  connect_calls();
  // Both the input time and the total time are measured from this moment, so it stands before the
  // banner and the opening of files.
  TWALL0 = omp_get_wtime();
  // Set before the banner, which prints it as EOS 14.
  DIMS.IEOS = 14;
  // Turns on the version summary at the end; it is skipped if the value is zero by then.
  OPTIONS.IVERS = 1;

  fio::write(fio::STDOUT, "()");
  banner_lines(fio::STDOUT);
  fio::write(fio::STDOUT, "()");
  // With one active level, a parallel region inside another runs on a single thread. The next call
  // keeps the runtime from changing the team size by itself between regions.
  omp_set_max_active_levels(1);
  omp_set_dynamic(0);

  // flow.inp is only read: a missing file is reported, never created.
  if (!fio::exists("flow.inp")) {
    fio::write(fio::STDOUT, "(A)", {MSG_NO_INPUT});
    return EXIT_FAILED;
  }
  // The file may exist and still not be readable, for instance for lack of permission, so the open
  // has its own test and message.
  if (fio::open(UNIT_INP, "flow.inp", fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write(fio::STDOUT, "(A)", {MSG_CANNOT_OPEN_INPUT});
    return EXIT_FAILED;
  }
  // Unknown status accepts both a listing left by an earlier run and a missing one. From here on
  // messages can go to the listing.
  if (fio::open(UNIT_OUT, "flow.out", fio::Status::Unknown) != fio::IO_OK) {
    fio::write(fio::STDOUT, "(A)", {MSG_CANNOT_OPEN_OUTPUT});
    return EXIT_FAILED;
  }
  fio::write_list(fio::STDOUT, {"   --> reading multiphase flow input (flow.inp)"});

  fio::write(UNIT_OUT, "()");
  banner_lines(UNIT_OUT);
  fio::write(UNIT_OUT, "(' ')");
  REFLIST(UNIT_OUT);

  MAINSIZES = {MNZ + 1, MPRIM + 1, MNEL + 1};
  // Must be zero before the first block is read, because the tests below take any other value as a
  // reason to skip the simulation.
  ERRCNT = 0;

  NAMEPANEL(UNIT_OUT);
  fio::write(UNIT_OUT, FMT_PROGRAM_LINE, {VERSION9});
  fio::write(UNIT_OUT, FMT_PROGRAM_BOX, {VERSION9, VERSION_DATE});
  NOTICE(UNIT_OUT);
  PARAMS.MSEC = MSEC_NO_PARAM;
  limit_report();

  // Comes after flow.out is open, as it reports there, and before the write to the VERS unit that
  // follows, as it opens and positions that unit.
  IO();
  fio::write(UNIT_VERSFILE, FMT_VERS_MAIN, {VERSION9, VERSION_DATE});

  // A reference into the shared input state, so the title read here remains available to the
  // output writers.
  FStr<80>& title = INPST.TITLE;
  // Consumes the first record, so INPUT starts with the second. By now both the listing and the
  // console are open, and the message goes to both.
  if (fio::read(UNIT_INP, FMT_TITLE_READ, {&title}) != fio::IO_OK) {
    fio::write(UNIT_OUT, "(/,A)", {MSG_EMPTY_INPUT});
    fio::write(fio::STDOUT, "(A)", {MSG_EMPTY_INPUT});
    stop_run(EXIT_FAILED);
  }
  fio::write(UNIT_OUT, FMT_TITLE, {title});

  // Stays zero when input errors skip the block below, in which case the whole elapsed time is
  // reported as calculation time.
  double input_time = 0;
  bool run_failed = false;
  INPUT();
  FLOP();
  // The count is tested before RFILE and again after it, because the files can bring errors of
  // their own. The mesh summary needs the element and connection counts of a successful read.
  if (ERRCNT == 0) RFILE();
  if (ERRCNT == 0) {
    fio::write(UNIT_OUT, FMT_MESH_SUMMARY, {DIMS.NEL, DIMS.NELA, DIMS.NCON, DIMS.NOGN});
    if (PMODE != 0) fio::write(UNIT_OUT, FMT_PERM_MOD);
    // A product of zero means at least one of the three is not given. With NXP = 10, NYP = 5, NZP
    // = 0 and a mesh of 200 elements, the order becomes 200 by 1 by 1. This replaces all three
    // values, also those that were given, and makes the order cover exactly NEL positions.
    if (OPTIONS.NXP * OPTIONS.NYP * OPTIONS.NZP == 0) {
      OPTIONS.NXP = DIMS.NEL;
      OPTIONS.NYP = 1;
      OPTIONS.NZP = 1;
    }
    // Runs after the output order has its final values and before the clock for the input phase is
    // read.
    SIN();
    if (PARAMS.MOP(7) != 0) INDATA();
    // Includes the set-up and the optional printout of input data. The option listing below falls
    // into the calculation time.
    input_time = omp_get_wtime() - TWALL0;
    fio::write(UNIT_OUT, FMT_INPUT_TIME, {input_time});
    option_listing();
    // The count is tested once more, since the set-up can also find errors. CYCIT returns false
    // when the run ended on a failure, which makes the exit status a failure even with no input
    // error.
    if (ERRCNT == 0) run_failed = !CYCIT();
  }

  // From here on the code also runs after input errors, so a stopped run still gets its summary
  // and times.
  if (OPTIONS.IVERS != 0) version_summary();
  fio::write(UNIT_OUT, FMT_END_RULE);
  double total = omp_get_wtime() - TWALL0;
  // The remainder after the input phase: 100 seconds in total with 4 of input gives 96, including
  // the writing of the summary.
  double calc = total - input_time;
  for (i64 unit : {UNIT_OUT, fio::STDOUT})
    fio::write(unit, FMT_TIMES, {VERSION9, total, calc, input_time, std::string_view(&PAGE_EJECT, 1)});
  // Pushes out buffered text before the status is returned, so both the listing and the console
  // are complete when the program ends.
  fio::flush_all();
  // A run stopped by input errors is a failed run, and so is one that ended before its end
  // on a failure; ENDFI alone is a normal end.
  bool failed = ERRCNT > ENDFI_READ || run_failed;
  return failed ? EXIT_FAILED : EXIT_NORMAL;
}
