#pragma once
/// Shared state and constants of the water-NaCl-CO2 property routines: the module constants,
/// the CO2 property table CO2GRID with the critical point and the order of its lists in the
/// file CO2TAB, the highest accepted temperature TMXEOS, and the values the last evaluation of
/// a thread leaves readable (PHICO2, RKSTATE, DWREF).
#include "common/arr.hpp"
#include "common/fileunits.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

// ---- module constants -------------------------------------------------------------------

constexpr double RGAS_BRIMA = 8314.56;  ///< universal gas constant [J/(kmol K)]
constexpr double AMH2O = 18.015268;     ///< molar mass of water [kg/kmol]
constexpr double AMCO2 = 44.0098;       ///< molar mass of CO2 [kg/kmol]
constexpr double AMNACL = 58.448;       ///< molar mass of NaCl [kg/kmol]
/// Gas constant of the solubility models [bar cm3/(mol K)].
constexpr double RBAR = 83.143242;

// ---- CO2 property table -----------------------------------------------------------------

constexpr i64 MNPK = 200;   ///< grid pressures of CO2TAB
constexpr i64 MNTK = 100;   ///< grid temperatures of CO2TAB
constexpr i64 MNSAT = 50;   ///< saturation-line points of CO2TAB

/// CO2GRID: pure-CO2 properties on a pressure-temperature grid and along the saturation line,
/// read from CO2TAB at start-up, read-only afterwards.
struct Co2Grid {
  FStr<80> TITLE;                   ///< first record of the file (not used)
  i64 NPK;                          ///< grid pressures, 2..MNPK
  i64 NTK;                          ///< grid temperatures, 2..MNTK
  Arr1<double, MNPK> PKV;           ///< grid pressures [Pa], ascending
  Arr1<double, MNTK> TKV;           ///< grid temperatures [deg C], ascending
  Arr2<double, MNPK, MNTK> DTAB;    ///< density [kg/m3]; negative: saturated liquid point
  Arr2<double, MNPK, MNTK> VTAB;    ///< viscosity [Pa s]
  Arr2<double, MNPK, MNTK> HTAB;    ///< specific enthalpy [J/kg], the table's reference state
  i64 ISAT;                         ///< PKV(k + ISAT) = PSATL(k) along the saturation line
  i64 NSAT;                         ///< saturation-line points, 2..MNSAT
  Arr1<double, MNSAT> TSATL;        ///< saturation temperatures [deg C] (= TKV(k))
  Arr1<double, MNSAT> PSATL;        ///< saturation pressures [Pa]
  Arr1<double, MNSAT> DGSATL;       ///< saturated-vapour density [kg/m3]
  Arr1<double, MNSAT> VGSATL;       ///< saturated-vapour viscosity [Pa s]
  Arr1<double, MNSAT> HGSATL;       ///< saturated-vapour specific enthalpy [J/kg]
  double TCRCO2;                    ///< critical temperature [deg C] = TSATL(NSAT)
  double PCRCO2;                    ///< critical pressure [Pa] = PSATL(NSAT)
};
extern Co2Grid CO2GRID;

/// The real lists of CO2TAB in file order, each handed to list(first value, count, stride):
/// after the title and the counts NPK, NTK the grid pressures and temperatures, then per grid
/// pressure its density, viscosity and enthalpy rows over the temperatures. The reader
/// RCO2TAB and the table generator walk the file by this one order (G: [const] Co2Grid).
template <class G, class F>
void co2tab_grid_lists(G& g, F&& list) {
  list(g.PKV.data(), g.NPK, i64{1});
  list(g.TKV.data(), g.NTK, i64{1});
  for (i64 i = 1; i <= g.NPK; ++i) {
    list(&g.DTAB(i, 1), g.NTK, MNPK);  // row i: stride MNPK in the column-major store
    list(&g.VTAB(i, 1), g.NTK, MNPK);
    list(&g.HTAB(i, 1), g.NTK, MNPK);
  }
}

/// The saturation-line lists of CO2TAB in file order, after the header ISAT, NSAT.
template <class G, class F>
void co2tab_sat_lists(G& g, F&& list) {
  list(g.TSATL.data(), g.NSAT, i64{1});
  list(g.PSATL.data(), g.NSAT, i64{1});
  list(g.DGSATL.data(), g.NSAT, i64{1});
  list(g.VGSATL.data(), g.NSAT, i64{1});
  list(g.HGSATL.data(), g.NSAT, i64{1});
}

/// Highest temperature the module accepts [deg C], set by TMAXSET.
extern double TMXEOS;

// ---- values the last evaluation leaves, per thread ------------------------------------
// Each thread has its own copy, written by the routines named below and readable after the
// call. No routine reads them to compute what it returns (RKVOL, EQCONST and GasMixDH take
// their temperature and pressure from RKSTATE as their callers set it).

/// CO2 fugacity coefficient of the gas from this thread's last mutual-solubility evaluation
/// (PVTCX, PVTCX_HT, FUGA).
extern thread_local double PHICO2;

/// Density of pure water [kg/m3] at the temperature and reference pressure of this thread's
/// last COBRI call.
extern thread_local double DWREF;

/// RKSTATE: state of the Redlich-Kwong evaluations (bar, cm3/mol, K).
struct RkState {
  double T;      ///< temperature [deg C]
  double TK;     ///< T + 273.15 [K]
  double SQTK;   ///< sqrt(TK)
  double TK15;   ///< TK^1.5
  double P;      ///< pressure [bar]
  double ACO2L;  ///< a of CO2, low-temperature set: 7.54e7 - 41300 TK
  double AH2O;   ///< a of water, high-temperature set: 1.337e8 - 14000 TK
  double ACO2;   ///< a of CO2, high-temperature set: 8.008e7 - 49840 TK
  double K1;     ///< 0.4228 - 7.422e-4 TK, weight of the CO2 fraction in the interaction k
  double K2;     ///< 0.01427 - 4.037e-4 TK, weight of the water fraction
  double AMIX;   ///< mixture a of the high-temperature set
  double BMIX;   ///< mixture b of the high-temperature set
  double A12;    ///< cross coefficient of the high-temperature set
  double DAMIX;  ///< dAMIX/dTK
  double ALOW;   ///< a of the low-temperature gas (ACO2L)
  double BLOW;   ///< b of the low-temperature gas (27.8)
  double DALOW;  ///< dALOW/dTK (-41300)
  double VHIGH;  ///< molar volume of the last high-temperature solve [cm3/mol]
  double VLOW;   ///< molar volume of the last low-temperature solve [cm3/mol]
  i64 NOCONV;    ///< 1 when the last partitioning iteration ran out of iterations
};
/// This thread's Redlich-Kwong state: the last evaluation's (PVTCX_HT, the gas-mixture
/// routines), or what a caller of RKVOL, EQCONST or GasMixDH set.
extern thread_local RkState RKSTATE;
