#pragma once
/// A small hand-made CO2 table: 5 pressures x 4 temperatures with the saturation line on
/// the grid points (2,1), (3,2), (4,3), the last one the critical point (30 deg C, 7.2 MPa).
/// Its numbers are chosen so that every interpolation branch gives a value checked by hand.
#include <string>
#include <vector>

#include "common/fortio.hpp"
#include "props/formats.hpp"
#include "props/props.hpp"
#include "support/testutil.hpp"

namespace co2fix {

inline const std::vector<double> P = {1e6, 4.5e6, 5.7e6, 7.2e6, 1e7};
inline const std::vector<double> T = {10, 20, 30, 40};
// Density (pressure row, temperature column); negative: saturated liquid.
inline const double D[5][4] = {{20, 19, 18, 17},
                               {-880, 130, 110, 100},
                               {890, -770, 150, 130},
                               {900, 800, -470, 200},
                               {920, 850, 700, 400}};
inline double V(int i, int k) { return 1e-5 * (1 + i) + 1e-7 * k; }  // i, k 1-based
inline double H(int i, int k) { return 4e5 + 1e4 * k - 2e4 * i; }
inline const std::vector<double> TS = {10, 20, 30}, PS = {4.5e6, 5.7e6, 7.2e6};
inline const std::vector<double> DGS = {140, 190, 470}, VGS = {1.5e-5, 1.8e-5, 3e-5},
                                 HGS = {4.3e5, 4.2e5, 3.9e5};

inline std::string reals(const std::vector<double>& v) {
  std::vector<fio::Out> o(v.begin(), v.end());
  return fio::format(props_fmt::FMT_CO2TAB_LIST, std::span<const fio::Out>(o.data(), o.size())) + "\n";
}

/// The whole file text; cut_after > 0 keeps only that many records.
inline std::string text(int cut_after = 0) {
  std::string s = "hand-made CO2 table for tests\n";
  s += fio::format(props_fmt::FMT_CO2TAB_COUNTS, {5, 4}) + "\n";
  s += reals(P) + reals(T);
  for (int i = 0; i < 5; ++i) {
    std::vector<double> d, v, h;
    for (int k = 0; k < 4; ++k) {
      d.push_back(D[i][k]);
      v.push_back(V(i + 1, k + 1));
      h.push_back(H(i + 1, k + 1));
    }
    s += reals(d) + reals(v) + reals(h);
  }
  s += fio::format(props_fmt::FMT_CO2TAB_COUNTS, {1, 3, 0}) + "\n";
  s += reals(TS) + reals(PS) + reals(DGS) + reals(VGS) + reals(HGS);
  if (cut_after > 0) {
    size_t pos = 0;
    for (int r = 0; r < cut_after; ++r) pos = s.find('\n', pos) + 1;
    s.resize(pos);
  }
  return s;
}

/// Write the fixture to a scratch file and read it into CO2GRID (with the critical point).
inline std::string load(const std::string& body = text()) {
  std::string path = testutil::scratch_dir("co2fix") + "/CO2TAB";
  testutil::spit(path, body);
  fio::open(UNIT_CO2TAB, path, fio::Status::Old, fio::Action::Read);
  RCO2TAB(UNIT_CO2TAB);
  fio::close(UNIT_CO2TAB);
  CO2GRID.TCRCO2 = CO2GRID.TSATL(CO2GRID.NSAT);
  CO2GRID.PCRCO2 = CO2GRID.PSATL(CO2GRID.NSAT);
  return path;
}

}  // namespace co2fix
