/// WRITE_TIME_TARNIK, the chemistry time series (unit 62): the unit lines and column names,
/// then at every output time one record per time-series block (time, flow state, medium,
/// chosen chemistry, charge balance); and the CO2 trapping series (unit 80): CO2 held in
/// minerals and dissolved, summed over the grid.
#include "chemout/chemout.hpp"
#include "chemout/formats.hpp"
#include "chemout/plotparts.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemzones.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS =
    "(6X,'WRITE_TIME_TARNIK 2.1 17 September 2013',6X,'Write variables vs. time for species, minerals and "
    "gases')";
constexpr std::string_view FMT_HEAD = "(10X,'----Time evolution at specified elements----')";
constexpr std::string_view FMT_AQUEOUS =
    "(4X,'- Aqueous species: Total and species ','concentrations in ',A10)";
constexpr std::string_view FMT_SURFACE = "(4X,'- Surface species: Concentrations in ',A10)";
constexpr std::string_view FMT_EXCHANGE = "(4X,'- Exchanged species: Concentrations in ',A10)";
constexpr std::string_view FMT_DRY = "(4X,'- Component in dry nodes in mol/L medium')";
constexpr std::string_view FMT_SMCO2 =
    "('    - SMco2: Total CO2 sequestered in',' mineral phases in  kg/m**3 medium')";
constexpr std::string_view FMT_PERM = "('    - Permeability in  m**2')";
constexpr std::string_view FMT_MINERALS = "('    - Minerals: ',A45)";
constexpr std::string_view FMT_GAS_FRACTION = "('    - Gas: mole fraction')";
constexpr std::string_view FMT_GAS_PRESSURE = "('    - Gas: partial pressure (bar)')";
/// The 223-character text of the fixed columns, then the names in A15.
constexpr std::string_view FMT_COLUMNS =
    "('\"ELEM\"   \"Time(sec)\"     \"Time(yr)\"     \"P(MPa)\"    \"T(C)\"    \"SatGas\"    \"SatLiq\"    "
    "\"Ssalt\"     \"pH\"      \"I_STR\"   \"aH2O\"   \"EC(uS_cm)\"   \"SMco2\"   \"Porosity\" \"Delta_Por\" "
    " "
    "\"PermX(m^2)\" \"PermY(m^2)\" \"PermZ(m^2)\"  \"kz/kz0\"',300(1X,A15))";
constexpr std::string_view CHARGE_NAME = "\"chgbal_eqv\"";
constexpr std::size_t NAME_CUT = 11;

constexpr std::string_view FMT_TRAP_HEAD = "('    Time(yr)   SMco2_tot(kg)   AQco2_tot(kg)')";
constexpr std::string_view FMT_TRAP_RECORD = "(ES12.6,2ES14.6)";
constexpr double MW_CO2 = 44.0;           ///< g/mol
constexpr double DISSOLVED_FLOOR = 0.05;  ///< mol/L: carbonate totals above it count as dissolved CO2

/// Values of a record after the element name.
constexpr i64 MVALS = 18 + MWPRI_IDX + MAQX + mads + MXsites * MEXC + mmin + mgas + 1;

// Writes the legend lines, then one column line. The name loops run in the same order as the value
// loops of concentrations(), which is the only thing tying a name to its value, so a column added,
// dropped or moved here must change there too.
void header_phase() {
  using namespace chemplot;
  const ChemSys& s = chemsys;
  const ChemZones& z = chemzones;
  const SoluCtl& c = soluctl;
  const i64 u = UNIT_TIMESERIES;
  fio::write(u, FMT_HEAD);
  fio::write(u, FMT_AQUEOUS, {c.CONCUNIT});
  if (z.NWADS > 0) fio::write(u, FMT_SURFACE, {c.CONCUNIT});
  if (z.NWEXC > 0) fio::write(u, FMT_EXCHANGE, {c.CONCUNIT});
  fio::write(u, FMT_DRY);
  // Runs before the mineral test and the name loops below, so that they read the output lists with
  // their defaults in place.
  output_defaults();
  if (z.NWMIN > 0) {
    fio::write(u, FMT_SMCO2);
    fio::write(u, FMT_PERM);
    fio::write(u, FMT_MINERALS, {c.MINUNIT});
  }
  if (s.ngas > 0) fio::write(u, c.IGASFLAG == 1 ? FMT_GAS_FRACTION : FMT_GAS_PRESSURE);
  fio::write_list(u, {});
  NameLine l;
  for (i64 i = 1; i <= z.NWPRI; ++i) l.add(quoted("t_", s.name_pri(z.iwpri(i)), NAME_CUT));
  for (i64 i = 1; i <= z.NWAQ; ++i) l.add(quoted("", s.name_aq(z.iwaq(i)), NAME_CUT));
  for (i64 i = 1; i <= z.NWADS; ++i) l.add(quoted("", s.name_ads(z.iwads(i)), NAME_CUT));
  // Names repeat for each site without a site number: 2 sites and 3 exchanged species give 6
  // columns, site 1 first.
  for (i64 site = 1; site <= s.nxsite; ++site)
    for (i64 i = 1; i <= z.NWEXC; ++i) l.add(quoted("X_", s.name_exc(z.iwexc(i)), NAME_CUT));
  for (i64 i = 1; i <= z.NWMIN; ++i) l.add(quoted("", s.name_min(z.iwmin(i)), NAME_CUT));
  for (i64 g = 1; g <= s.ngas; ++g) l.add(quoted("", s.name_gas(g), NAME_CUT));
  l.add(std::string(CHARGE_NAME));
  l.write(u, FMT_COLUMNS);
  if (OPTIONS.MOPR(8) > 0) fio::write(UNIT_CO2TRAP, FMT_TRAP_HEAD);
}

/// The concentration columns and the charge balance of block n, appended to v from k on.
void concentrations(i64 n, double* v, i64& k) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const ChemZones& z = chemzones;
  const BlockChem& b = BLOCKCHEM;
  const i64 flag = soluctl.ICONFLAG;
  // Zero marks a dry block: its totals, charge and the aqueous, surface and exchange columns are
  // written as 0, while minerals and gases are still reported.
  const double d = FLOWCHEM.dliq_chem(n);
  const bool wet = d != 0;
  // Totals of every primary species, and the charge they carry (before any conversion).
  double total[MPRI] = {}, charge = 0;
  if (wet) {
    // Flags 0 and 4 take the totals per kg of water; the other flags take them per litre.
    for (i64 j = 1; j <= s.npri; ++j) total[j - 1] = flag == 0 || flag == 4 ? b.ctot(n, j) : b.ut(n, j);
    const i64 last = s.npri < s.npaq ? s.npri : s.npaq;
    // Summed while the totals are still in moles; after the mass conversion below, the products
    // with the charges would no longer be equivalents.
    for (i64 j = 1; j <= last; ++j) charge += total[j - 1] * p.z_aq(j);
    // Mass units: 0.01 mol/L of a species of 40 g/mol becomes 0.01 * 40 * 1000 = 400 mg/L. The
    // species named "tracer" keeps its molar value.
    if (flag == 2 || flag == 3)
      for (i64 j = 1; j <= s.npri; ++j)
        if (!(s.name_pri(j) == "tracer")) total[j - 1] *= p.mw_aq(j) * 1000.0;
  }
  // Species amounts are stored per kg of water, so the per-litre flags multiply by the liquid
  // density: 0.5 mol/kg at 1.02 gives 0.51 mol/L. The totals don't take this factor, as their
  // basis was chosen above.
  const double f = !wet ? 0.0 : flag == 0 || flag == 4 ? 1.0 : d;
  for (i64 i = 1; i <= z.NWPRI; ++i) v[k++] = total[z.iwpri(i) - 1];
  for (i64 i = 1; i <= z.NWAQ; ++i) v[k++] = b.c(n, z.iwaq(i)) * f;
  for (i64 i = 1; i <= z.NWADS; ++i) v[k++] = b.cads(n, z.iwads(i)) * f;
  for (i64 site = 1; site <= s.nxsite; ++site)
    for (i64 i = 1; i <= z.NWEXC; ++i) v[k++] = b.xexc(n, site, z.iwexc(i)) * f;
  for (i64 i = 1; i <= z.NWMIN; ++i) v[k++] = chemplot::mineral_value(n, z.iwmin(i));
  const bool fraction = soluctl.IGASFLAG == 1;
  for (i64 g = 1; g <= s.ngas; ++g)
    v[k++] = fraction ? chemplot::mole_fraction(b.pgas(n, g), n) : b.pgas(n, g);
  v[k++] = charge;
}

// Fills v with 18 fixed values in the order of the FMT_COLUMNS text, then lets concentrations()
// append the rest through k. Nothing checks k against MVALS, so another fixed column needs the 18
// in MVALS raised as well as a new heading.
void block_record(i64 n) {
  using namespace chemplot;
  const BlockChem& b = BLOCKCHEM;
  const FlowChem& f = FLOWCHEM;
  const ElemTab& e = ELEMTAB;
  const double t = f.TIMETOT, phi = shown_porosity(n);
  double v[MVALS];
  i64 k = 0;
  v[k++] = t;
  v[k++] = t / cofmt::SECONDS_PER_YEAR;
  v[k++] = e.PREF(n) / 1.0e6;
  v[k++] = e.TREF(n);
  v[k++] = f.sg_chem(n);
  v[k++] = f.sl_chem(n);
  // What gas and liquid leave of the pore space is reported as solid salt: 0.30 gas and 0.65
  // liquid give 0.05.
  v[k++] = 1 - f.sg_chem(n) - f.sl_chem(n);
  v[k++] = f.dliq_chem(n) == 0 ? 0.0 : b.pH(n);
  v[k++] = b.ionstr(n);
  v[k++] = b.aw(n);
  v[k++] = b.econd(n);
  v[k++] = b.co2trap(n);
  v[k++] = phi;
  // Taken from the stored porosity, not from phi, which holds the value shown_porosity() returned
  // for display.
  v[k++] = e.PHI(n) - b.phit0(n);
  for (i64 d = 1; d <= 3; ++d) v[k++] = shown_permeability(d, n);
  v[k++] = relative(e.PERM(3, n), b.permt0(n, 3));
  concentrations(n, v, k);
  // Done last, over all k values, so the differences and ratios above are formed from unaltered
  // numbers.
  for (i64 i = 0; i < k; ++i) v[i] = file_value(v[i]);
  fio::write(UNIT_TIMESERIES, cofmt::FMT_TIME_RECORD[precision_variant()],
             {e.ELEM(n), fio::Out::reals(v, k)});
}

/// SMco2_tot and AQco2_tot over the grid blocks (fixed-state boundary blocks left out).
void trapping_record() {
  const BlockChem& b = BLOCKCHEM;
  const FlowChem& f = FLOWCHEM;
  const ElemTab& e = ELEMTAB;
  // An index below 1 leaves the dissolved sum at 0; the test in the loop also keeps it from being
  // used as a subscript.
  const i64 ic = chemsys.ico2_pri;
  double solid = 0, dissolved = 0;
  for (i64 n = 1; n <= f.nel; ++n) {
    // Blocks this large hold a fixed state, and their volume would swamp both sums.
    if (e.EVOL(n) >= cofmt::BOUNDARY_VOLUME) continue;
    solid += e.EVOL(n) * b.co2trap(n);
    // The floor switches a whole block on or off: a total of 0.04 adds nothing, 0.06 adds all of
    // it. Since mol/L times g/mol equals kg/m3, the product is in kg: 1000 m3, saturation 0.5,
    // porosity 0.2 and 0.1 mol/L give 440 kg.
    if (ic >= 1 && b.ut(n, ic) > DISSOLVED_FLOOR)
      dissolved += MW_CO2 * e.EVOL(n) * f.sl_chem(n) * e.PHI(n) * b.ut(n, ic);
  }
  fio::write(
      UNIT_CO2TRAP, FMT_TRAP_RECORD,
      {f.TIMETOT / cofmt::SECONDS_PER_YEAR, chemplot::file_value(solid), chemplot::file_value(dissolved)});
}

}  // namespace

void WRITE_TIME_TARNIK() {
  QV_VERSION(FMT_VERS);
  // The increment stands left of the || so that every call is counted. A further call at time 0
  // writes the header again.
  if (++CHEMOUT.NTIME == 1 || FLOWCHEM.TIMETOT == 0) header_phase();
  const ChemZones& z = chemzones;
  for (i64 i = 1; i <= z.NWNODE; ++i) {
    const i64 n = z.IWNODE(i);
    // List entries that name no block of the grid are passed over silently.
    if (n >= 1 && n <= FLOWCHEM.nel) block_record(n);
  }
  // Same condition as the heading in header_phase(). The sums cover the whole grid, whatever
  // blocks the time-series list holds.
  if (OPTIONS.MOPR(8) > 0) trapping_record();
}
