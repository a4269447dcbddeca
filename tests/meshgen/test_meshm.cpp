/// The executive of the mesh generator: labels, dispatch, the frame it prints, the MINC file,
/// the version lines, and the end of the block.
#include <fstream>

#include "common/dims.hpp"
#include "common/version.hpp"
#include "meshgen_test.hpp"

namespace test_meshm {

using namespace mgtest;

const std::string DONE =
    "\n " + std::string(131, '*') + "\n\n MESH GENERATION COMPLETE --- EXIT FROM MODULE *ZODIVAZEV*\n\n";

std::string next_record() {
  FStr<5> rec;
  return fio::read(UNIT_INP, "(A5)", {&rec}) == fio::IO_OK ? rec.str() : "<none>";
}

std::string small_radial(const char* label, i64 rings) {
  return recs({label, "EQUID", I5(rings + 1) + "     " + F10(1.0), "LAYER", I5(1), F10(1.0)});
}

// A block whose first label is blank only reports completion; "VORDA" is consumed alone. The
// input stays positioned after the blank label, MESH and MINC are untouched.
TEST(Meshm, EmptyBlockAndIgnoredLabel) {
  for (const char* first : {"", "VORDA\n"}) {
    SCOPED_TRACE(first);
    MeshRun run("empty", std::string(first) + "\nNEXT \n", "ELEME\nkept\n");
    MESHM();
    EXPECT_EQ(run.file("flow.out"), DONE);
    EXPECT_EQ(next_record(), "NEXT ");
    EXPECT_EQ(run.file("MESH"), "ELEME\nkept\n");
    EXPECT_FALSE(run.exists("MINC"));
    EXPECT_EQ(NMINC, 0);
  }
}

// A label that differs from every entry in any of its five columns stops the run.
TEST(Meshm, UnknownLabelsStop) {
  for (const char* label : {"RZ2DX", "rz2d ", "XYZ Z", "MINC1", "VORD ", " RZ2D", "ENDCY"}) {
    SCOPED_TRACE(label);
    MeshRun run("unknown", std::string(label) + "\n\n", "ELEME\nkept\n");
    EXPECT_MESHM_STOPS();
    EXPECT_EQ(run.file("flow.out"),
              " ZODIVAZEV HAS READ UNKNOWN BLOCK LABEL " + std::string(label) + "  ---  STOP EXECUTION\n");
    EXPECT_EQ(run.file("MESH"), "ELEME\nkept\n");
  }
}

// The end of flow.inp before the blank label ends the run with a read error.
TEST(Meshm, EndOfInputBeforeBlankLabelStops) {
  MeshRun run("eof", "VORDA\n");
  EXPECT_MESHM_STOPS();
  EXPECT_EQ(run.file("flow.out").rfind(" ZODIVAZEV HAS MET A READ ERROR: ", 0), 0u) << run.file("flow.out");
}

// Sub-blocks in any number and order: each radial or Cartesian one rewrites MESH (the last one
// wins), each MINC one processes what MESH holds and rewrites MINC.
TEST(Meshm, SubBlocksInSequence) {
  const std::string minc2 = recs({"MINC ", "PART ONE-D", "  2  1OUT " + F10(1.0), F10(0.1)});
  const std::string minc3 = recs({"MINC ", "PART ONE-D", "  3  1OUT " + F10(1.0), F10(0.1)});
  MeshRun run("sequence", small_radial("RZ2D ", 3) + small_radial("RZ2DL", 2) + minc2 + minc3 + "\n");
  MESHM();
  Mesh mesh = read_mesh(run.dir + "/MESH");
  ASSERT_TRUE(mesh.ok);
  EXPECT_EQ(mesh.el.size(), 2u) << "MESH holds the second radial mesh";
  Mesh sec = read_mesh(run.dir + "/MINC");
  ASSERT_TRUE(sec.ok);
  EXPECT_EQ(sec.el.size(), 6u) << "MINC holds the second partition (three continua) of the same MESH";
  EXPECT_EQ(NMINC, 2);
  std::vector<std::string> out = run.lines("flow.out");
  EXPECT_TRUE(contains(out, " FILE *MINC* DOES NOT EXIST --- OPEN AS A NEW FILE"));
  EXPECT_TRUE(contains(out, " FILE *MINC* EXISTS --- OPEN AS AN OLD FILE"));
  // Each sub-block opens with its header box; the block ends with the completion message.
  const std::string edge = " " + stars(131);
  const std::string titles[] = {
      " *" + blanks(20) + "ZODIVAZEV - RZ2D: GENERATE 2-D R-Z MESH" + blanks(70) + "*",
      " *" + blanks(18) +
          "ZODIVAZEV - MINC: GENERATE MULTIPLE INTERACTING CONTINUA MESH FOR FRACTURED MEDIUM" + blanks(29) +
          "*",
  };
  for (const std::string& t : titles) {
    int seen = 0;
    for (std::size_t k = 2; k + 1 < out.size(); ++k)
      if (out[k] == t && out[k - 1] == edge && out[k - 2] == "\f" && out[k + 1] == edge) ++seen;
    EXPECT_EQ(seen, 2) << t;
  }
  std::string text = run.file("flow.out");
  EXPECT_EQ(text.substr(text.size() - DONE.size()), DONE);
}

// A MINC sub-block without a generator before it uses the mesh the flow input copied to MESH.
TEST(Meshm, MincOfTheCopiedMesh) {
  const std::string mesh =
      "ELEME\nA11 1              10.1000E+01\nA11 2              10.1000E+01\n     \nCONNE\n"
      "A11 1A11 2                   10.5000E+000.5000E+000.1000E+01\n     \n";
  MeshRun run("copied", recs({"MINC ", "PART ONE-D", "  2  1OUT " + F10(1.0), F10(0.1), ""}), mesh);
  MESHM();
  Mesh sec = read_mesh(run.dir + "/MINC");
  ASSERT_TRUE(sec.ok);
  ASSERT_EQ(sec.el.size(), 4u);
  EXPECT_EQ(sec.el[0].name, " 11 1");
  EXPECT_EQ(sec.el[0].mat, 2);
  EXPECT_EQ(run.file("MESH"), mesh) << "MESH is read, not changed";
}

// Every routine of the generator writes its version line to VERS at its first call (once per
// run; the forked copies of stopping tests share this VERS, so only presence is checked here).
TEST(Meshm, VersionLines) {
  const std::string minc = recs({"MINC ", "PART ONE-D", "  2  1OUT " + F10(1.0), F10(0.1)});
  MeshRun run("versions",
              small_radial("RZ2D ", 2) + recs({"XYZ  ", "", "NX       1       1.0", ""}) + minc + "\n");
  MESHM();
  fio::flush_all();
  std::vector<std::string> vers = testutil::lines(fio::file_name(UNIT_VERS));
  const char* want[] = {
      "      MESHM    1.01      30 Nov       2015      EXECUTIVE ROUTINE FOR INTERNAL MESH GENERATION",
      "      MINC     1.0      22 JANUARY   1990      EXECUTIVE ROUTINE FOR MAKING A \"SECONDARY\" "
      "FRACTURED-POROUS "
      "MEDIUM MESH",
      "      RZ2D     1.0      11 FEBRUARY  1992      CALCULATE 2-D R-Z MESH FROM INPUT DATA",
      "      WRZ2D    1.01     12 January   1995      WRITE DATA FOR 2-D R-Z MESH ON FILE *MESH*",
      "      PRZ2D    1.0      27 MARCH     1991      MAKE STRUCTURED PRINTOUT OF 2-D R-Z MESH",
      "      GXYZ     1.0      16 June      1999      GENERATE 1, 2, OR 3-D CARTESIAN MESH",
      "      PCAR     1.0      25 MARCH     1991      MAKE STRUCTURED PRINTOUT OF CARTESIAN MESH",
      "      PART     1.0      22 JANUARY   1990      READ SPECIFICATIONS OF MINC-PARTITIONING FROM FILE "
      "*INPUT*",
      "      GEOM     1.0       1 MAY       1991      CALCULATE GEOMETRY PARAMETERS OF SECONDARY "
      "(FRACTURED-POROUS) MESH",
      "      INVER    1.0      22 JANUARY   1990      INVERT A MONOTONIC FUNCTION THROUGH NESTED BISECTIONS",
      "      PROX     1.0      22 JANUARY   1990      CALCULATE PROXIMITY FUNCTIONS FOR DIFFERENT MATRIX "
      "BLOCK SHAPES",
      "      MINCME   1.0      14 FEBRUARY  1990      PROCESS PRIMARY MESH FROM FILE *MESH*, AND WRITE "
      "SECONDARY MESH ON "
      "FILE *MINC*",
  };
  for (const char* w : want) {
    int n = 0;
    for (const std::string& l : vers) n += l == w;
    EXPECT_GE(n, 1) << w;
  }
}

/// The ELEME and CONNE blocks of a flow input, read with their record layouts (no sequences).
Mesh read_blocks(const std::string& path) {
  constexpr i64 U = 48;
  Mesh m;
  EXPECT_EQ(fio::open(U, path, fio::Status::Old, fio::Action::Read), fio::IO_OK);
  FStr<5> key;
  bool good = fio::read(U, "(A5)", {&key}) == fio::IO_OK && key == "ELEME";
  while (good) {
    FStr<3> el, ma1;
    FStr<2> ma2;
    i64 ne = 0, nseq = 0, nadd = 0;
    Elem e{};
    good =
        fio::read(U, "(A3,I2,2I5,A3,A2,2E10.4,4E10.4)",
                  {&el, &ne, &nseq, &nadd, &ma1, &ma2, &e.v, &e.aht, &e.pmx, &e.x, &e.y, &e.z}) == fio::IO_OK;
    if (!good || (el.blank() && ne == 0)) break;
    e.name = fio::format("(A3,I2)", {el, ne});
    good = ma1.blank() && nseq == 0 && fio::read_text(ma2.str(), "(I2)", {&e.mat}) == fio::IO_OK;
    m.el.push_back(e);
  }
  good = good && fio::read(U, "(A5)", {&key}) == fio::IO_OK && key == "CONNE";
  while (good) {
    FStr<3> e1, e2;
    i64 n1 = 0, n2 = 0, nseq = 0, nad1 = 0, nad2 = 0;
    Conn c{};
    good = fio::read(U, "(A3,I2,A3,I2,4I5,5E10.4)",
                     {&e1, &n1, &e2, &n2, &nseq, &nad1, &nad2, &c.isox, &c.d1, &c.d2, &c.area, &c.beta,
                      &c.sigx}) == fio::IO_OK;
    if (!good || (e1.blank() && n1 == 0)) break;
    c.e1 = fio::format("(A3,I2)", {e1, n1});
    c.e2 = fio::format("(A3,I2)", {e2, n2});
    m.cn.push_back(c);
  }
  fio::close(U);
  m.ok = good;
  return m;
}

void expect_same(const Mesh& got, const Mesh& want) {
  ASSERT_TRUE(got.ok);
  ASSERT_TRUE(want.ok);
  ASSERT_EQ(got.el.size(), want.el.size());
  for (std::size_t k = 0; k < want.el.size(); ++k) {
    const Elem &g = got.el[k], &w = want.el[k];
    EXPECT_EQ(g.name, w.name);
    EXPECT_EQ(g.mat, w.mat) << w.name;
    EXPECT_EQ(g.v, w.v) << w.name;
    EXPECT_EQ(g.aht, w.aht) << w.name;
    EXPECT_EQ(g.pmx, w.pmx) << w.name;
    EXPECT_EQ(g.x, w.x) << w.name;
    EXPECT_EQ(g.y, w.y) << w.name;
    EXPECT_EQ(g.z, w.z) << w.name;
  }
  ASSERT_EQ(got.cn.size(), want.cn.size());
  for (std::size_t k = 0; k < want.cn.size(); ++k) {
    const Conn &g = got.cn[k], &w = want.cn[k];
    EXPECT_EQ(g.e1 + g.e2, w.e1 + w.e2);
    EXPECT_EQ(g.isox, w.isox) << w.e1 << w.e2;
    EXPECT_EQ(g.d1, w.d1) << w.e1 << w.e2;
    EXPECT_EQ(g.d2, w.d2) << w.e1 << w.e2;
    EXPECT_EQ(g.area, w.area) << w.e1 << w.e2;
    EXPECT_EQ(g.beta, w.beta) << w.e1 << w.e2;
    EXPECT_EQ(g.sigx, w.sigx) << w.e1 << w.e2;
  }
}

// A generated mesh reads back, under the layouts the grid set-up reads MESH and MINC with, as
// the same elements and connections as the hand-written ELEME and CONNE blocks of that mesh.
TEST(Meshm, GeneratedMeshesEqualTheirElemeConneBlocks) {
  const std::string fixture = testutil::source_path("tests/cases/meshgen_xyz_minc/");
  MeshRun run("fixture", testutil::slurp(fixture + "meshm.inp"));
  MESHM();
  expect_same(read_mesh(run.dir + "/MESH"), read_blocks(fixture + "mesh_eleme.inp"));
  expect_same(read_mesh(run.dir + "/MINC"), read_blocks(fixture + "minc_eleme.inp"));
  EXPECT_EQ(DIMS.NEL, 8);
  EXPECT_EQ(DIMS.NELA, 8);
  EXPECT_EQ(DIMS.NCON, 8);
}

}  // namespace test_meshm
