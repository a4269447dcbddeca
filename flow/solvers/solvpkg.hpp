#pragma once
/// The iterative sparse solver package: four ILU(0)-preconditioned Krylov drivers with one
/// calling sequence, served to the flow (LINEQ) and to the transport (LINEQC).
///
/// Arrays are handed over as pointers to their first value and are read 1-based inside.
/// The drivers take the matrix in coordinate form (IA row, JA column, A value) and convert
/// it in place to column form: IA and A grouped by column (diagonal first, then ascending
/// rows), JA(1..N+1) the column pointers and JA(N+2) = 0. JA needs room for max(NNZ, N+2).
/// The drivers print nothing; they return a status code:
///   0 converged; 1 a work array too short; 2 iteration limit without convergence;
///   3 N < 1 or NNZ < 1 (GMRES also: NSAVE <= 1); 4 converged, TOL raised to its floor;
///   5 breakdown: rho vanished; 6 breakdown: sigma (BiCGSTAB also omega) vanished;
///   7 matrix outside the storage contract; 8 a quantity of the iteration is not a finite
///   number (the solve stops at the first such value; XSOL is then not usable);
///   9 the ILU(0) factorisation met a zero or non-finite pivot (no iteration is made).
/// A zero right-hand side returns x = 0 at once (ITS = 0, ERR = 0; the code is 0, or 4
/// when the tolerance was raised), whatever the start value.
///
/// Pattern reuse: the drivers remember the triplet pattern (IA, JA, NNZ, N) of their last
/// conversion together with its permutation. A later call whose triplets have the same
/// pattern moves only the values (and writes the remembered rows and pointers), with
/// results identical to a full conversion. The memory is process-wide, so the drivers are
/// meant for one thread at a time (the main thread).
#include <cmath>

#include "common/arr.hpp"
#include "common/types.hpp"

/// Precision constant shared by the drivers, the tolerance floor and the breakdown threshold.
inline constexpr double SLV_EPS = 1.1101827117665e-30;
inline constexpr double SLV_TOLMIN = 500.0 * SLV_EPS;
inline constexpr double SLV_BREAK = SLV_EPS * SLV_EPS;
/// Error estimate reported with a work-array shortage.
inline constexpr double SLV_ERRBIG = 1.79769313486231e+308;

inline constexpr i64 IERR_OK = 0;
inline constexpr i64 IERR_WORK = 1;
inline constexpr i64 IERR_ITMAX = 2;
inline constexpr i64 IERR_INPUT = 3;
inline constexpr i64 IERR_TOLFLOOR = 4;
inline constexpr i64 IERR_BREAK_RHO = 5;
inline constexpr i64 IERR_BREAK_SIGMA = 6;
inline constexpr i64 IERR_CONTRACT = 7;
inline constexpr i64 IERR_NONFINITE = 8;
inline constexpr i64 IERR_PIVOT = 9;

/// One-based view of an array handed to the package: a(i) is p[i-1]; debug builds check i.
template <class T>
struct V1 {
  T* p;
  i64 n;
  T& operator()(i64 i) const {
    QV_CHECK_INDEX(i, n, "solver array");
    return p[i - 1];
  }
};
template <class T>
inline V1<T> v1(T* p, i64 n) { return V1<T>{p, n}; }

/// y = A x with A in column form.
using SlvMatVec = void (*)(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA,
                           const i64* JA, const double* A);
/// z = M^-1 r with the preconditioner found through IWORK(1..7); r and z distinct.
using SlvPrecSolve = void (*)(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA,
                              const i64* JA, const double* A, const double* RWORK,
                              const i64* IWORK);

// ---- drivers -----------------------------------------------------------------------------

/// Biconjugate gradients with ILU(0); stop test ||r|| / ||b|| <= TOL.
void DSLUBC(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW);
/// Conjugate gradients squared with ILU(0); stop test ||M^-1 r|| / ||M^-1 b|| <= TOL.
void DSLUCS(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW);
/// Stabilised biconjugate gradients, ILU(0) from the right; stop test ||r|| / ||b|| <= TOL.
void DLUSTB(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW);
/// Restarted GMRES(NSAVE), ILU(0) from the left; stop test ||M^-1 r|| / ||M^-1 b|| <= TOL.
void DSLUGM(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            i64 NSAVE, double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW);

// ---- storage frame -----------------------------------------------------------------------

/// Convert coordinate form to column form in place (nothing to do when JA(N+1) = NNZ+1).
/// Returns IERR_OK, or IERR_CONTRACT for an index outside 1..N or a column without its
/// diagonal entry or with it twice (coordinate input is then left untouched when an index
/// is out of range, and reordered but meaningless otherwise).
i64 DTRI2COL(i64 N, i64 NNZ, i64* IA, i64* JA, double* A);
/// DTRI2COL with the pattern memory: SCRATCH (LSCR values, at least NNZ to take part)
/// holds the values while they move. REUSED tells whether the remembered permutation
/// served (no sort). The column form is the same as DTRI2COL's; positions of JA beyond
/// N + 2 are left as they come when the permutation is reused.
i64 slv_convert(i64 N, i64 NNZ, i64* IA, i64* JA, double* A, double* SCRATCH, i64 LSCR,
                bool& REUSED);
/// Forget the remembered patterns (the next conversion of either slot sorts).
void slv_forget_pattern();
/// Pattern slots: the flow's Jacobian (the default) and the transport's systems of one
/// equation per block. The flow and the transport solves alternate within a coupled step;
/// each slot keeps its own pattern, so neither makes the other sort again.
inline constexpr i64 SLV_SLOT_FLOW = 0;
inline constexpr i64 SLV_SLOT_TRANSPORT = 1;
/// Select the slot of the conversions that follow (until the next selection).
void slv_pattern_slot(i64 slot);
/// Solve with driver `which` (1 or 3 DSLUCS, 2 DSLUBC, 4 DSLUGM with restart 30, 5 DLUSTB)
/// from the start value in XSOL, without a solver trace; returns the driver's code, or -1
/// when `which` names no driver (XSOL then unchanged, ITS 0).
i64 slv_solve(i64 which, i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
              double& TOL, i64 ITMAX, i64& ITS, double& ERR, double* RWORK, i64 LENW, i64* IWORK, i64 LENIW);
/// Counts NL, NU of the remembered pattern (valid right after slv_convert reused it).
void slv_remembered_counts(i64& NL, i64& NU);
/// Ascending quicksort of KEY, carrying IA and A along.
void QS2I1D(i64* KEY, i64* IA, double* A, i64 COUNT);
/// Work-array check: IERR = 1 (ITS = 0, ERR huge) when a need exceeds its length.
void DWRKCHK(i64 INEED, i64 LENIW, i64 RNEED, i64 LENW, i64& IERR, i64& ITS, double& ERR);

/// Driver frame: checks, conversion, counts, work check, IWORK pointers (integer area from
/// slot 11 + ISHIFT), ILU(0) with its pivot check. Returns false when the driver must
/// return with IERR as set. ZERO_B is set when every value of B is exactly zero: the
/// factorisation is then skipped and the driver hands back x = 0 (slv_zero_solution).
bool slv_frame(i64 N, i64 NNZ, i64* IA, i64* JA, double* A, const double* B, i64 ISHIFT,
               i64 NSAVE, double* RWORK, i64 LENW, i64* IWORK, i64 LENIW, i64& ITS,
               double& ERR, i64& IERR, bool& ZERO_B);
/// The start of the Krylov drivers without a restart (DSLUBC, DSLUCS, DLUSTB): the frame
/// (slv_frame, no shift), ITS = 0 and the tolerance floor (slv_tolerance_floor); for a zero B
/// the solution 0 (slv_zero_solution). True when the driver goes on to iterate, false when it
/// returns with what is set.
bool slv_start(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A, double& TOL,
               i64& ITS, double& ERR, i64& IERR, double* RWORK, i64 LENW, i64* IWORK, i64 LENIW);
/// The product and the preconditioner solve for the system of the last frame: those of the
/// block-row form (blockrows.hpp; the same results on the threads of the team) when it
/// serves, else DCOLMV and DILUSOL.
SlvMatVec slv_frame_matvec();
SlvPrecSolve slv_frame_solve();
/// The pattern slot the conversions use now.
i64 slv_current_slot();
/// The right-hand side at unit scale for the iteration of a driver: b() is B / 2^k, with 2^k
/// the power of two of the largest |B(i)|, and XSOL is divided by 2^k; when the object goes,
/// XSOL is multiplied back. Powers of two scale without rounding, so the iteration gives the
/// iterates, estimates and steps it gives unscaled, but its norms, inner products and
/// breakdown tests neither overflow nor underflow for any scale of b (1e200 or 1e-200 alike).
/// A B that is zero or holds a value that is not finite is left as it is. A converged
/// solution that is not finite once multiplied back turns IERR into IERR_NONFINITE.
class SlvUnitRhs {
 public:
  SlvUnitRhs(i64 N, const double* B, double* XSOL, i64& IERR);
  ~SlvUnitRhs();
  SlvUnitRhs(const SlvUnitRhs&) = delete;
  SlvUnitRhs& operator=(const SlvUnitRhs&) = delete;
  const double* b() const { return b_; }

 private:
  i64 n_;
  double* x_;
  const double* b_;
  i64& ierr_;
  double scale_ = 1.0;
};
/// The solution of a zero right-hand side: x = 0, ITS = 0, ERR = 0.
void slv_zero_solution(i64 N, double* XSOL, i64& ITS, double& ERR);
/// A tolerance below what the arithmetic can reach is raised to SLV_TOLMIN, and the driver
/// reports that it did so (IERR_TOLFLOOR).
inline void slv_tolerance_floor(double& TOL, i64& IERR) {
  if (TOL < SLV_TOLMIN) {
    TOL = SLV_TOLMIN;
    IERR = IERR_TOLFLOOR;
  }
}

/// A quantity of the iteration that is not a finite number (NaN passes every comparison,
/// so no breakdown test would catch it) ends the solve at once: IERR = 8, true.
inline bool slv_not_finite(double v, i64& IERR) {
  if (std::isfinite(v)) return false;
  IERR = IERR_NONFINITE;
  return true;
}

// ---- ILU(0) and products -----------------------------------------------------------------

/// Incomplete LU factorisation without fill, M = L D U, of the column form. Returns 0, or
/// the first i whose pivot D(i) is zero or not a finite number (the factorisation stops
/// there; the factors are then not usable).
i64 DILUFAC(i64 N, const i64* IA, const i64* JA, const double* A, i64 NL, i64* IL, i64* JL,
            double* LVAL, double* DINV, i64* IU, i64* JU, double* UVAL, i64* NROW, i64* NCOL);
/// DILUFAC with the choice of its numeric form: MERGES takes the merge of index lists for
/// every entry; otherwise the row form serves whenever the positions are distinct (same
/// results, several times faster). The count argument NL of DILUFAC is not needed.
i64 dilufac_form(i64 N, const i64* IA, const i64* JA, const double* A, i64* IL, i64* JL,
                 double* LVAL, double* DINV, i64* IU, i64* JU, double* UVAL, i64* NROW,
                 i64* NCOL, bool MERGES);
/// Z = M^-1 R.
void DILUSOL(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA, const i64* JA,
             const double* A, const double* RWORK, const i64* IWORK);
/// Z = (M^T)^-1 R.
void DILUSOLT(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA, const i64* JA,
              const double* A, const double* RWORK, const i64* IWORK);
/// Y = A X.
void DCOLMV(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA, const i64* JA,
            const double* A);
/// Y = A^T X.
void DCOLMTV(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA, const i64* JA,
             const double* A);

// ---- small vector kernels shared by the drivers ------------------------------------------

/// Euclidean norm of x(1..n) (its square summed in fixed blocks, slvpar.hpp).
double slv_norm(i64 n, const double* x);
/// Inner product of x(1..n) and y(1..n) (summed in fixed blocks, slvpar.hpp).
double slv_dot(i64 n, const double* x, const double* y);
