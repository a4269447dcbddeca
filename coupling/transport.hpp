#pragma once
/// The implicit transport of the coupling step: the assembly of the aqueous and gas systems
/// in the flow's triplet storage (one equation per grid block: entry j the diagonal of block
/// j, connection c at entries NEL+2c-1 (row NEX1, column NEX2) and NEL+2c (row NEX2, column
/// NEX1)), the diffusion, sorption and decay terms, the solver interface, the passes that
/// solve every transported component and gas, and the gas diffusion coefficient.
/// All run on the main thread; their per-block loops are parallel from 40 blocks.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

// ---- aqueous assembly and terms (coupling/matrixc.cpp, diffusion.cpp, kdd.cpp)

/// Advective system of the aqueous components: triplets CO/IRN/ICN and JACOBIAN.NZ, the
/// accumulation and injection part rhand of every component [mol/L medium] and the
/// effective diffusion coefficients deff = dsp wcont tort_blk. Injected and withdrawn water
/// enter by volume (mass rate / dliq_chem). Reads COUPLEWORK, FLOWCHEM, GENTAB, the flow
/// results; MOPR(2) > 0 dumps the system to runlog.out.
void MATRIXC_IMPLICIT(Arr1<double, LICN + 1>& CO, Arr1<i64, LIRN>& IRN, Arr1<i64, LICN + 2>& ICN,
                      Arr2<double, MNEL, MPRI>& rhand, const Arr2<double, MNEL, MPRI>& utold,
                      const Arr2<double, MBOUND, MPRI>& ub, const Arr1<double, MNEL>& dtvol,
                      const Arr2<double, MPRI, MNEL>& dsp, Arr2<double, MPRI, MNEL>& deff, i64 nw);
/// CO(1..NZ0) = the saved advective system plus the diffusion of species i (distance-
/// weighted harmonic mean of deff, times DIFFAC AREA / (DEL1 + DEL2)); inactive rows keep 1.
void DIFFUSION_LHS(i64 i, i64 NZ0, const Arr1<double, MNEL>& dtvol, const Arr2<double, MPRI, MNEL>& deff,
                   Arr1<double, LICN + 1>& CO);
/// DIFFUSION_LHS of the osmotic-membrane option: velocity-dependent coefficients (OSMOPAR2,
/// tort_blk), free coefficients diff_d0 through membrane connections (ISOX 10) and, for the
/// water component (iwat 1), no advection, the diagonal wcont / aterm and the membrane water
/// flux booked on ut(., i), its right-hand side. A connection whose water term has no value
/// (phit0 <= 0, aw <= 0) carries no membrane flux.
void DIFFUSION_LHS_EXT(i64 i, i64 NZ0, const Arr1<double, MNEL>& dtvol, const Arr2<double, MPRI, MNEL>& deff,
                       Arr1<double, LICN + 1>& CO, const Arr1<double, MNEL>& aterm, i64 iwat, double c55,
                       const Arr1<double, MNEL>& aw, const Arr1<double, MNEL>& tk,
                       const Arr1<double, MNEL>& pref, Arr2<double, MNEL, MPRI>& ut,
                       const Arr1<double, MNEL>& wcont, const Arr1<double, MPRI>& diff_d0, double osmopar2,
                       const Arr1<double, MNEL>& phit0, double osmopar3);
/// Linear sorption (Kd or retardation factor) and first-order decay of primary species i on
/// the diagonal CO(n) and the right-hand side JACOBIAN.R(n), by the Kd zone IZKD of each block.
void MATRIXC_Kdd(i64 i);
/// Decay rate [1/s] of Kd-and-decay entry k at temperature tc [deg C]: decay_k, or for a
/// negative decay_k exp(a - b / (tc + 273.15)) / 86400.
double decay_rate(i64 k, double tc);

// ---- gas assembly (coupling/matrixg.cpp)

/// System of gas g in partial pressure [bar]: storage gcont/rtgas, advection and diffusion
/// of the molar concentration p / rtgas (upstream weighted by WUPC), gas injection by the
/// injection-gas zones (gasinj, moles per source) and withdrawal with the water. Rows of
/// blocks with sg_chem <= SLMINC or EVOL 0 are inactive (diagonal 1, no off-diagonals).
void MATRIXG_IMPLICIT(i64 g, Arr1<double, LICN + 1>& CO, Arr1<i64, LIRN>& IRN, Arr1<i64, LICN + 2>& ICN,
                      Arr1<double, MNEL>& rhandg, const Arr1<double, MNEL>& rtgas,
                      const Arr1<double, MNEL>& rtgas_old, Arr2<double, MNOGN, mgas>& gasinj,
                      const Arr1<double, MNEL>& dtvol);
/// First-order decay of gas g: gcont lambda DELTEX / rtgas on the diagonal (blocks with
/// IZKD >= 0), so that a closed gas block decays as 1 / (1 + lambda DELTEX) per step.
void matrixg_decay(i64 g);

// ---- solver interface (coupling/lineqc.cpp)

/// What the last transport solve reported (the caller warns on a failed one).
struct LineqcState {
  i64 IERR;    ///< solver code of the last LINEQC solve (0 or 4: converged)
  i64 IT;      ///< its iterations
  double ERR;  ///< its error estimate
};
extern LineqcState LINEQCST;

/// Solves the transport system of one component in the triplets (NZ entries): zero
/// diagonals counted, traced (a zero at N) and warned about (OPROCS reset to "O0" for the
/// run), Z-preprocessing, the solver of ITRSOLV from a zero start; B(1..N) returns the
/// solution. The solver's code is left in LINEQCST; clears IERFLG.
void LINEQC(i64 N, Arr1<double, MPRIM + 1>& B, Arr1<double, LICN + 1>& CO, Arr1<i64, LIRN>& IRN,
            Arr1<i64, LICN + 2>& ICN);
/// Direct solve of a diagonal system (NCON 0) or of a 2 x 2 system; R returns the solution.
/// A zero divisor writes its message to runlog.out and stops the run.
void LINEQC_DIAG(i64 N, i64 NCON, i64 NZ, const Arr1<i64, LIRN>& IRN, const Arr1<i64, LICN + 2>& ICN,
                 const Arr1<double, LICN + 1>& CO, Arr1<double, MPRIM + 1>& R);

// ---- the transport passes (coupling/aqpass.cpp, gaspass.cpp)

/// After a LINEQC solve: when the solver did not report convergence (LINEQCST.IERR other
/// than 0 and 4), one warning record in runlog.out with what was solved ("component" or
/// "gas"), its index, KCYC and the code; the step goes on with the solver's result.
void transport_solve_warning(const char* what, i64 index);

/// One aqueous transport pass: every transported primary species solved on the saved
/// advective system with its own diffusion, sorption and decay; ut of every wet block.
void aqueous_pass();
/// Gas amounts and the transport of the reactive gases other than the flow's CO2 (steps 1
/// and 2 of the gas pass), for a step in which some block holds less liquid than 1 - SLMINC;
/// rtgas_old is the gas term of the previous step (the time loop's table).
void gas_pass(const Arr1<double, MNEL>& rtgas_old);
/// Gas amounts of every block rescaled to the new gas content (the last step of the gas pass).
void gas_rescale();
/// Diffusion coefficient of a gas from kinetic theory [m2/s]: T [K], P [Pa], M [g/mol], d2
/// the squared molecular diameter [m2].
void gasdiffus(const double& T, const double& P, const double& M, const double& d2, double& D);
/// k0 exp(-Ea / (8.3144 T)): T [K], Ea [J/mol]; k in the unit of k0.
void arrhenius(const double& T, const double& k0, const double& Ea, double& k);
