#pragma once
/// rxtables: one reaction per secondary species, mineral, gas and surface complex, written
/// as the dissociation (dissolution) of one mole of the species into primary species, with
/// its log K temperature function log K(T) = a ln T + b + c T + d/T + e/T^2 (T in K, clamped
/// into [tdbmin, tdbmax] deg C). Filled by the database reader; read-only afterwards.
/// Tables are indexed (species, slot) and (species, coefficient); slots hold the reaction's
/// components in database order, each a primary-species index with its coefficient.
#include "common/arr.hpp"
#include "common/chempar.hpp"

struct RxTables {
  Arr1<i64, MAQX> ncomp_aqx;            ///< components of secondary species j
  Arr2<i64, MAQX, MPRI> icomp_aqx;      ///< (j, k): primary index of slot k
  Arr2<double, MAQX, MPRI> stq_aqx;     ///< (j, k): coefficient of slot k
  Arr2<double, MAQX, MLOGK> logk_aqx;   ///< (j, 1..6): a, b, c, d, e (6th, T^2, left 0)
  Arr2<double, MAQX, MDV> dv_aqx;       ///< (j, 1..5): pressure coefficients

  Arr1<i64, mmin> ncomp_min;
  Arr2<i64, mmin, MPRI> icomp_min;
  Arr2<double, mmin, MPRI> stq_min;
  Arr2<double, mmin, MLOGK> logk_min;
  Arr2<double, mmin, MDV> dv_min;

  Arr1<i64, mgas> ncomp_gas;
  Arr2<i64, mgas, MPRI> icomp_gas;
  Arr2<double, mgas, MPRI> stq_gas;
  Arr2<double, mgas, MLOGK> logk_gas;
  Arr2<double, mgas, MDV> dv_gas;

  Arr1<i64, mads> ncomp_ads;
  Arr2<i64, mads, MPRI> icomp_ads;
  Arr2<double, mads, MPRI> stq_ads;
  Arr2<double, mads, MLOGK> logk_ads;

  double tdbmin;  ///< first temperature of the database grid [deg C]
  double tdbmax;  ///< last temperature of the database grid [deg C]
  i64 nfit;       ///< log K coefficients per coefficient record (5 unless the database says)
};
extern RxTables rxtables;
