#pragma once
/// Small helpers shared by the transport routines: the block volume in litres, the active-row
/// test, one block's row of a block-first table for a listing, and the triplet dump of the
/// debug listings. The per-block loops of the coupling step go parallel as the flow loops do
/// (common/team.hpp): only for work worth a team, and then on the flow loops' team.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/elemtab.hpp"
#include "common/fortio.hpp"

/// Injected enthalpy [J/kg] from which a water source counts as steam.
constexpr double STEAM_ENTHALPY = 1.8e6;
/// Volume [m3] of a block whose EVOL is 0 in dtvol = DELTEX / volume.
constexpr double ZERO_VOLUME_M3 = 1000.0;
/// Volume [L] of such a block in the source terms.
constexpr double ZERO_VOLUME_LITRES = 1000.0;

/// Bulk volume of block n in litres, as the source terms take it (ZERO_VOLUME_LITRES for
/// a zero volume).
inline double block_litres(i64 n) {
  const double v = ELEMTAB.EVOL(n);
  return v == 0 ? ZERO_VOLUME_LITRES : 1000.0 * v;
}

/// The transport row of block n is active: a volume and a saturation s of the transported
/// phase above slmin. Inactive rows hold diagonal 1 and no off-diagonal entry.
inline bool active_row(i64 n, double s, double slmin) { return ELEMTAB.EVOL(n) != 0 && s > slmin; }

/// Values t(n, 1..count) of a block-first table, for one record of a listing.
template <i64 N1, i64 N2>
inline fio::Out row_of(const Arr2<double, N1, N2>& t, i64 n, i64 count) {
  return fio::Out::reals(&t(n, 1), count, N1);
}

/// The heading and one (I6,I6,E12.4) record per triplet 1..nz to runlog.out.
void dump_triplets(const Arr1<double, LICN + 1>& CO, const Arr1<i64, LIRN>& IRN,
                   const Arr1<i64, LICN + 2>& ICN, i64 nz, bool gas = false);
