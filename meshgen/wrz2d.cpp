/// WRZ2D and PRZ2D: write the radial mesh of RZ2DTAB to MESH and print its element names
/// as vertical slices.
#include <string>

#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

namespace {

/// The three name characters before the two-digit ring number of ring i in layer k.
struct RingName {
  std::string_view c1, c2, c3;
  i64 num;
};

RingName ring_name(i64 i, i64 k) {
  return {namech(10 + (k - 1) / 35), namech((k - 1) % 35 + 1),
          i < 100 ? std::string_view(" ") : namech(i / 100), i % 100};
}

/// Element (i, k) at position p of the element order of the label (1: ring by ring, 2: layer by layer).
void ring_of(i64 label, i64 p, i64& i, i64& k) {
  const Rz2dTab& R = RZ2DTAB;
  if (label == 1) {
    i = (p - 1) / R.NLAY + 1;
    k = (p - 1) % R.NLAY + 1;
  } else {
    k = (p - 1) / R.NR + 1;
    i = (p - 1) % R.NR + 1;
  }
}

/// A zero-thickness layer makes grid blocks without volume. The grid set-up treats every block
/// after the first such one as inactive, so they must come last, and not first.
void check_empty_blocks(i64 label) {
  const Rz2dTab& R = RZ2DTAB;
  i64 nel = R.NR * R.NLAY, first_empty = 0;
  for (i64 p = 1; p <= nel; ++p) {
    i64 i, k;
    ring_of(label, p, i, k);
    i64 bad = 0;
    if (!(R.H(k) > 0.0)) {
      if (p == 1) bad = p;
      if (first_empty == 0) first_empty = p;
    } else if (first_empty > 0) {
      bad = first_empty;
    }
    if (bad > 0) {
      ring_of(label, bad, i, k);
      RingName n = ring_name(i, k);
      std::string name = fio::format("(3A1,I2)", {n.c1, n.c2, n.c3, n.num});
      mesh_fatal(MSG_RZ2D_NO_VOLUME, {name, k});
    }
  }
}

}  // namespace

/// Write the elements (in the order of the label: 1 ring by ring, 2 layer by layer) and the
/// radial and vertical connections of the radial mesh to MESH, then print the name table.
void WRZ2D(i64 label) {
  static constexpr std::string_view FMT_VERS =
      "(6X,'WRZ2D    1.01     12 January   1995',6X,'WRITE DATA FOR 2-D R-Z MESH ON FILE *MESH*')";
  static constexpr std::string_view FMT_ELEM = "(3A1,I2,10X,A5,2E10.4,10X,E10.4,10X,E10.4)";
  static constexpr std::string_view FMT_CONN_R = "(3A1,I2,3A1,I2,19X,'1',3ES10.4)";
  static constexpr std::string_view FMT_CONN_Z = "(3A1,I2,3A1,I2,19X,'3',3ES10.4,'1.')";
  QV_VERSION(FMT_VERS);
  const Rz2dTab& R = RZ2DTAB;
  check_empty_blocks(label);

  Arr1<double, MLAY> zc;
  for (i64 k = 1; k <= R.NLAY; ++k) zc(k) = k == 1 ? -0.5 * R.H(1) : zc(k - 1) - 0.5 * (R.H(k - 1) + R.H(k));
  for (i64 p = 1; p <= R.NR * R.NLAY; ++p) {
    i64 i, k;
    ring_of(label, p, i, k);
    RingName n = ring_name(i, k);
    double aht = 0.0;
    if (R.NLAY == 1)
      aht = 2.0 * R.V(i);
    else if (k == 1 || k == R.NLAY)
      aht = R.V(i);
    fio::write(UNIT_MESH, FMT_ELEM,
               {n.c1, n.c2, n.c3, n.num, "    1", R.V(i) * R.H(k), aht, R.RAD(i + 1) - R.D(i), zc(k)});
  }
  fio::write(UNIT_MESH, FMT_BLANK);
  fio::write(UNIT_MESH, FMT_CONNE);
  for (i64 i2 = 2; i2 <= R.NR; ++i2) {
    for (i64 k = 1; k <= R.NLAY; ++k) {
      RingName a = ring_name(i2 - 1, k), b = ring_name(i2, k);
      fio::write(
          UNIT_MESH, FMT_CONN_R,
          {a.c1, a.c2, a.c3, a.num, b.c1, b.c2, b.c3, b.num, R.D(i2 - 1), R.D(i2), R.A(i2 - 1) * R.H(k)});
    }
  }
  for (i64 i = 1; i <= R.NR; ++i) {
    for (i64 k2 = 2; k2 <= R.NLAY; ++k2) {
      RingName a = ring_name(i, k2 - 1), b = ring_name(i, k2);
      fio::write(
          UNIT_MESH, FMT_CONN_Z,
          {a.c1, a.c2, a.c3, a.num, b.c1, b.c2, b.c3, b.num, 0.5 * R.H(k2 - 1), 0.5 * R.H(k2), R.V(i)});
    }
  }
  fio::write(UNIT_MESH, FMT_BLANK);
  MESHGEN.PARTIAL_MESH = false;
  PRZ2D(label);
}

/// Read the element names back from MESH and print them layer by layer, rings in columns.
void PRZ2D(i64 label) {
  static constexpr std::string_view FMT_VERS =
      "(6X,'PRZ2D    1.0      27 MARCH     1991',6X,'MAKE STRUCTURED PRINTOUT OF 2-D R-Z MESH')";
  static constexpr std::string_view FMT_BOX =
      "(A1,/,' ',131('*'),/,' *',20X,'2-D R-Z MESH WITH NR*NLAY = ',I4,' *',I4,'  =',I4,' GRID "
      "BLOCKS',52X,'*',/,' ',131('*'))";
  static constexpr std::string_view FMT_EXPLAIN =
      "(' *',120X,'*',/,' *',20X,'THE MESH WILL BE PRINTED AS VERTICAL SLICES',66X,'*',/,' *',120X,"
      "'*',/,' *',20X,'LAYERS GO FROM K = 1 TO K = NLAY =',I4,71X,'*',/,' *',120X,'*',/,' *',20X,"
      "'RADIAL GRID BLOCKS GO IN COLUMNS FROM I = 1 TO',' I = NR =',I4,50X,'*',/,' *',120X,'*',/,"
      "' ',131('*'),/)";
  static constexpr std::string_view FMT_RULER =
      "('   COLUMN I =  1     2     3     4     5     6     ','7     8     9    10    11    12    13  "
      "  14    15    16    17  ','  18    19    20',/,' LAYERS')";
  const Rz2dTab& R = RZ2DTAB;
  const i64 nel = R.NR * R.NLAY;
  fio::rewind(UNIT_MESH);
  mesh_read(UNIT_MESH, FMT_LABEL, {});
  mesh_read(UNIT_MESH, FMT_LABEL, {fio::In::texts(MESHGEN.NAMES.at(1), nel)});
  QV_VERSION(FMT_VERS);
  fio::write(UNIT_OUT, FMT_BOX, {MESHGEN.FF, R.NR, R.NLAY, nel});
  fio::write(UNIT_OUT, FMT_EXPLAIN, {R.NLAY, R.NR});
  fio::write(UNIT_OUT, FMT_RULER);
  for (i64 k = 1; k <= R.NLAY; ++k) {
    // Ring i of layer k sits at (i-1)*NLAY + k (ring by ring) or (k-1)*NR + i (layer by layer).
    i64 first = label == 1 ? k : (k - 1) * R.NR + 1;
    i64 step = label == 1 ? R.NLAY : 1;
    fio::Out names = fio::Out::texts(MESHGEN.NAMES.at(first), R.NR);
    names.stride = 5 * step;
    fio::write(UNIT_OUT, FMT_NAME_ROW_K, {k, names});
  }
}
