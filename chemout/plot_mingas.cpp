/// The mineral plot file (unit 63: temperature, porosity and permeability with their
/// changes, CO2 in minerals, surface potentials, the listed minerals) and the gas plot file
/// (unit 66: pressure, temperature, gas saturation, CO2 fugacity coefficient, dissolved
/// CO2, every gas) of every grid block.
#include <cmath>

#include "chemout/formats.hpp"
#include "chemout/plotparts.hpp"
#include "common/blockchem.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"

namespace {

constexpr std::string_view FMT_MIN_TITLE = "(A37,A56,A37)";
// The widths follow the order of mineral_record: the first coordinate name, two more coordinates,
// the eight state names, then surface and mineral labels sharing the 16-wide fields.
constexpr std::string_view FMT_MIN_VARIABLES = "(A17,2(1X,A8),8(1X,A12),100(1X,A16))";
constexpr std::string_view MIN_TITLE_TEXTS[] = {": Mineral ",
                                                "Abundances (Total or Changes) and/or Exchanged Species: "};
constexpr std::string_view MIN_STATE_NAMES[] = {"\"T(C)\"",       "\"Porosity\"", "\"Poros_Chg\"",
                                                "\"Permx(m^2)\"", "\"Kx/Kx0\"",   "\"Permz(m^2)\"",
                                                "\"Kz/Kz0\"",     "\"SmCO2\""};
/// The label of sorption surface K: its digit in place of the blank.
constexpr std::string_view SURFACE_LABEL = "exp(phi )";
// Fourteen characters and the two quotes fill the A16 field of the Variables line; a longer cut
// would lose the closing quote.
constexpr std::size_t MINERAL_CUT = 14;

constexpr std::string_view FMT_GAS_TITLE_FRACTION = "(A28,A43)";
// The second width is the length of the text it prints, 53 here and 43 for the mole fraction
// title, so a changed text needs a changed width to keep its closing quote.
constexpr std::string_view FMT_GAS_TITLE_PRESSURE = "(A28,A53)";
constexpr std::string_view FMT_GAS_VARIABLES = "(A17,2(1X,A8),5(1X,A12),20(1X,A14))";
constexpr std::string_view GAS_TITLE_FRACTION = " Gas Species Concentrations: Mole fraction\"";
constexpr std::string_view GAS_TITLE_PRESSURE = " Gas Species Concentrations: Partial Pressure (bars)\"";
constexpr std::string_view GAS_STATE_NAMES[] = {"\"P(bar)\"", "\"T(C)\"", "\"SatGas\"", "\"FugCoef\"",
                                                "\"Conc\""};
// Twelve characters and the two quotes make the 14 columns of a gas label.
constexpr std::size_t GAS_CUT = 12;
constexpr double MW_CO2 = 44.0;  ///< g/mol, dissolved CO2 per kg of water

// Eleven is three coordinates plus the eight values named in MIN_STATE_NAMES. A new state column
// must raise it, or a record with full surface and mineral lists would overrun the array.
constexpr i64 MMINVALS = 11 + MSURF + mmin;
// Eight is three coordinates plus the five values named in GAS_STATE_NAMES.
constexpr i64 MGASVALS = 8 + mgas;

}  // namespace

namespace chemplot {

void mineral_title() {
  // The closing quote of the title is joined to the trimmed unit, so no padding comes between
  // them.
  const std::string unit = soluctl.MINUNIT.trimmed() + "\"";
  title(UNIT_PLOT_MIN, FMT_MIN_TITLE, MIN_TITLE_TEXTS[0], {MIN_TITLE_TEXTS[1], unit});
}

void mineral_variables() {
  const ChemSys& s = chemsys;
  const ChemZones& z = chemzones;
  NameLine l = NameLine::plot_head();
  for (std::string_view t : MIN_STATE_NAMES) l.add(std::string(t));
  for (i64 k = 1; k <= s.nads_surf; ++k) {
    std::string label(SURFACE_LABEL);
    // Surface 2 gives exp(phi2). There is room for one digit only, so k must not exceed 9.
    label[label.find(' ')] = static_cast<char>('0' + k);
    l.add("\"" + label + "\"");
  }
  // Labels follow the output list, the same list and order mineral_record uses. With NWMIN still 0
  // there are no mineral columns, so output_defaults has to run first if all minerals are wanted.
  for (i64 i = 1; i <= z.NWMIN; ++i) l.add(quoted("", s.name_min(z.iwmin(i)), MINERAL_CUT));
  l.write(UNIT_PLOT_MIN, FMT_MIN_VARIABLES);
}

void mineral_record(i64 n, const double* xyz) {
  const BlockChem& b = BLOCKCHEM;
  const ChemZones& z = chemzones;
  const double phi = shown_porosity(n), kx = shown_permeability(1, n), kz = shown_permeability(3, n);
  double v[MMINVALS];
  i64 k = 0;
  for (i64 c = 0; c < 3; ++c) v[k++] = xyz[c];
  v[k++] = ELEMTAB.TREF(n);
  v[k++] = phi;
  // A signed difference from the initial porosity, negative where pore space was lost.
  v[k++] = phi - b.phit0(n);
  v[k++] = kx;
  v[k++] = relative(kx, b.permt0(n, 1));
  v[k++] = kz;
  v[k++] = relative(kz, b.permt0(n, 3));
  v[k++] = b.co2trap(n);
  // psi_sf is stored as the exponent; the column holds its exponential, as the label says.
  for (i64 h = 1; h <= chemsys.nads_surf; ++h) v[k++] = std::exp(b.psi_sf(n, h));
  for (i64 i = 1; i <= z.NWMIN; ++i) v[k++] = mineral_value(n, z.iwmin(i));
  // Applied to the whole record at the end, so that differences and exponentials computed here are
  // covered too; repeating it on mineral values changes nothing.
  for (i64 i = 0; i < k; ++i) v[i] = file_value(v[i]);
  const std::string_view layout =
      comma_form() ? cofmt::FMT_MIN_COMMA : cofmt::FMT_MIN_RECORD[precision_variant()];
  fio::write(UNIT_PLOT_MIN, layout, {fio::Out::reals(v, k)});
}

void gas_title() {
  // gas_record tests the same flag for its values, so title and columns agree only while IGASFLAG
  // keeps its value.
  if (soluctl.IGASFLAG == 1)
    title(UNIT_PLOT_GAS, FMT_GAS_TITLE_FRACTION, ":", {GAS_TITLE_FRACTION});
  else
    title(UNIT_PLOT_GAS, FMT_GAS_TITLE_PRESSURE, ":", {GAS_TITLE_PRESSURE});
}

void gas_variables() {
  NameLine l = NameLine::plot_head();
  for (std::string_view t : GAS_STATE_NAMES) l.add(std::string(t));
  for (i64 g = 1; g <= chemsys.ngas; ++g) l.add(quoted("", chemsys.name_gas(g), GAS_CUT));
  l.write(UNIT_PLOT_GAS, FMT_GAS_VARIABLES);
}

void gas_record(i64 n, const double* xyz) {
  const BlockChem& b = BLOCKCHEM;
  const FlowChem& f = FLOWCHEM;
  double v[MGASVALS];
  i64 k = 0;
  for (i64 c = 0; c < 3; ++c) v[k++] = xyz[c];
  // PREF is in Pa and the column in bar: 2.0e7 becomes 200.
  v[k++] = ELEMTAB.PREF(n) / 1.0e5;
  v[k++] = ELEMTAB.TREF(n);
  v[k++] = f.sg_chem(n);
  v[k++] = ELEMTAB.FUGCO2(n);
  // Dissolved CO2 [mol/kg water] from the aqueous mass fractions of water and CO2.
  const double xw = par_word(n, 1, IPLIQ, pw_mass(1));
  // Component 3 is read only when the flow module has at least three components; otherwise
  // dissolved CO2 is 0.
  const double xc = DIMS.NK >= 3 ? par_word(n, 1, IPLIQ, pw_mass(3)) : 0.0;
  // Grams of CO2 per kg of water divided by the molar mass: xc 0.044 and xw 0.956 give 44 /
  // 42.064, about 1.046 mol/kg. The tests give 0 for a block with zero dliq_chem and prevent a
  // division by zero water fraction.
  v[k++] = f.dliq_chem(n) == 0 || xw == 0 ? 0.0 : xc * 1000.0 / (MW_CO2 * xw);
  const bool fraction = soluctl.IGASFLAG == 1;
  for (i64 g = 1; g <= chemsys.ngas; ++g) v[k++] = fraction ? mole_fraction(b.pgas(n, g), n) : b.pgas(n, g);
  for (i64 i = 0; i < k; ++i) v[i] = file_value(v[i]);
  const std::string_view layout =
      comma_form() ? cofmt::FMT_GAS_COMMA : cofmt::FMT_GAS_RECORD[precision_variant()];
  fio::write(UNIT_PLOT_GAS, layout, {fio::Out::reals(v, k)});
}

}  // namespace chemplot
