/// Meshes from the mesh generator go through the grid set-up like meshes given in the input:
/// a generated Cartesian mesh and its MINC partition give the same element and connection
/// tables as the same meshes written out in ELEME and CONNE blocks.
#include <gtest/gtest.h>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/params.hpp"
#include "run/input_fixture.hpp"
#include "support/testutil.hpp"

namespace test_meshgen_setup {

using namespace inputfix;

// Runs the set-up twice on one ROCKS block, first with generator input and then with the
// written-out mesh, and compares the results. The element and connection tables are globals that
// the next run_setup fills again, so tables() has to copy them before the second run. The
// comparison in expect_same then works on the copies.
std::string fixture(const std::string& name) {
  return testutil::slurp(testutil::source_path("tests/cases/meshgen_xyz_minc/" + name));
}

std::string rocks3() {
  std::string s = "ROCKS\n";
  // The three domains differ in name alone, so a mix-up between them shows in the material
  // indices.
  for (const char* m : {"PRIM1", "FRAC1", "MATR1"})
    s += A(m, 5) + I(0, 5) + E(2600.) + E(0.1) + E(1e-13) + E(1e-13) + E(1e-13) + E(2.) + E(900.) + "\n";
  return s + "\n";
}

struct Tables {
  std::vector<std::string> elem;
  std::vector<i64> emat;
  std::vector<double> evol, aht, xyz;
  std::vector<std::string> conn;
  std::vector<i64> nex, isox;
  std::vector<double> geo;
  i64 nela;
};

// The global tables count from 1 and the vectors from 0: element 2 has its coordinates at xyz[3]
// to xyz[5], connection 2 its geometry at geo[4] to geo[7].
Tables tables() {
  Tables t;
  t.nela = DIMS.NELA;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    t.elem.push_back(ELEMTAB.ELEM(n).str());
    t.emat.push_back(ELEMTAB.EMAT(n));
    t.evol.push_back(ELEMTAB.EVOL(n));
    t.aht.push_back(ELEMTAB.AHT(n));
    for (double v : {ELEMTAB.XC(n), ELEMTAB.YC(n), ELEMTAB.ZC(n)}) t.xyz.push_back(v);
  }
  for (i64 i = 1; i <= DIMS.NCON; ++i) {
    t.conn.push_back(CONNTAB.ELEM1(i).str() + CONNTAB.ELEM2(i).str());
    t.nex.push_back(CONNTAB.NEX1(i));
    t.nex.push_back(CONNTAB.NEX2(i));
    t.isox.push_back(CONNTAB.ISOX(i));
    for (double v : {CONNTAB.DEL1(i), CONNTAB.DEL2(i), CONNTAB.AREA(i), CONNTAB.BETA(i)}) t.geo.push_back(v);
  }
  return t;
}

// Doubles are compared exactly, without tolerance. Vectors of different length are unequal, so
// differing element or connection counts fail here too.
void expect_same(const Tables& a, const Tables& b, const char* what) {
  EXPECT_EQ(a.elem, b.elem) << what;
  EXPECT_EQ(a.emat, b.emat) << what;
  EXPECT_EQ(a.evol, b.evol) << what;
  EXPECT_EQ(a.aht, b.aht) << what;
  EXPECT_EQ(a.xyz, b.xyz) << what;
  EXPECT_EQ(a.conn, b.conn) << what;
  EXPECT_EQ(a.nex, b.nex) << what;
  EXPECT_EQ(a.isox, b.isox) << what;
  EXPECT_EQ(a.geo, b.geo) << what;
  EXPECT_EQ(a.nela, b.nela) << what;
}

TEST(MeshgenSetup, GeneratedMeshesGiveTheTablesOfTheWrittenOutMeshes) {
  std::string meshm = fixture("meshm.inp");
  // The Cartesian mesh alone (the MINC block removed).
  std::string xyz_only = meshm.substr(0, meshm.find("MINC ")) + "\n";
  run_setup(rocks3() + "MESHM\n" + xyz_only + "START\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  Tables generated = tables();
  run_setup(rocks3() + fixture("mesh_eleme.inp") + "START\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  expect_same(generated, tables(), "Cartesian mesh");
  // Two empty meshes would also compare equal; the count rules that out.
  EXPECT_EQ(DIMS.NEL, 4);

  run_setup(rocks3() + "MESHM\n" + meshm + "START\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  Tables minc = tables();
  // NEL must be read before the next run_setup. A count still at 4 would mean that the partition
  // added no elements.
  EXPECT_GT(DIMS.NEL, 4) << "the set-up read the MINC mesh";
  run_setup(rocks3() + fixture("minc_eleme.inp") + "START\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  expect_same(minc, tables(), "MINC mesh");
}

}  // namespace test_meshgen_setup
