#pragma once
/// Per-element connection lists, connection direction vectors and the output order, built by
/// the grid set-up in plot mode only (KDATA mod 10 >= 4) and read by the plot files.
#include "common/arr.hpp"
#include "common/capacities.hpp"

constexpr i64 MCSLOT = 12;     ///< connection slots per element
constexpr i64 MCXTRA = 5500;   ///< shared overflow list of further connections

struct GridLists {
  Arr1<i64, MNEL> NCSLOT;              ///< connections in the element's slots (0..12)
  Arr2<i64, MCSLOT, MNEL> ICSLOT;      ///< the first connections of each element
  Arr1<i64, MNEL> NCXTRA;              ///< its further connections
  Arr1<i64, MNEL> KCXTRA;              ///< where they start in ICXTRA
  Arr1<i64, MCXTRA> ICXTRA;            ///< the overflow list
  Arr2<double, 3, MNCON> CDIR;         ///< half unit vector from the second centre to the first
  Arr2<double, 3, MNCON> CDIRA;        ///< CDIR divided by the interface area
  Arr1<i64, MNEL> IORDER;              ///< element index at each output position (0: not built)
};
extern GridLists GRIDLISTS;
