#pragma once
/// llnl2native: the converter of the public llnl.dat (PHREEQC format, data of LLNL's
/// thermo.com.V8.R6.230) into the program's native thermodynamic database, with a name map.
/// Every secondary species, mineral and gas becomes the dissociation (dissolution) of one mole
/// into the basis species, with the five coefficients of log K = a ln T + b + c T + d/T + e/T^2.
#include <map>
#include <string>
#include <vector>

namespace llnl {

constexpr const char* CONVERTER_VERSION = "llnl2native 1.0 (2026-12-26)";
/// Grid temperatures of llnl.dat (LLNL_AQUEOUS_MODEL_PARAMETERS -temperatures) [deg C].
constexpr double GRID_T[8] = {0.01, 25, 60, 100, 150, 200, 250, 300};

// ---- source files ---------------------------------------------------------------------

struct Term {
  double nu = 1.0;
  std::string species;
};

/// One reaction entry of llnl.dat as written there.
struct Entry {
  std::string name;     ///< the species defined (aqueous) or the phase name
  std::string formula;  ///< the chemical formula (aqueous: the name; phase: first left term)
  std::vector<Term> lhs, rhs;
  bool has_logk = false, has_dh = false, has_analytic = false, has_gamma = false, has_range = false;
  double logk = 0, dh_kj = 0, gamma_a = 0;
  double A[5] = {};  ///< -analytic A1..A5 of log10 K = A1 + A2 T + A3/T + A4 log10 T + A5/T^2
  double A6 = 0;     ///< -analytic A6, the coefficient of T^2 (pitzer.dat only)
  double range_lo = 0, range_hi = 0;
  std::vector<std::pair<std::string, double>> add_logk;
  int line = 0;  ///< line of the reaction in the file
};

struct Source {
  std::string path, text;
  Entry log_k_o2;                       ///< NAMED_EXPRESSIONS Log_K_O2
  std::vector<Entry> identity;          ///< master species (X = X), file order
  std::vector<Entry> aqueous;           ///< other SOLUTION_SPECIES, file order
  std::vector<Entry> phases;            ///< PHASES, file order
};
/// Read llnl.dat; a malformed entry ends the program with a message naming its line.
Source read_llnl(const std::string& path);
/// One line of pitzer.dat's PITZER block: the species names as written and the coefficients
/// a0..a5 as written (missing ones "0").
struct PitzerLine {
  std::vector<std::string> names;
  std::string coef[6] = {"0", "0", "0", "0", "0", "0"};
  int line = 0;
};
/// The PITZER block by kind ("B0", "B1", "B2", "C0", "THETA", "LAMBDA", "ZETA", "PSI").
using PitzerBlock = std::map<std::string, std::vector<PitzerLine>>;
/// Read pitzer.dat: its master species, aqueous species, phases (as for llnl.dat; log K with
/// the T^2 term of its -analytic, delta_h in kJ or kcal) and its PITZER block.
Source read_pitzer_dat(const std::string& path, PitzerBlock& pitzer);
/// Molar volumes of phases (-Vm, cm3/mol) by lower-case phase name, with their formulas.
struct PhaseVolume {
  double vm = 0;
  std::string formula, file;
};
std::map<std::string, PhaseVolume> read_phase_volumes(const std::string& path, const std::string& label);

// ---- chemistry helpers ----------------------------------------------------------------

/// Element composition of a formula (charge suffix ignored); false when it does not parse.
bool composition(const std::string& formula, std::map<std::string, double>& comp);
/// Molecular weight from the standard atomic weights; false when the formula does not parse.
bool molecular_weight(const std::string& formula, double& mw);
/// Charge from the name suffix ("+", "-2", ...); 0 when there is none.
double charge_of(const std::string& name);
/// HKF effective radius of an ion from the cited table, 0 when not tabulated.
double hkf_radius(const std::string& llnl_name);
/// Kinetic molecular diameter of a gas [m] from the cited table, 0 when not tabulated.
double gas_diameter(const std::string& formula);

// ---- log K ----------------------------------------------------------------------------

/// log K of a reaction in the native function: coefficients, kind, value at 25 deg C, and
/// the temperature range (deg C) where the source fits are valid.
struct LogK {
  enum Kind { Analytic = 0, VantHoff = 1, Constant = 2 } kind = Analytic;
  double c[5] = {};
  double t2 =
      0;  ///< coefficient of T^2, which the native function lacks: its grid is written, no coefficients
  double k25 = 0;
  double lo = -1e9, hi = 1e9;
};
double logk_at(const LogK& k, double t);
/// A reaction into the basis: components (llnl names, first-appearance order) and log K.
struct Reaction {
  std::vector<Term> comps;
  LogK lk;
};

// ---- the native database --------------------------------------------------------------

struct NativeSpecies {
  std::string native, llnl, formula;
  double z = 0, mw = 999.999, a0 = 0, vm = 0, dm = 0;
  std::string notes;  ///< provenance flags for the name map
  Reaction rx;
};
struct Native {
  std::vector<NativeSpecies> primary, secondary, minerals, gases;
  std::map<std::string, std::string> native_name;  ///< source basis name -> native name
  std::string source_label = "llnl.dat";           ///< the source named in the map's column header
  std::vector<std::string> pitzer;                 ///< the Pitzer section after the surface section (or none)
};
/// Convert: basis, expansion of every reaction, names, properties.
Native convert(const Source& src, const std::map<std::string, PhaseVolume>& volumes);
/// The file header lines (provenance) shared by the database and the name map.
std::vector<std::string> provenance(const Source& src, const std::vector<std::string>& vm_sources);
/// Write the native database and the name map.
void write_native(const Native& db, const std::vector<std::string>& header, const std::string& dat_path,
                  const std::string& map_path);
/// Convert pitzer.dat: its own species and log K in the basis with hco3- and sio2(aq) in place
/// of CO3-2 and H4SiO4 (the basis matrix inverted), its gas pseudo-species under the names of
/// the run's dissolved gases, and its PITZER block as the native Pitzer section.
Native convert_pitzer(const Source& src, const PitzerBlock& pz,
                      const std::map<std::string, PhaseVolume>& volumes);
/// The file header lines (provenance) of the Pitzer database and its name map.
std::vector<std::string> provenance_pitzer(const Source& src);
/// Git blob hash (SHA-1 of "blob <size>\0" + content), as 40 hex digits.
std::string git_blob_hash(const std::string& content);

/// Check a native database file against its name map: header records, names (lower case, at
/// most 20 characters, unique after normname), one-line grid records, section terminators,
/// finite values, charge and element balance of every reaction. Returns the faults found.
std::vector<std::string> lint(const std::string& dat_path, const std::string& map_path);

}  // namespace llnl

namespace llnl {
/// The whole conversion: read the three sources, convert, write the database and the map.
void generate(const std::string& llnl_dat, const std::string& phreeqc_dat, const std::string& pitzer_dat,
              const std::string& dat_path, const std::string& map_path);
/// The Pitzer database from pitzer.dat alone: the database with its Pitzer section and the map.
void generate_pitzer(const std::string& pitzer_dat, const std::string& dat_path, const std::string& map_path);
}  // namespace llnl
