#pragma once
/// minkin_tab: the kinetic rate laws of the kinetic minerals k = 1..nmkin (mineral nmequ+k),
/// read from the minerals block of chemical.inp; the species of the rate mechanisms are
/// resolved to aqueous-species indices once the database has been read. Read-only afterwards.
/// Fields ending in _d belong to the dissolution law, _p to the precipitation law.
#include "common/arr.hpp"
#include "common/arr3.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"

struct MinKinTab {
  Arr1<double, mmin> rk25_d, rk25_p;   ///< rate constant at 25 deg C [mol/m2/s]
  Arr1<i64, mmin> idep_d, idep_p;      ///< 0 plain law, 1 pH-term pair, >= 2 rate mechanisms
  Arr1<double, mmin> eta_d, eta_p;     ///< exponent of the affinity term (default 1)
  Arr1<double, mmin> theta_d, theta_p; ///< exponent of Q/K in the affinity term (default 1)
  Arr1<double, mmin> ea_d, ea_p;       ///< activation energy [kJ/mol]
  Arr2<double, mmin, 3> alog_d, alog_p;   ///< (k, 1..3): a, b, c of the factor 10^(a + bT + c/T)
  Arr2<double, mmin, 4> pterm_d, pterm_p; ///< (k, 1..4): 10^(-x1), y1, 10^(-x2), y2
  Arr1<i64, mmin> nmech_d, nmech_p;       ///< rate mechanisms, 0..MMECH
  Arr2<double, mmin, MMECH> kmech_d, kmech_p;    ///< (k, j): rate constant of mechanism j
  Arr2<double, mmin, MMECH> eamech_d, eamech_p;  ///< (k, j): its activation energy [kJ/mol]
  Arr2<i64, mmin, MMECH> nspmech_d, nspmech_p;   ///< (k, j): its species, 0..MMECHSP
  Arr3<i64, mmin, MMECH, MMECHSP> ispmech_d, ispmech_p;   ///< (k, j, s): aqueous-species index
  Arr3<double, mmin, MMECH, MMECHSP> expmech_d, expmech_p; ///< (k, j, s): exponent
  Arr3<FStr<20>, mmin, MMECH, MMECHSP> namemech_d, namemech_p;  ///< (k, j, s): species name as read
  Arr1<double, mmin> vf0_p;    ///< seed volume fraction of the precipitation law
  Arr1<i64, mmin> iplaw_p;     ///< variant of the precipitation law
  Arr1<double, mmin> sswink;   ///< kinetic supersaturation window [log10 Q/K]
  Arr1<double, mmin> sstk1;    ///< temperature where it starts to fade [deg C]
  Arr1<double, mmin> sstk2;    ///< temperature where it has faded (0: no fading) [deg C]
  i64 nmkin_mech;              ///< kinetic laws with mechanisms (one per such law)
};
extern MinKinTab minkin_tab;
