/// GXYZ: one-, two- and three-dimensional Cartesian meshes from the increments along x, y, z.
#include <algorithm>
#include <cmath>

#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

namespace {

/// Increments and block centres of the three axes of the Cartesian sub-block being read.
struct XyzTab {
  i64 N[3];                      ///< increments per axis (x, y, z)
  Arr2<double, MXYZ, 3> DEL;     ///< increments [m] (index, axis)
  Arr2<double, MXYZ, 3> CENTRE;  ///< block centres [m]: x, y from 0 upwards, z from 0 downwards
};
XyzTab XYZ;

constexpr std::string_view AXIS_WORD[3] = {"NX", "NY", "NZ"};

/// The name of block (i, j, k), as the three characters and the two-digit number.
struct BlockName {
  std::string_view c1, c2, c3;
  i64 num;
};

// Blocks are numbered in groups of 99 along x and 35 along y and z; the first character carries
// the group, the others the place within it. With nyb = 1 and nzb = 2, block (100, 1, 36) gets
// namech(10 + 2 + 0 + 1) = namech(13), then namech(1) twice and number 1. nyb and nzb must be the
// group counts of the whole mesh, or two groups could share a first character.
BlockName block_name(i64 i, i64 j, i64 k, i64 nyb, i64 nzb) {
  return {namech(10 + ((i - 1) / 99) * nyb * nzb + ((j - 1) / 35) * nzb + (k - 1) / 35),
          namech((k - 1) % 35 + 1), namech((j - 1) % 35 + 1), (i - 1) % 99 + 1};
}

/// Read the increment records of the sub-block, up to the first record without an axis word.
void read_increments() {
  static constexpr std::string_view FMT_INC = "(A2,3X,I5,E10.4)";
  for (;;) {
    FStr<2> word;
    i64 n = 0;
    double d = 0.0;
    mesh_read(UNIT_INP, FMT_INC, {&word, &n, &d});
    i64 ax = -1;
    for (i64 a = 0; a < 3; ++a)
      if (word == AXIS_WORD[a]) ax = a;
    if (ax < 0) return;
    // A reference to the running count: further records for the same axis append to its increments
    // instead of replacing them.
    i64& cnt = XYZ.N[ax];
    n = std::max<i64>(n, 0);
    // Checked before anything is stored, since the values go straight into the column of MXYZ
    // entries.
    if (cnt + n > MXYZ) mesh_fatal(MSG_XYZ_TOO_MANY, {AXIS_WORD[ax], cnt + n, MXYZ});
    // A nonzero d stands for n equal increments; zero means that the n values follow in records of
    // eight.
    if (d != 0.0) {
      for (i64 m = 1; m <= n; ++m) XYZ.DEL(cnt + m, ax + 1) = d;
    } else {
      mesh_read(UNIT_INP, FMT_REALS, {fio::In::reals(XYZ.DEL.col(ax + 1) + cnt, n)});
    }
    for (i64 m = 1; m <= n; ++m) {
      double v = XYZ.DEL(cnt + m, ax + 1);
      // Written as a negation so that a NaN is refused along with zero and negative values.
      if (!(v > 0.0)) mesh_fatal(MSG_XYZ_BAD_INCREMENT, {cnt + m, AXIS_WORD[ax], v});
    }
    cnt += n;
  }
}

}  // namespace

/// Read the tilt angle and the increments of a Cartesian mesh, print them, write the mesh
/// (elements x outermost, z innermost; then connections) to MESH and print its names (PCAR).
void GXYZ() {
  static constexpr std::string_view FMT_VERS =
      "(/,6X,'GXYZ     1.0      16 June      1999',6X,'GENERATE 1, 2, OR 3-D CARTESIAN MESH')";
  static constexpr std::string_view FMT_HEAD =
      "(/,' GENERATE CARTESIAN MESH WITH NX*NY*NZ = ',I4,' *',I4,' *',I4,'  =  ',I5,'  GRID "
      "BLOCKS',/,1X,131('*'),/,/,'   THE X-AXIS IS HORIZONTAL; THE Y-AXIS IS ROTATED BY ',E10.4,' "
      "DEGREES AGAINST THE HORIZONTAL',/,/,'   THE GRID INCREMENTS ARE AS FOLLOWS')";
  static constexpr std::string_view FMT_DELTA[3] = {
      "(/,/,'   DELTA-X  (',I4,' INCREMENTS)',/,/,13X,9(A1,10X),'10',/,/,1(10X,10(1X,E10.4)))",
      "(/,/,'   DELTA-Y  (',I4,' INCREMENTS)',/,/,13X,9(A1,10X),'10',/,/,1(10X,10(1X,E10.4)))",
      "(/,/,'   DELTA-Z  (',I4,' INCREMENTS)',/,/,13X,9(A1,10X),'10',/,/,1(10X,10(1X,E10.4)))"};
  static constexpr std::string_view FMT_RULE = "(/,' ',131('*'))";
  static constexpr std::string_view FMT_ELEM = "(3A1,I2,10X,A5,2E10.4,10X,3E10.4)";
  static constexpr std::string_view FMT_CONN = "(2(3A1,I2),19X,A1,4E10.4)";
  QV_VERSION(FMT_VERS);
  double theta = 0.0;
  mesh_read(UNIT_INP, FMT_REALS, {&theta});
  // read_increments adds to these counts, so they must start from zero.
  XYZ.N[0] = XYZ.N[1] = XYZ.N[2] = 0;
  read_increments();
  const i64 nx = XYZ.N[0], ny = XYZ.N[1], nz = XYZ.N[2];
  const i64 nel = nx * ny * nz;
  if (nel > MNAMES) mesh_fatal(MSG_XYZ_TOO_MANY_BLOCKS, {nel, MNAMES});
  // Rounded up: 35 increments make one group, 36 make two.
  const i64 nyb = (ny - 1) / 35 + 1, nzb = (nz - 1) / 35 + 1;
  const i64 groups = ((nx - 1) / 99 + 1) * nyb * nzb;
  // The first character runs from namech(10) to namech(35), which leaves 26 groups. For example nx
  // = 100, ny = 36, nz = 1 needs 2 * 2 * 1 = 4.
  if (groups > 26) mesh_fatal(MSG_XYZ_TOO_MANY_GROUPS, {groups});

  fio::write(UNIT_OUT, FMT_HEAD, {nx, ny, nz, nel, theta});
  for (i64 a = 0; a < 3; ++a)
    fio::write(
        UNIT_OUT, FMT_DELTA[a],
        {XYZ.N[a], fio::Out::texts(NAMECH.data(), 1, 9), fio::Out::reals(XYZ.DEL.col(a + 1), XYZ.N[a])});
  fio::write(UNIT_OUT, FMT_RULE);

  for (i64 a = 1; a <= 3; ++a) {
    double sign = a == 3 ? -1.0 : 1.0;
    // Neighbouring centres lie half of both increments apart: increments 2 and 4 give centres 1
    // and 4 along x or y, -1 and -4 along z.
    for (i64 m = 1; m <= XYZ.N[a - 1]; ++m)
      XYZ.CENTRE(m, a) = m == 1 ? sign * 0.5 * XYZ.DEL(1, a)
                                : XYZ.CENTRE(m - 1, a) + sign * 0.5 * (XYZ.DEL(m - 1, a) + XYZ.DEL(m, a));
  }
  const double rad = PI9 * theta / 180.0;
  const double sinth = std::sin(rad), costh = std::cos(rad);

  fio::rewind(UNIT_MESH);
  // Stays set from the first record until the closing blank one, so a stop in between leaves the
  // file marked as incomplete.
  MESHGEN.PARTIAL_MESH = true;
  fio::write(UNIT_MESH, FMT_ELEME);
  for (i64 i = 1; i <= nx; ++i) {
    for (i64 j = 1; j <= ny; ++j) {
      for (i64 k = 1; k <= nz; ++k) {
        BlockName n = block_name(i, j, k, nyb, nzb);
        double dx = XYZ.DEL(i, 1), dy = XYZ.DEL(j, 2), dz = XYZ.DEL(k, 3);
        // Horizontal faces on the outside of the mesh: both for a single layer, one for the first
        // or last of several, none between. With dx = 2 and dy = 3 that is 12, 6 or 0.
        double aht = 0.0;
        if (nz == 1)
          aht = 2.0 * dx * dy;
        else if (k == 1 || k == nz)
          aht = dx * dy;
        fio::write(UNIT_MESH, FMT_ELEM,
                   {n.c1, n.c2, n.c3, n.num, "    1", dx * dy * dz, aht, XYZ.CENTRE(i, 1), XYZ.CENTRE(j, 2),
                    XYZ.CENTRE(k, 3)});
      }
    }
  }
  fio::write(UNIT_MESH, FMT_BLANK);
  fio::write(UNIT_MESH, FMT_CONNE);
  // Each block is joined only to its next neighbour along each axis, so every pair is written once
  // and the last block of an axis has no partner there.
  for (i64 i = 1; i <= nx; ++i) {
    for (i64 j = 1; j <= ny; ++j) {
      for (i64 k = 1; k <= nz; ++k) {
        BlockName a = block_name(i, j, k, nyb, nzb);
        double dx = XYZ.DEL(i, 1), dy = XYZ.DEL(j, 2), dz = XYZ.DEL(k, 3);
        if (i < nx) {
          BlockName b = block_name(i + 1, j, k, nyb, nzb);
          // The values are the two distances from centre to interface and the interface area. The
          // x-axis is horizontal, so the record ends without the slope value that the y and z
          // connections carry.
          fio::write(UNIT_MESH, FMT_CONN,
                     {a.c1, a.c2, a.c3, a.num, b.c1, b.c2, b.c3, b.num, "1", 0.5 * dx,
                      0.5 * XYZ.DEL(i + 1, 1), dy * dz});
        }
        if (j < ny) {
          BlockName b = block_name(i, j + 1, k, nyb, nzb);
          fio::write(UNIT_MESH, FMT_CONN,
                     {a.c1, a.c2, a.c3, a.num, b.c1, b.c2, b.c3, b.num, "2", 0.5 * dy,
                      0.5 * XYZ.DEL(j + 1, 2), dx * dz, sinth});
        }
        // k grows downwards, so b is the block below a; with theta = 0 the last value is 1 here
        // and 0 for the y connections.
        if (k < nz) {
          BlockName b = block_name(i, j, k + 1, nyb, nzb);
          fio::write(UNIT_MESH, FMT_CONN,
                     {a.c1, a.c2, a.c3, a.num, b.c1, b.c2, b.c3, b.num, "3", 0.5 * dz,
                      0.5 * XYZ.DEL(k + 1, 3), dx * dy, costh});
        }
      }
    }
  }
  fio::write(UNIT_MESH, FMT_BLANK);
  MESHGEN.PARTIAL_MESH = false;

  // The names are taken back from the file: after the ELEME line, the first five characters of nel
  // records, in the order written (x outermost). This keeps the blank that I2 puts before a number
  // below 10. NAMES has to be filled before PCAR, which is given only the counts.
  fio::rewind(UNIT_MESH);
  mesh_read(UNIT_MESH, FMT_LABEL, {});
  mesh_read(UNIT_MESH, FMT_LABEL, {fio::In::texts(MESHGEN.NAMES.at(1), nel)});
  PCAR(nx, ny, nz);
}
