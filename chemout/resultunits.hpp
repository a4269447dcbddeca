#pragma once
/// Units of the chemistry result files. READSOLU opens them and they stay open for the
/// whole run; the chemistry output writes to them without opening them again.
#include "common/types.hpp"

constexpr i64 UNIT_CHDUMP = 20;      ///< chdump.out, opened by CHDUMP at its first call
constexpr i64 UNIT_ITERFILE = 39;    ///< iteration-information file (name from solute.inp)
constexpr i64 UNIT_PLOT_AQ = 61;     ///< aqueous plot file
constexpr i64 UNIT_TIMESERIES = 62;  ///< time-series file
constexpr i64 UNIT_PLOT_MIN = 63;    ///< mineral plot file
constexpr i64 UNIT_PLOT_GAS = 66;    ///< gas plot file
constexpr i64 UNIT_MIN_SI = 77;      ///< min_SI.tec (MOPR(8) >= 1)
constexpr i64 UNIT_RCTN_RATE = 78;   ///< rctn_rate.tec (MOPR(8) >= 2)
constexpr i64 UNIT_RCT_SFAREA = 79;  ///< rct_sfarea.tec (MOPR(8) >= 3)
constexpr i64 UNIT_CO2TRAP = 80;     ///< CO2trap_tim.out (MOPR(8) >= 1, module 13 to 16)
