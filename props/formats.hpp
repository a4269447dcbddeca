/*
 * Holds the wording and column layout of what the property routines print and of the records of
 * the CO2 table. The parenthesised strings are Fortran formats: a caller such as gas_fault hands
 * one to fio::write with a list of items, which the edit descriptors consume from left to right.
 * The order, number and kind of items at a call must therefore change together with the string.
 * The strings without parentheses hold no descriptors, so a number to be shown beside one has to
 * be a separate output item.
 */
#pragma once
/// Messages of the property routines: failure lines to flow.out and console texts.
#include <string_view>

namespace props_fmt {

// water and steam
static constexpr std::string_view FMT_SAT_RANGE = "(A1,'TEMPERATURE = ',ES12.5,'  OUT OF RANGE IN SAT ')";
// Takes the temperature alone, whereas the SAT format needs a character item ahead of it for its
// A1.
static constexpr std::string_view FMT_COWAT_RANGE = "(' TEMPERATURE = ',ES12.5,'  OUT OF RANGE IN COWAT')";

// CO2 table: the records of CO2TAB (written by the table generator, read by RCO2TAB)
static constexpr std::string_view FMT_CO2TAB_TITLE = "(A80)";
static constexpr std::string_view FMT_CO2TAB_COUNTS = "(16I5)";
// Five values of 13 columns fill a record, so 12 values take three records (5, 5 and 2). Values
// written this way keep six significant digits.
static constexpr std::string_view FMT_CO2TAB_LIST = "(5(1X,ES12.5))";
// CO2 table: messages
static constexpr std::string_view FMT_CO2TAB_MISSING = "(' FILE *CO2TAB* DOES NOT EXIST --- STOP EXECUTION')";
static constexpr std::string_view FMT_CO2TAB_EXISTS = "(' FILE *CO2TAB*  EXISTS --- OPEN AS AN OLD FILE')";
static constexpr std::string_view FMT_CO2TAB_SHORT = "(' &&&&& ERROR ON FILE *CO2TAB* &&&&& --- STOP')";
// The slash starts a second line, which carries one text item.
static constexpr std::string_view FMT_CO2TAB_BADREAD = "(' &&&&& READ ERROR ON FILE *CO2TAB* &&&&& --- STOP',/,1X,A)";
// Items are NPK, NTK, NSAT, ISAT. The limits are literal text and must follow any change of the
// table dimensions. By the stated rule NPK=100 with NSAT=40 and ISAT=61 does not fit, since 101
// exceeds 100.
static constexpr std::string_view FMT_CO2TAB_SIZE =
    "(' &&&&& ERROR ON FILE *CO2TAB* &&&&& --- NPK=',I6,' NTK=',I6,' NSAT=',I6,' ISAT=',I6,"
    "' DO NOT FIT THE TABLE (2 TO 200 PRESSURES, 2 TO 100 TEMPERATURES, 2 TO 50 SATURATION',"
    "' POINTS, NSAT+ISAT AT MOST NPK, NSAT AT MOST NTK) --- STOP')";
// Name, index and value come twice, first for the entry at fault, then for the one it should
// exceed; equal neighbours fall under this wording too.
static constexpr std::string_view FMT_CO2TAB_ORDER =
    "(' &&&&& ERROR ON FILE *CO2TAB* &&&&& --- ',A,'(',I3,') =',ES12.5,' DOES NOT EXCEED ',A,'(',I3,') =',ES12.5,"
    "'; THE GRID MUST ASCEND --- STOP')";
static constexpr std::string_view FMT_CO2TAB_NONFINITE =
    "(' &&&&& ERROR ON FILE *CO2TAB* &&&&& --- ',A,'(',I3,') =',ES12.5,' IS NOT A FINITE NUMBER --- STOP')";
// Variant for a two-dimensional array, with a second index before the value.
static constexpr std::string_view FMT_CO2TAB_NONFINITE2 =
    "(' &&&&& ERROR ON FILE *CO2TAB* &&&&& --- ',A,'(',I3,',',I3,') =',ES12.5,' IS NOT A FINITE NUMBER --- STOP')";
// Five items: the point number, then T and P of the saturation point, then T and P of the grid
// point.
static constexpr std::string_view FMT_CO2TAB_OFFGRID =
    "(' &&&&& ERROR ON FILE *CO2TAB* &&&&& --- SATURATION POINT',I3,' (T =',ES12.5,', P =',ES12.5,"
    "') IS NOT THE GRID POINT (T =',ES12.5,', P =',ES12.5,') --- STOP')";
// Eight items, with both counts needed twice: NPK, NTK, P(1), NPK, P(NPK), T(1), NTK, T(NTK). Each
// row is 50 columns wide after the 30X, and the 21X pads the row of counts to that width.
static constexpr std::string_view FMT_CO2TAB_BOX =
    "(30X,' *************************************************',/,30X,' *     CO2 PROPERTIES READ FROM FILE CO2TAB      *',/,30X,' *         NPK=',I3,';  NTK=',I3,21X,'*',/,30X,' *  P(1) = ',ES12.5,';  P(',I3,') = ',ES12.5,'  *',/,30X,' *  T(1) = ',ES12.5,';  T(',I3,') = ',ES12.5,'  *',/,30X,' *************************************************')";
static constexpr std::string_view TXT_TMAX_1 = "       Running BRIMA V2.1, maximum T(C) allowed =";
// Differs from the text above only by one more leading blank.
static constexpr std::string_view TXT_TMAX_0 = "        Running BRIMA V2.1, maximum T(C) allowed =";
// GasMixProp returns false after an NCG failure without a message of its own.
static constexpr std::string_view FMT_NCG_RANGE =
    "(' TEMPERATURE = ',ES12.5,'  PRESSURE = ',ES12.5,'  OUT OF RANGE IN NCG (DENSE CO2 OFF THE TABLE GRID)')";

// brine and salt
static constexpr std::string_view FMT_SATB_RANGE =
    "('  TEMPERATURE =',ES12.5,'  SALT FRACTION = ',ES12.5,'  OUT OF RANGE IN SATB ')";
static constexpr std::string_view FMT_COBRI_RANGE =
    "('  TEMPERATURE =',ES12.5,'  SALT FRACTION = ',ES12.5,'  OUT OF RANGE IN COBRI ')";
static constexpr std::string_view TXT_DENLIQ_SAT = "error in cal Psatw (call SAT)";
static constexpr std::string_view TXT_DENLIQ_SATB = "error in cal Psat (call Satb)";
static constexpr std::string_view TXT_DENLIQ_COBRI = "error in cal Db  & Hb (call Cobri)";

// mutual solubility
static constexpr std::string_view FMT_PVTCX_NOCONV = "(' at *',A5,'* have iteration failure in PVTCX')";
// The last item is the routine name; A without a width takes the length of the text.
static constexpr std::string_view FMT_PVTCX_RANGE =
    "(' TEMPERATURE = ',ES12.5,'  PRESSURE = ',ES12.5,'  SALT FRACTION = ',ES12.5,'  OUT OF RANGE IN ',A)";
static constexpr std::string_view FMT_FUGA_RANGE =
    "(' TEMPERATURE = ',ES12.5,'  PRESSURE = ',ES12.5,'  MOLAR VOLUME = ',ES12.5,'  Z = ',ES12.5,"
    "'  OUT OF RANGE IN FUGA')";

// gas phase
static constexpr std::string_view FMT_GAS_RANGE =
    "(' TEMPERATURE = ',ES12.5,'  PRESSURE = ',ES12.5,'  WATER FRACTION = ',ES12.5,'  OUT OF RANGE IN ',A)";

// thermal conductivity
static constexpr std::string_view FMT_THCOND_HEAD =
    "(/,1X,12('**********'),/,' Optional CO2 Thermal Conductivity:',' Invoked by linking thcondsubs',/,'   IE(10) =',I2,': Controls calculation of  CO2 thermal conductivity',/,'          = 0: Do nothing, use CWET and CDRY from ROCKS block',/,'          = 1: Calculate CON1 and CON2 from rock, brine, and CO2 thermal conductivities, using',/,'               CWET for rock thermal conductivity, RKS ',/,'               CDRY for pore shape factor, ALPHA',/,'           =2: Calculate CON1 and CON2 using CWET from ROCKS block and a scaled CDRY that depends on CO2 density, using',/,'               CDRY for gas-like CO2 ',/,'               FE(11), FE(12),..., FE(11+NM-1) for liquid-like CO2 ',/)";
// F8.5 shows ALPHA up to 99.99999; a larger value prints as asterisks.
static constexpr std::string_view FMT_THCOND_MAT1 = "(' For material ',A5,'  CWET (RKS) =',F8.3,'   CDRY (ALPHA) =',F8.5)";
static constexpr std::string_view FMT_THCOND_CWET = "(' ERROR: CWET=',F8.3,' Must be > 0 ')";
static constexpr std::string_view FMT_THCOND_WARN1 =
    "(' Warning: ALPHA = RKS, check that CDRY is not ','input as zero or blank, or is not input at all (nad=0)',/,' Code will use CWET as effective conductivity ')";
static constexpr std::string_view FMT_THCOND_MAT2 =
    "(' For material ',A5,'  CWET=',F8.3,3X,'CDRY (CDRYgas) =',F8.3,'   FE(',I2,') (CDRYliq) =',F8.3)";
// Same items with a three-digit index. By the heading's FE(11+NM-1), material 90 uses FE(100),
// which would overflow the I2 above into asterisks.
static constexpr std::string_view FMT_THCOND_MAT2W =
    "(' For material ',A5,'  CWET=',F8.3,3X,'CDRY (CDRYgas) =',F8.3,'   FE(',I3,') (CDRYliq) =',F8.3)";
static constexpr std::string_view FMT_THCOND_WARN2 =
    "(' Warning: CDRY = CWET, check that CDRY is not ','input as zero or blank, or is not input at all (nad=0)',/,' Code will use CWET as effective conductivity ')";
// Rules off the block with 120 asterisks, matching the line that opens the heading.
static constexpr std::string_view FMT_THCOND_END = "(1X,12('**********'))";
static constexpr std::string_view FMT_THCOND_BADOPT = "(/,' ERROR: IE(10)=',I2,' is not an option ')";
static constexpr std::string_view FMT_THCOND_NOINIT =
    "(' ERROR: THCOND CALLED BEFORE ITS START-UP (thcond_init) --- STOP')";

}  // namespace props_fmt
