/// Cartesian meshes: blocks, connections, volumes and face areas against the box, names,
/// the tilt of the y axis, the increment records, the MESH records and the printout.
#include <cmath>
#include <numeric>
#include <set>

#include "meshgen_test.hpp"

namespace test_gxyz {

using namespace mgtest;

/// An increment record given as one size repeated n times.
std::string inc(const char* axis, i64 n, double d) { return std::string(axis) + "   " + I5(n) + F10(d); }
/// An increment record followed by its list of sizes (8 per record).
std::string inc_list(const char* axis, const std::vector<double>& d) {
  std::string s = std::string(axis) + "   " + I5(static_cast<i64>(d.size())) + "\n";
  for (std::size_t k = 0; k < d.size(); ++k) s += F10(d[k]) + ((k % 8 == 7 || k + 1 == d.size()) ? "\n" : "");
  if (d.empty()) s += "\n";
  s.pop_back();
  return s;
}
std::string xyz(double theta, const std::vector<double>& dx, const std::vector<double>& dy,
                const std::vector<double>& dz) {
  return recs({"XYZ  ", F10(theta), inc_list("NX", dx), inc_list("NY", dy), inc_list("NZ", dz), "", ""});
}
double total(const std::vector<double>& d) { return std::accumulate(d.begin(), d.end(), 0.0); }

// NX*NY*NZ blocks fill the box: volumes sum to it, the connections of each direction cover
// (n-1) cross-sections, the heat-exchange areas the top and the bottom; centres and distances
// follow the increments; the gravity cosines follow the tilt.
TEST(Gxyz, BlocksFillTheBox) {
  struct Case {
    const char* name;
    double theta;
    std::vector<double> dx, dy, dz;
  } cases[] = {
      {"column-x", 0.0, {2.0, 3.0, 5.0}, {4.0}, {10.0}},
      {"block", 30.0, {1.0, 2.0}, {0.5, 1.5, 3.0}, {1.0, 2.0, 4.0, 8.0}},
      {"column-z", 0.0, {7.0}, {3.0}, {1.0, 1.0, 2.0, 2.0, 5.0}},
      {"slab", 0.0, {1.0, 1.0, 1.0, 2.0}, {2.5, 2.5}, {6.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, xyz(c.theta, c.dx, c.dy, c.dz));
    MESHM();
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_TRUE(m.ok);
    const i64 nx = static_cast<i64>(c.dx.size()), ny = static_cast<i64>(c.dy.size()),
              nz = static_cast<i64>(c.dz.size());
    const double lx = total(c.dx), ly = total(c.dy), lz = total(c.dz);
    ASSERT_EQ(static_cast<i64>(m.el.size()), nx * ny * nz);
    std::set<std::string> names;
    double v = 0.0, aht = 0.0;
    for (const Elem& e : m.el) {
      names.insert(e.name);
      v += e.v;
      aht += e.aht;
      EXPECT_EQ(e.mat, 1);
      EXPECT_GT(e.x, 0.0);
      EXPECT_LT(e.x, lx);
      EXPECT_GT(e.y, 0.0);
      EXPECT_LT(e.y, ly);
      EXPECT_LT(e.z, 0.0);
      EXPECT_GT(e.z, -lz);
    }
    EXPECT_EQ(static_cast<i64>(names.size()), nx * ny * nz) << "element names are unique";
    EXPECT_NEAR(v, lx * ly * lz, 1e-12 * lx * ly * lz);
    EXPECT_NEAR(aht, 2.0 * lx * ly, 1e-12 * lx * ly);
    // x, y, z of the first block are half its increments; the last block ends at the far faces.
    EXPECT_EQ(m.el.front().x, 0.5 * c.dx.front());
    EXPECT_EQ(m.el.front().y, 0.5 * c.dy.front());
    EXPECT_EQ(m.el.front().z, -0.5 * c.dz.front());
    EXPECT_NEAR(m.el.back().x, lx - 0.5 * c.dx.back(), 1e-12 * lx);
    EXPECT_NEAR(m.el.back().z, -lz + 0.5 * c.dz.back(), 1e-12 * lz);

    i64 count[4] = {0, 0, 0, 0};
    double area[4] = {0, 0, 0, 0};
    const double th = 3.14159265 * c.theta / 180.0;
    for (const Conn& k : m.cn) {
      ASSERT_GE(k.isox, 1);
      ASSERT_LE(k.isox, 3);
      ++count[k.isox];
      area[k.isox] += k.area;
      const Elem& a = m.el[static_cast<std::size_t>(find_elem(m, k.e1))];
      const Elem& b = m.el[static_cast<std::size_t>(find_elem(m, k.e2))];
      double dist = k.isox == 1 ? b.x - a.x : k.isox == 2 ? b.y - a.y : a.z - b.z;
      EXPECT_NEAR(k.d1 + k.d2, dist, 1e-12 * dist) << k.e1 << k.e2;
      double beta = k.isox == 1 ? 0.0 : k.isox == 2 ? std::sin(th) : std::cos(th);
      EXPECT_TRUE(near4(k.beta, beta)) << k.e1 << k.e2 << " " << k.beta;
    }
    EXPECT_EQ(count[1], (nx - 1) * ny * nz);
    EXPECT_EQ(count[2], nx * (ny - 1) * nz);
    EXPECT_EQ(count[3], nx * ny * (nz - 1));
    EXPECT_NEAR(area[1], static_cast<double>(nx - 1) * ly * lz, 1e-12 * ly * lz * nx);
    EXPECT_NEAR(area[2], static_cast<double>(ny - 1) * lx * lz, 1e-12 * lx * lz * ny);
    EXPECT_NEAR(area[3], static_cast<double>(nz - 1) * lx * ly, 1e-12 * lx * ly * nz);
  }
}

// Block (i, j, k) is named by a group letter, the characters of k and j, and i modulo 99.
TEST(Gxyz, ElementNames) {
  struct Case {
    i64 nx, ny, nz, i, j, k;
    const char* name;
  } cases[] = {
      {100, 1, 1, 1, 1, 1, "A11 1"}, {100, 1, 1, 99, 1, 1, "A1199"}, {100, 1, 1, 100, 1, 1, "B11 1"},
      {3, 2, 12, 3, 2, 12, "AC2 3"}, {1, 36, 1, 1, 35, 1, "A1Z 1"},  {1, 36, 1, 1, 36, 1, "B11 1"},
      {2, 1, 36, 2, 1, 36, "B11 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run("names", recs({"XYZ  ", "", inc("NX", c.nx, 1.0), inc("NY", c.ny, 1.0), inc("NZ", c.nz, 1.0),
                               "", ""}));
    MESHM();
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_EQ(static_cast<i64>(m.el.size()), c.nx * c.ny * c.nz);
    std::size_t p = static_cast<std::size_t>(((c.i - 1) * c.ny + (c.j - 1)) * c.nz + c.k - 1);
    EXPECT_EQ(m.el[p].name, c.name);
  }
}

// The y axis tilted by 90 degrees: y connections are vertical, z connections horizontal up to
// the truncated pi (cos(3.14159265/2) = 1.795e-9).
TEST(Gxyz, TiltedYAxis) {
  MeshRun run("tilt", xyz(90.0, {1.0}, {1.0, 1.0}, {1.0, 1.0}));
  MESHM();
  Mesh m = read_mesh(run.dir + "/MESH");
  ASSERT_EQ(m.cn.size(), 4u);
  for (const Conn& c : m.cn) {
    if (c.isox == 2) {
      EXPECT_EQ(c.beta, 1.0);
    } else {
      EXPECT_EQ(c.isox, 3);
      EXPECT_NEAR(c.beta, 1.7948966e-9, 1e-12);
    }
  }
  EXPECT_NE(run.file("MESH").find("0.1795E-08\n"), std::string::npos);
}

// Increment records append to their axis in order, a blank size takes a list (one record even
// for none), and the first record without an axis word (a blank one, or a lower-case word) ends
// the sub-block; a second sub-block starts from no increments and replaces the mesh.
TEST(Gxyz, IncrementRecords) {
  {
    MeshRun run("append", recs({"XYZ  ", "", inc("NX", 2, 10.0), "NX       3", F10(1.0) + F10(2.0) + F10(3.0),
                                "NY       0", "", inc("NY", 1, 1.0), inc("NZ", 1, 1.0), "", ""}));
    MESHM();
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_EQ(m.el.size(), 5u);
    const double x[] = {5.0, 15.0, 20.5, 22.0, 24.5};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.el[static_cast<std::size_t>(i)].x, x[i]);
  }
  {
    MeshRun run("lower-case", recs({"XYZ  ", "", inc("NX", 2, 1.0), inc("NY", 1, 1.0), inc("NZ", 1, 1.0),
                                    inc("nx", 5, 1.0), ""}));
    MESHM();
    EXPECT_EQ(read_mesh(run.dir + "/MESH").el.size(), 2u);
    EXPECT_NE(run.file("flow.out").find(" MESH GENERATION COMPLETE"), std::string::npos)
        << "the record after the lower-case word is read as the next label";
  }
  {
    MeshRun run("twice",
                recs({"XYZ  ", "", inc("NX", 4, 1.0), inc("NY", 1, 1.0), inc("NZ", 1, 1.0), "", "XYZ  ", "",
                      inc("NX", 1, 1.0), inc("NY", 1, 1.0), inc("NZ", 3, 1.0), "", ""}));
    MESHM();
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.el.size(), 3u);
    EXPECT_EQ(m.el[2].name, "A31 1");
  }
}

// The records of MESH and the printout of a 2 x 1 x 2 mesh, character by character.
TEST(Gxyz, RecordsAndPrintout) {
  MeshRun run("records", xyz(0.0, {1.0, 2.0}, {3.0}, {1.0, 3.0}));
  MESHM();
  const std::string b10 = blanks(10), b19 = blanks(19);
  EXPECT_EQ(run.file("MESH"),
            "ELEME\n"
            "A11 1" +
                b10 + "    10.3000E+010.3000E+01" + b10 +
                "0.5000E+000.1500E+01-.5000E+00\n"
                "A21 1" +
                b10 + "    10.9000E+010.3000E+01" + b10 +
                "0.5000E+000.1500E+01-.2500E+01\n"
                "A11 2" +
                b10 + "    10.6000E+010.6000E+01" + b10 +
                "0.2000E+010.1500E+01-.5000E+00\n"
                "A21 2" +
                b10 + "    10.1800E+020.6000E+01" + b10 +
                "0.2000E+010.1500E+01-.2500E+01\n"
                "     \nCONNE\n"
                "A11 1A11 2" +
                b19 +
                "10.5000E+000.1000E+010.3000E+01\n"
                "A11 1A21 1" +
                b19 +
                "30.5000E+000.1500E+010.3000E+010.1000E+01\n"
                "A21 1A21 2" +
                b19 +
                "10.5000E+000.1000E+010.9000E+01\n"
                "A11 2A21 2" +
                b19 +
                "30.5000E+000.1500E+010.6000E+010.1000E+01\n"
                "     \n");
  const std::string edge = " " + stars(131), side = " *" + blanks(120) + "*";
  const std::string ruler = blanks(13) + "1" + b10 + "2" + b10 + "3" + b10 + "4" + b10 + "5" + b10 + "6" +
                            b10 + "7" + b10 + "8" + b10 + "9" + b10 + "10";
  std::vector<std::string> want = {
      "\f",
      edge,
      " *" + blanks(20) + "ZODIVAZEV - XYZ: GENERATE 1, 2, OR 3-D CARTESIAN MESH" + blanks(56) + "*",
      edge,
      "",
      " GENERATE CARTESIAN MESH WITH NX*NY*NZ =    2 *   1 *   2  =      4  GRID BLOCKS",
      edge,
      "",
      "   THE X-AXIS IS HORIZONTAL; THE Y-AXIS IS ROTATED BY 0.0000E+00 DEGREES AGAINST THE HORIZONTAL",
      "",
      "   THE GRID INCREMENTS ARE AS FOLLOWS",
      "",
      "",
      "   DELTA-X  (   2 INCREMENTS)",
      "",
      ruler,
      "",
      b10 + " 0.1000E+01 0.2000E+01",
      "",
      "",
      "   DELTA-Y  (   1 INCREMENTS)",
      "",
      ruler,
      "",
      b10 + " 0.3000E+01",
      "",
      "",
      "   DELTA-Z  (   2 INCREMENTS)",
      "",
      ruler,
      "",
      b10 + " 0.1000E+01 0.3000E+01",
      "",
      edge,
      "\f",
      edge,
      " *" + blanks(20) + "CARTESIAN MESH WITH NX*NY*NZ =    2 *   1 *   2  GRID BLOCKS" + blanks(49) + "*",
      edge,
      side,
      " *" + blanks(20) + "THE MESH WILL BE PRINTED AS SLICES FOR J = 1 TO J = NY =   1" + blanks(49) + "*",
      side,
      " *" + blanks(20) + "IN EACH MESH SLICE, ROWS WILL GO FROM  K = 1 TO K = NZ =   2" + blanks(49) + "*",
      side,
      " *" + blanks(20) + "IN EACH ROW, COLUMNS WILL GO FROM      I = 1 TO I = NX =   2" + blanks(49) + "*",
      side,
      edge,
      "",
      " SLICE WITH J =   1",
      "",
      "   COLUMN I =  1     2     3     4     5     6     7     8     9    10    11    12    13    14    15  "
      "  16"
      "    17    18    19    20",
      " ROWS",
      "  K =    1   A11 1 A11 2",
      "  K =    2   A21 1 A21 2",
  };
  std::vector<std::string> out = run.lines("flow.out");
  ASSERT_GE(out.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(out[k], want[k]) << "line " << k + 1;
}

// Columns run along the axis with the most blocks (ties: x before y before z), slices along the
// one with the fewest (ties: the later axis); three equal counts give slices x, rows y, columns z.
TEST(Gxyz, PrintoutAxes) {
  struct Case {
    i64 nx, ny, nz;
    const char* slice;
    const char* row;
    const char* col;
    const char* first_row;  ///< first row of the first slice
  } cases[] = {
      {3, 1, 1, "K = 1 TO K = NZ =   1", "J = 1 TO J = NY =   1", "I = 1 TO I = NX =   3",
       "  J =    1   A11 1 A11 2 A11 3"},
      {1, 3, 3, "I = 1 TO I = NX =   1", "K = 1 TO K = NZ =   3", "J = 1 TO J = NY =   3",
       "  K =    1   A11 1 A12 1 A13 1"},
      {2, 2, 2, "I = 1 TO I = NX =   2", "J = 1 TO J = NY =   2", "K = 1 TO K = NZ =   2",
       "  J =    1   A11 1 A21 1"},
      {2, 3, 1, "K = 1 TO K = NZ =   1", "I = 1 TO I = NX =   2", "J = 1 TO J = NY =   3",
       "  I =    1   A11 1 A12 1 A13 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_row);
    MeshRun run("axes", recs({"XYZ  ", "", inc("NX", c.nx, 1.0), inc("NY", c.ny, 1.0), inc("NZ", c.nz, 1.0),
                              "", ""}));
    MESHM();
    std::string out = run.file("flow.out");
    EXPECT_NE(out.find(std::string("THE MESH WILL BE PRINTED AS SLICES FOR ") + c.slice), std::string::npos);
    EXPECT_NE(out.find(std::string("IN EACH MESH SLICE, ROWS WILL GO FROM  ") + c.row), std::string::npos);
    EXPECT_NE(out.find(std::string("IN EACH ROW, COLUMNS WILL GO FROM      ") + c.col), std::string::npos);
    std::vector<std::string> rows = after(run.lines("flow.out"), " ROWS", 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], c.first_row);
  }
}

// Bad Cartesian input stops the run before MESH is touched.
TEST(Gxyz, BadInputStops) {
  struct Case {
    const char* name;
    std::string records;
    const char* message;
  } cases[] = {
      {"negative-size", recs({"", inc("NX", 2, -1.0)}),
       " GXYZ: INCREMENT    1 OF NX IS-1.00000E+00; INCREMENTS MUST BE ABOVE 0"},
      {"zero-in-list", recs({"", inc("NX", 1, 1.0), "NY       2", F10(1.0) + F10(0.0)}),
       " GXYZ: INCREMENT    2 OF NY IS 0.00000E+00; INCREMENTS MUST BE ABOVE 0"},
      {"axis-full", recs({"", inc("NZ", 2000, 1.0), inc("NZ", 501, 1.0)}),
       " GXYZ: NZ WOULD REACH    2501 INCREMENTS, MORE THAN THE  2500 ALLOWED"},
      {"too-many-blocks", recs({"", inc("NX", 100, 1.0), inc("NY", 100, 1.0), inc("NZ", 11, 1.0), ""}),
       " GXYZ: NX*NY*NZ =     110000 GRID BLOCKS ARE MORE THAN THE 100000 ALLOWED"},
      {"too-many-groups", recs({"", inc("NX", 1, 1.0), inc("NY", 911, 1.0), inc("NZ", 1, 1.0), ""}),
       " GXYZ: THE MESH NEEDS    27 GROUPS OF ELEMENT NAMES, MORE THAN THE 26 LETTERS A TO Z"},
      {"end-of-file", recs({"", inc("NX", 1, 1.0)}), " ZODIVAZEV HAS MET A READ ERROR: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, "XYZ  \n" + c.records, "ELEME\nfrom an earlier run\n");
    EXPECT_MESHM_STOPS();
    EXPECT_NE(run.file("flow.out").find(c.message), std::string::npos) << run.file("flow.out");
    EXPECT_EQ(run.file("MESH"), "ELEME\nfrom an earlier run\n");
  }
}

}  // namespace test_gxyz
