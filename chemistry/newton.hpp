#pragma once
/// The pieces of one Newton iteration of a grid block (newtoneq): the block state it works
/// on (newtoneq's arguments), the per-thread work block, the chemical
/// parameters of the iteration (chemeq) and the Newton system (jacobeq).
#include "chemistry/kernel.hpp"
#include "common/arr3.hpp"
#include "common/fstr.hpp"

/// Work storage of one solve, owned by the thread that solves the block (about 270 KB).
/// Every entry a solve reads is written by that solve first.
struct NewtonWork {
  KMat mat;                                 ///< Newton matrix (leading dimension MNMTC)
  KVec rhs;                                 ///< right-hand side, then the solution
  KVec step;                                ///< the step of every unknown
  KPri rhs_mb;                              ///< mass-balance residuals before the solve
  KPri tol;                                 ///< tolerance of each primary species in this iteration
  KPriPri dtdc;                             ///< d U2(i)/d ln c(k)
  KPriPri drxaq;                            ///< d rxaq(i)/d c(k)
  KPriPri jac_kin;                          ///< d rhs_kin(i)/d ln c(k)
  KPri rhs_kin;                             ///< source of each primary species from the kinetic minerals
  KAq gam_all;                              ///< activity coefficients of all aqueous species (exchange)
  KExc xexc_one;                            ///< exchanged concentrations of one site
  Arr2<double, MEXC, MPRI> dxexc_one;       ///< their derivatives
  Arr3<double, MXsites, MEXC, MPRI> dxexc;  ///< the derivatives of every site (s, e, k)
  KAdsPri dcd;                              ///< d (Xh2o cd(j))/d ln c(p)
  KSurfMat dsr_dc, dtot_dy, dsr_dy;         ///< surface derivatives (active surfaces, leading dim 45)
  KSurf sres;                               ///< charge-balance residual of each active surface
  KMin si_prev;                             ///< saturation indices of the previous iteration
  KMin tolmin;                              ///< mass-action tolerance of each equilibrium mineral
  KGas tolgas;                              ///< mass-action tolerance of each fixed-pressure gas
  KMin pmech, dmech;                        ///< mechanism sums of the kinetic rate laws
  Arr1<i64, mmin> mstat;                    ///< 0 in the system, 1 absent, 2 excluded for this solve
  Arr1<i64, mmin> nflip;                    ///< oscillation counter of each equilibrium mineral
  Arr1<i64, mmin> list;                     ///< the minerals in the system this iteration, increasing
  i64 nm;                                   ///< their number
};

/// The block being solved: newtoneq's arguments and the solving thread's work block.
struct NewtonBlock : NewtonEqArgs {
  NewtonWork& w;
};

/// Chemical parameters of one iteration from cp, cs and Xh2o: activities, secondary species,
/// totals and their derivatives, aqueous kinetics, saturation indices and gases, exchange,
/// surface complexes. Writes row ib of ionstr, aw, gam1_b and si_blk.
void chemeq(NewtonBlock& b);
/// Newton matrix and right-hand side (negated residuals with the kinetic sources) of the
/// iteration; nmtc enters as npri + nm and leaves as the number of unknowns.
void jacobeq(NewtonBlock& b, i64& nmtc);
