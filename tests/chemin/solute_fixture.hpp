/*
 * Builds the text of a complete solute.inp from default records, so that a test can change one
 * string and keep the rest. The members stand in the order of the file, and text() joins them in
 * that order with nothing in between.
 */
#pragma once
/// A solute.inp made of its records, each replaceable by a test, and READSOLU run on it in a
/// scratch directory.
#include <string>

#include "chemin/chemin.hpp"
#include "thermodb/chem_testenv.hpp"

namespace solufix {

struct SoluteInp {
  std::string title = "# solute.inp of a test\nTest of the reactive-transport controls\n";
  std::string after_title = "# this record is passed over\n";
  std::string options = "# ICOUPL IRSFA ITRSOLV NDHIT IGASTR ISPECP IPOROP IRXSRC IDENRX\n2 0 5 1 0 0 0 0 0\n";
  std::string constraints = "# SLMINC RCOUR stimax CPLSW\n1.0e-3 0.0 6.0 0.0\n";
  std::string database = "# database\nthermok.dat\n";
  std::string files = "iter.out\naqconc.tec\nminerals.tec\ngases.tec\ntimeser.out\n";
  std::string weighting = "# WTIME WUPC DIFUN DIFUNG\n1.0 1.0 1.0e-9 1.0e-5\n";
  std::string convergence = "# MXITTR TOLTR MXITCH TOLCH TOLMB TOLSSC TOLSSR\n1 1.0e-4 300 1.0e-5 1.0e-8 0 0\n";
  std::string output = "# NWFREQ NWNODE NWPRI NWMIN NWAQ NWADS NWEXC ICONFLAG MINFLAG IGASFLAG\n1 0 0 0 0 0 0 0 0 0\n";
  // Empty by default, so it adds no record to the file.
  std::string lists;
  std::string defaults = "# default zones\n1 1 1 1 0 0 0 0 0\n";
  std::string zones = "# zone table\nend\n";

  // No line break is added here: a replaced record has to end in a newline, or the next one joins
  // its last line.
  std::string text() const {
    return title + after_title + options + constraints + database + files + weighting + convergence + output + lists +
           defaults + zones;
  }
};

}  // namespace solufix
