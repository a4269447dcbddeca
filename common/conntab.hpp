#pragma once
/// CONNTAB: one entry per connection (interface between two elements).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

struct ConnTab {
  Arr1<FStr<5>, MNCON> ELEM1;  ///< name of the first element
  Arr1<FStr<5>, MNCON> ELEM2;  ///< name of the second element
  Arr1<i64, MNCON> NEX1;       ///< index of the first element
  Arr1<i64, MNCON> NEX2;       ///< index of the second element
  Arr1<i64, MNCON> ISOX;       ///< permeability direction 1..3; 5 wellbore; 10 feed1-perm1
  Arr1<double, MNCON> DEL1;    ///< distance from the first centre to the interface [m]
  Arr1<double, MNCON> DEL2;    ///< distance from the second centre to the interface [m]
  Arr1<double, MNCON> AREA;    ///< interface area [m2]
  Arr1<double, MNCON> BETA;    ///< cosine of the angle between connection and vertical
  Arr1<double, MNCON> SIGX;    ///< radiant emittance factor (negative: radiation only)
};
extern ConnTab CONNTAB;
