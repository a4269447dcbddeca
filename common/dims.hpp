#pragma once
/// DIMS: problem dimensions (set by the flow input, derived values kept in step).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

struct DimsTab {
  i64 NEL;   ///< elements, 1..MNEL
  i64 NELA;  ///< active elements (equations are set up for 1..NELA; the rest are fixed-state)
  i64 NCON;  ///< connections
  i64 NOGN;  ///< sinks/sources
  i64 NK;    ///< mass components (3 by default)
  i64 NEQ;   ///< equations per element (4; 3 when isothermal)
  i64 NPH;   ///< phases (3)
  i64 NB;    ///< secondary parameters per phase besides the mass fractions (6; 8 with diffusion)
  i64 NKIC;  ///< mass components given in initial-condition records (default NK)
  i64 NK1;   ///< NK + 1
  i64 NEQ1;  ///< NEQ + 1
  i64 NBK;   ///< NB + NK
  i64 NSEC;  ///< NPH * NBK + 2, secondary parameters of one set
  i64 NFLX;  ///< 2 * NEQ + 1
  i64 IEOS;  ///< fluid-property module number (14 for the built-in module)
  Arr1<FStr<10>, MNK + 2> EOSNAM;  ///< module name, the NK component names, "HEAT"
};
extern DimsTab DIMS;

/// Derive NK1, NEQ1, NBK, NSEC, NFLX from NK, NEQ, NPH, NB.
void derive_dims();
