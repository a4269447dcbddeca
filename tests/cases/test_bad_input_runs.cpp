/// Bad input as a user writes it: each case is the bundled example chem-column with one
/// change to one of its input files. A number that would index past a table, a record that
/// does not fit its block, a duplicate or a value out of its range stops the whole run at
/// input, with a message that names the record and the value, exit status 1, and no result
/// written (the result files the run opens before the stop stay empty).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/testutil.hpp"

namespace test_bad_input_runs {

/// The input files of the run by name.
using Inputs = std::map<std::string, std::string>;

struct BadInput {
  const char* name;
  std::function<void(Inputs&)> change;
  const char* file;     ///< the file that must hold the message
  const char* message;  ///< a fragment of it, naming the record and the value
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

/// Replace the first occurrence of from in file; the case fails when the example lacks it.
std::function<void(Inputs&)> edit(std::string file, std::string from, std::string to) {
  return [=](Inputs& in) {
    std::string& t = in.at(file);
    const std::size_t at = t.find(from);
    if (at == std::string::npos) {
      ADD_FAILURE() << file << " of the example no longer holds: " << from;
      return;
    }
    t.replace(at, from.size(), to);
  };
}

/// The records of the database entry of a species (every record beginning with its quoted
/// name), written a second time in front of the record that begins with before.
std::function<void(Inputs&)> twice_in_database(std::string species, std::string before) {
  return [=](Inputs& in) {
    std::string& db = in.at("thermok.dat");
    std::string entry;
    for (std::size_t at = db.find("\n'" + species + "'"); at != std::string::npos;
         at = db.find("\n'" + species + "'", at + 1))
      entry += db.substr(at + 1, db.find('\n', at + 1) - at);
    ASSERT_FALSE(entry.empty()) << species;
    const std::size_t at = db.find("\n'" + before + "'");
    ASSERT_NE(at, std::string::npos) << before;
    db.insert(at + 1, entry);
  };
}

const std::string DEFAULTS = "1 0 1 0 0 1 0 0 0\n";  // IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG
const std::string OUTPUT = "10 3 -3 -1 0 0 0 1 2 0\n";
const std::string INITIAL_STATE = " 1.0000000000000E+06 0.0000000000000E+00 0.0000000000000E+00";

const BadInput CASES[] = {
    {"EquilibriumMineralInASolidSolution", edit("chemical.inp", "'calcite' 0 0 0 0", "'calcite' 0 0 1 0"),
     "chemical.out", "Error: the mineral calcite              has ikin = 0 and iss = 1: only kinetic minerals"},
    {"KdZoneBeyondTheZonesRead",
     [](Inputs& in) {
       // A Kd on cl- in Kd zone 1, and zone 31 for the blocks of the default zones.
       edit("chemical.inp", "# species with Kd and decay\n*", "# species with Kd and decay\n'cl-' 0.0 0.0 0.0\n*")(in);
       edit("chemical.inp", "# linear equilibrium Kd zones\n*", "# linear equilibrium Kd zones\n1\n1\n'cl-' 2.65 0.5\n*")(in);
       edit("solute.inp", DEFAULTS, "1 0 1 0 0 1 0 31 0\n")(in);
     },
     "chemical.out", "Error: grid block A11 2 has IZKD = 31, but no Kd zone of chemical.inp has that number - stop"},
    {"KdOnAnExchangedCation",
     [](Inputs& in) {
       // The exchanger releases sodium where the calcium of the injected water arrives: a Kd
       // on na+ would hold Kd times the new concentration sorbed, with nothing to supply it.
       edit("chemical.inp", "# species with Kd and decay\n*", "# species with Kd and decay\n'na+' 0.0 0.0 0.0\n*")(in);
       edit("chemical.inp", "# linear equilibrium Kd zones\n*", "# linear equilibrium Kd zones\n1\n1\n'na+' 2.65 0.5\n*")(in);
       edit("solute.inp", DEFAULTS, "1 0 1 0 0 1 0 1 0\n")(in);
     },
     "chemical.out",
     " Error: the Kd species na+ (record  1 of the species with Kd and decay) also takes part in cation exchange,"
     " exchanged species na+\n"},
    {"KdZoneFarBeyondTheTable", edit("solute.inp", DEFAULTS, "1 0 1 0 0 1 0 3000000000 0\n"), "chemical.out",
     "Error: grid block A11 2 has IZKD = 3000000000, beyond the 30 Kd zones of the table - stop"},
    {"PrimarySpeciesToPrintPastTheTable",
     edit("solute.inp", OUTPUT + "A11 6A1121A1141\nca+2\nhco3-\nna+\n\n", "10 3 2 -1 0 0 0 1 2 0\nA11 6A1121A1141\n3 999\n"),
     "runlog.out", "species to print by index (NWPRI), 999 (entry 2 of the list),"},
    {"MineralToPrintFarPastTheTable",
     [](Inputs& in) {
       edit("solute.inp", OUTPUT, "10 3 -3 1 0 0 0 1 2 0\n")(in);
       edit("solute.inp", "calcite\n\n", "200000000\n")(in);
     },
     "runlog.out", "species to print by index (NWMIN), 200000000 (entry 1 of the list),"},
    {"AqueousSpeciesToPrintPastTheTable",
     [](Inputs& in) {
       edit("solute.inp", OUTPUT, "10 3 -3 -1 1 0 0 1 2 0\n")(in);
       edit("solute.inp", "calcite\n\n", "calcite\n\n999\n")(in);
     },
     "runlog.out", "species to print by index (NWAQ), 999 (entry 1 of the list),"},
    {"ExchangedSpeciesToPrintPastTheTable",
     [](Inputs& in) {
       edit("solute.inp", OUTPUT, "10 3 -3 -1 0 0 1 1 2 0\n")(in);
       edit("solute.inp", "calcite\n\n", "calcite\n\n4\n")(in);
     },
     "runlog.out", "(NWEXC), 4 (entry 1 of the list),\n       is not part of the chemical system, whose table holds 3"},
    {"ZoneRecordRepeatedTwoToTheThirtyOneTimes", edit("solute.inp", "A11 1 0 0 1", "A11 1 2147483648 0 1"),
     "solute.out", "grid block A11 1 has NSEQ = 2147483648; the repetitions"},
    {"MineralZoneThatNoZoneDefines", edit("solute.inp", DEFAULTS, "1 0 21 0 0 1 0 0 0\n"), "chemical.out",
     "Error: grid block A11 2 has IZMI = 21, but no mineral zone of chemical.inp has that number - stop"},
    {"ExtraTerminatorAfterTheGasZones",
     edit("chemical.inp", "'co2(g)'  0.01\n*\n", "'co2(g)'  0.01\n*\n*\n"), "chemical.out",
     "Error: chemical.inp goes on after its last block (the cation exchange zones) with the record\n 1       "},
    {"ExtraTerminatorAfterTheGasZoneCounts", edit("chemical.inp", "1 0\n1\n'co2(g)'", "1 0\n*\n1\n'co2(g)'"),
     "chemical.out", "error reading initial gas zone=                    1\nlast input record starts with: *"},
    {"ExchangeZoneRecordBeyondItsCount", edit("chemical.inp", "1\n1  5.0", "1\n1  5.0\n2  3.0"), "chemical.out",
     "Error: chemical.inp goes on after its last block (the cation exchange zones) with the record\n 2  3.0"},
    {"InjectionWaterBeyondTheWatersRead", edit("chemical.inp", "# 4: charge balance\n1 1\n", "# 4: charge balance\n1 0\n"),
     "chemical.out", "Error: grid block A11 1 has IZBW = 1, outside 0 to 0 (the injection waters of chemical.inp)"},
    {"InjectionGasZoneBeyondTheZonesRead", edit("solute.inp", DEFAULTS, "1 0 1 0 0 1 0 0 1\n"), "chemical.out",
     "Error: grid block A11 2 has IZBG = 1, outside 0 to 0 (the injection gas zones of chemical.inp)"},
    {"DefaultInitialWaterBeyondTheWatersRead", edit("solute.inp", DEFAULTS, "5 0 1 0 0 1 0 0 0\n"), "chemical.out",
     "Error: grid block A11 2 has IZIW = 5, but no initial water of chemical.inp has that number - stop"},
    {"PrimarySpeciesListedTwice", edit("chemical.inp", "'o2(aq)' 0\n*", "'o2(aq)' 0\n'na+' 0\n*"), "chemical.out",
     "Error: the primary species na+                  is listed twice in chemical.inp - stop"},
    {"MineralDefinedTwiceInTheDatabase", twice_in_database("calcite", "calomel"), "chemical.out",
     "Error: the thermodynamic database thermok.dat defines the mineral calcite              twice"},
    {"AqueousComplexDefinedTwiceInTheDatabase", twice_in_database("caco3(aq)", "caco3(aq)"), "runlog.out",
     "defines the aqueous complex caco3(aq)            twice"},
    {"NegativePorosityInRocks", edit("flow.inp", "GRANI    22.6500E+032.0000E-01", "GRANI    22.6500E+03-2.000E-01"),
     "flow.out", "INPUT ERROR IN BLOCK *ROCKS*: DOMAIN *GRANI* HAS POROSITY POR = -2.0000E-01"},
    {"NegativeTotal", edit("chemical.inp", "'mg+2'      1  1.0e-4    1.0e-4 ", "'mg+2'      1  1.0e-4    -1.0e-4"),
     "chemical.out", "water composition: mg+2                 the total concentration must not be negative; it is"},
    {"PhOf99", edit("chemical.inp", "'h+'        0  7.8       7.8 ", "'h+'        0  7.8       99.0"), "chemical.out",
     "water composition: h+                   icon=0: the pH of h+ must lie between -2 and 16; it is   99.0"},
    {"WaterAtMinus300Degrees", edit("chemical.inp", "1 25.0 1.0\n'h2o'", "1 -300.0 1.0\n'h2o'"), "chemical.out",
     "Error: water   1 (number    1) is given the temperature -3.0000E+02 C;"},
    {"NoChemistryIterations", edit("solute.inp", "1 1.0e-4 300 ", "1 1.0e-4 0 "), "solute.out",
     "Error: MXITCH = 0: the chemical system needs at least one iteration"},
    {"InitialX2Of5", edit("flow.inp", INITIAL_STATE, " 1.0000000000000E+06 5.0000000000000E+00 0.0000000000000E+00"),
     "flow.out",
     " PRIMARY VARIABLE XSM =  5.00000E+00 AT ELEMENT *A11 1* IS OUTSIDE ITS RANGES:\n XS (0 <= XSM < 1), A NaCl "
     "MOLALITY (XSM < 0) OR SS+10. (10 <= XSM <= 11)"},
    {"InitialX3Of7", edit("flow.inp", INITIAL_STATE, " 1.0000000000000E+06 0.0000000000000E+00 7.0000000000000E+00"),
     "flow.out", " PRIMARY VARIABLE X3 =  7.00000E+00 AT ELEMENT *A11 1* IS OUTSIDE ITS RANGES:"},
};

/// Files holding what a run computed: plot files, time series, iteration records, balances,
/// restart files.
const char* const RESULT_FILES[] = {"aqconc.tec", "minerals.tec",    "gases.tec",     "timeser.out",
                                    "iter.out",   "mbalance.out",    "min_SI.tec",    "CO2trap_tim.out",
                                    "rctn_rate.tec", "rct_sfarea.tec", "SAVE",        "savechem",
                                    "TABLE"};

struct BadInputRun : ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, StopsAtInputNamingTheValue) {
  const BadInput& c = GetParam();
  Inputs in;
  for (const char* f : {"flow.inp", "solute.inp", "chemical.inp", "thermok.dat"})
    in[f] = testutil::slurp(testutil::source_path(std::string("examples/chem-column/") + f));
  // One day of the example: a case that the checks let through ends soon.
  edit("flow.inp", "0.0000E+007.7760E+06", "0.0000E+008.6400E+04")(in);
  c.change(in);
  if (HasFailure()) return;
  const std::string dir = testutil::run_dir(std::string("bad-") + c.name);
  for (const auto& [name, text] : in) testutil::spit(dir + "/" + name, text);
  const std::string cmd = "cd '" + dir + "' && OMP_NUM_THREADS=2 timeout 300 '" + QV_EXE +
                          "' > console.txt 2> stderr.txt";
  const int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1) << testutil::slurp(dir + "/console.txt");
  EXPECT_EQ(testutil::slurp(dir + "/stderr.txt"), "") << "no fault report of the sanitizers or the index checks";
  const std::string listing = testutil::slurp(dir + "/" + c.file);
  EXPECT_NE(listing.find(c.message), std::string::npos) << c.file << ":\n" << listing.substr(listing.size() > 3000 ? listing.size() - 3000 : 0);
  for (const char* f : RESULT_FILES) EXPECT_EQ(testutil::slurp(dir + "/" + f), "") << f;
}

INSTANTIATE_TEST_SUITE_P(ChemColumn, BadInputRun, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<BadInput>& i) { return std::string(i.param.name); });

}  // namespace test_bad_input_runs
