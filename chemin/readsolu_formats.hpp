/*
 * Holds the Fortran-style layouts and plain texts with which the reader of solute.inp echoes what
 * it understood and explains why it stops. FMT_ strings are layouts whose edit descriptors consume
 * the values passed with them, in order, so a layout and its write call must change together. MSG_
 * strings have no descriptors and go out through list-directed writes. The arrays are indexed
 * directly by an input flag, so the position of an entry is its meaning. Everything is an inline
 * constant, so the header can be included in several sources without duplicate definitions.
 */
#pragma once
/// Layouts and texts of READSOLU (solute.inp, its echo solute.out, runlog.out).
#include <string_view>

#include "common/types.hpp"

namespace solufmt {

inline constexpr std::string_view FMT_VERS =
    "(6X,'READSOLU 2.4      8 February  2017',6X,'Read input data for solute transport')";
// Goes to standard output, once solute.inp and the two listings have been opened.
inline constexpr std::string_view MSG_READING = "   --> reading solute transport input (solute.inp)";
inline constexpr std::string_view MSG_BANNER = " QUARVENTIS V4.13omp ";
inline constexpr std::string_view MSG_SOLUTE_OUT = ": solute.out";
inline constexpr std::string_view MSG_RUNLOG_OUT = ": runlog.out";
inline constexpr std::string_view MSG_START = " ---> start reading solute.inp";
// Goes to standard output, since solute.out is not yet open when the input is found missing.
inline constexpr std::string_view MSG_NO_SOLUTE_INP =
    "   --> solute.inp does not exist: the reactive-transport controls are needed - stop";
// The leading 1X keeps the first column blank, and the width of 82 equals the slice of the title
// record passed to it.
inline constexpr std::string_view FMT_TITLE = "(1X,A82)";
inline constexpr std::string_view FMT_WRITING = "(/,17X,'****** Writing solute transport input ******',/)";

// ---- options
inline constexpr std::string_view FMT_OPTIONS_HEAD =
    "(/,1X,'Options for controlling chemical calculations:',/,1X,43('*'))";
// The heading line for ICOUPL = 0. ICOUPL = 3 starts with the same words but has its own layout,
// because its second line includes flow.
inline constexpr std::string_view FMT_ICOUPL0 =
    "(2X,'Using full sequential iterative approach')";
inline constexpr std::string_view FMT_ICOUPL1 = "(2X,'Using sequential partly-iterative approach')";
// Second line for both ICOUPL 0 and 1, written by a separate call after either heading.
inline constexpr std::string_view FMT_NOT_FLOW = "(4X,'between transport and chemistry (not flow)')";
inline constexpr std::string_view FMT_ICOUPL2 = "(2X,'Using sequential non-iterative approach')";
inline constexpr std::string_view FMT_ICOUPL3 =
    "(2X,'Using full sequential iterative approach',/,4X,'between transport, chemistry, and flow')";
// Printed for solver 5 and also for 0, which is stored unchanged.
inline constexpr std::string_view FMT_ITRSOLV_DEFAULT = "(2X,'BiConjugate Gradient Squared Solver (5 = default)')";
// Two digits suffice: after the range checks only 2, 3 and 4 reach this layout.
inline constexpr std::string_view FMT_ITRSOLV = "(2X,'Transport Solver = ',I2,' See FENRO2 V2 Manual')";
/// A transport solver number that names no solver (6, negative): the default solver is used.
inline constexpr std::string_view FMT_ITRSOLV_NONE =
    "(2X,'WARNING: Transport Solver = ',I3,' names no solver; the default solver 5 is used')";
inline constexpr std::string_view FMT_NDHIT0 = "(2X,'Default 1 Iteration: DH and Chemical Solver')";
// Printed for any nonzero NDHIT, without the number. A negative entry gets this line too, although
// it is then stored as 1.
inline constexpr std::string_view FMT_NDHIT = "(2X,'Iterations: DH and Chemical Solver')";
inline constexpr std::string_view FMT_IGASTR = "(2X,'Flag for gas species transport (0=off/1=on)=',I3)";
inline constexpr std::string_view FMT_ISPECP0 =
    "(2X,'Print chemical speciation results',' at each grid block and each time step:  No')";
inline constexpr std::string_view FMT_ISPECP1 =
    "(2X,'Print chemical speciation results',' at each grid block and each time step:  Yes')";
// Covers every ISPECP other than 0 and 1, negative values included.
inline constexpr std::string_view FMT_ISPECP_OTHER =
    "(2X,'Print chemical speciation results',' at specified grid blocks and specified times')";
/// IPOROP 0..3
inline constexpr std::string_view FMT_IPOROP[] = {
    "(2X,'Not calculating porosity and ','permeability changes due to mineral dis/pre')",
    "(2X,'Calculate porosity and permeability changes ','and affect fluid flow ')",
    "(2X,'Monitor porosity and permeability changes ','but do not affect fluid flow ')",
    "(2X,'Calculate porosity and permeability changes ','and update liquid saturation due to porosity changes ')"};
/// IRXSRC 0..3
inline constexpr std::string_view FMT_IRXSRC[] = {
    "(2X,'CO2 and H2O reaction sources are not considered',' in flow ')",
    "(2X,'CO2 reaction sources included in',' flow (CARVEL, HALVOR, or BRIMA modules)')",
    "(2X,'CO2 and H2O reaction sources included in flow',' (H2O for all EOS; CARVEL, HALVOR, or BRIMA modules)')",
    "(2X,'Mineral CO2 and H2O reaction sources included in',' flow (H2O for all EOS; CARVEL, HALVOR, or BRIMA modules)')"};
// Chosen by IDENRX = 2 alone; every other value gets the layout that follows.
inline constexpr std::string_view FMT_IDENRX2 =
    "(2X,'Consider aqueous density changes due to ',' reactions (only for BRIMA module now')";
inline constexpr std::string_view FMT_IDENRX =
    "(2X,'Do not consider aqueous density changes due to ',' reactions')";

// ---- constraints
inline constexpr std::string_view FMT_CONSTRAINTS_HEAD = "(/,1X,'Constraints for chemistry solver:',/,1X,33('*'))";
inline constexpr std::string_view FMT_SLMINC = "(2X,'Minimum liquid saturation = ',ES11.4)";
inline constexpr std::string_view FMT_NO_COURANT = "(2X,'No Courant number limitation on transport time steps')";
// Used for a positive factor. F5.2 has room for values up to 99.99, so 0.5 appears as 0.50.
inline constexpr std::string_view FMT_COURANT_BOTH =
    "(2X,'Transport time steps for aq. species and gaslimited by ',F5.2,' x  Courant number')";
// Used for a negative input factor; the caller passes its absolute value, so no minus sign is
// printed.
inline constexpr std::string_view FMT_COURANT_AQ =
    "(2X,'Transport time steps for aq. species limited by ',F5.2,' x  Courant number')";
inline constexpr std::string_view FMT_STIMAX = "(2X,'Maximum stoichiometric ionic strength = ',ES11.4)";
// The refused value is part of the message because the stop comes before the normal echo of this
// limit.
inline constexpr std::string_view FMT_STIMAX_BAD =
    "(/,1X,'Error: the maximum stoichiometric ionic strength must be positive, it is ',ES11.4,' - stop')";

// ---- file names
inline constexpr std::string_view FMT_FILES_HEAD = "(/,1X,'Input and output file names:',/,1X,27('*'))";
// The A20 fields here and below match the 20-character names they print; a longer field would only
// add blanks.
inline constexpr std::string_view FMT_DBNAME = "(2X,'Thermo. database: ',A20,1X)";
inline constexpr std::string_view FMT_ITER_FILE = "(2X,'Iteration info:   ',A20)";
inline constexpr std::string_view FMT_AQ_FILE = "(2X,'Plot aqueous:     ',A20)";
inline constexpr std::string_view FMT_MIN_FILE = "(2X,'Plot minerals:    ',A20)";
inline constexpr std::string_view FMT_GAS_FILE = "(2X,'Plot gas:         ',A20)";
inline constexpr std::string_view FMT_TIME_FILE = "(2X,'Plot time series: ',A20)";
// The slash inside the layout starts a second line, so one write gives both the refusal and the
// rule behind it.
inline constexpr std::string_view FMT_FILE_TAKEN =
    "(/,1X,'Error: the result file name ',A20,' names an input or another result file of the run',/,1X,'       (input files, listings and result files need names of their own) - stop')";
inline constexpr std::string_view FMT_FILE_PATH =
    "(/,1X,'Error: the result file name ',A20,' is not a plain file name of the working directory',/,1X,'       (it must not be blank nor contain a path separator) - stop')";
// For a name that passed the checks but whose file could not be opened, and also for the
// fixed-name files chosen by MOPR(8).
inline constexpr std::string_view FMT_FILE_OPEN =
    "(/,1X,'Error: the result file ',A20,' cannot be created - stop')";

// ---- weighting, convergence, output control
inline constexpr std::string_view FMT_WEIGHT_HEAD =
    "(/,1X,'Time/space weighting factors and diffusion',' coefficients:',/,1X,55('*'))";
// One line of names over one line of four values: two weights with F10.2, then two diffusion
// coefficients with ES11.3. DIFUN appears without its sign, and MEMFAC, DIFADD and MEMEXP are not
// echoed.
inline constexpr std::string_view FMT_WEIGHTS = "(2X,'     WTIME      WUPC    DIFUN     DIFUNG ',/,2X,2F10.2,2ES11.3)";
inline constexpr std::string_view FMT_CONV_HEAD = "(/,1X,'Convergence tolerance data:',/,1X,26('*'))";
// Shows the limit in force, which is 1 under ICOUPL = 2 even when the record gives more.
inline constexpr std::string_view FMT_MXITTR = "(2X,'Maximum iterations for solving transport    =',I5)";
inline constexpr std::string_view FMT_TOLTR = "(2X,'Relative tolerance for solving transport    =',ES10.3)";
inline constexpr std::string_view FMT_MXITCH = "(2X,'Maximum iterations for whole chemical system=',I5)";
// I0 takes just the width the number needs, so the value sits in the sentence without padding,
// whatever its size or sign.
inline constexpr std::string_view FMT_MXITCH_RANGE =
    "(/,1X,'Error: MXITCH = ',I0,': the chemical system needs at least one iteration',' (MXITCH 1 or more) - stop')";
inline constexpr std::string_view FMT_TOLCH = "(2X,'Relative tolerance for whole chemical system=',ES10.3)";
// Takes no values: the text is fixed and does not depend on the input.
inline constexpr std::string_view FMT_MASS_ACTION = "(2X,'(absolute mass action tolerance set at min. 1.E-6)')";
// Shows 1.000E-08 when the record gives zero or a negative number, because the replacement is made
// before the echo.
inline constexpr std::string_view FMT_TOLMB = "(2X,'Absolute mass balance tolerance   =',ES10.3)";
inline constexpr std::string_view FMT_TOLSSC = "(2X,'Rel. conc change tolerance for steady-state =',ES10.3)";
inline constexpr std::string_view FMT_TOLSSR =
    "(2X,'Rel. diss/ppt rate change tolerance for steady-state =',ES10.3)";
inline constexpr std::string_view FMT_OUTPUT_HEAD = "(/,1X,'Printout/output control flags:',/,1X,29('*'))";
// Holds ten I5 fields for the ten values of the record, in reading order. NWFREQ appears without
// its sign, whereas a negative list count is shown as entered, since the names behind it have not
// been counted yet.
inline constexpr std::string_view FMT_OUTPUT_FLAGS =
    "(2X,'Writing frequency in time           =',I5,/,2X,'Number of nodes to output in time file =',I5,/,2X,'Number of primary species (total amounts)',' to output in time/plot files =',I5,/,2X,'Number of minerals to output time/plot files =',I5,/,2X,'Number of aqueous species to output time/plot files =',I5,/,2X,'Number of adsorbed species to output time/plot files =',I5,/,2X,'Number of exchange species to output time/plot files =',I5,/,2X,'ICONFLAG(0=mol/kg H2O,1=mol/L,2=mg/L,3=mg/kg H2O(~ppm))=',I5,/,2X,'MINFLAG(0=change in mol/m3, 1=change in volume',' fraction,',/,10X,'2=current volume fraction,',' 3=change in volume%',' 4=mol/m3 from prior time)',' 5=current mol/m3)',I5,/,2X,'IGASFLAG(0=partial pressure (bars),1=mol fraction) =',I5)";
/// Unit texts of ICONFLAG 0..3 and MINFLAG 0..5.
inline constexpr std::string_view CONC_UNITS[] = {"mol/kg H2O", "mol/L", "mg/L", "ppm"};
// The length of this table is also the range check on MINFLAG: adding an entry makes the next flag
// value valid. Flag 2 selects "Volume fraction".
inline constexpr std::string_view MIN_UNITS[] = {"Change in mol/m^3 medium", "Change in volume fraction",
                                                 "Volume fraction", "Change in volume %",
                                                 "mol/m^3 change from prior time", "mol/m^3 total"};

}  // namespace solufmt
