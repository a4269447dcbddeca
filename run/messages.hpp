#pragma once
/// Messages of the flow input about values beyond the capacities of the tables. Each counts
/// as one input error; the values are not stored past the table.
#include <string_view>

constexpr std::string_view MSG_OVER_CAPACITY =
    "(/,' ***** INPUT ERROR IN BLOCK *',A5,'*: ',A,' =',I8,' EXCEEDS THE CAPACITY OF',I8,/,'       ONLY THE FIRST',I8,' VALUES ARE KEPT')";
constexpr std::string_view MSG_DIMENSION =
    "(/,' ***** INPUT ERROR IN BLOCK *MULTI*: ',A,' =',I5,' IS OUTSIDE THE ALLOWED RANGE 1 TO',I3,/,'       THE BUILT-IN DIMENSIONS NK =',I2,', NEQ =',I2,', NPH =',I2,', NB =',I3,' ARE KEPT')";
constexpr std::string_view MSG_MESHM_MISSING =
    "(/,' ***** INPUT ERROR: BLOCK *MESHM* FOUND, BUT MESH GENERATION IS NOT AVAILABLE IN THIS VERSION',/,'       THE BLOCK IS SKIPPED UP TO ITS BLANK LABEL RECORD')";
constexpr std::string_view MSG_NAME_NUMBER =
    "(/,' ***** INPUT ERROR IN BLOCK *',A5,'*: GENERATED NUMBER',I8,' OF NAME ',A3,' DOES NOT FIT ITS TWO',' COLUMNS (0 TO 99) --- ITEM NOT WRITTEN')";
