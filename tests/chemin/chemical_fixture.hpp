#pragma once
/// A chemical.inp made of its upper blocks, each replaceable by a test, and the database of
/// tests/thermodb/dbfixture.hpp beside it.
#include <cmath>
#include <string>

#include "chemin/chemin.hpp"
#include "chemin/init_blocks.hpp"
#include "thermodb/chem_testenv.hpp"
#include "thermodb/dbfixture.hpp"

namespace chemfix {

struct ChemicalInp {
  std::string title = "# chemical.inp of a test\nCalcite and CO2 in a NaCl water\n";
  std::string primary = "# primary species\n'h2o' 0\n'h+' 0\n'ca+2' 0\n'hco3-' 0\n'na+' 0\n'cl-' 0\n*\n";
  std::string aqkin = "# aqueous kinetics\n*\n";
  std::string complexes = "# aqueous complexes\n*\n";
  std::string minerals = "# minerals\n'calcite' 0 0 0 0\n0.0 0.0 0.0\n*\n";
  std::string gases = "# gases\n'co2(g)' 0\n*\n";
  std::string surface = "# surface complexes\n*\n";
  std::string kd = "# species with Kd and decay\n*\n";
  std::string exchange = "# exchangeable cations\n*\n";
  std::string waters =
      "# initial and injection waters\n1 0\n# initial water 1\n1 25.0 1.0\n"
      "'h2o'   1 1.0    1.0    ' ' 0.0\n'h+'    4 1.0e-7 1.0e-7 ' ' 0.0\n'ca+2'  1 1.0e-4 1.0e-4 ' ' 0.0\n"
      "'hco3-' 1 2.0e-4 2.0e-4 ' ' 0.0\n'na+'   1 1.0e-3 1.0e-3 ' ' 0.0\n'cl-'   1 1.0e-3 1.0e-3 ' ' 0.0\n*\n";
  std::string minzones = "# initial mineral zones\n1\n1\n'calcite' 0.0 0\n*\n";
  std::string rest = waters + minzones;
  std::string otherzones =
      "# gas zones\n*\n# permeability zones\n*\n# adsorption zones\n*\n# Kd zones\n*\n# exchange zones\n*\n";

  std::string text() const {
    return title + primary + aqkin + complexes + minerals + gases + surface + kd + exchange + rest + otherzones;
  }
};

/// The controls of solute.inp that the water speciation reads.
inline void kernel_controls() {
  SoluCtl& c = soluctl;
  c.MXITCH = 300;
  c.TOLCH = 1e-8;
  c.TOLMB = 1e-12;
  c.NDHIT = 1;
  c.stimax = 6.0;
  c.logstimax = std::log10(c.stimax);
}

/// The test database with na+ among its primary species.
inline dbfix::Db database() {
  dbfix::Db db;
  db.primary += "'na+'    1.91  1.0  22.99   0 0\n";
  return db;
}

/// chemical.inp connected on unit 41 with the listings open, for the block readers alone.
inline void open_blocks(const chemtest::RunDir& run, const std::string& text) {
  run.put("chemical.inp", text);
  run.open_listings();
  fio::open(UNIT_CHEM_INP, run.dir + "/chemical.inp", fio::Status::Old, fio::Action::Read);
}

}  // namespace chemfix
