/*
 * Holds the texts as Fortran-style format strings, which the callers hand to the message routine
 * with a list of values. The values are matched to the edit fields by position alone, so a change
 * to a text must keep the number, order and kind of its fields or change the callers too. Texts
 * with a row of asterisks report errors and those with WWWWW report warnings. A5 fields take the
 * five-character names of blocks, elements and domains, and a plain A takes text of any length.
 */
#pragma once
/// Messages of the flow input and set-up about values it cannot take: beyond the capacities
/// of the tables, or inconsistent. Each counts as one input error; nothing is stored past
/// a table.
#include <string_view>

// The values are block, quantity, number found, capacity and number kept. The 101st INDOM record,
// with MINDOM = 100, gives 101, 100 and 100. Callers report the first excess only, or each surplus
// record would repeat the text.
constexpr std::string_view MSG_OVER_CAPACITY =
    "(/,' ***** INPUT ERROR IN BLOCK *',A5,'*: ',A,' =',I8,' EXCEEDS THE CAPACITY OF',I8,/,'       ONLY THE FIRST',I8,' VALUES ARE KEPT')";
// Seven values: the name, the number given and its upper limit, then the four built-in dimensions.
constexpr std::string_view MSG_DIMENSION =
    "(/,' ***** INPUT ERROR IN BLOCK *MULTI*: ',A,' =',I5,' IS OUTSIDE THE ALLOWED RANGE 1 TO',I3,/,'       THE BUILT-IN DIMENSIONS NK =',I2,', NEQ =',I2,', NPH =',I2,', NB =',I3,' ARE KEPT')";
// A name is three characters and two digits, five in all, so number 100 no longer fits.
constexpr std::string_view MSG_NAME_NUMBER =
    "(/,' ***** INPUT ERROR IN BLOCK *',A5,'*: GENERATED NUMBER',I8,' OF NAME ',A3,' DOES NOT FIT ITS TWO',' COLUMNS (0 TO 99) --- ITEM NOT WRITTEN')";
// ES12.4 shows 1.5 as 1.5000E+00. The test in block_rocks asks whether the value lies in the range
// and negates the answer, so a value that is not a number is reported too.
constexpr std::string_view MSG_ROCK_POROSITY =
    "(/,' ***** INPUT ERROR IN BLOCK *ROCKS*: DOMAIN *',A5,'* HAS POROSITY POR =',ES12.4,'; A POROSITY',' LIES BETWEEN 0 AND 1')";
constexpr std::string_view MSG_INCON_POROSITY =
    "(/,' ***** INPUT ERROR: FILE *INCON* GIVES ELEMENT *',A5,'* THE POROSITY',ES12.4,'; A POROSITY',' LIES BETWEEN 0 AND 1')";
constexpr std::string_view MSG_BAD_DOMAIN_NUMBER =
    "(/,' ***** INPUT ERROR: ELEMENT *',A5,'* NAMES DOMAIN NUMBER',I4,', BUT ONLY',I4,' DOMAINS ARE DEFINED')";
// Has no leading line break, so several of these follow each other without blank lines.
constexpr std::string_view MSG_UNKNOWN_DOMAIN =
    "(' REFERENCE TO UNKNOWN MATERIAL ',A5,' AT ELEMENT *',A5,'* --- WILL IGNORE ELEMENT')";
// Gives both positions, so the two entries can be found in the mesh.
constexpr std::string_view MSG_DUPLICATE_ELEMENT =
    "(/,' ***** INPUT ERROR: ELEMENT NAME *',A5,'* IS GIVEN TWICE (ELEMENTS',I7,' AND',I7,')')";
constexpr std::string_view MSG_BAD_ZONE =
    "(/,' ***** INPUT ERROR: ELEMENT *',A5,'* NAMES ZONE LINE',I10,', BUT',I2,' ZONE LINES ARE DEFINED')";
// Distances from a zone line are expressed in widths, as the next message shows, and that needs a
// width above zero.
constexpr std::string_view MSG_ZONE_WIDTH =
    "(/,' ***** INPUT ERROR: ZONE LINE',I2,' OF BLOCK *POISE* HAS WIDTH',ES12.4,'; IT MUST BE POSITIVE')";
// A value of 1.25 means the element lies a quarter of a width beyond the limit.
constexpr std::string_view MSG_ZONE_OUTSIDE =
    "(/,' ***** INPUT ERROR: ELEMENT *',A5,'* LIES',ES12.4,' WIDTHS FROM ZONE LINE',I2,' (AT MOST 1 ALLOWED):',' ITS ZONE WEIGHT WOULD BE NEGATIVE')";
constexpr std::string_view MSG_ZERO_AREA =
    "(/,' ***** INPUT ERROR: CONNECTION',I7,' (',A5,'-',A5,') HAS AREA',ES12.4,'; DIRECTION VECTORS NEED A',' POSITIVE AREA')";
// The default order that MAIN sets, NEL by 1 by 1, covers the mesh exactly.
constexpr std::string_view MSG_ORDER =
    "(/,' ***** INPUT ERROR: OUTPUT ORDER OF BLOCK *OUTPT* COVERS NXP*NYP*NZP =',I8,' POSITIONS, BUT THE MESH',' HAS NEL =',I7,' ELEMENTS')";
constexpr std::string_view MSG_COMPONENT_WORD =
    "(/,' ***** INPUT ERROR: SOURCE *',A5,'* AT ELEMENT *',A5,'* NAMES MASS COMPONENT ',A4,', BUT THE',' PROBLEM HAS ONLY NK =',I2,' COMPONENTS')";
// The last field stands on its own line and takes the reason as free text.
constexpr std::string_view MSG_WELL_TABLE =
    "(/,' ***** INPUT ERROR: WELLBORE-PRESSURE TABLE FILE *',A,'* OF SOURCE *',A5,'* AT ELEMENT *',A5,'* CANNOT BE READ:',/,'       ',A)";
constexpr std::string_view MSG_STORE_FULL =
    "(/,' ***** INPUT ERROR: ',A,' NEED',I9,' VALUES, BUT THE STORE HOLDS',I9,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view MSG_FIX_POINTS =
    "(/,' ***** INPUT ERROR: PRESCRIBED-STATE ELEMENT *',A5,'* OF FILE *FIXPT* HAS LFIX =',I6,'; IT NEEDS A',' TABLE OF AT LEAST TWO POINTS')";
constexpr std::string_view MSG_INCON_NAMES =
    "(/,' WWWWW WARNING WWWWW: FILE *INCON* IS READ BY POSITION, BUT ITS ELEMENT',I7,' IS *',A5,'* WHERE THE',' MESH HAS *',A5,'*',/,'                      (FIRST MISMATCH; THE FILE MAY BELONG TO ANOTHER MESH)')";
// The second field is a label for the kind of record, printed directly before its number.
constexpr std::string_view MSG_LIST_MISFIT =
    "(/,' WWWWW WARNING WWWWW: THE INDEX LIST OF FILE *',A,'* DOES NOT FIT ITS RECORDS: ',A,I7,' NAMES ELEMENT *',A5,'*,',' BUT THE LIST GIVES',I10,/,'                      THE LIST IS IGNORED; THE ELEMENT NAMES ARE LOOKED UP AND THE LIST IS WRITTEN ANEW')";
constexpr std::string_view MSG_LIST_UNREADABLE =
    "(/,' WWWWW WARNING WWWWW: THE INDEX LIST OF FILE *',A,'* CANNOT BE READ: ',A,/,'                      THE LIST IS IGNORED; THE ELEMENT NAMES ARE LOOKED UP AND THE LIST IS WRITTEN ANEW')";

// Checks of the set-up that the flow equations need before the first step.
constexpr std::string_view MSG_ZERO_VOLUME =
    "(/,' ***** INPUT ERROR: ACTIVE ELEMENT *',A5,'* HAS VOLUME',ES12.4,'; THE BALANCES OF AN ACTIVE',' ELEMENT NEED A POSITIVE VOLUME')";
// The sum counts, not each part: 0 and 0.5 give a positive distance.
constexpr std::string_view MSG_ZERO_DISTANCE =
    "(/,' ***** INPUT ERROR: CONNECTION',I7,' (',A5,'-',A5,') HAS DEL1 + DEL2 =',ES12.4,'; THE FLOW TERMS NEED A',' POSITIVE DISTANCE')";
constexpr std::string_view MSG_VOLUMETRIC =
    "(/,' ***** INPUT ERROR: SOURCE *',A5,'* AT ELEMENT *',A5,'* IS OF TYPE *VOL.*, WHICH DEFINES NO',' SOURCE TERM IN THIS PROGRAM')";
constexpr std::string_view MSG_WELL_LAYERS =
    "(/,' WWWWW WARNING WWWWW: DELIVERABILITY SOURCE *',A5,'* AT ELEMENT *',A5,'* OPENS A WELL IN',I5,' LAYERS,',' BUT THE',I5,' SOURCES AFTER IT ARE NOT ALL',/,'                      LAYERS OF ONE WELL (DELV, LTAB 0, 1 OR',I5,')',' --- ITS BOTTOMHOLE PRESSURES GET NO GRAVITY CORRECTION')";
// The offending value comes first and its predecessor second. Equal neighbours do not increase
// either.
constexpr std::string_view MSG_TABLE_ORDER =
    "(/,' ***** INPUT ERROR: ',A,' OF SOURCE *',A5,'* AT ELEMENT *',A5,'*: POINT',I7,' DOES NOT',' INCREASE (',ES12.5,' AFTER ',ES12.5,')')";
constexpr std::string_view MSG_WELL_TABLE_SIZE =
    "(/,' ***** INPUT ERROR: WELLBORE-PRESSURE TABLE FILE *',A5,'* HAS',I5,' FLOW RATES AND',I5,' ENTHALPIES;',' IT NEEDS AT LEAST TWO OF EACH')";
// The second field names which of the table's two axes is meant; the values follow in the same
// order as above.
constexpr std::string_view MSG_WELL_TABLE_ORDER =
    "(/,' ***** INPUT ERROR: WELLBORE-PRESSURE TABLE FILE *',A5,'*: ',A,' VALUE',I5,' DOES NOT INCREASE (',ES12.5,' AFTER ',ES12.5,')')";
// The three numbers are printed together, so the one that is not positive can be seen at once.
constexpr std::string_view MSG_BED_PROPERTIES =
    "(/,' ***** INPUT ERROR: THE CONFINING BEDS OF THE HEAT EXCHANGE (MOP(15) > 0) TAKE THE ROCK OF THE',' LAST ELEMENT *',A5,'* (DOMAIN ',A5,'):',/,'       CONDUCTIVITY',ES12.4,', DENSITY',ES12.4,', SPECIFIC HEAT',ES12.4,' MUST BE POSITIVE')";
