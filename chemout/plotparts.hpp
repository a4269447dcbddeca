#pragma once
/// Internal interface of the chemistry plot files and the time series: the precision
/// variant, the quoted names of the Variables lines, the value rules shared by the files,
/// the output-list defaults, and the title, Variables and record writers of each file.
#include <string>
#include <string_view>
#include <vector>

#include "common/chemsys.hpp"
#include "common/fortio.hpp"
#include "common/types.hpp"

namespace chemplot {

/// Index 0..7 of the repeated ES field that MOPR(7) selects (ES9.1, ES10.2, ES11.3,
/// ES12.4, ES13.5, ES14.6, ES15.7, ES16.8; 0 and 4 give ES12.4, 8 and 9 ES16.8).
i64 precision_variant();
/// The comma-separated records of the aqueous, mineral and gas files (IOUTPT 2 with
/// MOPR(7) 0 or 4).
bool comma_form();
/// A value as the plot files and the time series write it: magnitudes below 1e-99, which
/// the exponent field would show without its letter, become 0.
inline double file_value(double v) { return v != 0 && v < 1e-99 && v > -1e-99 ? 0.0 : v; }
/// The label of a name of the chemical system: a double quote, the prefix, the first cut
/// characters of the name without trailing blanks, a double quote.
std::string quoted(std::string_view prefix, const Name20& name, std::size_t cut);

/// One Variables line (or the column-name record of the time series): the texts in order,
/// written under one layout.
class NameLine {
 public:
  void add(std::string text) { texts_.push_back(std::move(text)); }
  void write(i64 unit, std::string_view layout) const;
  /// The Variables head, "Y(m)" and "Z(m)" of every plot file.
  static NameLine plot_head();

 private:
  std::vector<std::string> texts_;
};

/// The default output lists: NWPRI 0 lists the primary species 3 to npaq, NWMIN 0 all
/// minerals (written back to the shared lists).
void output_defaults();
/// The value of mineral m of block n in the unit MINFLAG selects (values below 1e-99 in
/// magnitude are 0).
double mineral_value(i64 n, i64 m);
/// Porosity and permeability of block n as the output shows them: the monitored values
/// under IPOROP 2, else the flow's.
double shown_porosity(i64 n);
double shown_permeability(i64 d, i64 n);
/// A ratio x / x0 that is 1 when x0 is not positive.
inline double relative(double x, double x0) { return x0 > 0 ? x / x0 : 1.0; }
/// Mole fraction of a gas at partial pressure p [bar] in block n; 0 when PREF is not positive.
double mole_fraction(double p, i64 n);

/// The title record of a file: the title prefix joined to the first text, then the others.
void title(i64 unit, std::string_view layout, std::string_view first,
           std::initializer_list<std::string_view> rest);

// ---- aqueous (61), mineral (63), gas (66): title, Variables line, record of block n
void aqueous_title();
void aqueous_variables();
void aqueous_record(i64 n, const double* xyz);
void mineral_title();
void mineral_variables();
void mineral_record(i64 n, const double* xyz);
void gas_title();
void gas_variables();
void gas_record(i64 n, const double* xyz);

// ---- min_SI.tec (77), rctn_rate.tec (78), rct_sfarea.tec (79), thermalparam.tec (64),
// ---- heatreaction.tec (69)
void si_header();
void si_record(i64 n, const double* xyz);
void rate_header();
void rate_record(i64 n, const double* xyz);
void area_header();
void area_record(i64 n, const double* xyz);
void thermal_title();
void thermal_variables();
void thermal_record(i64 n, const double* xyz);
void heat_title();
void heat_variables();
void heat_record(i64 n, const double* xyz);

}  // namespace chemplot
