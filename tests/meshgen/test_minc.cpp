/// MINC partitioning, geometry and mesh: proximity functions and their inversion against
/// closed forms, volume fractions, the secondary mesh records, and the faults the generator
/// guards against (empty continua, fractions reaching the whole matrix, duplicate names).
#include <cmath>
#include <set>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "meshgen_test.hpp"

namespace test_minc {

using namespace mgtest;

/// The records of a "MINC " sub-block.
std::string minc(const char* prox, const char* mm, i64 J, i64 nvol, const char* where,
                 const std::vector<double>& mpar, const std::vector<double>& vol) {
  std::string s = "MINC \nPART " + std::string(prox) + "     " + mm + "\n";
  s += fio::format("(2I3,A4)", {J, nvol, where});
  for (double p : mpar) s += F10(p);
  s += "\n";
  if (std::string(where) == "OUT " || std::string(where) == "IN  ") {
    for (std::size_t k = 0; k < vol.size(); ++k)
      s += F10(vol[k]) + ((k % 8 == 7 || k + 1 == vol.size()) ? "\n" : "");
    if (vol.empty()) s += "\n";
  }
  return s;
}

/// An element and a connection record of a primary mesh, as the flow input copies them to MESH.
std::string elem(const char* name, i64 dom, double v, double aht, double x, double y, double z) {
  return fio::format("(A5,10X,I5,2E10.4,10X,3E10.4)", {name, dom, v, aht, x, y, z}) + "\n";
}
std::string conn(const char* a, const char* b, i64 isox, double d1, double d2, double area, double beta) {
  return fio::format("(2A5,15X,I5,4E10.4)", {a, b, isox, d1, d2, area, beta}) + "\n";
}

/// Three active elements, a horizontal and a vertical connection.
std::string primary3() {
  return "ELEME\n" + elem("A1  1", 1, 2.0, 0.5, 1.0, 0.0, -1.0) + elem("A1  2", 1, 4.0, 0.0, 2.0, 0.0, -1.0) +
         elem("A2  1", 1, 6.0, 0.0, 1.0, 0.0, -3.0) + "     \nCONNE\n" +
         conn("A1  1", "A1  2", 1, 0.5, 0.5, 3.0, 0.0) + conn("A1  1", "A2  1", 3, 1.0, 1.5, 2.0, -1.0) +
         "     \n";
}

// One set of fractures 10 m apart, 1% fracture volume: the continuum inside reaches the centre
// (X(2) = 5 * 0.999999999), the fracture-matrix area is 0.99 * 2/10, the inner nodal distance a/6.
TEST(Minc, OneSetOfFractures) {
  MeshRun run("one-d", minc("ONE-D", "     ", 2, 1, "OUT ", {10.0}, {0.01}) + "\n", primary3());
  MESHM();
  const MincTab& M = MINCTAB;
  EXPECT_EQ(M.VOL(1), 0.01);
  EXPECT_EQ(M.VOL(2), 0.99);
  EXPECT_NEAR(M.X(2), 4.999999995, 1e-9);
  EXPECT_NEAR(M.A(1), 0.198, 1e-12);
  EXPECT_NEAR(M.D(2), 10.0 / 6.0, 1e-12);
  std::vector<std::string> geom = after(run.lines("flow.out"),
                                        " ==================== GEOMETRY DATA, NORMALIZED TO"
                                        " A DOMAIN OF UNIT VOLUME =========================",
                                        10);
  std::vector<std::string> want = {
      "",
      "",
      "  CONTINUUM     IDENTIFIER       VOLUME      NODAL DISTANCE      INTERFACE AREA   INTERFACE DISTANCE",
      blanks(84) + "FROM FRACTURES",
      "",
      "  1-FRACTURES      * *         0.10000E-01     0.00000E+00",
      blanks(66) + " 0.19800E+00" + blanks(7) + " 0.00000E+00",
      "  2-MATRIX         *2*         0.99000E+00     0.16667E+01",
      "",
      " " + std::string(99, '='),
  };
  EXPECT_EQ(geom, want);
}

// Interface distances, areas and nodal distances of the regular fracture sets against the
// closed-form inverses of their proximity functions.
TEST(Minc, RegularFractureSetsMatchClosedForms) {
  struct Case {
    const char* name;
    const char* prox;
    i64 J, nvol;
    const char* where;
    std::vector<double> mpar, vol;
    double a, b, c;               ///< the spacings in effect
    std::vector<double> volumes;  ///< all fractions, continuum 1 first
  } cases[] = {
      {"one-d",
       "ONE-D",
       5,
       5,
       "OUT ",
       {3.0},
       {0.02, 0.1, 0.2, 0.3, 0.38},
       3.0,
       0,
       0,
       {0.02, 0.1, 0.2, 0.3, 0.38}},
      {"two-d", "TWO-D", 4, 2, "IN  ", {2.0, 3.0}, {0.5, 0.3}, 2.0, 3.0, 0, {0.1, 0.1, 0.3, 0.5}},
      {"two-d-equal", "TWO-D", 2, 1, "OUT ", {4.0}, {0.1}, 4.0, 4.0, 0, {0.1, 0.9}},
      {"three-d-equal", "THRED", 3, 1, "OUT ", {1.0}, {0.05}, 1.0, 1.0, 1.0, {0.05, 0.475, 0.475}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, minc(c.prox, "     ", c.J, c.nvol, c.where, c.mpar, c.vol) + "\n", primary3());
    MESHM();
    const MincTab& M = MINCTAB;
    const double matrix = 1.0 - c.volumes[0];
    // Distance from the fractures at which the matrix fraction C is reached, and the slope there.
    auto inverse = [&](double C) {
      if (c.b == 0.0) return 0.5 * c.a * C;
      if (c.c == 0.0) {
        double s = 1.0 / c.a + 1.0 / c.b;
        return 0.25 * c.a * c.b * (s - std::sqrt(s * s - 4.0 * C / (c.a * c.b)));
      }
      return 0.5 * c.a * (1.0 - std::cbrt(1.0 - C));
    };
    auto slope = [&](double x) {
      if (c.b == 0.0) return 2.0 / c.a;
      if (c.c == 0.0) return 2.0 * (c.a + c.b) / (c.a * c.b) - 8.0 * x / (c.a * c.b);
      double u = 1.0 - 2.0 * x / c.a;
      return 6.0 / c.a * u * u;
    };
    double C = 0.0, xprev = 0.0;
    EXPECT_NEAR(M.A(1), matrix * slope(0.0), 1e-6 * M.A(1));
    for (i64 l = 1; l <= c.J; ++l) EXPECT_NEAR(M.VOL(l), c.volumes[static_cast<std::size_t>(l - 1)], 1e-15);
    for (i64 l = 2; l <= c.J; ++l) {
      C = l == c.J ? 0.999999999 : C + M.VOL(l) / matrix;
      double x = inverse(C);
      EXPECT_NEAR(M.X(l), x, 1e-9 * x) << "interface " << l;
      if (l < c.J) {
        EXPECT_NEAR(M.A(l), matrix * slope(x), 1e-6 * M.A(l)) << "area " << l;
        EXPECT_NEAR(M.D(l), 0.5 * (x - xprev), 1e-9 * x) << "distance " << l;
      }
      xprev = x;
    }
    // The innermost continuum: a slab, a square prism or a cube of reduced size.
    const double g = 2.0 * M.X(c.J - 1);
    double want = c.b == 0.0   ? (c.a - g) / 6.0
                  : c.c == 0.0 ? (c.a - g) * (c.b - g) / (4.0 * ((c.a - g) + (c.b - g)))
                               : (c.a - g) / 10.0;
    EXPECT_NEAR(M.D(c.J), want, 1e-12 * c.a);
  }
}

// The block-size distributions: from 0 at the fractures to 1 inside, continuous where their
// branches meet, and the interfaces GEOM finds lie where the cumulative fractions are reached.
TEST(Minc, BlockSizeDistributions) {
  const double caps[] = {0.190754 / 2, 0.190754 / 3.414213562373095, 0.191262 / 2,
                         0.191262 / 3.414213562373095};
  for (const char* id : {"STANA", "STANB", "STANT"}) {
    SCOPED_TRACE(id);
    MeshRun run(id, minc(id, "     ", 4, 4, "OUT ", {}, {0.01, 0.2, 0.3, 0.49}) + "\n", primary3());
    MESHM();
    EXPECT_EQ(PROX(0.0), 0.0);
    EXPECT_NEAR(PROX(1.0), 1.0, 1e-15);
    double last = 0.0;
    for (int k = 1; k <= 1000; ++k) {
      double f = PROX(1e-4 * k);
      EXPECT_GE(f, last - 1e-15) << "rises at " << 1e-4 * k;
      last = f;
    }
    for (double x : caps) EXPECT_NEAR(PROX(x * (1 - 1e-12)), PROX(x * (1 + 1e-12)), 1e-9) << "at " << x;
    const MincTab& M = MINCTAB;
    double C = 0.0;
    for (i64 l = 2; l < 4; ++l) {
      C += M.VOL(l) / 0.99;
      EXPECT_NEAR(PROX(M.X(l)), C, 1e-9) << "interface " << l;
    }
    EXPECT_NEAR(M.D(4), (M.X(4) - M.X(3)) / 5.0, 1e-15);
  }
  // The regular sets reach 1 at their cap from both sides.
  MeshRun run("caps", minc("ONE-D", "     ", 2, 1, "OUT ", {10.0}, {0.01}) + "\n", primary3());
  MESHM();
  EXPECT_NEAR(PROX(5.0 - 1e-12), 1.0, 1e-12);
  EXPECT_EQ(PROX(5.0), 1.0);
}

// The secondary mesh of three active elements and two connections, character by character,
// and its counts.
TEST(Minc, SecondaryMeshRecords) {
  MeshRun run("records", minc("ONE-D", "     ", 2, 1, "OUT ", {10.0}, {0.01}) + "\n", primary3());
  MESHM();
  const std::string b10 = blanks(10);
  EXPECT_EQ(run.file("MINC"),
            "ELEME\n"
            " 1  1" +
                b10 + "    22.0000E-025.0000E-01" + b10 +
                "0.1000E+010.0000E+00-.1000E+01\n"
                "21  1" +
                b10 + "    31.9800E+000.0000E+00" + b10 +
                "0.1000E+010.0000E+00-.1000E+01\n"
                " 1  2" +
                b10 + "    24.0000E-020.0000E+00" + b10 +
                "0.2000E+010.0000E+00-.1000E+01\n"
                "21  2" +
                b10 + "    33.9600E+000.0000E+00" + b10 +
                "0.2000E+010.0000E+00-.1000E+01\n"
                " 2  1" +
                b10 + "    26.0000E-020.0000E+00" + b10 +
                "0.1000E+010.0000E+00-.3000E+01\n"
                "22  1" +
                b10 + "    35.9400E+000.0000E+00" + b10 +
                "0.1000E+010.0000E+00-.3000E+01\n"
                "     \nCONNE\n"
                " 1  1 1  2" +
                blanks(15) +
                "    15.0000E-015.0000E-013.0000E+000.0000E+00\n"
                " 1  1 2  1" +
                blanks(15) +
                "    31.0000E+001.5000E+002.0000E+00-.1000E+01\n"
                " 1  121  1" +
                blanks(19) +
                "10.0000E+001.6667E+003.9600E-01\n"
                " 1  221  2" +
                blanks(19) +
                "10.0000E+001.6667E+007.9200E-01\n"
                " 2  122  1" +
                blanks(19) +
                "10.0000E+001.6667E+001.1880E+00\n"
                "     \n");
  std::vector<std::string> out = run.lines("flow.out");
  EXPECT_TRUE(contains(out, " READ PRIMARY MESH FROM FILE *MESH*"));
  EXPECT_TRUE(contains(out,
                       "            THE PRIMARY MESH HAS    3 ELEMENTS (    3 ACTIVE) AND    2 CONNECTIONS "
                       "(INTERFACES) BETWEEN THEM"));
  EXPECT_TRUE(contains(out, " WRITE SECONDARY MESH ON FILE *MINC*"));
  EXPECT_TRUE(contains(out,
                       "          THE SECONDARY MESH HAS    6 ELEMENTS (    6 ACTIVE) AND    5 CONNECTIONS "
                       "(INTERFACES) BETWEEN THEM"));
  EXPECT_EQ(DIMS.NEL, 6);
  EXPECT_EQ(DIMS.NELA, 6);
  EXPECT_EQ(DIMS.NCON, 5);
  EXPECT_EQ(ELEMTAB.ELEM(3), " 2  1");
  EXPECT_EQ(NMINC, 1);
}

// Matrix-matrix flow: none, vertical connections only (area by continuum fraction), or every
// connection (full area); with inactive boundary elements, which are copied under their names.
TEST(Minc, MatrixMatrixConnections) {
  const std::string with_boundary =
      "ELEME\n" + elem("A1  1", 1, 2.0, 0.5, 1.0, 0.0, -1.0) + elem("A1  2", 4, 4.0, 0.0, 2.0, 0.0, -1.0) +
      elem("A2  1", 1, 6.0, 0.0, 1.0, 0.0, -3.0) + elem("BOUND", 7, 0.0, 0.0, 9.0, 0.0, -9.0) +
      "     \nCONNE\n" + conn("A1  1", "A1  2", 1, 0.5, 0.5, 3.0, 0.0) +
      conn("A1  1", "A2  1", 3, 1.0, 1.5, 2.0, -1.0) + conn("A2  1", "BOUND", 3, 1.5, 0.0, 5.0, 1.0) +
      "     \n";
  struct Case {
    const char* name;
    const char* mm;
    i64 J;
    std::vector<std::string> connections;  ///< names, direction and area of every connection
  } cases[] = {
      // One set of fractures: the interface area per unit volume is 0.99 * 2/10 for every shell.
      {"none",
       "     ",
       3,
       {" 1  1 1  2 1 3", " 1  1 2  1 3 2", " 2  1BOUND 3 5", " 1  121  1 1 0.396", "21  131  1 1 0.396",
        " 1  221  2 1 0.792", "21  231  2 1 0.792", " 2  122  1 1 1.188", "22  132  1 1 1.188"}},
      // Matrix shells of 0.495 each.
      {"vertical",
       "MMVER",
       3,
       {" 1  1 1  2 1 3", " 1  1 2  1 3 2", "21  122  1 3 0.99", "31  132  1 3 0.99", " 2  1BOUND 3 5",
        "22  1BOUND 3 2.475", "32  1BOUND 3 2.475", " 1  121  1 1 0.396", "21  131  1 1 0.396",
        " 1  221  2 1 0.792", "21  231  2 1 0.792", " 2  122  1 1 1.188", "22  132  1 1 1.188"}},
      {"all",
       "MMALL",
       2,
       {" 1  1 1  2 1 3", "21  121  2 1 3", " 1  1 2  1 3 2", "21  122  1 3 2", " 2  1BOUND 3 5",
        "22  1BOUND 3 5", " 1  121  1 1 0.396", " 1  221  2 1 0.792", " 2  122  1 1 1.188"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fractions 0.01, then the matrix shared equally; fractures 10 m apart.
    MeshRun run(c.name, minc("ONE-D", c.mm, c.J, 1, "OUT ", {10.0}, {0.01}) + "\n", with_boundary);
    MESHM();
    Mesh m = read_mesh(run.dir + "/MINC");
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(static_cast<i64>(m.el.size()), 3 * c.J + 1);
    const Elem& b = m.el.back();
    EXPECT_EQ(b.name, "BOUND");
    EXPECT_EQ(b.mat, 7);
    EXPECT_EQ(b.v, 0.0);
    // Domains: fractures one above the primary domain, matrix two above.
    EXPECT_EQ(m.el[static_cast<std::size_t>(find_elem(m, " 1  2"))].mat, 5);
    EXPECT_EQ(m.el[static_cast<std::size_t>(find_elem(m, "21  2"))].mat, 6);
    std::vector<std::string> got;
    for (const Conn& k : m.cn) {
      char area[32];
      std::snprintf(area, sizeof area, "%.6g", k.area);
      got.push_back(k.e1 + k.e2 + " " + std::to_string(k.isox) + " " + area);
    }
    EXPECT_EQ(got, c.connections);
    EXPECT_EQ(DIMS.NEL, 3 * c.J + 1);
    EXPECT_EQ(DIMS.NELA, 3 * c.J);
    EXPECT_EQ(DIMS.NCON, static_cast<i64>(c.connections.size()));
  }
}

// Each active block is divided by the volume fractions (the continua sum to it) and its local
// connections carry the nodal distances and the interface areas times its volume.
TEST(Minc, ContinuaDivideEachBlock) {
  MeshRun run("divide", recs({"XYZ  ", "", "NX       3       1.0", "NY       2       2.0",
                              "NZ       2       4.0", ""}) +
                            minc("THRED", "     ", 4, 2, "OUT ", {0.5, 1.0, 2.0}, {0.05, 0.15}) + "\n");
  MESHM();
  Mesh p = read_mesh(run.dir + "/MESH");
  Mesh m = read_mesh(run.dir + "/MINC");
  ASSERT_TRUE(m.ok);
  ASSERT_EQ(p.el.size(), 12u);
  ASSERT_EQ(m.el.size(), 48u);
  const MincTab& M = MINCTAB;
  const double vol[] = {0.05, 0.15, 0.4, 0.4};
  std::set<std::string> names;
  for (const Elem& e : m.el) names.insert(e.name);
  EXPECT_EQ(names.size(), 48u) << "secondary names are unique";
  EXPECT_NEAR(sum_v(m), 3.0 * 4.0 * 8.0, 1e-3);
  for (std::size_t n = 0; n < p.el.size(); ++n) {
    const std::string tail = p.el[n].name.substr(1);
    double v = 0.0;
    for (i64 l = 1; l <= 4; ++l) {
      const Elem& e = m.el[n * 4 + static_cast<std::size_t>(l - 1)];
      EXPECT_EQ(e.name, std::string(l == 1 ? " " : std::string(1, "1234"[l - 1])) + tail);
      EXPECT_TRUE(near4(e.v, p.el[n].v * vol[l - 1])) << e.name;
      EXPECT_EQ(e.x, p.el[n].x);
      v += e.v;
    }
    EXPECT_NEAR(v, p.el[n].v, 1e-3 * p.el[n].v);
  }
  // Global connections refer to fracture elements only; local ones follow.
  const std::size_t nglobal = p.cn.size();
  ASSERT_EQ(m.cn.size(), nglobal + 12 * 3);
  for (std::size_t k = 0; k < m.cn.size(); ++k) {
    const Conn& c = m.cn[k];
    ASSERT_TRUE(names.count(c.e1) && names.count(c.e2)) << c.e1 << c.e2;
    if (k < nglobal) {
      EXPECT_EQ(c.e1[0], ' ');
      EXPECT_EQ(c.e2[0], ' ');
      EXPECT_EQ(c.area, p.cn[k].area);
      continue;
    }
    std::size_t n = (k - nglobal) / 3;
    i64 l = static_cast<i64>((k - nglobal) % 3) + 1;
    EXPECT_EQ(c.e1.substr(1), p.el[n].name.substr(1));
    EXPECT_EQ(c.isox, 1);
    EXPECT_TRUE(near4(c.d1, M.D(l)));
    EXPECT_TRUE(near4(c.d2, M.D(l + 1)));
    EXPECT_TRUE(near4(c.area, M.A(l) * p.el[n].v));
  }
}

// Volume fractions: given from the core ("IN  ") or from the fractures, the rest shared equally.
TEST(Minc, VolumeFractions) {
  MeshRun run("in", minc("ONE-D", "     ", 4, 2, "IN  ", {1.0}, {0.5, 0.3}) + "\n", primary3());
  MESHM();
  const double want[] = {0.1, 0.1, 0.3, 0.5};
  for (i64 l = 1; l <= 4; ++l) EXPECT_NEAR(MINCTAB.VOL(l), want[l - 1], 1e-15) << l;
}

// The options, the warning for MMALL with more than two continua, the header box and the file
// messages of a MINC sub-block.
TEST(Minc, OptionPrintout) {
  MeshRun run("options", minc("ONE-D", "MMALL", 3, 1, "OUT ", {1.0}, {0.1}) + "\n", primary3());
  MESHM();
  const std::string edge = " " + stars(131);
  std::vector<std::string> want = {
      "\f",
      edge,
      " *" + blanks(18) +
          "ZODIVAZEV - MINC: GENERATE MULTIPLE INTERACTING CONTINUA MESH FOR FRACTURED MEDIUM" + blanks(29) +
          "*",
      edge,
      "",
      " FILE *MINC* DOES NOT EXIST --- OPEN AS A NEW FILE",
      "",
      " CHOICE OF MATRIX-MATRIX FLOW HANDLING: \"MMALL\"",
      "",
      "                       THE OPTIONS ARE: \"     \" (DEFAULT), NO GLOBAL MATRIX-MATRIX FLOW; GLOBAL "
      "FLOW ONLY THROUGH "
      "FRACTURES",
      blanks(40) + "\"MMVER\", GLOBAL MATRIX-MATRIX FLOW IN VERTICAL DIRECTION ONLY",
      blanks(40) + "\"MMALL\", GLOBAL MATRIX-MATRIX FLOW IN ALL DIRECTIONS",
      "",
      " !!!!! WARNING !!!!! THE \"MMALL\" OPTION SHOULD ONLY BE USED WITH TWO CONTINUA, WHERE IT AMOUNTS TO "
      "A "
      "DUAL-PERMEABILITY TREATMENT",
  };
  std::vector<std::string> out = run.lines("flow.out");
  ASSERT_GE(out.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(out[k], want[k]) << "line " << k + 1;
}

// Partitions that leave the geometry undefined stop the run with a message instead of searching
// for ever (a continuum without volume, fractions that fill the matrix before the core), and
// bad partition records stop it as well; MINC is not written.
TEST(Minc, BadPartitionStops) {
  struct Case {
    const char* name;
    std::string records;
    const char* message;
  } cases[] = {
      {"fractions-fill-early", minc("ONE-D", "     ", 3, 2, "OUT ", {1.0}, {0.1, 0.9}),
       " PROGRAM STOPS BECAUSE CONTINUUM  3 HAS VOLUME FRACTION  0.00000E+00; EVERY CONTINUUM NEEDS A VOLUME "
       "ABOVE 0  "
       "---  NEED TO CORRECT INPUT DATA"},
      {"empty-second", minc("ONE-D", "     ", 3, 3, "OUT ", {1.0}, {0.1, 0.0, 0.9}),
       " PROGRAM STOPS BECAUSE CONTINUUM  2 HAS VOLUME FRACTION  0.00000E+00;"},
      {"empty-fractures", minc("TWO-D", "     ", 2, 2, "IN  ", {1.0}, {1.0, 0.0}),
       " PROGRAM STOPS BECAUSE CONTINUUM  1 HAS VOLUME FRACTION  0.00000E+00;"},
      {"matrix-overfull", minc("ONE-D", "     ", 3, 3, "OUT ", {1.0}, {0.1, 0.9, 0.2}),
       " PROGRAM STOPS BECAUSE THE MATRIX CONTINUA 2 TO  2 ALREADY HOLD  0.10000E+01 OF THE MATRIX VOLUME, "
       "LEAVING NONE "
       "FOR THE CONTINUA INSIDE THEM  ---  NEED TO CORRECT INPUT DATA"},
      {"no-matrix", minc("ONE-D", "     ", 2, 2, "OUT ", {1.0}, {1.0, 0.5}),
       " PROGRAM STOPS BECAUSE THE FRACTURES HOLD VOLUME FRACTION  0.10000E+01, LEAVING NO MATRIX  ---  NEED "
       "TO CORRECT "
       "INPUT DATA"},
      {"over-100-percent", minc("ONE-D", "     ", 4, 2, "OUT ", {1.0}, {0.6, 0.5}),
       " PROGRAM STOPS BECAUSE TOTAL VOLUME VEX =  0.11000E+01 > 100%  ---  NEED TO CORRECT INPUT DATA"},
      {"no-spacing", minc("TWO-D", "     ", 2, 1, "OUT ", {}, {0.1}),
       " PART: FRACTURE SPACING 1 IS 0.00000E+00; THE SPACINGS OF TWO-D MUST BE ABOVE 0"},
      {"one-continuum", minc("ONE-D", "     ", 1, 0, "OUT ", {1.0}, {}),
       " PART: THE NUMBER OF CONTINUA J =   1 MUST BE FROM 2 TO 35"},
      {"too-many-continua", minc("ONE-D", "     ", 36, 0, "OUT ", {1.0}, {}),
       " PART: THE NUMBER OF CONTINUA J =  36 MUST BE FROM 2 TO 35"},
      {"nvol-over-j", minc("ONE-D", "     ", 2, 3, "IN  ", {1.0}, {0.1, 0.2, 0.3}),
       " PART: NVOL =   3 VOLUME FRACTIONS ARE MORE THAN THE J =  2 CONTINUA"},
      {"where", minc("ONE-D", "     ", 2, 1, "UP  ", {1.0}, {}),
       " PART: THE VOLUME FRACTIONS MUST BE GIVEN \"OUT \" (FROM THE FRACTURES) OR \"IN  \" (FROM THE MATRIX "
       "CORE); HAVE "
       "READ \"UP  \""},
      {"part-label", "MINC \nPARTS ONE-D\n",
       " HAVE READ UNKNOWN BLOCK LABEL \"PARTS\" IN MINC MODULE --- STOP EXECUTION ---"},
      {"prox-id", "MINC \nPART FOUR-D\n",
       " HAVE READ UNKNOWN PROXIMITY FUNCTION IDENTIFIER  *FOUR-* ---   STOP EXECUTION"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, c.records + "\n", primary3());
    EXPECT_MESHM_STOPS();
    std::string out = run.file("flow.out");
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(run.file("MINC"), "");
  }
}

// Secondary names keep characters 2-5 of the primary name only, and the connections find the
// fracture elements by them: primary meshes whose names differ only in the first character (a
// second name group of a generated mesh) stop the run instead of giving a silently merged or
// mis-connected secondary mesh, and MINC is left empty.
TEST(Minc, DuplicateSecondaryNamesStop) {
  const std::string mm = " MINCME: PRIMARY ELEMENTS *";
  const std::string tail =
      "* AGREE IN CHARACTERS 2-5, WHICH ALONE NAME THEIR SECONDARY ELEMENTS AND CONNECT THEM\n";
  struct Case {
    const char* name;
    std::string records;
    std::string mesh;
    std::string message;
  } cases[] = {
      {"36-layers",
       recs({"RZ2DL", "RADII", I5(2), F10(0.0) + F10(1.0), "LAYER", I5(36), F10(1.0), "", "", "", ""}), "",
       mm + "A1  1* AND *B1  1" + tail},
      // Layer 36 without thickness: its blocks are copied, and the connections from layer 35
      // would reach the fractures of layer 1.
      {"inactive-36th-layer",
       recs({"RZ2DL", "RADII", I5(2), F10(0.0) + F10(1.0), "LAYER", I5(36), F10(1.0), "", "", "",
             blanks(30) + F10(-1.0)}),
       "", mm + "A1  1* AND *B1  1" + tail},
      {"100-in-x",
       recs({"XYZ  ", "", "NX     100       1.0", "NY       1       1.0", "NZ       1       1.0", ""}), "",
       mm + "A11 1* AND *B11 1" + tail},
      {"copy-meets-matrix", "",
       "ELEME\n" + elem("A1 11", 1, 1.0, 0.0, 0, 0, 0) + elem("EDGE ", 1, 0.0, 0.0, 0, 0, 0) +
           elem("21 11", 1, 0.0, 0.0, 0, 0, 0) + "     \nCONNE\n     \n",
       mm + "A1 11* AND *21 11" + tail},
      {"copies-alike", "",
       "ELEME\n" + elem("A1 11", 1, 1.0, 0.0, 0, 0, 0) + elem("EDGE ", 1, 0.0, 0.0, 0, 0, 0) +
           elem("EDGE ", 1, 0.0, 0.0, 0, 0, 0) + "     \nCONNE\n     \n",
       mm + "EDGE * AND *EDGE " + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, c.records + minc("ONE-D", "     ", 2, 1, "OUT ", {1.0}, {0.1}) + "\n", c.mesh);
    EXPECT_MESHM_STOPS();
    std::string out = run.file("flow.out");
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(run.file("MINC"), "");
  }
}

// The primary mesh as earlier runs and the flow input leave it: a connection list ended by the
// index list of the grid set-up, inactive elements after the active ones, a first element
// without volume (still subdivided); and a mesh file MINC cannot read.
TEST(Minc, PrimaryMeshForms) {
  {
    std::string completed = primary3();
    completed.replace(completed.rfind("     \n"), 6, "+++  \n    1    2    1    3\n");
    MeshRun run("index-list", minc("ONE-D", "     ", 2, 1, "OUT ", {10.0}, {0.01}) + "\n", completed);
    MESHM();
    Mesh m = read_mesh(run.dir + "/MINC");
    ASSERT_TRUE(m.ok);
    EXPECT_EQ(m.el.size(), 6u);
    EXPECT_EQ(m.cn.size(), 5u);
  }
  {
    std::string mesh = "ELEME\n" + elem("A1  1", 1, 0.0, 0.0, 0, 0, 0) + elem("A1  2", 1, 1.0, 0.0, 1, 0, 0) +
                       elem("A1  3", 1, 1.0, 0.0, 2, 0, 0) + "     \nCONNE\n" +
                       conn("A1  2", "A1  3", 1, .5, .5, 1, 0) + "     \n";
    MeshRun run("first-empty", minc("ONE-D", "     ", 2, 1, "OUT ", {1.0}, {0.1}) + "\n", mesh);
    MESHM();
    EXPECT_EQ(DIMS.NEL, 6);
    EXPECT_EQ(DIMS.NELA, 6);
    EXPECT_EQ(DIMS.NCON, 4);
  }
  {
    // A boundary element with a negative volume keeps it in the copy.
    std::string mesh = "ELEME\n" + elem("A1  1", 1, 1.0, 0.0, 0, 0, 0) +
                       elem("BND 1", 1, -1.0, 0.0, 5, 0, 0) + "     \nCONNE\n" +
                       conn("A1  1", "BND 1", 1, .5, 0, 1, 0) + "     \n";
    MeshRun run("negative-volume", minc("ONE-D", "     ", 2, 1, "OUT ", {1.0}, {0.1}) + "\n", mesh);
    MESHM();
    Mesh m = read_mesh(run.dir + "/MINC");
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.el.size(), 3u);
    EXPECT_EQ(m.el[2].name, "BND 1");
    EXPECT_EQ(m.el[2].v, -1.0);
    ASSERT_EQ(m.cn.size(), 2u);
    EXPECT_EQ(m.cn[0].e1 + m.cn[0].e2, " 1  1BND 1");
  }
  struct Bad {
    const char* name;
    std::string mesh;
    const char* message;
  } bad[] = {
      {"no-eleme", "ELEMS\n     \nCONNE\n     \n",
       " HAVE READ UNKNOWN BLOCK LABEL \"ELEMS\" ON FILE *MESH* --- STOP EXECUTION ---"},
      {"no-conne", "ELEME\n" + elem("A1  1", 1, 1.0, 0.0, 0, 0, 0) + "     \nCONNX\n     \n",
       " HAVE READ UNKNOWN BLOCK LABEL \"CONNX\" ON FILE *MESH* --- STOP EXECUTION ---"},
      {"domain-name", "ELEME\nA1  1          ROCK10.1000E+01\n     \nCONNE\n     \n",
       " ZODIVAZEV HAS MET A READ ERROR: "},
      {"unended", "ELEME\n" + elem("A1  1", 1, 1.0, 0.0, 0, 0, 0), " ZODIVAZEV HAS MET A READ ERROR: "},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.name);
    MeshRun run(c.name, minc("ONE-D", "     ", 2, 1, "OUT ", {1.0}, {0.1}) + "\n", c.mesh);
    EXPECT_MESHM_STOPS();
    EXPECT_NE(run.file("flow.out").find(c.message), std::string::npos) << run.file("flow.out");
    EXPECT_EQ(run.file("MINC"), "");
  }
}

// The inversion itself is bounded: a target the proximity function cannot pass, or a bracket
// that cannot grow, stops the run instead of doubling for ever.
TEST(Minc, InversionIsBounded) {
  MeshRun run("inver", "");
  MINCTAB.NPROX = 1;
  MINCTAB.MPAR(1) = 1.0;
  GTEST_FLAG_SET(death_test_style, "fast");
  fio::flush_all();
  double x = 0.0, xl = 0.0, xr = 0.1;
  EXPECT_EXIT(INVER(1.0, x, xl, xr), ::testing::ExitedWithCode(EXIT_FAILED), "");
  EXPECT_NE(run.file("flow.out")
                .find(" INVER: THE PROXIMITY FUNCTION STAYS AT OR BELOW  1.00000E+00 UP TO DISTANCE"),
            std::string::npos);
  xr = 0.0;
  EXPECT_EXIT(INVER(0.5, x, xl, xr), ::testing::ExitedWithCode(EXIT_FAILED), "");
  // A reachable target is found to the bisection tolerance.
  xl = 0.0;
  xr = 0.01;
  INVER(0.3, x, xl, xr);
  EXPECT_NEAR(x, 0.15, 1e-10);
}

}  // namespace test_minc
