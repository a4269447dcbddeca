#pragma once
/// ptgrid: the pressure-temperature grid thermodynamic database of the run (readtherm_xpt),
/// read-only afterwards: the grids, the Debye-Hueckel parameters on the grid and one log K
/// slab per reaction. Entry (i, j) of a table or slab belongs to ptgrid_t(i), ptgrid_p(j);
/// a value of 99999 or more marks no data. A reaction designated "L-V" holds its values
/// along the liquid-vapour line of water in entries (1..ntempLV, 1) of its slab.
#include "common/arr.hpp"
#include "common/arr3.hpp"
#include "common/chempar.hpp"

constexpr i64 MPTT = 36;               ///< temperatures of the grid and of the liquid-vapour line
constexpr i64 MPTP = 37;               ///< pressures of the grid
constexpr double PT_NODATA = 99999.0;  ///< values at or above it mark no data

using PtTable = Arr2<double, MPTT, MPTP>;

struct PtGrid {
  i64 ntemp;                      ///< grid temperatures, 2..MPTT
  i64 npress;                     ///< grid pressures, 2..MPTP
  i64 ntempLV;                    ///< temperatures of the liquid-vapour line, 1..MPTT
  Arr1<double, MPTT> ptgrid_t;    ///< [deg C], ascending
  Arr1<double, MPTP> ptgrid_p;    ///< [bar], ascending
  Arr1<double, MPTT> ptgrid_tlv;  ///< [deg C], ascending
  Arr1<double, 4> ptgrid_lim;     ///< ptgrid_p(1), ptgrid_p(npress), ptgrid_tlv(1), ptgrid_tlv(ntempLV)
  PtTable agamma_ptgrid;          ///< Debye-Hueckel A
  PtTable bgamma_ptgrid;          ///< Debye-Hueckel B
  PtTable binacl_ptgrid;          ///< extended-term b of NaCl as the database gives it
  PtTable bil_ptgrid;             ///< second extended-term b as the database gives it
  Arr3<double, MPTT, MPTP, MAQX> logk_ptgrid_aqx;  ///< (i, j, secondary species) [log10]
  Arr3<double, MPTT, MPTP, mmin> logk_ptgrid_min;  ///< (i, j, mineral)
  Arr3<double, MPTT, MPTP, mgas> logk_ptgrid_gas;  ///< (i, j, gas)
  Arr1<i64, MAQX> lv_aqx;                          ///< 1: the secondary species is designated "L-V", 0: "All"
  Arr1<i64, mmin> lv_min;                          ///< the same per mineral
  Arr1<i64, mgas> lv_gas;                          ///< the same per gas
};
extern PtGrid ptgrid;
