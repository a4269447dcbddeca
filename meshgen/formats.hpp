#pragma once
/// Record layouts shared by the routines of the mesh generator.
#include <string_view>

// Header boxes of the listing, each opened by the page-break character.
static constexpr std::string_view FMT_HEAD_RZ2D =
    "(A1,/,' ',131('*'),/,' *',20X,'ZODIVAZEV - RZ2D: GENERATE 2-D R-Z',' MESH',70X,'*',/,' ',"
    "131('*'))";
static constexpr std::string_view FMT_HEAD_XYZ =
    "(A1,/,' ',131('*'),/,' *',20X,'ZODIVAZEV - XYZ: GENERATE 1, 2, OR',' 3-D CARTESIAN MESH',56X,"
    "'*',/,' ',131('*'))";
static constexpr std::string_view FMT_HEAD_MINC =
    "(A1,/,' ',131('*'),/,' *',18X,'ZODIVAZEV - MINC: GENERATE MULTIPLE',' INTERACTING CONTINUA "
    "MESH FOR FRACTURED MEDIUM',29X,'*',/,' ',131('*'),/)";
static constexpr std::string_view FMT_DONE =
    "(/,' ',131('*'),/,/,' MESH GENERATION COMPLETE --- EXIT FROM ','MODULE *ZODIVAZEV*',/)";

// Block heads and ends of MESH and MINC.
static constexpr std::string_view FMT_ELEME = "('ELEME')";
static constexpr std::string_view FMT_CONNE = "('CONNE')";
static constexpr std::string_view FMT_BLANK = "('     ')";

// Records read from flow.inp.
static constexpr std::string_view FMT_LABEL = "(A5)";
static constexpr std::string_view FMT_REALS = "(8E10.4)";

// Row of names in the printed name tables (20 per line, continuation lines indented).
static constexpr std::string_view FMT_NAME_ROW_K = "('  K = ',I4,2X,20(1X,A5),/,1(12X,20(1X,A5)))";
static constexpr std::string_view FMT_NAME_ROW = "('  ',A1,' = ',I4,2X,20(1X,A5),/,1(12X,20(1X,A5)))";
static constexpr std::string_view FMT_COLUMN_RULER =
    "('   COLUMN ',A1,' =  1     2     3     4     5     6     ','7     8     9    10    11    12    "
    "13    14    15    16    17  ','  18    19    20',/,' ROWS')";
