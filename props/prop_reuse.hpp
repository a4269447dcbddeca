#pragma once
/// Reuse of property results within the evaluation of one element.
///
/// The NEQ1 sets of an element share most of their states: the sets that increment the salt
/// or the CO2 fraction keep the pressure and temperature of the first set, the pressure set
/// keeps its temperature, and within one set brine density, enthalpy and viscosity ask for
/// the same water states. While a PropReuse scope is open on a thread, the routines listed in
/// PropMemo keep the results of their calls and, for arguments equal bit for bit to those of
/// a kept call, return the kept numbers instead of computing them again: the numbers the
/// computation gives, since every routine computes its result from its arguments and the
/// start-up tables only. A call that fails is not kept (it is made again, with its
/// messages). Outside a scope, and on every thread that has none open, each call computes.
#include <bit>
#include <cstdint>

#include "common/types.hpp"
#include "props/props_state.hpp"

/// Up to CAP kept calls of one routine: NK arguments (compared bit for bit), NV results.
/// Once full, the oldest kept call gives way.
template <int NK, int NV, int CAP>
struct MemoTable {
  std::uint64_t key[CAP][NK];
  double val[CAP][NV];
  int n;     ///< kept calls
  int next;  ///< slot of the next call to keep once full

  /// The results kept for arguments k, or null.
  const double* find(const double (&k)[NK]) const {
    std::uint64_t b[NK];
    for (int j = 0; j < NK; ++j) b[j] = std::bit_cast<std::uint64_t>(k[j]);
    for (int i = 0; i < n; ++i) {
      bool eq = true;
      for (int j = 0; j < NK; ++j) eq = eq && key[i][j] == b[j];
      if (eq) return val[i];
    }
    return nullptr;
  }
  /// The results kept for arguments k into out (NV of them, in order): false when none are.
  template <class... Out>
  bool recall(const double (&k)[NK], Out&... out) const {
    static_assert(sizeof...(Out) == NV, "one output per kept result");
    const double* v = find(k);
    if (!v) return false;
    int j = 0;
    ((out = v[j++]), ...);
    return true;
  }
  /// Keep results v for arguments k; the slot they went to.
  int put(const double (&k)[NK], const double (&v)[NV]) {
    int i;
    if (n < CAP) {
      i = n++;
    } else {
      i = next;
      next = (next + 1) % CAP;
    }
    for (int j = 0; j < NK; ++j) key[i][j] = std::bit_cast<std::uint64_t>(k[j]);
    for (int j = 0; j < NV; ++j) val[i][j] = v[j];
    return i;
  }
  /// The slot of results that find returned.
  int slot(const double* v) const { return static_cast<int>((v - &val[0][0]) / NV); }
  void clear() { n = next = 0; }
};

/// The kept calls of one element's evaluation. Capacities: the distinct states one element
/// with five sets asks for, with room to spare.
struct PropMemo {
  MemoTable<1, 1, 8> sat;      ///< SAT: T -> PS
  MemoTable<2, 2, 16> cowat;   ///< COWAT: T, P -> D, U
  MemoTable<2, 2, 8> supst;    ///< SUPST: T, P -> D, U
  MemoTable<2, 1, 8> visw75;   ///< visc_iaps75: T, D -> viscosity
  MemoTable<2, 1, 8> satb;     ///< SATB: T, XS -> PSB
  MemoTable<2, 1, 4> mixphi;   ///< GasMixVisc: M1, M2 -> (2 sqrt(M1 M2)/(M1 + M2))^0.375
  MemoTable<2, 3, 8> ncg;      ///< NCG: T, P -> D, VIS, H
  MemoTable<1, 2, 4> tcrit;    ///< critical temperature of brine: XS -> TC, x^1.5
  MemoTable<3, 3, 8> pvtcx;    ///< PVTCX: T, P, XS -> XL, YG, PHICO2 (with the RKSTATE below)
  RkState pvtcx_rk[8];         ///< RKSTATE after the kept PVTCX call of the same slot
  bool pvtcx_rk_set[8];        ///< whether that call left RKSTATE
  void clear() {
    sat.clear();
    cowat.clear();
    supst.clear();
    visw75.clear();
    satb.clear();
    mixphi.clear();
    ncg.clear();
    tcrit.clear();
    pvtcx.clear();
  }
};

/// The memo of the scope open on this thread, or null.
extern thread_local constinit PropMemo* PROP_MEMO_OPEN;
inline PropMemo* prop_memo() { return PROP_MEMO_OPEN; }

/// A scope of reuse on this thread (one element's evaluation): opened empty, closed at the
/// end of the block. Scopes do not nest: an inner one would start empty and close the outer.
class PropReuse {
 public:
  PropReuse();
  ~PropReuse();
  PropReuse(const PropReuse&) = delete;
  PropReuse& operator=(const PropReuse&) = delete;
};

/// Whether the fluid-property module opens a scope per element (true; a test compares the
/// results with and without reuse).
extern bool PROP_REUSE;
