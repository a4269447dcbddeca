/// PCAR: printout of the element names of a Cartesian mesh as slices, rows and columns.
#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"

/// Print the names held in MESHGEN.NAMES (read back from MESH, x outermost, z innermost):
/// columns along the axis with the most increments, slices along the one with the fewest.
void PCAR(i64 NX, i64 NY, i64 NZ) {
  static constexpr std::string_view FMT_VERS =
      "(6X,'PCAR     1.0      25 MARCH     1991',6X,'MAKE STRUCTURED PRINTOUT OF CARTESIAN MESH')";
  static constexpr std::string_view FMT_BOX =
      "(A1,/,' ',131('*'),/,' *',20X,'CARTESIAN MESH WITH NX*NY*NZ = ',I4,' *',I4,' *',I4,'  GRID "
      "BLOCKS',49X,'*',/,' ',131('*'))";
  static constexpr std::string_view FMT_SLICES =
      "(' *',120X,'*',/,' *',20X,'THE MESH WILL BE PRINTED AS SLICES FOR ',A1,' = 1 TO ',A1,' = ',A2,"
      "' =',I4,49X,'*')";
  static constexpr std::string_view FMT_ROWS =
      "(' *',120X,'*',/,' *',20X,'IN EACH MESH SLICE, ROWS WILL GO FROM  ',A1,' = 1 TO ',A1,' = ',A2,"
      "' =',I4,49X,'*')";
  static constexpr std::string_view FMT_COLUMNS =
      "(' *',120X,'*',/,' *',20X,'IN EACH ROW, COLUMNS WILL GO FROM      ',A1,' = 1 TO ',A1,' = ',A2,"
      "' =',I4,49X,'*',/,' *',120X,'*')";
  static constexpr std::string_view FMT_SLICE = "(' ',131('*'),/,/,' SLICE WITH ',A1,' =',I4,/)";
  static constexpr std::string_view LETTER[3] = {"I", "J", "K"};
  static constexpr std::string_view WORD[3] = {"NX", "NY", "NZ"};
  QV_VERSION(FMT_VERS);
  const i64 n[3] = {NX, NY, NZ};
  // Distance in the name table between neighbours along x, y and z.
  const i64 stride[3] = {NY * NZ, NZ, 1};
  i64 col = 0, slice = 2;
  for (i64 a = 1; a < 3; ++a)
    if (n[a] > n[col]) col = a;
  for (i64 a = 1; a >= 0; --a)
    if (n[a] < n[slice]) slice = a;
  if (n[0] == n[1] && n[1] == n[2]) {
    slice = 0;
    col = 2;
  }
  const i64 row = 3 - col - slice;

  fio::write(UNIT_OUT, FMT_BOX, {MESHGEN.FF, NX, NY, NZ});
  fio::write(UNIT_OUT, FMT_SLICES, {LETTER[slice], LETTER[slice], WORD[slice], n[slice]});
  fio::write(UNIT_OUT, FMT_ROWS, {LETTER[row], LETTER[row], WORD[row], n[row]});
  fio::write(UNIT_OUT, FMT_COLUMNS, {LETTER[col], LETTER[col], WORD[col], n[col]});
  for (i64 s = 1; s <= n[slice]; ++s) {
    fio::write(UNIT_OUT, FMT_SLICE, {LETTER[slice], s});
    fio::write(UNIT_OUT, FMT_COLUMN_RULER, {LETTER[col]});
    for (i64 r = 1; r <= n[row]; ++r) {
      i64 first = 1 + (s - 1) * stride[slice] + (r - 1) * stride[row];
      fio::Out names = fio::Out::texts(MESHGEN.NAMES.at(first), n[col]);
      names.stride = 5 * stride[col];
      fio::write(UNIT_OUT, FMT_NAME_ROW, {LETTER[row], r, names});
    }
  }
}
