/// The chemistry plot files and the time series against the same layouts rendered by the
/// Fortran run-time library (data/chemout_listing.txt, from tools/chemout_oracle.py), loaded
/// as Tecplot point zones, and their frame: header phases, defaults of the output lists,
/// the files each option enables, the coordinate scaling, the OUTPT order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "chemout/chemout.hpp"
#include "chemout_fixture.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/fortio.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "support/testutil.hpp"
#include "tecplot_reader.hpp"

namespace test_plotfiles {

using cofix::Case;
using cofix::cases;

const char* const PLOT_FILES[] = {"aq", "min", "gas", "thermal", "heat", "si", "rate", "area"};

class ChemPlot : public cofix::OutputDir {
 protected:
  void plot(const Case& c) {
    cofix::apply(c);
    for (double t : c.times()) {
      FLOWCHEM.TIMETOT = t;
      WRITE_PLOT();
    }
  }
  void series(const Case& c) {
    cofix::apply(c);
    for (double t : c.times()) {
      FLOWCHEM.TIMETOT = t;
      WRITE_TIME_TARNIK();
    }
  }
  bool exists(const std::string& name) { return std::ifstream(dir_ + "/" + name).good(); }
  /// f for every case of the listing whose name starts with prefix, each in a fresh
  /// directory after the writer ran (the plot writer or the time series).
  template <class F>
  void each_case(const std::string& prefix, F f) {
    for (const auto& [name, c] : cases()) {
      if (name.rfind(prefix, 0) != 0) continue;
      SCOPED_TRACE(name);
      TearDown();
      SetUp();
      if (prefix == "plot_")
        plot(c);
      else
        series(c);
      f(c);
    }
  }
};

TEST_F(ChemPlot, FilesMatchTheLayouts) {
  each_case("plot_", [&](const Case& c) {
    for (const char* f : PLOT_FILES) {
      const std::string file = file_of(f);
      if (c.file.count(f))
        EXPECT_EQ(text(file), c.file.at(f)) << f;
      else
        EXPECT_TRUE(!exists(file) || text(file).empty()) << f << " is not enabled";
    }
  });
}

TEST_F(ChemPlot, FilesLoadAsTecplotPointZones) {
  // Negative values (an h+ total, a salt saturation just below 0), values below 1e-99,
  // fewer listed minerals than the system has, continuation records: every file loads.
  each_case("plot_", [&](const Case& c) {
    for (const char* f : PLOT_FILES) {
      if (!c.file.count(f) || (OPTIONS.IOUTPT == 2 && (std::string(f) == "aq" || std::string(f) == "min" ||
                                                       std::string(f) == "gas")))
        continue;
      const tecplot::File t = tecplot::load(text(file_of(f)));
      ASSERT_EQ(t.error, "") << f;
      EXPECT_EQ(t.title.rfind("QUARVENTIS V4.13omp : ", 0), 0u) << f;
      EXPECT_EQ(t.variables[0], "X(m)") << f;
      ASSERT_FALSE(t.zones.empty()) << f;
      for (const tecplot::Zone& z : t.zones) EXPECT_EQ(z.i * z.j * z.k, 4) << f;
    }
  });
}

TEST_F(ChemPlot, ValuesOfTheBlocks) {
  // Read back through the Tecplot reader: the columns hold the state of the blocks.
  const Case& c = cases().at("plot_default");
  plot(c);
  const tecplot::File mineral = tecplot::load(text("min.tec"));
  ASSERT_EQ(mineral.error, "");
  const auto& r2 = mineral.zones[1].records[1];  // block 2: no initial kz
  EXPECT_EQ(mineral.variables[9], "Kz/Kz0");
  EXPECT_EQ(r2[9], 1.0) << "kz/kz0 is 1 without an initial permeability";
  EXPECT_DOUBLE_EQ(r2[7], 2.0) << "Kx/Kx0";
  EXPECT_NEAR(r2[11], std::exp(1.0), 1e-4) << "exp(phi1) in ES12.4";
  // The listed minerals: quartz, then calcite (MINFLAG 0: mol per m3 medium changed).
  EXPECT_EQ(mineral.variables[13], "quartz");
  EXPECT_DOUBLE_EQ(r2[14], 1000.0 * (0.3 - 0.2));
  EXPECT_EQ(mineral.zones[1].records[2][13], 0.0) << "a change of 1e-103 mol/dm3 prints 0";
  const tecplot::File si = tecplot::load(text("min_SI.tec"));
  ASSERT_EQ(si.error, "");
  ASSERT_EQ(si.variables.size(), 6u) << "T(C) and the two listed minerals";
  EXPECT_EQ(si.zones.size(), 1u) << "min_SI.tec gets its zone only after time 0";
  EXPECT_DOUBLE_EQ(si.zones[0].records[2][4], 0.5) << "block 3, quartz";
  EXPECT_DOUBLE_EQ(si.zones[0].records[2][5], -3.0) << "block 3, calcite";
  const tecplot::File heat = tecplot::load(text("heatreaction.tec"));
  ASSERT_EQ(heat.error, "");
  EXPECT_EQ(heat.zones[0].records[2][5], 0.0) << "block 3 without reaction heat";
  EXPECT_EQ(heat.zones[0].records[3][5], 7.0) << "a dry block shows its heat source unchanged";
  EXPECT_DOUBLE_EQ(heat.zones[0].records[0][5], 1.5e3 / (0.3 * 1000.0 * 1.0 * 1.0));
}

TEST_F(ChemPlot, AreaFactorOutsideItsCasesIsZero) {
  // Block 1 has a factor (S = 1); block 2 with S = F = 0.5 meets none of the cases and shows
  // 0, not the factor of the block before it.
  cofix::apply(cases().at("plot_default"));
  FLOWCHEM.sl_chem(2) = 0.5;
  AFRAC(2) = 0.5;
  OPTIONS.MOPR(8) = 3;
  FLOWCHEM.TIMETOT = 1;
  WRITE_PLOT();
  const tecplot::File t = tecplot::load(text("rct_sfarea.tec"));
  ASSERT_EQ(t.error, "");
  EXPECT_NEAR(t.zones[0].records[0][5], 1 / (0.3 * 1000.0 * 1.0), 1e-8) << "ES12.5";
  EXPECT_EQ(t.zones[0].records[1][5], 0.0);
}

TEST_F(ChemPlot, DefaultListsAreWrittenBack) {
  const Case& c = cases().at("plot_default");  // NWPRI 0, NWMIN given
  plot(c);
  const ChemZones& z = chemzones;
  ASSERT_EQ(z.NWPRI, 4) << "primary species 3 to npaq";
  for (i64 i = 1; i <= 4; ++i) EXPECT_EQ(z.iwpri(i), i + 2);
  TearDown();
  SetUp();
  plot(cases().at("plot_es14"));  // NWMIN 0
  ASSERT_EQ(z.NWMIN, 3) << "all minerals";
  for (i64 i = 1; i <= 3; ++i) EXPECT_EQ(z.iwmin(i), i);
}

TEST_F(ChemPlot, FilesEnabledByTheOptions) {
  struct Row {
    i64 mopr8, mopr12;
    std::vector<std::string> written;
  };
  const Row rows[] = {
      {0, 0, {}},
      {1, 0, {"min_SI.tec"}},
      {3, 0, {"min_SI.tec", "rctn_rate.tec", "rct_sfarea.tec"}},
      {4, 0, {"min_SI.tec", "rctn_rate.tec", "rct_sfarea.tec"}},
      {5, 1, {"min_SI.tec", "rctn_rate.tec", "rct_sfarea.tec", "thermalparam.tec", "heatreaction.tec"}}};
  const std::string all[] = {"min_SI.tec", "rctn_rate.tec", "rct_sfarea.tec", "thermalparam.tec",
                             "heatreaction.tec"};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mopr8);
    TearDown();
    SetUp();
    cofix::apply(cases().at("plot_es13"));
    OPTIONS.MOPR(8) = r.mopr8;
    OPTIONS.MOPR(12) = r.mopr12;
    FLOWCHEM.TIMETOT = 10;
    WRITE_PLOT();
    for (const std::string& f : all) {
      const bool on = std::find(r.written.begin(), r.written.end(), f) != r.written.end();
      EXPECT_EQ(exists(f) && !text(f).empty(), on) << f;
    }
  }
}

TEST_F(ChemPlot, HeaderPhaseAtTheFirstCallAndAtTimeZero) {
  cofix::apply(cases().at("plot_default"));
  for (double t : {0.0, 0.0, 5.0, 6.0, 0.0}) {
    FLOWCHEM.TIMETOT = t;
    WRITE_PLOT();
  }
  const std::string aq = text("aq.tec"), th = text("thermalparam.tec"), heat = text("heatreaction.tec");
  auto count = [](const std::string& s, const std::string& part) {
    int n = 0;
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(aq, "Title="), 3);
  EXPECT_EQ(count(aq, "Zone T="), 5);
  EXPECT_EQ(count(th, "Title="), 3) << "thermalparam.tec is opened once and never truncated";
  EXPECT_EQ(count(th, "Zone T="), 5) << "thermalparam.tec has records at time 0";
  EXPECT_EQ(count(heat, "Title="), 3);
  EXPECT_EQ(count(heat, "Zone T="), 2) << "heatreaction.tec has records only after time 0";
}

TEST_F(ChemPlot, MeshAtTheOriginIsMagnified) {
  cofix::apply(cases().at("plot_es13"));
  for (i64 n = 1; n <= 4; ++n) ELEMCOPY.XPLOT(n) = ELEMCOPY.YPLOT(n) = ELEMCOPY.ZPLOT(n) = 1e-4 * n;
  FLOWCHEM.TIMETOT = 1;
  WRITE_PLOT();
  tecplot::File t = tecplot::load(text("gas.tec"));
  ASSERT_EQ(t.error, "");
  EXPECT_DOUBLE_EQ(t.zones[0].records[2][0], 300.0);
  // One block outside the band: no block is magnified.
  TearDown();
  SetUp();
  cofix::apply(cases().at("plot_es13"));
  for (i64 n = 1; n <= 4; ++n) ELEMCOPY.XPLOT(n) = ELEMCOPY.YPLOT(n) = ELEMCOPY.ZPLOT(n) = 1e-4 * n;
  ELEMCOPY.ZPLOT(4) = 0.001;
  FLOWCHEM.TIMETOT = 1;
  WRITE_PLOT();
  t = tecplot::load(text("gas.tec"));
  EXPECT_DOUBLE_EQ(t.zones[0].records[2][0], 3e-4);
}

TEST_F(ChemPlot, OrderNamingNoBlockStopsTheRun) {
  cofix::apply(cases().at("plot_order"));
  GRIDLISTS.IORDER(3) = 9;
  FLOWCHEM.TIMETOT = 1;
  EXPECT_EQ(in_child([] { WRITE_PLOT(); }), 1);
  const std::string log = text("runlog.out");
  EXPECT_NE(log.find(" Error: output position       3 of the OUTPT order names grid block       9"),
            std::string::npos)
      << log;
}

TEST_F(ChemPlot, OrderNotBuiltKeepsTheBlockOrder) {
  // IOUTPT 1 outside the plot mode of the flow output: the set-up built no order.
  cofix::apply(cases().at("plot_order"));
  for (i64 k = 1; k <= 4; ++k) GRIDLISTS.IORDER(k) = 0;
  FLOWCHEM.TIMETOT = 1;
  WRITE_PLOT();
  const tecplot::File t = tecplot::load(text("gas.tec"));
  ASSERT_EQ(t.error, "");
  ASSERT_EQ(t.zones[0].records.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(t.zones[0].records[k][3], ELEMTAB.PREF(static_cast<i64>(k) + 1) / 1e5);
}

TEST_F(ChemPlot, LongHeatRecordContinuesWithItsGroup) {
  // 60 listed minerals (entries may repeat), 2 complexes and 2 gases: 67 repeated values.
  cofix::apply(cases().at("plot_default"));
  chemzones.NWMIN = 60;
  for (i64 i = 1; i <= 60; ++i) chemzones.iwmin(i) = 1 + (i - 1) % 3;
  chemsys.naqx = 200;
  for (i64 j = 3; j <= 200; ++j) chemsys.name_aq(chemsys.npri + j).set("cx" + std::to_string(j));
  FLOWCHEM.TIMETOT = 2;
  WRITE_PLOT();
  const tecplot::File t = tecplot::load(text("heatreaction.tec"));
  ASSERT_EQ(t.error, "");
  ASSERT_EQ(t.variables.size(), 3u + 3u + 60u + 200u + 2u);
  const std::vector<std::string> ls = lines("heatreaction.tec");
  // The continuation of a record holds only ES13.5 fields.
  EXPECT_EQ(ls[4].size(), 3u * 19u + 11u + 252u * 13u);
  EXPECT_EQ(ls[5].size(), 13u * (2u + 60u + 200u + 2u - 252u));
  chemsys.naqx = 2;
}

TEST_F(ChemPlot, TimeSeriesMatchTheLayouts) {
  each_case("time_", [&](const Case& c) {
    EXPECT_EQ(text("time.out"), c.file.at("time"));
    if (c.file.count("trap"))
      EXPECT_EQ(text("CO2trap_tim.out"), c.file.at("trap"));
    else
      EXPECT_EQ(text("CO2trap_tim.out"), "") << "MOPR(8) 0 writes no CO2 trapping record";
  });
}

TEST_F(ChemPlot, TimeSeriesColumnsParse) {
  // Every block record (continuations joined) holds as many values as the column record
  // names after ELEM, and every value parses whole (no values run together).
  for (const char* name : {"time_default", "time_tracer", "time_long"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    series(cases().at(name));
    const std::vector<std::string> ls = lines("time.out");
    std::size_t at = 0;
    while (at < ls.size() && ls[at].rfind("\"ELEM\"", 0) != 0) ++at;
    ASSERT_LT(at, ls.size());
    std::vector<std::string> names;
    ASSERT_TRUE(tecplot::quoted_texts(ls[at], names));
    std::size_t k = at + 1;
    while (k < ls.size() && ls[k].rfind(" ", 0) == 0 && ls[k].find('"') != std::string::npos) {
      ASSERT_TRUE(tecplot::quoted_texts(ls[k], names));
      ++k;
    }
    const std::size_t values = names.size() - 1;
    for (int rec = 0; rec < 2; ++rec) {
      ASSERT_LT(k, ls.size());
      ASSERT_GE(ls[k].size(), 5u);
      std::vector<double> v;
      ASSERT_TRUE(tecplot::numbers(ls[k].substr(5), v)) << ls[k];
      ++k;
      while (v.size() < values && k < ls.size()) ASSERT_TRUE(tecplot::numbers(ls[k++], v));
      EXPECT_EQ(v.size(), values);
    }
  }
}

TEST_F(ChemPlot, CarbonDioxideTotals) {
  // SMco2_tot: the blocks' volume times the CO2 in solids; AQco2_tot: 44 x water volume x
  // carbonate total of the blocks above 0.05 mol/L. The boundary block (1e21 m3, 100 kg/m3
  // in solids) counts in neither.
  cofix::apply(cases().at("time_default"));
  BLOCKCHEM.ut(2, 5) = 0.05;
  BLOCKCHEM.ut(1, 5) = 0.0500001;
  FLOWCHEM.TIMETOT = 31556900.0;
  WRITE_TIME_TARNIK();
  const std::vector<std::string> ls = lines("CO2trap_tim.out");
  ASSERT_EQ(ls.size(), 2u);
  double t = 0, sm = 0, aq = 0;
  std::istringstream(ls[1]) >> t >> sm >> aq;
  EXPECT_DOUBLE_EQ(t, 1.0);
  EXPECT_NEAR(sm, 1.0 * 0.0 + 2.0 * 0.5 + 0.5 * 1.25, 1e-6);
  const double want = 44.0 * 1.0 * 1.0 * 0.3 * 0.0500001 + 44.0 * 0.5 * 0.7 * 0.1 * 5.8e-2;
  EXPECT_NEAR(aq, want, 1e-6 * want) << "0.05 exactly adds nothing, 0.0500001 all of its CO2";
  // Without a carbonate primary species the dissolved total is 0.
  chemsys.ico2_pri = 0;
  WRITE_TIME_TARNIK();
  const std::vector<std::string> again = lines("CO2trap_tim.out");
  std::istringstream(again[2]) >> t >> sm >> aq;
  EXPECT_EQ(aq, 0.0);
}

TEST_F(ChemPlot, TimeSeriesWithoutBlocks) {
  cofix::apply(cases().at("time_default"));
  chemzones.NWNODE = 0;
  FLOWCHEM.TIMETOT = 5;
  WRITE_TIME_TARNIK();
  WRITE_TIME_TARNIK();
  const std::vector<std::string> ls = lines("time.out");
  EXPECT_EQ(ls.back().rfind("\"ELEM\"", 0), 0u) << "the header block, no records";
  EXPECT_EQ(lines("CO2trap_tim.out").size(), 3u) << "the heading and a record per call";
}

}  // namespace test_plotfiles
