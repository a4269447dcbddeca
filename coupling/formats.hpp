/*
 * Keeps the output layouts apart from the routines that print them, as compile-time strings with
 * no state. Names in FMT_ hold a parenthesised Fortran format, while names in TXT_ hold bare text.
 * A caller such as dump_blocks sends a TXT_ heading through fio::write_list, then its rows through
 * fio::write with an FMT_ layout and a value list. Nothing here ties a layout to its values, so a
 * changed descriptor needs the matching change in the caller's list, in number, order and type.
 */
#pragma once
/// Layouts and messages of the coupling step and the transport (version records, debug
/// listings to runlog.out, warnings and stops), verbatim.
#include <string_view>

namespace cpl_fmt {

// ---- version records
inline constexpr std::string_view FMT_VERS_COUPLE =
    "(6X,'COUPLE    2.4    27 March    2019',6X,'COUPLE TRANSPORT WITH REACTION (els and ns changes)')";
// C++ joins the adjacent literals, so the blank before the first closing quote is what separates
// "conditions" from "from".
inline constexpr std::string_view FMT_VERS_FENRO =
    "(6X,'Get_FENRO_HT_Variables 2.4   21 December 2015',6X,'Extract hydrological and thermal conditions "
    "from flow')";
inline constexpr std::string_view FMT_VERS_MATRIXC =
    "(6X,'MATRIXC_IMPLICIT    2.4     27 Jan 2016',6X,'ASSEMBLE MATRIX FOR SOLUTE TRANSPORT')";
inline constexpr std::string_view FMT_VERS_DIFFUSION =
    "(6X,'DIFFUSION_LHS    1.0     16 Dec 2015',6X,'LHS DIFFUSION MATRIX TERM FOR SOLUTE TRANSPORT')";
inline constexpr std::string_view FMT_VERS_MATRIXG =
    "(6X,'MATRIXG_IMPLICIT    3.2   14 December 2015',6X,'ASSEMBLE MATRIX FOR TRANSPORT IN LIQUID AND GAS "
    "PHASES')";
// MATRIXC_Kdd reaches its version record before it tests ikd_pri, so a component without a
// Kd-and-decay entry gets there too.
inline constexpr std::string_view FMT_VERS_KDD =
    "(6X,'MATRIXC_Kdd  2.0  20  December 2011',6X,'MODIFY TRANPORT MATRIX FOR SPECIES WITH Kd AND DECAY')";
// transport_gas calls matrixg_decay only for a gas with ikd_gas above 0; on that path the record
// depends on such a gas being transported.
inline constexpr std::string_view FMT_VERS_GDECAY =
    "(6X,'matrixg_decay  1.0   1  February 2019',6X,'MODIFY GAS TRANSPORT MATRIX FOR SPECIES WITH Kd AND "
    "DECAY')";
inline constexpr std::string_view FMT_VERS_LINEQC =
    "(6X,'LINEQC    2.10    08 October    2013',6X,'Interface for linear equation solvers MERVO',/,47X,'Can "
    "call a direct solver or a package of ','conjugate gradient solvers')";

// ---- transport solver interface
inline constexpr std::string_view FMT_LQC_TRACE =
    "(/,T2,'At KCYC=',I7,' and ITER=',I5,', IZEROD=',I5,' and ZPROCS = ',A2)";
inline constexpr std::string_view FMT_LQC_OPROCS_OFF =
    "(/,/,' ',15('WARNING-'),/,/,T14,F5.2,'% of the elements on ','the main diagonal of the Jacobian matrix "
    "are zeros',/,'The matrix preprocessor OPROCS = ',A2,' cannot be used',/,' continue execution.')";
// Written just before the run stops. In a 2 x 2 system a zero determinant also leads here: rows
// (1, 2) and (2, 4) have nonzero diagonals, but 1 x 4 - 2 x 2 = 0.
inline constexpr std::string_view FMT_DIAG_ZERO =
    "(2X,'Error: divided by zero in solving',' solute transport equations')";
/// A transport solve that the solver did not report as converged: the step goes on with
/// what it returned (what, index, step, solver code).
inline constexpr std::string_view FMT_SOLVE_WARN =
    "(' WARNING: the transport solve of ',A9,I3,' at KCYC =',I8,' ended with solver code ',I2,'; the step "
    "goes on with its result')";

// ---- consistency of the block counts
inline constexpr std::string_view FMT_NEL_MISMATCH =
    "(/,' Error: the chemistry holds nel =',I7,' grid blocks, the flow NEL =',I7,' elements',/,' STOP "
    "EXECUTION')";

// ---- debug listings of the aqueous pass (MOPR(3) > 0)
inline constexpr std::string_view TXT_STEP_HEAD = " Timestep      Time(s)   ";
inline constexpr std::string_view FMT_STEP_TIME = "(I7,2X,ES13.5)";
inline constexpr std::string_view TXT_RSOURCE = "   ---rsource---";
inline constexpr std::string_view TXT_RHAND_COUPLE = "   ---rhand in COUPLE---";
inline constexpr std::string_view TXT_UT_BEFORE = "   ---ut in COUPLE before transport ---";
// Longer rows wrap by format reversion: 9 components print as 7 values and then 2.
inline constexpr std::string_view FMT_ROW7 = "(7ES12.4)";
inline constexpr std::string_view TXT_COUNTS = " npri,naqx,nmin,ngas,nads,nexc, ne, nw, nh, ns, NEQC";
// The eleven fields match the eleven names in TXT_COUNTS; a count added to one must be added to
// the other.
inline constexpr std::string_view FMT_COUNTS = "(11I5)";
inline constexpr std::string_view TXT_UTOLD = "------utold(i,n)----";
inline constexpr std::string_view TXT_UT = "------ut(i,n)----";
inline constexpr std::string_view TXT_C = "------c(i,n)----";
inline constexpr std::string_view TXT_PRE = "------pre(i,n)----";
inline constexpr std::string_view FMT_ROW5 = "(5ES12.4)";

// ---- debug listing of the aqueous assembly (MOPR(2) > 0)
inline constexpr std::string_view FMT_ASM_HEAD =
    "('      PHIOLD         PHI       SLOLD          SL','         VOL     izonebw')";
inline constexpr std::string_view FMT_ASM_BLOCK = "(5ES12.4,I12)";
inline constexpr std::string_view TXT_ASM_SOURCES = "       GRID        LCOM      G(source) ";
inline constexpr std::string_view FMT_ASM_SOURCE = "(2I10,ES12.4)";
inline constexpr std::string_view TXT_RHAND = "   ---rhand---";
// Only the first injection water is listed below this heading: dump_blocks starts at ub.data() and
// steps by MBOUND through the components.
inline constexpr std::string_view TXT_UB = "   ----ub----";
inline constexpr std::string_view TXT_SIZES = " nel  NPRi      DELTEX      TIMETOT";
// By Fortran's rules a count above 99999 fills its I5 field with asterisks.
inline constexpr std::string_view FMT_SIZES = "(2I5,2ES12.4)";
inline constexpr std::string_view TXT_DARCY = "dar  vel_gas      vel_liquid";
inline constexpr std::string_view TXT_PORE = "Por  vel_gas      vel_liquid";
// Serves both velocity listings, one row per connection, gas before liquid as in the headings.
inline constexpr std::string_view FMT_VEL = "(2ES12.4)";
inline constexpr std::string_view TXT_MATRIX = "   IRN    ICN    CO------MATRIX-----";
// Row, column, coefficient. The aqueous assembly hands over nel + 2 x ncon entries, diagonal
// first: 3 blocks and 2 connections make 7.
inline constexpr std::string_view FMT_TRIPLET = "(I6,I6,E12.4)";

// ---- debug listing of the gas pass (MOPR(2) > 0 at print-out steps)
inline constexpr std::string_view TXT_GAS_MATRIX = "   iRN  ICN    CO-MATRIX for gaseous";
// What follows is rhandg alone; transport_gas adds the gsource term afterwards, while filling R.
inline constexpr std::string_view TXT_GAS_RHS = "   right-hand side for gaseous species";
// listing_system passes one value per call, so each block gets its own line despite the repeat
// count of 5.
inline constexpr std::string_view FMT_GAS_RHS = "(5E12.4)";
// PFUG is the pressure just solved, already floored at PG_FLOOR; pfugold2 is pgas_cur, which
// COUPLE_omp5 sets from pgas_start.
inline constexpr std::string_view TXT_GAS_STATE = "     I,   sg1  ,  phi ,  PFUG, pfugold2";
// listing_state supplies four reals for the six fields; output ends at the first descriptor left
// without a value.
inline constexpr std::string_view FMT_GAS_STATE = "(I5,6E11.3)";

// ---- osmotic membrane option
inline constexpr std::string_view FMT_OSMO_HEAD =
    "('    X(m)           Y(m)         Z(m)       ','H2O_cumul(kg) H2O_flux(kg/s)','    aw(n)       aterm(n) "
    "   ')";
inline constexpr std::string_view FMT_PERMEATE_HEAD = "('   Time(s)     Total H2O (kg/s)     L/day  ')";
inline constexpr std::string_view TXT_OSMO_TIME = " TIMETOT(s) = ";
inline constexpr std::string_view FMT_OSMO_ROW = "(10E14.6,1X)";
inline constexpr std::string_view FMT_PERMEATE_ROW = "(3E14.6,1X)";

// ---- chemistry of the grid blocks (runlog.out and the screen)
inline constexpr std::string_view TXT_DBG_GRID = "grid block";
inline constexpr std::string_view FMT_DBG_BLOCK = "(I5)";
inline constexpr std::string_view FMT_DBG_CS = "(ES12.4)";
// A4 is exactly as wide as TXT_IONIC_IS, and A10 is one wider than the nine characters of
// TXT_IONIC_STIMAX; longer texts would be cut.
inline constexpr std::string_view FMT_IONIC_LIMIT = "(A5,2X,A4,ES10.3,2X,A10)";
inline constexpr std::string_view TXT_IONIC_IS = "IS= ";
inline constexpr std::string_view TXT_IONIC_STIMAX = " > stimax";
inline constexpr std::string_view FMT_ABORT_TIME = "(2X,'Time (seconds) = ',ES11.4)";
inline constexpr std::string_view FMT_ABORT_LOG =
    "(/,2X,'More than 50 chemistry convergence ','failures in one time step',/,2X,'Abort')";
// Same wording as FMT_ABORT_LOG apart from the pointer to chdump.out, so a change to the message
// belongs in both.
inline constexpr std::string_view FMT_ABORT_SCREEN =
    "(/,2X,'More than 50 chemistry convergence ','failures in one time step',/,2X,'Abort: see chdump.out')";

// ---- medium feedback
inline constexpr std::string_view FMT_VERS_PHICHG =
    "(6X,'phichg   2.4     21 August  2015',6X,'Calculate porosity changes from mineral',"
    "'precipitation/dissolution')";
inline constexpr std::string_view FMT_VERS_PERMCHG =
    "(6X,'permchg  2.3      1 June  2015',6X,'Calculate permeability changes due to mineral dis./prec.')";
inline constexpr std::string_view FMT_VERS_LEVSCALE =
    "(6X,'levscale 2.2      18 December  2013',6X,'Scale capillary pressure for porosity and permeability "
    "changes')";
inline constexpr std::string_view FMT_VERS_DRY_MAP =
    "(6X,'DRY_MAP    2.1     12 September 2013',6X,'Map dry-out grid blocks ')";
inline constexpr std::string_view FMT_VERS_DRY_MIN =
    "(6X,'DRY_MIN    3.0     25 November 2015',6X,'Calculate mineral precipitation at dry grid blocks ')";
/// A permeability law whose parameters give no value (law, a, b, the first such block): the
/// blocks of that law keep their permeability; written once per law and run.
inline constexpr std::string_view FMT_PERM_NOVALUE =
    "(' WARNING: permeability law',I2,' with a =',ES11.4,' and b =',ES11.4,' gives no value at block ',A5,"
    "'; such blocks keep their permeability')";

}  // namespace cpl_fmt
