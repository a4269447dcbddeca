/*
 * Supplies the wording of the generator's notices, warnings and fatal errors as Fortran format
 * layouts, which callers hand to fio::write or mesh_fatal together with the values to print. The
 * values are matched to the edit descriptors by position, so a layout and its call must change
 * together. Layouts passed to mesh_fatal reach flow.out and the console before the run stops,
 * while those written with fio::write go to the one unit named there. Adjacent string literals
 * join into one layout, so a comma between two quoted texts has to stand inside the literals.
 */
#pragma once
/// Messages of the mesh generator (errors stop the run; warnings let it go on).
#include <string_view>

// Executive.
static constexpr std::string_view MSG_UNKNOWN_LABEL =
    "(' ZODIVAZEV HAS READ UNKNOWN BLOCK LABEL ',A5,'  ---  ','STOP EXECUTION')";
// MINC() goes on after this notice; the old contents are replaced when MINCME rewinds the unit and
// writes.
static constexpr std::string_view MSG_MINC_EXISTS = "(' FILE *MINC* EXISTS --- OPEN AS AN OLD FILE')";
static constexpr std::string_view MSG_MINC_NEW = "(' FILE *MINC* DOES NOT EXIST --- OPEN AS A NEW FILE')";
static constexpr std::string_view MSG_MINC_OPEN =
    "(' ZODIVAZEV CANNOT OPEN FILE *MINC*  ---  STOP EXECUTION')";
// The A without a width takes the reason from fio::last_error at its full length.
static constexpr std::string_view MSG_READ_ERROR =
    "(' ZODIVAZEV HAS MET A READ ERROR: ',A,/,' STOP EXECUTION')";

// Radial meshes.
static constexpr std::string_view MSG_RZ2D_UNKNOWN_LABEL =
    "(' HAVE READ UNKNOWN BLOCK LABEL ',A5,'  ---  STOP',' EXECUTION')";
// ES20.14 and ES12.6 have no column for a sign: one digit, the point, 14 decimals and a
// four-column exponent already fill 20.
static constexpr std::string_view MSG_RZ2D_ITER =
    "(' AT ITERATION',I3,'  XL=',ES20.14,'  XR=',ES20.14,'  XM=',ES12.6,'  SMID=',ES12.6,'  AM=',"
    "ES12.6)";
static constexpr std::string_view MSG_RZ2D_NOCONV =
    "(' CONVERGENCE FAILURE IN SUBROUTINE RZ2D',/,' STOP EXECUTION')";
// The limit counts radii, one more than rings: 2501 radii bound 2500 rings.
static constexpr std::string_view MSG_RZ2D_TOO_MANY_RADII =
    "(' RZ2D: ',A5,' WOULD BRING THE NUMBER OF RADII TO',I8,', MORE THAN THE',I6,' ALLOWED',/,"
    "' STOP EXECUTION')";
static constexpr std::string_view MSG_RZ2D_TOO_MANY_LAYERS =
    "(' RZ2D: ',I8,' LAYERS ARE MORE THAN THE',I6,' ALLOWED',/,' STOP EXECUTION')";
// 2500 rings times 200 layers is 500000, which I8 holds.
static constexpr std::string_view MSG_RZ2D_TOO_MANY_BLOCKS =
    "(' RZ2D: NR*NLAY =',I8,' GRID BLOCKS ARE MORE THAN THE',I7,' ALLOWED',/,' STOP EXECUTION')";
// ES12.5 keeps one column for a sign, so a rejected increment of -1 prints as -1.00000E+00.
static constexpr std::string_view MSG_RZ2D_BAD_EQUID =
    "(' RZ2D: EQUID NEEDS A RADIAL INCREMENT ABOVE 0, HAS READ DR =',ES12.5,/,' STOP EXECUTION')";
static constexpr std::string_view MSG_RZ2D_LOGAR_COUNT =
    "(' RZ2D: LOGAR NEEDS AT LEAST ONE INCREMENT, HAS READ N =',I6,/,' STOP EXECUTION')";
static constexpr std::string_view MSG_RZ2D_LOGAR_NODR =
    "(' RZ2D: LOGAR WITH A BLANK INCREMENT NEEDS A RADIUS BEFORE IT',/,' STOP EXECUTION')";
// Two conditions share this text; the three values show whether DR is not above 0 or REND is not
// beyond R.
static constexpr std::string_view MSG_RZ2D_LOGAR_BAD =
    "(' RZ2D: LOGAR NEEDS AN INCREMENT ABOVE 0 AND AN END RADIUS BEYOND THE LAST ONE;',"
    "' HAS DR =',ES12.5,', R =',ES12.5,', REND =',ES12.5,/,' STOP EXECUTION')";
static constexpr std::string_view MSG_RZ2D_NO_RADII =
    "(' RZ2D: NO RADII HAVE BEEN GIVEN',/,' STOP EXECUTION')";
// Takes the index, the offending radius and the one before it. Only the first radius can be 0,
// since the others must exceed their predecessor.
static constexpr std::string_view MSG_RZ2D_RADII_ORDER =
    "(' RZ2D: RADII MUST BE AT LEAST 0 AND INCREASE; RADIUS',I5,' IS',ES12.5,' AFTER',ES12.5,/,"
    "' STOP EXECUTION')";
// MINCME ends the active elements at a volume of 0 or less, so such a block placed early would
// make the blocks after it inactive too.
static constexpr std::string_view MSG_RZ2D_NO_VOLUME =
    "(' RZ2D: GRID BLOCK *',A5,'* OF LAYER',I4,' HAS NO VOLUME; BLOCKS WITHOUT VOLUME ARE INACTIVE',"
    "' BOUNDARY BLOCKS AND MUST COME LAST, AFTER A BLOCK WITH VOLUME',/,' STOP EXECUTION')";

// Cartesian meshes.
static constexpr std::string_view MSG_XYZ_TOO_MANY =
    "(' GXYZ: ',A2,' WOULD REACH',I8,' INCREMENTS, MORE THAN THE',I6,' ALLOWED',/,' STOP EXECUTION')";
static constexpr std::string_view MSG_XYZ_BAD_INCREMENT =
    "(' GXYZ: INCREMENT',I5,' OF ',A2,' IS',ES12.5,'; INCREMENTS MUST BE ABOVE 0',/,' STOP EXECUTION')";
// Three axes of 2500 increments give 15625000000 blocks, which needs the 11 digits of I11 and
// exceeds 32 bits.
static constexpr std::string_view MSG_XYZ_TOO_MANY_BLOCKS =
    "(' GXYZ: NX*NY*NZ =',I11,' GRID BLOCKS ARE MORE THAN THE',I7,' ALLOWED',/,' STOP EXECUTION')";
// The 26 is part of the text, not an item, so it does not follow a changed constant.
static constexpr std::string_view MSG_XYZ_TOO_MANY_GROUPS =
    "(' GXYZ: THE MESH NEEDS',I6,' GROUPS OF ELEMENT NAMES, MORE THAN THE 26 LETTERS A TO Z',/,"
    "' STOP EXECUTION')";

// MINC partitioning and geometry.
static constexpr std::string_view MSG_PART_LABEL =
    "(' HAVE READ UNKNOWN BLOCK LABEL \"',A5,'\" IN MINC MODULE',' --- STOP EXECUTION ---')";
// The asterisks make blanks in the five-character identifier visible.
static constexpr std::string_view MSG_PART_PROX =
    "(' HAVE READ UNKNOWN PROXIMITY FUNCTION IDENTIFIER  *',A5,'* ---   STOP EXECUTION')";
// With MMALL, MINCME gives each matrix continuum a global connection of the full primary area; J =
// 4 would thus count that area three times in the matrix.
static constexpr std::string_view MSG_PART_MMALL =
    "(' !!!!! WARNING !!!!! THE \"MMALL\" OPTION SHOULD ONLY',' BE USED WITH TWO CONTINUA, WHERE IT "
    "AMOUNTS TO A DUAL-','PERMEABILITY TREATMENT')";
static constexpr std::string_view MSG_PART_J =
    "(' PART: THE NUMBER OF CONTINUA J =',I4,' MUST BE FROM 2 TO',I3,/,' STOP EXECUTION')";
// PART raises a negative NVOL to 0 first, so only an excess over J leads here; NVOL = J is
// accepted.
static constexpr std::string_view MSG_PART_NVOL =
    "(' PART: NVOL =',I4,' VOLUME FRACTIONS ARE MORE THAN THE J =',I3,' CONTINUA',/,' STOP EXECUTION')";
static constexpr std::string_view MSG_PART_SPACING =
    "(' PART: FRACTURE SPACING',I2,' IS',ES12.5,'; THE SPACINGS OF ',A5,' MUST BE ABOVE 0',/,"
    "' STOP EXECUTION')";
static constexpr std::string_view MSG_PART_WHERE =
    "(' PART: THE VOLUME FRACTIONS MUST BE GIVEN \"OUT \" (FROM THE FRACTURES) OR \"IN  \" (FROM THE',"
    "' MATRIX CORE); HAVE READ \"',A4,'\"',/,' STOP EXECUTION')";
static constexpr std::string_view MSG_GEOM_VEX =
    "(' PROGRAM STOPS BECAUSE TOTAL VOLUME VEX = ',E12.5,' > 100%  ---  NEED TO CORRECT INPUT DATA')";
// MINCME multiplies each primary volume by these fractions, and a volume of 0 is the mark of an
// inactive element.
static constexpr std::string_view MSG_GEOM_NO_VOLUME =
    "(' PROGRAM STOPS BECAUSE CONTINUUM',I3,' HAS VOLUME FRACTION ',E12.5,'; EVERY CONTINUUM NEEDS A',"
    "' VOLUME ABOVE 0  ---  NEED TO CORRECT INPUT DATA')";
static constexpr std::string_view MSG_GEOM_FULL =
    "(' PROGRAM STOPS BECAUSE THE MATRIX CONTINUA 2 TO',I3,' ALREADY HOLD ',E12.5,' OF THE MATRIX',"
    "' VOLUME, LEAVING NONE FOR THE CONTINUA INSIDE THEM  ---  NEED TO CORRECT INPUT DATA')";
static constexpr std::string_view MSG_GEOM_NO_MATRIX =
    "(' PROGRAM STOPS BECAUSE THE FRACTURES HOLD VOLUME FRACTION ',E12.5,', LEAVING NO MATRIX',"
    "'  ---  NEED TO CORRECT INPUT DATA')";
static constexpr std::string_view MSG_INVER_BRACKET =
    "(' INVER: THE PROXIMITY FUNCTION STAYS AT OR BELOW ',ES12.5,' UP TO DISTANCE ',ES12.5,/,"
    "' STOP EXECUTION')";
static constexpr std::string_view MSG_INVER_NOCONV =
    "(' INVER: NO CONVERGENCE OF THE BISECTION FOR ',ES12.5,' BETWEEN ',ES12.5,' AND ',ES12.5,/,"
    "' STOP EXECUTION')";

// MINC mesh file.
static constexpr std::string_view MSG_MINCME_LABEL =
    "(' HAVE READ UNKNOWN BLOCK LABEL \"',A5,'\" ON FILE *MESH*',' --- STOP EXECUTION ---')";
// Gives only the limit, because reading stops at the first element beyond it and the full count is
// not known.
static constexpr std::string_view MSG_MINCME_TOO_MANY =
    "(' MINCME: THE PRIMARY MESH HAS MORE THAN',I7,' ELEMENTS',/,' STOP EXECUTION')";
// Names the earlier element first, then the one just read. Active elements AB123 and CB123, for
// example, would both get the fracture name B123 with a leading blank.
static constexpr std::string_view MSG_MINCME_DUPLICATE =
    "(' MINCME: PRIMARY ELEMENTS *',A5,'* AND *',A5,'* AGREE IN CHARACTERS 2-5, WHICH ALONE NAME',"
    "' THEIR SECONDARY ELEMENTS AND CONNECT THEM',/,' STOP EXECUTION')";
