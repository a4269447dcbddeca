/*
 * Supplies the text side of the readers' and fits' output: Fortran format strings, which
 * fio::write fills with values, and plain texts, which go out through fio::write_list or serve as
 * the message of a read error. A format and its caller form a contract, because the items passed
 * must match the edit descriptors in order and type. Leading and trailing blanks belong to the
 * texts, so similar ones that differ in a blank are not interchangeable. The constants hold no
 * state and are inline, so several sources can include them without duplicate definitions.
 */
#pragma once
/// Layouts and messages of the thermodynamic-database readers and the log K fits, kept
/// exactly as runlog.out, chemical.out and the console show them.
#include <string_view>

// ---- version records
inline constexpr std::string_view FMT_VERS_READTHERM =
    "(6X,'readtherm_hkf 2.2      15 December  2015',6X,'Read chemical thermodynamic database')";

// ---- log K check, fit and fit check
inline constexpr std::string_view FMT_LOGK_LINE = "(5X,'log(K) ',A20,8F10.4)";
// The blanks are counted so that the values start in column 33, as in FMT_LOGK_LINE: 5 + 15 + 12
// here against 5 + 7 + 20 there. FMT_LOGK_MORE skips the same 32 columns, so a change to one
// layout needs the same change in the other two.
inline constexpr std::string_view FMT_FITTED_LINE = "(5X,'  fitted data  ',12X,8F10.4)";
/// Further grid values of a grid of more than eight temperatures, under the first eight.
inline constexpr std::string_view FMT_LOGK_MORE = "(32X,8F10.4)";
// chklogk writes this when exactly one grid value is present, for example seven of eight missing,
// and then copies that value to all grid points.
inline constexpr std::string_view FMT_CAUTION_CONST =
    "(6X,'* Caution! Constant log(K) is used with temperature: ',A20)";
// Written when some values are missing but at least two remain. The two quoted pieces print as one
// sentence because the second brings its own leading blank.
inline constexpr std::string_view FMT_INCOMPLETE =
    "(6X,'* Incomplete log(K) data with temperature is',' extrapolated by fitting: ',A20)";
// Used when all grid values are missing; the name follows as a second item and the run stops.
inline constexpr std::string_view MSG_NO_LOGK = " Stop! Log(K) values are not available: ";
// fitlogk writes this to the console when no grid value is usable, and the run stops after it. The
// two slashes put blank lines above the text.
inline constexpr std::string_view FMT_NO_FIT_DATA = "(/,/,5X,'Warning: no log(K) data for: ',A20)";
// Written when the LU factorisation of the normal matrix reports an error, which happens when two
// of its columns are not independent at the given temperatures.
inline constexpr std::string_view FMT_SINGULAR_FIT =
    "(/,5X,'Error: the log(K) fit of ',A20,' is singular',' (repeated grid temperatures?) - stop')";
// The first number is the temperature of the last change of curvature, the second the excess over
// the tolerance in percent of the mean slope. With slope 0.01 the tolerance is 0.0008, so a
// deviation of 0.0018 prints 100 * 0.001 / 0.01 = 10.000.
inline constexpr std::string_view FMT_OSCILLATE =
    "(6X,'* Log(K) regression equation may oscillate at:',F10.2,'(C)  % Dev. from tolerance:',F10.3)";

// ---- native database reader
inline constexpr std::string_view MSG_START_READ = "   --> Start reading thermodynamic database: ";
inline constexpr std::string_view MSG_FINISHED_READ = "   --> Finished reading thermodynamic database";
inline constexpr std::string_view MSG_OPEN_FAILED = "Error in opening database file: ";
inline constexpr std::string_view MSG_STOP_WORD = "stop";
inline constexpr std::string_view MSG_NO_HEADER_END = " Cannot find end-of-header record in thermo database";
inline constexpr std::string_view MSG_BAD_NFIT = "Error reading number of coefficients in database: stop";
// The limits 0 and 5 are part of the text, so a change of the permitted range has to be made here
// as well.
inline constexpr std::string_view MSG_NFIT_RANGE = "  Number of log(K) coefficients must lie between 0 and 5, found:";
inline constexpr std::string_view MSG_BAD_TEMPS = "Error reading temperature data in database: stop";
inline constexpr std::string_view MSG_TEMPS_ORDER = "  Temperatures must be given in increasing order";
inline constexpr std::string_view MSG_TOO_MANY_TEMPS = "  Too many temperature points in database!";
inline constexpr std::string_view MSG_MAX_ALLOWED_T = "  Maximum allowed is: ";
inline constexpr std::string_view MSG_MAX_ALLOWED = "  Maximum allowed is:";
// The counterpart for chemical.out, without the two leading blanks of the runlog.out text.
// db_secondary_species pairs the two in this way when the complexes exceed MAQX.
inline constexpr std::string_view MSG_MAX_ALLOWED_CO = "Maximum allowed is:";
inline constexpr std::string_view MSG_TOO_MANY_PRI = "  Too many components are specified in this run";
inline constexpr std::string_view MSG_TOO_MANY_PRI_CO = "Too many components are specified in this run";
inline constexpr std::string_view MSG_ERR_PRI = "Error reading primary species in database: stop";
inline constexpr std::string_view MSG_ERR_AQX = "Error reading secondary species: stop";
inline constexpr std::string_view MSG_ERR_MIN = "Error reading minerals: stop";
inline constexpr std::string_view MSG_ERR_GAS = "Error reading gases: stop";
inline constexpr std::string_view MSG_ERR_ADS = "Error reading adsorbed species: stop";
// This text and the next are both 34 characters long, so what is printed after them starts in the
// same column.
inline constexpr std::string_view MSG_RECORD_START = " Input record starting with:      ";
// The wording covers both cases because a reader sets LASTNAME after a successful read: when the
// name record itself fails, LASTNAME still holds the record before it.
inline constexpr std::string_view MSG_RECORD_NAME = " Current or previous record name: ";
// The species name is printed between this text and the next, whose leading blanks set it apart.
inline constexpr std::string_view MSG_PRI_MISSING1 = "Error: The primary species:    ";
inline constexpr std::string_view MSG_PRI_MISSING2 = "    is not found in the thermo database";
inline constexpr std::string_view MSG_ABORTED = "Execution aborted - stop   ";
inline constexpr std::string_view MSG_TOO_MANY_AQX = "  Too many derived aq. species in THERMOK.DAT";
inline constexpr std::string_view MSG_TOO_MANY_AQX_CO = "Too many derived aq. species in THERMOK.DAT";
inline constexpr std::string_view MSG_AQX_MISSING1 = "Error: The defined secondary species:    ";
inline constexpr std::string_view MSG_AQX_MISSING2 = "               is not found in the database";
inline constexpr std::string_view MSG_TOO_MANY_MIN = "  Too many minerals are specified in this run";
inline constexpr std::string_view MSG_TOO_MANY_MIN_CO = "Too many minerals are specified in this run";
inline constexpr std::string_view MSG_MIN_HEAD1 = "  Mineral       ";
inline constexpr std::string_view MSG_MIN_HEAD2 = "Molar volume (liters/mol)";
// ES12.5 keeps one digit before the decimal point, so a volume of 0.0369 prints as 3.69000E-02 and
// small volumes lose no digits.
inline constexpr std::string_view FMT_MIN_VOLUME = "(1X,A25,1X,ES12.5)";
inline constexpr std::string_view MSG_MINERAL = "  Mineral:";
inline constexpr std::string_view MSG_COMPS_MISSING = "  Components missing:";
inline constexpr std::string_view MSG_COMP_MISSING = "  Component missing:";
inline constexpr std::string_view MSG_STOP = "STOP";
inline constexpr std::string_view MSG_MINERAL_NF = " Mineral:";
inline constexpr std::string_view MSG_NOT_FOUND = " Not found in database - stop";
// The two plain A fields take their items at full length, first the database and then the kind of
// species; A20 takes the name. The slash splits the message into two lines.
inline constexpr std::string_view FMT_DB_TWICE =
    "(1X,'Error: the thermodynamic database ',A,' defines the ',A,' ',A20,' twice',/,1X,'       (a second entry would silently replace the first) - stop')";
inline constexpr std::string_view MSG_ZERO_VMOL = "zero molar volume for mineral ";
inline constexpr std::string_view MSG_CHECK_DB = "check the database";
inline constexpr std::string_view MSG_TOO_MANY_GAS = "  Too many gases specified in this run";
inline constexpr std::string_view MSG_GAS = "  Gas:";
inline constexpr std::string_view MSG_GAS_COMPS = "  One or more components missing - stop";
inline constexpr std::string_view MSG_GAS_NF = " Gas:";
inline constexpr std::string_view MSG_TOO_MANY_ADS1 = "  Too many adsorption species specified in";
inline constexpr std::string_view MSG_TOO_MANY_ADS2 = " this run";
inline constexpr std::string_view MSG_TOO_MANY_ADS1_CO = " Too many adsorption species specified";
inline constexpr std::string_view MSG_TOO_MANY_ADS2_CO = " in this run";
inline constexpr std::string_view MSG_MAX_ALLOWED_ADS_CO = " Maximum allowed is:";
inline constexpr std::string_view MSG_ADS_NF = " Ads.species:";
// Ends in a colon because add_dissolved_gas passes the limit MAQGAS as the next item.
inline constexpr std::string_view MSG_TOO_MANY_AQGAS = "  Too many dissolved-gas species in this run, maximum allowed is:";
inline constexpr std::string_view MSG_LIST_AQX = " --- List of all possible aqueous complexes --- ";
// Appears when the run lists its complexes, after the list of candidates; an automatic selection
// ends with the candidates alone.
inline constexpr std::string_view MSG_SEL_AQX = " --- Aqueous complexes selected -------------- ";
inline constexpr std::string_view MSG_LIST_ADS = " --- List of all possible surface complexes --- ";
inline constexpr std::string_view MSG_SEL_ADS = " --- Surface complexes selected -------------- ";
inline constexpr std::string_view MSG_LIST_END = " ---------------------------------------------- ";
// Takes one name per call, since the listings loop over the species and write a line for each.
inline constexpr std::string_view FMT_LIST_NAME = "(10X,A20)";
inline constexpr std::string_view FMT_PITZER_DISABLED =
    "(/,/,'  The thermodynamic database contains Pitzer ion interaction',/,'  coefficients but the Pitzer option is not enabled.',/,'  MOPR(21) should be > 0.  Run stopped.',/,/)";

// ---- pressure-temperature grid database reader
inline constexpr std::string_view FMT_VERS_READTHERM_XPT =
    "(6X,'readtherm_xpt 1.0      24 October    2019',6X,'Read chemical thermodynamic database')";
inline constexpr std::string_view MSG_XPT_NO_HEADERS =
    "Not all file headers found (nprim, ntemp, npress): stop";
inline constexpr std::string_view MSG_XPT_BAD_COUNT =
    "Error reading a grid count of the database header: stop";
inline constexpr std::string_view MSG_TOO_MANY_PRESS = "  Too many pressure points in database!";
inline constexpr std::string_view MSG_XPT_FEW_POINTS =
    "  The grid database needs at least two temperatures and two pressures, found:";
// The limit 36 is written into the text and does not follow a constant, so it must be kept in step
// with the check that uses it.
inline constexpr std::string_view MSG_XPT_NTEMPLV =
    "  The liquid-vapour line needs 1 to 36 temperatures, found:";
inline constexpr std::string_view MSG_XPT_ERR_TEMPS = "Error reading header with temperatures: stop";
inline constexpr std::string_view MSG_XPT_ERR_PRESS = "Error reading header with pressures: stop";
inline constexpr std::string_view MSG_XPT_NO_AGAMMA = "Cannot find A-gamma records in file: stop";
inline constexpr std::string_view MSG_XPT_NO_BGAMMA = "Cannot find B-gamma records in file: stop";
inline constexpr std::string_view MSG_XPT_NO_BINACL = "Cannot find BINACL records in file: stop";
inline constexpr std::string_view MSG_XPT_NO_BIL = "Cannot find BIL records in file: stop";
inline constexpr std::string_view MSG_XPT_ERR_DH = "Error reading Debye-Huckel parameters in database: stop";
// The first half of one sentence; the second half is the next constant, which therefore starts
// with a blank.
inline constexpr std::string_view MSG_XPT_NO_CHARGE1 = "Cannot find header with 'charge' at top of";
inline constexpr std::string_view MSG_XPT_NO_CHARGE2 = " primary species list: stop";
inline constexpr std::string_view MSG_TOO_MANY_DBPRI = "  Too many primary species in the database";
inline constexpr std::string_view MSG_TOO_MANY_DBPRI_CO = "Too many primary species in the database";
inline constexpr std::string_view MSG_TOO_MANY_AQX_XPT = "  Too many derived aq. species in the thermo DB";
inline constexpr std::string_view MSG_TOO_MANY_AQX_XPT_CO = "Too many derived aq. species in the thermo DB";
inline constexpr std::string_view MSG_NO_DESIGNATION = "No P-T:All or L-V designation given for:";
inline constexpr std::string_view MSG_XPT_BAD_COMPONENT =
    "Error: a component number outside the primary species of the database in: ";
inline constexpr std::string_view MSG_XPT_NO_SURFACE =
    "Error: the pressure-temperature grid database holds no surface complexes (use MOPR(17) = 0) - stop";
