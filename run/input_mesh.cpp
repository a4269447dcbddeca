/// The mesh blocks ELEME and CONNE, copied to the file MESH.
#include "common/fileunits.hpp"
#include "common/rocktab.hpp"
#include "run/inprec.hpp"
#include "run/input_blocks.hpp"
#include "run/input_copy.hpp"
#include "run/inputstate.hpp"

namespace {

// Builds the file MESH from the element and connection blocks, expanding each repeated record into
// single ones. block_eleme turns material names into domain numbers through domain_of, and
// block_conne appends the connections behind the elements, either directly after block_eleme or at
// the place position_after_elements finds. ROCKS and POISE must therefore precede ELEME, since the
// known domains and the zone column are settled when it runs.
constexpr std::string_view FMT_ELEM_IN = "(A3,I2,2I5,A3,A2,2E10.4,4E10.4)";
constexpr std::string_view FMT_ELEM_IN_ZONE = "(A3,I2,2I5,A3,A2,2E10.4,4E10.4,I10)";
// Both output forms put the material in the same field: 5 + 13 + 2 and 5 + 10 + 5 columns each end
// at column 20.
constexpr std::string_view FMT_ELEM_NUMBER = "(A3,I2,13X,A2,6A10)";
constexpr std::string_view FMT_ELEM_NUMBER_ZONE = "(A3,I2,13X,A2,6A10,I10)";
constexpr std::string_view FMT_ELEM_DOMAIN = "(A3,I2,10X,I5,6A10)";
constexpr std::string_view FMT_ELEM_DOMAIN_ZONE = "(A3,I2,10X,I5,6A10,I10)";
constexpr std::string_view FMT_UNKNOWN_MAT =
    "(' REFERENCE TO UNKNOWN MATERIAL ',A5,' AT ELEMENT ',A3,I2,' --- WILL IGNORE ELEMENT')";
constexpr std::string_view FMT_CONN_IN = "(A3,I2,A3,I2,4I5,5E10.4)";
constexpr std::string_view FMT_CONN_OUT = "(A3,I2,A3,I2,15X,I5,5A10)";

// The first domain of the name wins if it occurs twice, and 0 means not found, as domains count
// from 1.
i64 domain_of(const FStr<5>& name) {
  for (i64 m = 1; m <= ROCKTAB.NM; ++m)
    if (ROCKTAB.MAT(m) == name) return m;
  return 0;
}

/// Without an ELEME block in this run, CONNE goes after the elements already in MESH.
void position_after_elements() {
  fio::rewind(UNIT_MESH);
  FStr<5> head{};
  if (fio::read(UNIT_MESH, "(A5)", {&head}) != fio::IO_OK) {
    // Nothing could be read, so the connections will start at the top of the file.
    fio::rewind(UNIT_MESH);
    return;
  }
  for (;;) {
    FStr<5> name{};
    if (fio::read(UNIT_MESH, "(A5)", {&name}) != fio::IO_OK) {
      // The elements ended without a blank record. Stepping back over the end of file allows
      // writing, and the blank record then closes the element list.
      fio::backspace(UNIT_MESH);
      fio::write(UNIT_MESH, "(A5)", {"     "});
      return;
    }
    if (name.blank()) return;
  }
}

}  // namespace

void block_eleme() {
  fio::write(UNIT_OUT, "(A5)", {"     "});
  fio::rewind(UNIT_MESH);
  fio::write(UNIT_OUT, "(A)", {" WRITE FILE *MESH* FROM INPUT DATA"});
  fio::write(UNIT_MESH, "(A5)", {"ELEME"});
  INPST.ELEME_READ = 1;
  bool zones = INPST.NPOISE > 0;
  for (;;) {
    FStr<3> el{}, ma1{};
    FStr<2> ma2{};
    i64 ne = 0, nseq = 0, nadd = 0, izone = 0;
    double v[6] = {};
    if (zones)
      inp_read(FMT_ELEM_IN_ZONE, {&el, &ne, &nseq, &nadd, &ma1, &ma2, fio::In::reals(v, 6), &izone});
    else
      inp_read(FMT_ELEM_IN, {&el, &ne, &nseq, &nadd, &ma1, &ma2, fio::In::reals(v, 6)});
    if (el.blank() && ne == 0) {
      fio::write(UNIT_MESH, "(A5)", {"     "});
      return;
    }
    // The record is counted before its material is checked, so ignored ones also count towards the
    // width of index lists.
    ++INPST.NELREC;
    // Zero remains when the first three columns of the material are blank; the last two are then
    // copied as they stand.
    i64 m = 0;
    if (!ma1.blank()) {
      FStr<5> mat = FStr<5>::of(ma1.str() + ma2.str());
      m = domain_of(mat);
      if (m == 0) {
        fio::write(UNIT_OUT, FMT_UNKNOWN_MAT, {mat, el, ne});
        // The whole record is skipped with the elements it would generate, and ERRCNT stays
        // unchanged.
        continue;
      }
    }
    std::string f[6];
    for (int j = 0; j < 6; ++j) f[j] = field10(v[j]);
    for (i64 k = 0; k <= nseq; ++k) {
      i64 num = ne + k * nadd;
      if (!name_number_fits("ELEME", el.str(), num)) break;
      if (m == 0) {
        if (zones) fio::write(UNIT_MESH, FMT_ELEM_NUMBER_ZONE, {el, num, ma2, f[0], f[1], f[2], f[3], f[4], f[5], izone});
        else fio::write(UNIT_MESH, FMT_ELEM_NUMBER, {el, num, ma2, f[0], f[1], f[2], f[3], f[4], f[5]});
      } else {
        if (zones) fio::write(UNIT_MESH, FMT_ELEM_DOMAIN_ZONE, {el, num, m, f[0], f[1], f[2], f[3], f[4], f[5], izone});
        else fio::write(UNIT_MESH, FMT_ELEM_DOMAIN, {el, num, m, f[0], f[1], f[2], f[3], f[4], f[5]});
      }
    }
  }
}

void block_conne() {
  if (!INPST.ELEME_READ) position_after_elements();
  fio::write(UNIT_MESH, "(A5)", {"CONNE"});
  i64 ncon = 0;
  for (;;) {
    FStr<3> el1{}, el2{};
    i64 ne1 = 0, ne2 = 0, nseq = 0, nad1 = 0, nad2 = 0, isox = 0;
    double v[5] = {};
    inp_read(FMT_CONN_IN, {&el1, &ne1, &el2, &ne2, &nseq, &nad1, &nad2, &isox, fio::In::reals(v, 5)});
    if (el1 == "+++") {
      fio::write(UNIT_MESH, "(A5)", {"+++  "});
      // Each connection written has two indices. With 30 connections, 60 integers are copied,
      // which is four records of up to 16.
      copy_index_list(UNIT_MESH, 2 * ncon);
      return;
    }
    if (el1.blank() && ne1 == 0) {
      fio::write(UNIT_MESH, "(A5)", {"     "});
      return;
    }
    std::string f[5];
    for (int j = 0; j < 5; ++j) f[j] = field10(v[j]);
    for (i64 k = 0; k <= nseq; ++k) {
      i64 n1 = ne1 + k * nad1, n2 = ne2 + k * nad2;
      // Both names must fit; the first that does not ends the sequence, and ncon counts only
      // connections really written.
      if (!name_number_fits("CONNE", el1.str(), n1) || !name_number_fits("CONNE", el2.str(), n2)) break;
      fio::write(UNIT_MESH, FMT_CONN_OUT, {el1, n1, el2, n2, isox, f[0], f[1], f[2], f[3], f[4]});
      ++ncon;
    }
  }
}
