/// The problem blocks of flow.inp on their own: rock domains with their further records,
/// default curves, initial values by domain, time-series lists, zone lines, and the copies.
#include <gtest/gtest.h>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "run/input_fixture.hpp"
#include "run/inputstate.hpp"
#include "support/testutil.hpp"
#include "common/fortio.hpp"

namespace test_input_blocks {

using namespace inputfix;

// Two records, relative permeability first and capillary pressure second. Each has the curve
// number in five columns, five blanks and then the parameters.
std::string curves(int irp, int icp) {
  return I(irp, 5) + "     " + E(0.3) + E(0.05) + "\n" + I(icp, 5) + "     " + E(0.0) + E(0.1) + E(1.0) + "\n";
}

TEST(InputBlocks, RockDomainsWithTheirFurtherRecords) {
  // The third field, the dry conductivity, is 0, so domain TWO must take over its wet value of
  // 2.5.
  std::string second = E(1e-9) + E(3e-5) + E(0.0) + E(0.6) + E(7.0) + E(0.1) + E(0.2) + E(1.5) + E(0.05) + "\n";
  std::string th = I(2, 5) + "     " + E(1.0) + E(2.0) + E(3.0) + "\n";
  std::string cp = I(1, 5) + "     " + E(4.0, 14) + E(5.0, 14) + E(6.0, 14) + E(7.0, 14) + "\n";
  std::string s = "ROCKS\n";
  // The number after the name decides which records follow: none for 0, the second record and
  // curves for 2, the second record and conductivity for 4, and all of them, with heat capacity
  // before the curves, for 6. A wrong count would shift the reading of every later domain.
  s += A("ONE  ", 5) + I(0, 5) + E(2600.) + E(0.1) + E(1e-15) + E(1e-15) + E(1e-16) + E(2.0) + E(800.) + "\n";
  s += A("TWO  ", 5) + I(2, 5) + E(2650.) + E(0.2) + E(1e-14) + E(1e-14) + E(1e-15) + E(2.5) + E(900.) + "\n" + second + curves(7, 8);
  s += A("THREE", 5) + I(4, 5) + E(2700.) + E(0.3) + E(0) + E(0) + E(0) + E(3.0) + E(1000.) + "\n" + second + th;
  s += A("FOUR ", 5) + I(6, 5) + E(2700.) + E(0.3) + E(0) + E(0) + E(0) + E(3.0) + E(1000.) + "\n" + second + th + cp + curves(3, 9);
  // The blank record ends ROCKS. The curves of RPCAP become the defaults IRPD and ICPD and are not
  // copied into domains without their own, so IRP(3) stays 0.
  s += "\nRPCAP\n" + curves(6, 2);
  s += "MULTI\n" + I(3, 5) + I(4, 5) + I(3, 5) + I(6, 5) + "\n";
  // NOSUC matches no domain. Its values are passed over without an input error, as the zero ERRCNT
  // shows.
  s += "INDOM\nTWO  \n" + E(2e5, 20) + E(0.01, 20) + E(0.3, 20) + E(55.0, 20) + "\nNOSUC\n" + E(1, 20) + "\n\n";
  s += "ENDCY\n";
  run_input(s);
  EXPECT_EQ(ERRCNT, 0);
  const RockTab& R = ROCKTAB;
  ASSERT_EQ(R.NM, 4);
  EXPECT_TRUE(R.MAT(3) == "THREE");
  EXPECT_DOUBLE_EQ(R.CDRY(1), 2.0) << "a blank dry conductivity is the wet one";
  EXPECT_DOUBLE_EQ(R.COMPR(2), 1e-9);
  EXPECT_DOUBLE_EQ(R.EXPAN(2), 3e-5);
  EXPECT_DOUBLE_EQ(R.CDRY(2), 2.5);
  EXPECT_DOUBLE_EQ(R.TORT(2), 0.6);
  EXPECT_DOUBLE_EQ(R.RKC4(2), 0.2);
  EXPECT_DOUBLE_EQ(R.TORTPC(2), 0.05);
  EXPECT_EQ(R.IRP(2), 7);
  EXPECT_DOUBLE_EQ(R.RP(2, 2), 0.05);
  EXPECT_EQ(R.ICP(2), 8);
  EXPECT_DOUBLE_EQ(R.CP(3, 2), 1.0);
  EXPECT_EQ(R.KTHOPT(3), 2);
  EXPECT_DOUBLE_EQ(R.KTHCO(3, 3), 3.0);
  EXPECT_EQ(R.IRP(3), 0) << "NAD 4 reads no curves";
  EXPECT_EQ(R.CPOPT(4), 1);
  EXPECT_DOUBLE_EQ(R.CPCO(4, 4), 7.0);
  EXPECT_EQ(R.IRP(4), 3);
  EXPECT_EQ(R.ICP(4), 9);
  EXPECT_EQ(R.IRPD, 6);
  EXPECT_EQ(R.ICPD, 2);
  EXPECT_DOUBLE_EQ(R.XINDOM(1, 2), 2e5) << "INDOM values go to their domain at the end of the input";
  EXPECT_DOUBLE_EQ(R.XINDOM(4, 2), 55.0);
  EXPECT_DOUBLE_EQ(R.XINDOM(1, 1), 0.0);
  std::string out = file("flow.out");
  EXPECT_NE(out.find("\n DOMAIN NO.  4     MATERIAL NAME -- FOUR \n"), std::string::npos);
}

TEST(InputBlocks, DefaultCurvesBeforeAnyRpcap) {
  run_input("ENDCY\n");
  EXPECT_EQ(ROCKTAB.IRPD, 5);
  EXPECT_EQ(ROCKTAB.ICPD, 1);
  EXPECT_DOUBLE_EQ(ROCKTAB.CPD(3), 1.0);
}

TEST(InputBlocks, TimeSeriesLists) {
  // A blank record ends each list. A COFT record holds two element names of five columns side by
  // side.
  std::string s = "FOFT \nA11 1\nB11 2\n\nCOFT \nA11 1A11 2\n\nGOFT \n\nENDCY\n";
  run_input(s);
  EXPECT_EQ(INPST.NFOFT, 2);
  EXPECT_TRUE(INPST.FOFTEL(2) == "B11 2");
  EXPECT_EQ(INPST.NCOFT, 1);
  EXPECT_TRUE(INPST.COFTCN(1) == "A11 1A11 2");
  // The value -1 stands for every source, which differs from a run without a GOFT block.
  EXPECT_EQ(INPST.NGOFT, -1) << "a GOFT block with only its end record";
  EXPECT_TRUE(fio::exists(file_path("GOFT")));
  EXPECT_TRUE(fio::exists(file_path("FOFT")));
  // A list stops at its limit; the records after it go to the keyword loop.
  std::string many = "FOFT \n";
  // The two number fields keep the names distinct and five columns wide: j = 5 gives "E 0 5" and j
  // = 100 gives "E 1 0".
  for (int j = 0; j < 101; ++j) many += "E" + I(j / 100, 2) + I(j % 100, 2) + "\n";
  run_input(many + "\nENDCY\n");
  EXPECT_EQ(INPST.NFOFT, 100);
  EXPECT_EQ(INPST.NUNKW, 2) << "the 101st name and the blank end record";
}

TEST(InputBlocks, ZoneLinesEndWithoutSwallowingTheNextKeyword) {
  struct Case { std::string block; i64 lines; };
  const Case cases[] = {
      {"POISE\n0 0 10 0 5\n1 1 2 2 3\n\n", 2},
      {"POISE\n0 0 10 0 5\n", 1},  // no blank end: the next keyword still counts
      {"POISE\n1 1 1 1 1\n2 2 2 2 2\n3 3 3 3 3\n4 4 4 4 4\n5 5 5 5 5\n", 4},  // fifth line discarded
  };
  for (const Case& c : cases) {
    // Whatever ends the zone lines, the ELEME keyword must reach the keyword loop. If the zone
    // reader consumed it, the element record would be counted as an unknown keyword.
    run_input(c.block + "ELEME\n" + A("A11 1", 5) + I(0, 5) + I(0, 5) + A("   01", 5) + E(1.0) + "\n\nENDCY\n");
    EXPECT_EQ(INPST.NPOISE, c.lines) << c.block;
    EXPECT_EQ(INPST.NUNKW, 0) << c.block;
    EXPECT_EQ(INPST.ELEME_READ, 1) << c.block << ": the ELEME block after it is read";
  }
  // This is the state after the last case, where the fourth line is kept and the fifth is dropped.
  EXPECT_DOUBLE_EQ(INPST.PZW(4), 4.0);
}

TEST(InputBlocks, ConneWithoutElemeKeepsTheElementsOfMesh) {
  std::string mesh = "ELEME\nA11 1             11.0000E+00\nA11 2             11.0000E+00\n     \nCONNE\nold connection\n";
  // The first run only provides the directory. MESH is replaced afterwards, so the second run
  // finds elements and connections that it did not write.
  std::string dir = run_input("ENDCY\n");
  testutil::spit(dir + "/MESH", mesh);
  run_input("CONNE\n" + A("A11 1", 5) + A("A11 2", 5) + I(0, 5) + I(0, 5) + I(0, 5) + I(1, 5) + E(0.5) + E(0.5) +
                        E(1.0) + "\n\nENDCY\n", dir);
  std::string after = file("MESH");
  // The element part must stay as it was, character for character, up to the CONNE line; only the
  // connections are replaced.
  EXPECT_EQ(after.substr(0, mesh.find("CONNE")), mesh.substr(0, mesh.find("CONNE")));
  EXPECT_EQ(after.find("old connection"), std::string::npos);
  // Zero integer fields are written as blanks, while the real fields left out of the input record
  // appear as 0.0000E+00.
  EXPECT_NE(after.find("CONNE\nA11 1A11 2                   10.5000E+000.5000E+000.1000E+010.0000E+000.0000E+00\n     \n"),
            std::string::npos) << after;
}

TEST(InputBlocks, CopiesKeepTheDigitsOfTheirFields) {
  // Values that four significant digits would change are copied with all their digits;
  // values four digits hold exactly keep the plain layout.
  std::string el = "ELEME\n" + A("A11 1", 5) + I(0, 5) + I(0, 5) + A("   01", 5) + "1.23456789" + E(0.5) + "\n\n";
  // The volume fills its ten columns exactly. Four significant digits would turn it into
  // 0.1235E+01, whereas 0.5 loses nothing as 0.5000E+00.
  run_input(el + "ENDCY\n");
  EXPECT_NE(file("MESH").find("ELEME\nA11 1             011.234567890.5000E+00"), std::string::npos) << file("MESH");
}

}  // namespace test_input_blocks
