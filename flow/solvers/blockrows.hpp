#pragma once
/// The matrix of an iterative solve and its ILU(0) factors by rows of b by b blocks (b the
/// number of equations per element when every stored block is complete, else 1), for the
/// threads of the team: products block row by block row, and the factorisation and the
/// triangular solves by parts of consecutive block rows (at least BRF_PART_ROWS rows each,
/// at most BRF_MAX_PARTS parts; their number depends only on the number of block rows).
/// The factors are the ILU(0) factors of the matrix without the blocks that join two parts,
/// so each part is factorised and swept by itself. Every value is formed by the same
/// operations in the same order as by the column-form routines of the package (DCOLMV,
/// DILUSOL, the row form of DILUFAC) on that matrix: the results are the same on any number
/// of threads, and with one part those of the column form bit for bit.
///
/// One form per pattern slot (slv_pattern_slot), kept with the slot's remembered pattern:
/// the structure (block size, blocks, levels) is built when the pattern is new, the values
/// at every solve.
#include "common/types.hpp"

inline constexpr i64 BRF_PART_ROWS = 3200;  ///< block rows per part of the factors, at least
inline constexpr i64 BRF_MAX_PARTS = 64;    ///< parts of the factors, at most

/// Prepare the form of the column-form matrix (N, IA, JA, A; the driver frame's conversion
/// done) for the current slot: structure when same_pattern is false or none is kept, then
/// the values. False (nothing to use) for a matrix with repeated positions or beyond the
/// slot's room; the driver then works on the column form.
bool brf_prepare(i64 N, i64 NNZ, const i64* IA, const i64* JA, const double* A, bool same_pattern);
/// The ILU(0) factorisation of the prepared matrix: 0, or the first row whose pivot is zero
/// or not a finite number (the factors are then not usable).
i64 brf_factor();
/// The factors in the layout DILUFAC writes them (L by rows in IL, JL, LVAL; DINV; U by
/// columns in IU, JU, UVAL; NROW, NCOL as DILUFAC leaves them).
void brf_export(i64* IL, i64* JL, double* LVAL, double* DINV, i64* IU, i64* JU, double* UVAL, i64* NROW,
                i64* NCOL);
/// Y = A X with the prepared matrix (the other arguments as SlvMatVec, not used).
void brf_matvec(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA, const i64* JA, const double* A);
/// Z = M^-1 R with the prepared factors (R and Z may be one vector; the other arguments as
/// SlvPrecSolve, not used).
void brf_solve(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA, const i64* JA, const double* A,
               const double* RWORK, const i64* IWORK);
/// The BiCGSTAB direction formed in the forward sweep of the solve that takes it: for each
/// entry i, p(i) = r(i) when first, else t(i) = p(i) - omega w(i) and p(i) = r(i) + beta t(i);
/// then Z = M^-1 p (Z distinct from the others).
void brf_solve_direction(bool first, double beta, double omega, const double* r, double* p, const double* w,
                         double* t, double* Z);
/// Y = A X with the prepared matrix and yw = (W, Y) formed in the same pass, with the value
/// slv_dot gives. False (nothing done) where that is not possible; the caller then forms
/// both by itself.
bool brf_matvec_dot(const double* X, double* Y, const double* W, double& yw);
/// Y = A X, yw = (Y, W) and yy = (Y, Y) in one pass, with the values of slv_sum2's blocks.
bool brf_matvec_dot2(const double* X, double* Y, const double* W, double& yw, double& yy);
/// Forget the kept structures (with slv_forget_pattern).
void brf_forget();
/// Block size and number of parts of the current slot's form.
void brf_shape(i64& b, i64& nparts);
