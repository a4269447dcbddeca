/// The executive of the mesh generator: labels, dispatch, the frame it prints, the MINC file,
/// the version lines, and the end of the block.
#include <fstream>

#include "common/version.hpp"
#include "meshgen_test.hpp"

using namespace mgtest;

namespace {

const std::string DONE = "\n " + std::string(131, '*') + "\n\n MESH GENERATION COMPLETE --- EXIT FROM MODULE *ZODIVAZEV*\n\n";

std::string next_record() {
  FStr<5> rec;
  return fio::read(UNIT_INP, "(A5)", {&rec}) == fio::IO_OK ? rec.str() : "<none>";
}

std::string small_radial(const char* label, i64 rings) {
  return recs({label, "EQUID", I5(rings + 1) + "     " + F10(1.0), "LAYER", I5(1), F10(1.0)});
}

}  // namespace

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
    EXPECT_EQ(run.file("flow.out"), " ZODIVAZEV HAS READ UNKNOWN BLOCK LABEL " + std::string(label) +
                                        "  ---  STOP EXECUTION\n");
    EXPECT_EQ(run.file("MESH"), "ELEME\nkept\n");
  }
}

// The end of flow.inp before the blank label ends the run with a read error.
TEST(Meshm, EndOfInputBeforeBlankLabelStops) {
  MeshRun run("eof", "VORDA\n");
  EXPECT_MESHM_STOPS();
  EXPECT_EQ(run.file("flow.out").rfind(" ZODIVAZEV CANNOT READ FILE *", 0), 0u) << run.file("flow.out");
}

// Sub-blocks in any number and order: each radial or Cartesian one rewrites MESH (the last one
// wins), each MINC one processes what MESH holds and rewrites MINC.
TEST(Meshm, SubBlocksInSequence) {
  const std::string minc = recs({"MINC ", "PART ONE-D", "  2  1OUT " + F10(1.0), F10(0.1)});
  MeshRun run("sequence", small_radial("RZ2D ", 3) + small_radial("RZ2DL", 2) + minc + minc + "\n");
  MESHM();
  Mesh mesh = read_mesh(run.dir + "/MESH");
  ASSERT_TRUE(mesh.ok);
  EXPECT_EQ(mesh.el.size(), 2u) << "MESH holds the second radial mesh";
  Mesh sec = read_mesh(run.dir + "/MINC");
  ASSERT_TRUE(sec.ok);
  EXPECT_EQ(sec.el.size(), 4u);
  EXPECT_EQ(NMINC, 2);
  std::vector<std::string> out = run.lines("flow.out");
  EXPECT_TRUE(contains(out, " FILE *MINC* DOES NOT EXIST --- OPEN AS A NEW FILE"));
  EXPECT_TRUE(contains(out, " FILE *MINC* EXISTS --- OPEN AS AN OLD FILE"));
  // Each sub-block opens with its header box; the block ends with the completion message.
  const std::string edge = " " + stars(131);
  const std::string titles[] = {
      " *" + blanks(20) + "ZODIVAZEV - RZ2D: GENERATE 2-D R-Z MESH" + blanks(70) + "*",
      " *" + blanks(18) + "ZODIVAZEV - MINC: GENERATE MULTIPLE INTERACTING CONTINUA MESH FOR FRACTURED MEDIUM" +
          blanks(29) + "*",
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
  const std::string mesh = "ELEME\nA11 1              10.1000E+01\nA11 2              10.1000E+01\n     \nCONNE\n"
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
  MeshRun run("versions", small_radial("RZ2D ", 2) + recs({"XYZ  ", "", "NX       1       1.0", ""}) + minc + "\n");
  MESHM();
  fio::flush_all();
  std::vector<std::string> vers = testutil::lines(fio::file_name(UNIT_VERS));
  const char* want[] = {
      "      MESHM    1.01      30 Nov       2015      EXECUTIVE ROUTINE FOR INTERNAL MESH GENERATION",
      "      MINC     1.0      22 JANUARY   1990      EXECUTIVE ROUTINE FOR MAKING A \"SECONDARY\" FRACTURED-POROUS "
      "MEDIUM MESH",
      "      RZ2D     1.0      11 FEBRUARY  1992      CALCULATE 2-D R-Z MESH FROM INPUT DATA",
      "      WRZ2D    1.01     12 January   1995      WRITE DATA FOR 2-D R-Z MESH ON FILE *MESH*",
      "      PRZ2D    1.0      27 MARCH     1991      MAKE STRUCTURED PRINTOUT OF 2-D R-Z MESH",
      "      GXYZ     1.0      16 June      1999      GENERATE 1, 2, OR 3-D CARTESIAN MESH",
      "      PCAR     1.0      25 MARCH     1991      MAKE STRUCTURED PRINTOUT OF CARTESIAN MESH",
      "      PART     1.0      22 JANUARY   1990      READ SPECIFICATIONS OF MINC-PARTITIONING FROM FILE *INPUT*",
      "      GEOM     1.0       1 MAY       1991      CALCULATE GEOMETRY PARAMETERS OF SECONDARY (FRACTURED-POROUS) MESH",
      "      INVER    1.0      22 JANUARY   1990      INVERT A MONOTONIC FUNCTION THROUGH NESTED BISECTIONS",
      "      PROX     1.0      22 JANUARY   1990      CALCULATE PROXIMITY FUNCTIONS FOR DIFFERENT MATRIX BLOCK SHAPES",
      "      MINCME   1.0      14 FEBRUARY  1990      PROCESS PRIMARY MESH FROM FILE *MESH*, AND WRITE SECONDARY MESH ON "
      "FILE *MINC*",
  };
  for (const char* w : want) {
    int n = 0;
    for (const std::string& l : vers) n += l == w;
    EXPECT_GE(n, 1) << w;
  }
}
