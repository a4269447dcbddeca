/// PITZ_TRAN: the Pitzer parameters at the temperature of one block or water, and the
/// calling thread's work block PITZWK.
#include <cmath>

#include "chemistry/pitzer.hpp"
#include "common/chemprops.hpp"
#include "common/threadwork.hpp"

namespace {

/// Differences of the temperature terms from their values at Tr = 298.15 K, with the
/// reference values as the parameter tables are written for.
struct TDiff {
  double d[5];
};

/// P(T) of row r of a (row, coefficient) table.
template <class Tab>
double param(const Tab& c, i64 r, const TDiff& t) {
  return c(r, 1) + c(r, 2) * t.d[0] + c(r, 3) * t.d[1] + c(r, 4) * t.d[2] + c(r, 5) * t.d[3] +
         c(r, 6) * t.d[4];
}

}  // namespace

PitzWork& PITZWK() { return thread_work<PitzWork>("PITZWK"); }

void PITZ_TRAN(const double& T) {
  const PitzPairs& pp = pitzpairs;
  const PitzPar& par = pitzpar;
  const ChemProps& p = chemprops;
  PitzWork& w = PITZWK();
  const double TK = T + 273.15;
  const double lnT = std::log(TK), rT = 1.0 / TK, rT2 = rT * rT;
  TDiff t;
  t.d[0] = rT - 0.003354016434;
  t.d[1] = lnT - 5.697596715569;
  t.d[2] = TK - 298.15;
  t.d[3] = TK * TK - 88893.42;
  t.d[4] = rT2 - 1.12494e-05;
  for (i64 k = 1; k <= pp.npair_ca; ++k) {
    w.beta0(k) = param(par.betat0, k, t);
    w.beta1(k) = param(par.betat1, k, t);
    w.beta2(k) = param(par.betat2, k, t);
    w.cmx(k) = param(par.cmxt, k, t);
  }
  for (i64 c = 1; c <= pp.ncat; ++c)
    for (i64 a = 1; a <= pp.nan; ++a) {
      const i64 k = pp.ipair(c, a);
      w.cmx(k) *= 0.5 / std::sqrt(std::abs(p.z_aq(pp.icat(c)) * p.z_aq(pp.ian(a))));
    }
  for (i64 n = 1; n <= par.nzeta; ++n) w.zeta(n) = param(par.zeta_nca, n, t);
  for (i64 n = 1; n <= par.npsi_caa; ++n) w.psi_caa(n) = param(par.psi_caa, n, t);
  for (i64 n = 1; n <= par.npsi_cca; ++n) w.psi_cca(n) = param(par.psit_cca, n, t);
  for (i64 n = 1; n <= par.ntheta_aa; ++n) w.theta_aa(n) = param(par.theta_aa, n, t);
  for (i64 n = 1; n <= par.ntheta_cc; ++n) w.theta_cc(n) = param(par.theta_cc, n, t);
  for (i64 k = 1; k <= pp.nneu * pp.nan; ++k) w.lam2_na(k) = 2.0 * param(par.lambda_na, k, t);
  for (i64 k = 1; k <= pp.nneu * pp.ncat; ++k) w.lam2_nc(k) = 2.0 * param(par.lambda_nc, k, t);
  w.aphi = tfun6(par.aphi_coef.data(), TK, lnT, rT, rT2, MPITZC);
}
