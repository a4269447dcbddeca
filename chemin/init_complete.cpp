/// Completion of the chemical system after the thermodynamic database: the name table of all
/// aqueous species, the special species, the side files aqdiffusion.dat and
/// electric_cond.dat, the species of the kinetic rate laws, and the ties of the sorption
/// surfaces to minerals and of the surface complexes to surfaces.
#include <cmath>
#include <string>

#include "chemin/chemin.hpp"
#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "chemistry/pitzer.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/minkin.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

namespace {

// Turns the names left by the input blocks and the database into indexes that later code can use
// directly. complete_chemical_system first builds one name table, primary species at 1 to npri and
// derived species after them, and the searches for special species, conductivity ions and rate-law
// species then scan it, so it must be filled before they run. Results go to the shared chemsys,
// chemprops and minkin_tab. A rate-law species or surface mineral that is not found stops the run,
// while a side-file species without a match is passed over.
constexpr std::string_view MSG_DIFF_HEAD = "Aqueous Diffusion Parameters";
constexpr std::string_view FMT_DIFF_TITLE = "('                    Diffusion Coefficients (m^2/s)')";
constexpr std::string_view FMT_DIFF_COLS = "(A97)";
constexpr std::string_view DIFF_COLS =
    "Species        D_5C    D_25C   D_50C   D_100C D_150C  D_200C  D_250C  D_300C  D_350C  D_400C ";
constexpr std::string_view FMT_DIFF_ECHO = "(A16,2X,10(1X,ES8.1))";
constexpr std::string_view MSG_DIFF_READ = "File aqdiffusion.dat read";
constexpr std::string_view MSG_DIFF_COUNT = "  # Diffusing Species= ";
constexpr std::string_view MSG_DIFF_NPRI = "  # Primary Species  = ";
constexpr std::string_view MSG_EC_HEAD = "Electrical Conductivity Parameters";
constexpr std::string_view MSG_EC_READ = "File electric_cond.dat read, # Species= ";
constexpr std::string_view MSG_EC_ION = "  Ion ";
constexpr std::string_view MSG_EC_MATCHED = " matched # ";
constexpr std::string_view FMT_SIDE_MISSING = "(/,1X,'Error: the file ',A,' does not exist - stop')";
constexpr std::string_view FMT_SIDE_BAD =
    "(/,1X,'Error reading ',A,': record',I5,' cannot be read - stop',/,1X,'last input record starts with: ',A40)";
constexpr std::string_view FMT_RATE_SPECIES =
    "(/,/,'Error: The species involved in the  ','kinetic rate constant for mineral:  ',A15,/,'       is not found in aqueous species list.')";
constexpr std::string_view FMT_SURFACE_CO =
    "(/,5X,'Cannot find the mineral surface: ',A20,' in the list of minerals.  Check this name')";
constexpr std::string_view FMT_SURFACE_RL =
    "(/,5X,'Cannot find the mineral surface',A20,' in the list of minerals.  Check this name')";
constexpr std::string_view FMT_NO_SURFACE_SPECIES =
    "(5X,'Cannot find a primary surface species in the',' stoichiometry of ',A20)";
constexpr double R_GAS = 8.3144;  ///< J/(mol K)
constexpr double TK0 = 273.15;

bool is(const Name20& n, std::initializer_list<std::string_view> names) {
  for (std::string_view s : names)
    if (n == s) return true;
  return false;
}

// Sets an index for each special species present. Nothing is reset here: init zeroes these indexes
// beforehand, so 0 means absent. The loops do not stop at a match, so the last matching species
// wins. Indexes found in the first loop may exceed npri, which marks a derived species.
void find_special_species() {
  ChemSys& cs = chemsys;
  const i64 naq = cs.npri + cs.naqx;
  for (i64 i = 1; i <= naq; ++i) {
    const Name20& n = cs.name_aq(i);
    if (is(n, {"s_xoh", "S_XOH"})) cs.ns = i;
    if (is(n, {"h2(aq)", "H2(aq)"})) cs.ih2aq = i;
    if (is(n, {"xoh", "XOH"})) cs.nxoh = i;
    if (is(n, {"o2(aq)", "O2(aq)"})) cs.no2aq = i;
    if (is(n, {"e-"})) cs.ne = i;
    if (is(n, {"oh-", "OH-"})) cs.noh = i;
    if (is(n, {"h+", "H+"})) cs.nh = i;
    if (is(n, {"h2o", "H2O"})) {
      cs.nw = i;
      // trflag is set for primary species only, hence the test on i; a nonzero MOPR(25) leaves the
      // flag of water as it was.
      if (OPTIONS.MOPR(25) == 0 && i <= cs.npri) cs.trflag(i) = 1;  // water is not transported
    }
  }
  // Any one form of dissolved carbon will do as the primary species; if several are primary, the
  // one latest in the list is kept.
  for (i64 i = 1; i <= cs.npri; ++i)
    if (is(cs.name_pri(i), {"hco3-", "HCO3-", "co3-2", "CO3-2", "co2(aq)", "CO2(aq)", "CO2(AQ)", "co2", "CO2"}))
      cs.ico2_pri = i;
  for (i64 g = 1; g <= cs.ngas; ++g) {
    const Name20& n = cs.name_gas(g);
    if (is(n, {"so2(g)", "SO2(g)", "SO2(G)"})) cs.igas_so2 = g;
    if (is(n, {"ch4(g)", "CH4(g)", "CH4(G)"})) cs.igas_ch4 = g;
    if (is(n, {"h2s(g)", "H2S(g)", "H2S(G)"})) cs.igas_h2s = g;
    if (is(n, {"h2(g)", "H2(g)", "H2(G)"})) cs.igas_h2 = g;
    if (is(n, {"co2(g)", "CO2(g)", "CO2(G)"})) cs.igas_co2 = g;
  }
  // Sulfate and sulfide share one index, so with both as primary species the later one is kept.
  // Methane is also looked for among the primary species only, and stays 0 if it is a derived
  // species.
  for (i64 i = 1; i <= cs.npri; ++i) {
    const Name20& n = cs.name_pri(i);
    if (is(n, {"so4-2", "SO4-2", "hs-", "HS-"})) cs.iso4_pri = i;
    if (is(n, {"ch4(aq)", "CH4(aq)"})) cs.ich4aq = i;
  }
}

/// Open a side file (it must exist) and pass over its three header records.
void open_side_file(std::string_view name) {
  if (fio::open(UNIT_SIDEFILE, name, fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    chemrec::both_fmt(FMT_SIDE_MISSING, {name});
    stop_run(EXIT_FAILED);
  }
  FStr<200> rec;
  // The three records are read only to move past them, so data record r of a side file is record r
  // + 3 of the file, the number that the callers pass on for error messages.
  for (int k = 0; k < 3; ++k)
    if (fio::read(UNIT_SIDEFILE, "(A200)", {&rec}) != fio::IO_OK) {
      chemrec::both_fmt(FMT_SIDE_BAD, {name, k + 1, std::string_view(rec.c, 40)});
      stop_run(EXIT_FAILED);
    }
}

/// Next data record of a side file: false at its end; a record that does not read stops.
bool side_record(std::string_view file, i64 recno, std::initializer_list<fio::In> items) {
  FStr<200> rec{};
  // A failed read is the normal way out of both callers' loops; only a record that was read but
  // does not hold the requested items is an error.
  if (fio::read(UNIT_SIDEFILE, "(A200)", {&rec}) != fio::IO_OK) return false;
  if (fio::read_list_text(std::string_view(rec.c, 200), items) != fio::IO_OK) {
    chemrec::both_fmt(FMT_SIDE_BAD, {file, recno, std::string_view(rec.c, 40)});
    stop_run(EXIT_FAILED);
  }
  return true;
}

// Stores D0 and the activation energy of each primary species named in the file; the coefficients
// at ten temperatures are computed for the echo only. A primary species missing from the file
// keeps the values it had, and a species listed twice keeps the later ones.
void read_aqdiffusion() {
  ChemSys& cs = chemsys;
  constexpr std::string_view FILE = "aqdiffusion.dat";
  fio::write_list(UNIT_CHEM_OUT, {});
  fio::write_list(UNIT_CHEM_OUT, {MSG_DIFF_HEAD});
  open_side_file(FILE);
  fio::write(UNIT_CHEM_OUT, FMT_DIFF_TITLE);
  fio::write(UNIT_CHEM_OUT, FMT_DIFF_COLS, {DIFF_COLS});
  const double temps[10] = {5, 25, 50, 100, 150, 200, 250, 300, 350, 400};
  i64 matched = 0;
  // Ends at the end of the file or after MSIDE data records, whichever comes first.
  for (i64 r = 1; r <= MSIDE; ++r) {
    FStr<20> name{};
    double d0 = 0, ea = 0;
    if (!side_record(FILE, r + 3, {&name, &d0, &ea})) break;
    bool any = false;
    for (i64 i = 1; i <= cs.npri; ++i) {
      if (cs.name_pri(i).trimmed() != name.trimmed()) continue;
      chemprops.diff_d0(i) = d0;
      chemprops.diff_ea(i) = ea;
      any = true;
    }
    // Records for species outside this system are skipped without a message, so one general file
    // can serve many inputs.
    if (!any) continue;
    ++matched;
    double d[10];
    // Arrhenius law with temperature in kelvin, so ea must be in J/mol to match R_GAS. For d0 =
    // 1.0e-6 and ea = 15000, 25 C gives 15000 / (8.3144 * 298.15) = 6.05 and D = 2.4e-9 m^2/s; ea
    // = 0 gives d0 at every temperature.
    for (int k = 0; k < 10; ++k) d[k] = d0 * std::exp(-ea / (R_GAS * (temps[k] + TK0)));
    fio::write(UNIT_CHEM_OUT, FMT_DIFF_ECHO, {std::string_view(name.c, 16), fio::Out::reals(d, 10)});
  }
  fio::write_list(UNIT_CHEM_OUT, {MSG_DIFF_READ});
  // This counts matching records, not species. Printed beside npri it shows whether primary
  // species were left without data, which does not stop the run.
  fio::write_list(UNIT_CHEM_OUT, {MSG_DIFF_COUNT, matched});
  fio::write_list(UNIT_CHEM_OUT, {MSG_DIFF_NPRI, cs.npri});
  fio::close(UNIT_SIDEFILE);
}

// Works in two passes: the file is first copied whole into the table, matched or not, and then
// each row is tied to its aqueous species, primary or derived.
void read_electric_cond() {
  ChemSys& cs = chemsys;
  ChemProps& p = chemprops;
  constexpr std::string_view FILE = "electric_cond.dat";
  fio::write_list(UNIT_CHEM_OUT, {MSG_EC_HEAD});
  open_side_file(FILE);
  p.nec = 0;
  for (i64 r = 1; r <= MSIDE; ++r) {
    FStr<20> name{};
    double c[7] = {};
    if (!side_record(FILE, r + 3, {&name, fio::In::reals(c, 7)})) break;
    p.name_ec(r) = name;
    for (i64 k = 1; k <= 7; ++k) p.ec_coef(r, k) = c[k - 1];
    // Set only after the row is complete, so nec always equals the number of filled rows, and is 0
    // for a file with headers alone.
    p.nec = r;
  }
  fio::write_list(UNIT_CHEM_OUT, {MSG_EC_READ, p.nec});
  fio::close(UNIT_SIDEFILE);
  for (i64 r = 1; r <= p.nec; ++r) {
    // 0 remains for an ion that is not in this system, so users of the table must test iec_aq
    // before indexing with it.
    p.iec_aq(r) = 0;
    for (i64 i = 1; i <= cs.npri + cs.naqx; ++i) {
      if (cs.name_aq(i).trimmed() != p.name_ec(r).trimmed()) continue;
      p.iec_aq(r) = i;
      fio::write_list(UNIT_CHEM_OUT, {MSG_EC_ION, p.name_ec(r), MSG_EC_MATCHED, i});
    }
  }
}

/// The species of the rate mechanisms of kinetic mineral k's law (dissolution or precipitation).
template <class Names, class Index>
void resolve_mechanisms(i64 k, i64 idep, i64 nmech, const Arr2<i64, mmin, MMECH>& nsp, const Names& names,
                        Index& index, bool precipitation) {
  const ChemSys& cs = chemsys;
  // Below 2 the law's species names are not looked up, and its index entries keep their old
  // values.
  if (idep < 2) return;
  for (i64 j = 1; j <= nmech; ++j)
    for (i64 s = 1; s <= nsp(k, j); ++s) {
      // Cleared before the search so that 0 afterwards can only mean that the name was not found.
      index(k, j, s) = 0;
      for (i64 i = 1; i <= cs.npri + cs.naqx; ++i)
        if (cs.name_aq(i) == names(k, j, s)) {
          index(k, j, s) = i;
          break;
        }
      if (index(k, j, s) != 0) continue;
      // Kinetic minerals follow the equilibrium ones in the mineral list: with nmequ = 4, kinetic
      // mineral 2 is mineral 6.
      fio::write(UNIT_CHEM_OUT, FMT_RATE_SPECIES, {std::string_view(cs.name_min(cs.nmequ + k).c, 15)});
      if (precipitation) chemrec::console_error();
      stop_run(EXIT_FAILED);
    }
}

void resolve_rate_species() {
  MinKinTab& t = minkin_tab;
  if (t.nmkin_mech <= 0) return;
  for (i64 k = 1; k <= chemsys.nmkin; ++k) {
    resolve_mechanisms(k, t.idep_d(k), t.nmech_d(k), t.nspmech_d, t.namemech_d, t.ispmech_d, false);
    resolve_mechanisms(k, t.idep_p(k), t.nmech_p(k), t.nspmech_p, t.namemech_p, t.ispmech_p, true);
  }
}

// Gives each surface a code in isurf_min: a mineral number, 0 for no_mineral, or -1 for a name
// that begins with surface. Then each surface complex gets its surface primary species and,
// through that, its surface. The component lists in rxtables must be filled by then.
void tie_surfaces() {
  ChemSys& cs = chemsys;
  if (cs.nads <= 0) return;
  for (i64 h = 1; h <= cs.nads_surf; ++h) {
    const Name20& s = cs.surf_name(h);
    if (s == "no_mineral") {
      cs.isurf_min(h) = 0;
      continue;
    }
    // Only the first seven characters count, so surface_1 is accepted as well.
    if (std::string_view(s.c, 7) == "surface") {
      cs.isurf_min(h) = -1;
      continue;
    }
    // Here 0 means not yet found. It cannot be confused with the no_mineral code, because that
    // case has already left the loop body.
    cs.isurf_min(h) = 0;
    for (i64 m = 1; m <= cs.nmin; ++m)
      if (cs.name_min(m) == s) {
        cs.isurf_min(h) = m;
        break;
      }
    if (cs.isurf_min(h) == 0) {
      fio::write(UNIT_CHEM_OUT, FMT_SURFACE_CO, {s});
      fio::write(UNIT_RUNLOG, FMT_SURFACE_RL, {s});
      stop_run(EXIT_FAILED);
    }
  }
  for (i64 a = 1; a <= cs.nads; ++a) {
    cs.ipri_ads(a) = cs.isurf_ads(a) = 0;
    for (i64 k = 1; k <= rxtables.ncomp_ads(a); ++k) {
      i64 ip = rxtables.icomp_ads(a, k);
      // Primary species above npaq are the surface ones, and isurf_of is numbered from the first
      // of them: with npaq = 8, component 10 reads isurf_of(2). If a complex has several, the last
      // one is kept.
      if (ip > cs.npaq) {
        cs.ipri_ads(a) = ip;
        cs.isurf_ads(a) = cs.isurf_of(ip - cs.npaq);
      }
    }
    if (cs.ipri_ads(a) == 0) {
      chemrec::both_fmt(FMT_NO_SURFACE_SPECIES, {cs.name_ads(a)});
      stop_run(EXIT_FAILED);
    }
  }
}

/// The Pitzer data (MOPR(21) > 0): z squared of every aqueous species, the pair set-up and the
/// parameters of the database (MOPR(21) = 1) or of the second database file (2 to 4).
void pitzer_setup() {
  const ChemSys& cs = chemsys;
  ChemProps& p = chemprops;
  const i64 option = OPTIONS.MOPR(21);
  if (option <= 0) return;
  // Covers derived species too, so the charges of both groups must already be known; a charge of
  // -2 gives 4.
  for (i64 i = 1; i <= cs.npri + cs.naqx; ++i) p.z2_aq(i) = p.z_aq(i) * p.z_aq(i);
  PITZ_PAIRS();
  READPITZ(soluctl.dbname(option == 1 ? 1 : 2));
}

}  // namespace

void complete_chemical_system() {
  ChemSys& cs = chemsys;
  fio::write(UNIT_CHEM_OUT, initfmt::FMT_UPPER_DONE);
  // The reference values serve the echo only and are not used again in this function. Being
  // static, these arrays take no stack space.
  static Arr1<double, MAQX> ref_aqx;
  static Arr1<double, mmin> ref_min;
  static Arr1<double, mgas> ref_gas;
  static Arr1<double, mads> ref_ads;
  echotherm(ref_aqx, ref_min, ref_gas, ref_ads);
  for (i64 i = 1; i <= cs.npri; ++i) cs.name_aq(i) = cs.name_pri(i);
  for (i64 j = 1; j <= cs.naqx; ++j) cs.name_aq(cs.npri + j) = cs.name_aqx(j);
  find_special_species();
  if (OPTIONS.MOPR(18) == 2) read_aqdiffusion();
  if (OPTIONS.MOPR(19) > 0) read_electric_cond();
  aqkin_stoichiometry();
  resolve_rate_species();
  tie_surfaces();
  pitzer_setup();
}
