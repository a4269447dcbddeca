#pragma once
/// The conversion helpers shared by the llnl.dat and pitzer.dat conversions: log K of a
/// reaction as written, sums of log K, the expansion of reactions into a basis, species
/// properties. A source the rules cannot convert ends the converter with a message.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/llnl2native/native.hpp"

namespace llnl::conv {

[[noreturn]] void fail(const std::string& what);
/// log K of a reaction as written, in the native function, times s.
LogK written_logk(const Entry& e, double s);
/// a + f b: coefficients add exactly; a constant part makes the sum known at 25 deg C only.
void add_logk(LogK& a, const LogK& b, double f);
void add_term(std::vector<Term>& comps, const std::string& sp, double nu);
void drop_zero_terms(std::vector<Term>& comps);

/// The expansion of every species into the basis, computed once per species: a component
/// outside the basis is replaced by its dissociation (a preset one, or that of its own
/// entry among the aqueous species of the source), recursively.
struct Expander {
  const Source& src;
  std::set<std::string> basis;
  std::map<std::string, const Entry*> defined;
  std::map<std::string, Reaction> done;
  std::set<std::string> busy;
  Expander(const Source& s, std::set<std::string> basis_species, std::map<std::string, Reaction> presets);
  /// Replace the components of a reaction by their expansions.
  Reaction into_basis(const std::vector<Term>& comps, LogK lk);
  /// Dissociation of aqueous species name into the basis.
  const Reaction& species(const std::string& name);
  /// Dissolution of a phase (first left term dropped) into the basis.
  Reaction phase(const Entry& e);
};

/// Ion size: the HKF radius where tabulated; else the value whose effective radius is the
/// B-dot size of e (4 where it gives none).
double ion_size(const std::string& name, double z, const Entry* e, std::string& notes);
/// A species of the native database with the molecular weight of its formula.
NativeSpecies make_species(const std::string& source_name, const std::string& formula,
                           const std::string& native, const std::string& notes);

}  // namespace llnl::conv
