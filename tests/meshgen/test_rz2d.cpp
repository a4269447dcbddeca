/// Radial (R-Z) meshes: ring geometry against the analytic cylinder, names, logarithmic
/// radii, layer thicknesses, the MESH records and the printout, and bad input.
#include <map>
#include <numbers>

#include "meshgen_test.hpp"

namespace test_rz2d {

using namespace mgtest;

const double PI = std::numbers::pi;

/// Records of a radial sub-block built from radii and layer thicknesses given in full.
std::string radial(const std::string& label, const std::vector<double>& radii, const std::vector<double>& h) {
  std::string s = label + "\nRADII\n" + I5(static_cast<i64>(radii.size())) + "\n";
  for (std::size_t k = 0; k < radii.size(); ++k)
    s += F10(radii[k]) + ((k % 8 == 7 || k + 1 == radii.size()) ? "\n" : "");
  if (radii.empty()) s += "\n";
  s += "LAYER\n" + I5(static_cast<i64>(h.size())) + "\n";
  for (std::size_t k = 0; k < h.size(); ++k) s += F10(h[k]) + ((k % 8 == 7 || k + 1 == h.size()) ? "\n" : "");
  if (h.empty()) s += "\n";
  return s;
}

struct RingLayer {
  i64 i, k;
};

/// Read MESH back and check every element and connection against the cylinder geometry of the
/// radii and thicknesses that RZ2D kept (the input after generation and layer defaults).
void check_against_cylinder(const MeshRun& run, i64 label) {
  const Rz2dTab& R = RZ2DTAB;
  const i64 NR = R.NR, NL = R.NLAY;
  Mesh m = read_mesh(run.dir + "/MESH");
  ASSERT_TRUE(m.ok);
  ASSERT_EQ(static_cast<i64>(m.el.size()), NR * NL);
  auto r = [&](i64 i) { return R.RAD(i); };
  std::vector<double> ztop(static_cast<std::size_t>(NL) + 1, 0.0);
  for (i64 k = 1; k <= NL; ++k)
    ztop[static_cast<std::size_t>(k)] = ztop[static_cast<std::size_t>(k - 1)] - R.H(k);
  std::map<std::string, RingLayer> where;
  double vsum = 0.0, ahtsum = 0.0;
  for (i64 p = 1; p <= NR * NL; ++p) {
    i64 i = label == 1 ? (p - 1) / NL + 1 : (p - 1) % NR + 1;
    i64 k = label == 1 ? (p - 1) % NL + 1 : (p - 1) / NR + 1;
    const Elem& e = m.el[static_cast<std::size_t>(p - 1)];
    where[e.name] = {i, k};
    double v = PI * (r(i + 1) * r(i + 1) - r(i) * r(i)) * R.H(k);
    EXPECT_TRUE(near4(e.v, v)) << e.name << " volume " << e.v << " vs " << v;
    EXPECT_EQ(e.mat, 1);
    EXPECT_EQ(e.pmx, 0.0);
    EXPECT_TRUE(near4(e.x, 0.5 * (r(i) + r(i + 1)))) << e.name;
    EXPECT_EQ(e.y, 0.0);
    EXPECT_TRUE(near4(e.z, ztop[static_cast<std::size_t>(k - 1)] - 0.5 * R.H(k))) << e.name;
    vsum += e.v;
    ahtsum += e.aht;
  }
  ASSERT_EQ(where.size(), static_cast<std::size_t>(NR * NL)) << "element names are unique";
  const double disc = PI * (r(NR + 1) * r(NR + 1) - r(1) * r(1));
  double height = 0.0;
  for (i64 k = 1; k <= NL; ++k) height += R.H(k);
  EXPECT_NEAR(vsum, disc * height, 5e-4 * disc * height);
  // Heat exchange through the top and the bottom face of the cylinder.
  EXPECT_NEAR(ahtsum, 2.0 * disc, 5e-4 * 2.0 * disc);

  i64 nrad = 0, nvert = 0;
  for (const Conn& c : m.cn) {
    ASSERT_TRUE(where.count(c.e1) && where.count(c.e2)) << c.e1 << c.e2;
    RingLayer a = where[c.e1], b = where[c.e2];
    if (c.isox == 1) {
      ++nrad;
      EXPECT_EQ(a.k, b.k);
      EXPECT_EQ(b.i, a.i + 1);
      EXPECT_TRUE(near4(c.area, 2.0 * PI * r(a.i + 1) * R.H(a.k))) << c.e1 << c.e2 << " area " << c.area;
      EXPECT_TRUE(near4(c.d1, 0.5 * (r(a.i + 1) - r(a.i))));
      EXPECT_TRUE(near4(c.d2, 0.5 * (r(b.i + 1) - r(b.i))));
      EXPECT_EQ(c.beta, 0.0);
    } else {
      ++nvert;
      EXPECT_EQ(c.isox, 3);
      EXPECT_EQ(a.i, b.i);
      EXPECT_EQ(b.k, a.k + 1);
      EXPECT_TRUE(near4(c.area, PI * (r(a.i + 1) * r(a.i + 1) - r(a.i) * r(a.i))));
      EXPECT_TRUE(near4(c.d1, 0.5 * R.H(a.k)));
      EXPECT_TRUE(near4(c.d2, 0.5 * R.H(b.k)));
      EXPECT_EQ(c.beta, 1.0);
    }
    EXPECT_EQ(c.sigx, 0.0);
  }
  EXPECT_EQ(nrad, (NR - 1) * NL);
  EXPECT_EQ(nvert, NR * (NL - 1));
}

// Ring volumes sum to pi*(r_out^2 - r_1^2)*H and interfaces are 2*pi*r*h, with the first radius
// at the axis and away from it, radii listed, equidistant and logarithmic.
TEST(Rz2d, RingsMakeTheCylinder) {
  struct Case {
    const char* name;
    std::string input;
    double r1, rout, height;
  } cases[] = {
      {"axis",
       recs({"RZ2D ", "RADII", I5(1), F10(0.0), "EQUID", I5(4) + "     " + F10(0.5), "LOGAR",
             I5(5) + "     " + F10(10.0), "LAYER", I5(3), F10(2.0) + F10(0.0) + F10(3.0), ""}),
       0.0, 10.0, 7.0},
      {"well-radius",
       recs({"RZ2DL", "RADII", I5(3), F10(0.1) + F10(0.3) + F10(0.6), "LOGAR",
             I5(6) + "     " + F10(50.0) + F10(0.5), "LAYER", I5(2), F10(1.5) + F10(4.5), ""}),
       0.1, 50.0, 6.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, c.input);
    MESHM();
    const Rz2dTab& R = RZ2DTAB;
    EXPECT_EQ(R.RAD(1), c.r1);
    EXPECT_NEAR(R.RAD(R.NR + 1), c.rout, 1e-9 * c.rout);
    double vol = 0.0;
    for (i64 i = 1; i <= R.NR; ++i) {
      vol += R.V(i);
      EXPECT_NEAR(R.A(i), 2.0 * PI * R.RAD(i + 1), 2e-9 * R.A(i)) << "ring " << i;
      EXPECT_NEAR(R.D(i), 0.5 * (R.RAD(i + 1) - R.RAD(i)), 1e-15 * R.RAD(i + 1));
    }
    double disc = PI * (c.rout * c.rout - c.r1 * c.r1);
    EXPECT_NEAR(vol, disc, 2e-9 * disc) << "volume per metre of height";
    check_against_cylinder(run, c.name[0] == 'a' ? 1 : 2);
  }
}

// The element name of ring i in layer k: layer-group letter, layer character, hundreds of the
// ring, ring number modulo 100 in two columns.
TEST(Rz2d, ElementNames) {
  MeshRun run("names", recs({"RZ2DL", "EQUID", I5(102) + "     " + F10(1.0), "LAYER", I5(36), F10(1.0), "",
                             "", "", "", ""}));
  MESHM();
  ASSERT_EQ(RZ2DTAB.NR, 101);
  ASSERT_EQ(RZ2DTAB.NLAY, 36);
  Mesh m = read_mesh(run.dir + "/MESH");
  ASSERT_TRUE(m.ok);
  struct Name {
    i64 ring, layer;
    const char* name;
  } names[] = {{1, 1, "A1  1"},  {12, 1, "A1 12"}, {99, 1, "A1 99"}, {100, 1, "A11 0"}, {101, 1, "A11 1"},
               {5, 10, "AA  5"}, {5, 35, "AZ  5"}, {5, 36, "B1  5"}, {101, 36, "B11 1"}};
  for (const Name& n : names) {
    // Layer by layer: ring i of layer k is record (k-1)*NR + i.
    std::size_t p = static_cast<std::size_t>((n.layer - 1) * 101 + n.ring - 1);
    EXPECT_EQ(m.el[p].name, n.name) << "ring " << n.ring << " layer " << n.layer;
  }
}

// Logarithmic radii: the increments grow (or shrink) by one factor and end on the given radius.
TEST(Rz2d, LogarithmicRadii) {
  struct Case {
    const char* name;
    std::string records;
    double start, rend, dr;
    i64 n;
    const char* found;  ///< the line reporting the factor, or "" when it is not known beforehand
    double q;           ///< the factor, when known (0: not known)
  } cases[] = {
      {"equal", recs({"RADII", I5(1), F10(1.0), "LOGAR", I5(4) + "     " + F10(5.0) + F10(1.0)}), 1.0, 5.0,
       1.0, 4, "       AFTER   0 ITERATIONS FOUND INCREMENT FACTOR RAT =1.00000000E+00", 1.0},
      // q + q^2 + q^3 = 1: q is the real root of q^3 + q^2 + q - 1, 0.5436890126920764.
      {"shrinking", recs({"RADII", I5(2), F10(0.0) + F10(1.0), "LOGAR", I5(3) + "     " + F10(2.0)}), 1.0,
       2.0, 1.0, 3, "", 0.5436890126920764},
      {"blank-increment", recs({"RADII", I5(2), F10(0.1) + F10(0.2), "LOGAR", I5(10) + "     " + F10(100.0)}),
       0.2, 100.0, 0.1, 10, "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, "RZ2D \n" + c.records + recs({"LAYER", I5(1), F10(1.0), ""}));
    MESHM();
    const Rz2dTab& R = RZ2DTAB;
    const i64 t0 = R.NR + 1 - c.n;  // radius before the generated ones
    EXPECT_EQ(R.RAD(t0), c.start);
    EXPECT_NEAR(R.RAD(R.NR + 1), c.rend, 1e-9 * c.rend);
    const double q = (R.RAD(t0 + 1) - R.RAD(t0)) / c.dr;
    for (i64 j = 2; j <= c.n; ++j) {
      double ratio = (R.RAD(t0 + j) - R.RAD(t0 + j - 1)) / (R.RAD(t0 + j - 1) - R.RAD(t0 + j - 2));
      EXPECT_NEAR(ratio, q, 1e-9 * q) << "increment " << j;
    }
    if (c.q > 0.0) {
      EXPECT_NEAR(q, c.q, 1e-9);
    }
    std::vector<std::string> out = run.lines("flow.out");
    EXPECT_TRUE(contains(out, " ***** FIND APPROPRIATE FACTOR FOR INCREASING RADIAL DISTANCES *****"));
    if (*c.found) {
      EXPECT_TRUE(contains(out, c.found));
    }
  }
}

// Layer thicknesses: a blank thickness repeats the one above, a negative one becomes 0.
TEST(Rz2d, LayerThicknesses) {
  {
    MeshRun run("repeat", recs({"RZ2D ", "RADII", I5(2), F10(0.0) + F10(1.0), "LAYER", I5(4),
                                F10(10.0) + F10(0.0) + "          " + F10(5.0), ""}));
    MESHM();
    const double h[] = {10.0, 10.0, 10.0, 5.0}, z[] = {-5.0, -15.0, -25.0, -32.5};
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_EQ(m.el.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(RZ2DTAB.H(k + 1), h[k]);
      EXPECT_EQ(m.el[static_cast<std::size_t>(k)].z, z[k]);
    }
  }
  {
    // A bottom layer of no thickness: its blocks (without volume, inactive) come last.
    MeshRun run("negative", recs({"RZ2DL", "RADII", I5(3), F10(0.0) + F10(1.0) + F10(2.0), "LAYER", I5(3),
                                  F10(1.0) + F10(0.0) + F10(-2.0), ""}));
    MESHM();
    EXPECT_EQ(RZ2DTAB.H(3), 0.0);
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.el.size(), 6u);
    for (std::size_t p = 0; p < 6; ++p) EXPECT_EQ(m.el[p].v == 0.0, p >= 4) << m.el[p].name;
    check_against_cylinder(run, 2);
  }
}

// One layer: top and bottom face are the same block (heat-exchange area 2v), no vertical
// connections. One radius: no ring at all.
TEST(Rz2d, DegenerateMeshes) {
  {
    MeshRun run("one-layer", radial("RZ2D ", {0.0, 1.0, 3.0}, {2.0}) + "\n");
    MESHM();
    Mesh m = read_mesh(run.dir + "/MESH");
    ASSERT_EQ(m.el.size(), 2u);
    EXPECT_TRUE(near4(m.el[0].aht, 2.0 * PI * 1.0));
    EXPECT_TRUE(near4(m.el[1].aht, 2.0 * PI * 8.0));
    ASSERT_EQ(m.cn.size(), 1u);
    EXPECT_EQ(m.cn[0].isox, 1);
    check_against_cylinder(run, 1);
  }
  {
    // An empty radii list still takes its (empty) data record.
    MeshRun run("empty-list", recs({"RZ2D ", "RADII", I5(0), "", "RADII", I5(2), F10(0.0) + F10(1.0), "LAYER", I5(1),
                                    F10(1.0), ""}));
    MESHM();
    EXPECT_EQ(RZ2DTAB.NR, 1);
    EXPECT_EQ(RZ2DTAB.RAD(2), 1.0);
  }
  {
    MeshRun run("one-radius", radial("RZ2D ", {1.0}, {2.0, 3.0}) + "\n");
    MESHM();
    EXPECT_EQ(run.file("MESH"), "ELEME ---     0    1    0    0   1.00000     1.000\n     \nCONNE\n     \n");
  }
}

// The two labels give the same mesh and printout; only the order of the element records differs.
TEST(Rz2d, ColumnAndLayerOrderGiveTheSameMesh) {
  std::vector<double> radii = {0.0, 1.0, 2.0, 4.0}, h = {1.0, 2.0};
  MeshRun col("by-column", radial("RZ2D ", radii, h) + "\n");
  MESHM();
  Mesh a = read_mesh(col.dir + "/MESH");
  std::vector<std::string> pa = col.lines("flow.out");
  MeshRun lay("by-layer", radial("RZ2DL", radii, h) + "\n");
  MESHM();
  Mesh b = read_mesh(lay.dir + "/MESH");
  std::vector<std::string> pb = lay.lines("flow.out");
  ASSERT_EQ(a.el.size(), 6u);
  ASSERT_EQ(b.el.size(), 6u);
  std::vector<std::string> na, nb;
  for (const Elem& e : a.el) na.push_back(e.name);
  for (const Elem& e : b.el) nb.push_back(e.name);
  EXPECT_EQ(na, (std::vector<std::string>{"A1  1", "A2  1", "A1  2", "A2  2", "A1  3", "A2  3"}));
  EXPECT_EQ(nb, (std::vector<std::string>{"A1  1", "A1  2", "A1  3", "A2  1", "A2  2", "A2  3"}));
  for (const Elem& e : a.el) {
    const Elem& f = b.el[static_cast<std::size_t>(find_elem(b, e.name))];
    EXPECT_EQ(e.v, f.v);
    EXPECT_EQ(e.aht, f.aht);
    EXPECT_EQ(e.x, f.x);
    EXPECT_EQ(e.z, f.z);
  }
  ASSERT_EQ(a.cn.size(), b.cn.size());
  for (std::size_t k = 0; k < a.cn.size(); ++k) {
    EXPECT_EQ(a.cn[k].e1 + a.cn[k].e2, b.cn[k].e1 + b.cn[k].e2);
    EXPECT_EQ(a.cn[k].area, b.cn[k].area);
  }
  EXPECT_EQ(pa, pb);
}

// The printout and the MESH records of a two-ring, one-layer mesh, character by character.
TEST(Rz2d, RecordsAndPrintout) {
  MeshRun run("records", radial("RZ2D ", {0.0, 1.0, 2.0}, {2.0}) + "\n");
  MESHM();
  const std::string b10 = blanks(10);
  EXPECT_EQ(run.file("MESH"),
            "ELEME ---     2    3    0    0   0.00000     2.000\n"
            "A1  1" +
                b10 + "    10.6283E+010.6283E+01" + b10 + "0.5000E+00" + b10 +
                "-.1000E+01\n"
                "A1  2" +
                b10 + "    10.1885E+020.1885E+02" + b10 + "0.1500E+01" + b10 +
                "-.1000E+01\n"
                "     \nCONNE\n"
                "A1  1A1  2" +
                blanks(19) +
                "15.0000E-015.0000E-011.2566E+01\n"
                "     \n");
  const std::string edge = " " + stars(131), side = " *" + blanks(120) + "*";
  std::vector<std::string> want = {
      "\f",
      edge,
      " *" + blanks(20) + "ZODIVAZEV - RZ2D: GENERATE 2-D R-Z MESH" + blanks(70) + "*",
      edge,
      "",
      "",
      " * * * * * M E S H  G E O M E T R Y * * * * *" + b10 +
          "VOLUME AND AREA ARE GIVEN FOR HEIGHT = 1 METER",
      "",
      " ELEM     REL           RCON           D              V             A",
      "",
      "    1   5.00000E-01   1.00000E+00   5.00000E-01   3.14159E+00   6.28319E+00",
      "    2   1.50000E+00   2.00000E+00   5.00000E-01   9.42478E+00   1.25664E+01",
      "",
      " WRITE FILE *MESH* FROM INPUT DATA",
      "\f",
      edge,
      " *" + blanks(20) + "2-D R-Z MESH WITH NR*NLAY =    2 *   1  =   2 GRID BLOCKS" + blanks(52) + "*",
      edge,
      side,
      " *" + blanks(20) + "THE MESH WILL BE PRINTED AS VERTICAL SLICES" + blanks(66) + "*",
      side,
      " *" + blanks(20) + "LAYERS GO FROM K = 1 TO K = NLAY =   1" + blanks(71) + "*",
      side,
      " *" + blanks(20) + "RADIAL GRID BLOCKS GO IN COLUMNS FROM I = 1 TO I = NR =   2" + blanks(50) + "*",
      side,
      edge,
      "",
      "   COLUMN I =  1     2     3     4     5     6     7     8     9    10    11    12    13    14    15  "
      "  16"
      "    17    18    19    20",
      " LAYERS",
      "  K =    1   A1  1 A1  2",
  };
  std::vector<std::string> out = run.lines("flow.out");
  ASSERT_GE(out.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(out[k], want[k]) << "line " << k + 1;
}

// More than 20 rings continue the names of a layer on lines indented by 12 columns.
TEST(Rz2d, LongLayersContinueOnIndentedLines) {
  MeshRun run("wide", recs({"RZ2D ", "EQUID", I5(23) + "     " + F10(1.0), "LAYER", I5(1), F10(1.0), ""}));
  MESHM();
  std::string first = "  K =    1  ", second = blanks(12);
  for (int i = 1; i <= 20; ++i) first += fio::format("(1X,'A1 ',I2)", {i});
  second += " A1 21 A1 22";
  std::vector<std::string> tail = after(run.lines("flow.out"), " LAYERS", 2);
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_EQ(tail[0], first);
  EXPECT_EQ(tail[1], second);
}

// Bad radial input stops the run with its message. MESH keeps what it held when the input is
// rejected before it is rewritten, and is left empty when a half-written mesh is rejected.
TEST(Rz2d, BadInputStops) {
  struct Case {
    const char* name;
    std::string records;
    const char* message;
    bool mesh_emptied;
  } cases[] = {
      {"unknown-sublabel", recs({"RADIX"}), " HAVE READ UNKNOWN BLOCK LABEL RADIX  ---  STOP EXECUTION",
       false},
      {"missing-layer", recs({"RADII", I5(2), F10(0.0) + F10(1.0), ""}),
       " HAVE READ UNKNOWN BLOCK LABEL        ---  STOP EXECUTION", false},
      {"equid-zero", recs({"EQUID", I5(3)}),
       " RZ2D: EQUID NEEDS A RADIAL INCREMENT ABOVE 0, HAS READ DR = 0.00000E+00", false},
      {"equid-negative", recs({"EQUID", I5(3) + "     " + F10(-1.0)}),
       " RZ2D: EQUID NEEDS A RADIAL INCREMENT ABOVE 0, HAS READ DR =-1.00000E+00", false},
      {"radii-decrease", recs({"RADII", I5(3), F10(0.0) + F10(2.0) + F10(1.0), "LAYER", I5(1), F10(1.0)}),
       " RZ2D: RADII MUST BE AT LEAST 0 AND INCREASE; RADIUS    3 IS 1.00000E+00 AFTER 2.00000E+00", false},
      {"radius-negative", recs({"RADII", I5(2), F10(-1.0) + F10(2.0), "LAYER", I5(1), F10(1.0)}),
       " RZ2D: RADII MUST BE AT LEAST 0 AND INCREASE; RADIUS    1 IS-1.00000E+00 AFTER 0.00000E+00", false},
      {"no-radii", recs({"LAYER", I5(1), F10(1.0)}), " RZ2D: NO RADII HAVE BEEN GIVEN", false},
      {"logar-no-count", recs({"RADII", I5(1), F10(1.0), "LOGAR", I5(0) + "     " + F10(9.0)}),
       " RZ2D: LOGAR NEEDS AT LEAST ONE INCREMENT, HAS READ N =     0", false},
      {"logar-inwards", recs({"RADII", I5(2), F10(0.0) + F10(1.0), "LOGAR", I5(3) + "     " + F10(0.5)}),
       " RZ2D: LOGAR NEEDS AN INCREMENT ABOVE 0 AND AN END RADIUS BEYOND THE LAST ONE; HAS DR = 1.00000E+00, "
       "R = "
       "1.00000E+00, REND = 5.00000E-01",
       false},
      {"logar-first-blank", recs({"LOGAR", I5(3) + "     " + F10(10.0)}),
       " RZ2D: LOGAR WITH A BLANK INCREMENT NEEDS A RADIUS BEFORE IT", false},
      {"too-many-radii", recs({"EQUID", I5(2502) + "     " + F10(1.0)}),
       " RZ2D: EQUID WOULD BRING THE NUMBER OF RADII TO    2502, MORE THAN THE  2501 ALLOWED", false},
      {"too-many-layers", recs({"RADII", I5(2), F10(0.0) + F10(1.0), "LAYER", I5(201)}),
       " RZ2D:      201 LAYERS ARE MORE THAN THE   200 ALLOWED", false},
      {"too-many-blocks",
       recs({"EQUID", I5(1000) + "     " + F10(1.0), "LAYER", I5(101), F10(1.0), "", "", "", "", "", "", "",
             "", "", "", "", ""}),
       " RZ2D: NR*NLAY =  100899 GRID BLOCKS ARE MORE THAN THE 100000 ALLOWED", false},
      {"short-list", recs({"RADII", I5(9), F10(0.0) + F10(1.0)}), "", false},
      {"top-layer-empty",
       recs({"RADII", I5(3), F10(0.0) + F10(1.0) + F10(2.0), "LAYER", I5(2), F10(-1.0) + F10(1.0)}),
       " RZ2D: GRID BLOCK *A1  1* OF LAYER   1 HAS NO VOLUME; BLOCKS WITHOUT VOLUME ARE INACTIVE BOUNDARY "
       "BLOCKS AND "
       "MUST COME LAST, AFTER A BLOCK WITH VOLUME",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string label = std::string(c.name) == "top-layer-empty" ? "RZ2DL" : "RZ2D ";
    MeshRun run(c.name, label + "\n" + c.records, "ELEME\nfrom an earlier run\n");
    EXPECT_MESHM_STOPS();
    std::string out = run.file("flow.out");
    if (*c.message) {
      EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find(" ZODIVAZEV HAS MET A READ ERROR: "), std::string::npos) << out;
    }
    EXPECT_EQ(run.file("MESH"), c.mesh_emptied ? "" : "ELEME\nfrom an earlier run\n");
  }
}

// A block without volume in front of blocks with volume would make those inactive.
TEST(Rz2d, EmptyBlocksMustComeLast) {
  // Ring by ring, the empty bottom layer of ring 1 comes before ring 2.
  MeshRun run("empty-middle", radial("RZ2D ", {0.0, 1.0, 2.0}, {1.0, -1.0}) + "\n", "ELEME\n");
  EXPECT_MESHM_STOPS();
  EXPECT_NE(run.file("flow.out").find(" RZ2D: GRID BLOCK *A2  1* OF LAYER   2 HAS NO VOLUME"),
            std::string::npos);
  EXPECT_EQ(run.file("MESH"), "");
}

}  // namespace test_rz2d
