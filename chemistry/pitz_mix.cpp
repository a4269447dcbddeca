/// PITZ_MIX: the unsymmetrical mixing terms E-theta, E-theta' of two like-sign ions of
/// different charge, and the integral J(x) they are made of.
///
/// J(x) and J'(x) by the Chebyshev approximation of C. E. Harvie, Ph.D. thesis, University of
/// California, San Diego (1981), as K. S. Pitzer gives it in Activity Coefficients in
/// Electrolyte Solutions, 2nd ed., CRC Press (1991), chapter 3, Appendix B: 21 coefficients
/// for x <= 1 in u = 4 x^0.2 - 2 and 21 for x > 1 in u = 40/9 x^-0.1 - 22/9. The tests check
/// them against quadrature of the integral (tools/oracles/pitzer.py).
#include <cmath>

#include "chemistry/pitzer.hpp"

namespace {

constexpr double AK_LOW[21] = {1.925154014814667,  -0.060076477753119, -0.029779077456514, -0.007299499690937,
                               0.000388260636404,  0.000636874599598,  0.000036583601823,  -0.000045036975204,
                               -0.000004537895710, 0.000002937706971,  0.000000396566462,  -0.000000202099617,
                               -0.000000025267769, 0.000000013522610,  0.000000001229405,  -0.000000000821969,
                               -0.000000000050847, 0.000000000046333,  0.000000000001943,  -0.000000000002563,
                               -0.000000000010991};
constexpr double AK_HIGH[21] = {
    0.628023320520852,  0.462762985338493, 0.150044637187895,  -0.028796057604906, -0.036552745910311,
    -0.001668087945272, 0.006519840398744, 0.001130378079086,  -0.000887171310131, -0.000242107641309,
    0.000087294451594,  0.000034682122751, -0.000004583768938, -0.000003548684306, -0.000000250453880,
    0.000000216991779,  0.000000080779570, 0.000000004558555,  -0.000000006944757, -0.000000002849257,
    0.000000000237816};

}  // namespace

void pitz_jfun(double x, double& J, double& Jp) {
  double u, du;
  const double* a;
  if (x <= 1.0) {
    u = 4.0 * std::pow(x, 0.2) - 2.0;
    du = 0.8 * std::pow(x, -0.8);
    a = AK_LOW;
  } else {
    u = 4.444444444444 * std::pow(x, -0.1) - 2.4444444444444446;
    du = -0.4444444444444 * std::pow(x, -1.1);
    a = AK_HIGH;
  }
  // b_k = u b_(k+1) - b_(k+2) + a_k, q_k = u q_(k+1) - q_(k+2) + b_(k+1), k = 20 .. 0
  double b0 = 0.0, b1 = 0.0, b2 = 0.0, q0 = 0.0, q1 = 0.0, q2 = 0.0;
  for (int k = 20; k >= 0; --k) {
    const double bk = u * b0 - b1 + a[k];
    const double qk = u * q0 - q1 + b0;
    b2 = b1, b1 = b0, b0 = bk;
    q2 = q1, q1 = q0, q0 = qk;
  }
  J = 0.25 * x - 1.0 + 0.5 * (b0 - b2);
  Jp = 0.25 + 0.5 * (q0 - q2) * du;
}

void PITZ_MIX(const double& zi, const double& zj, const double& I, const double& sqrtI, double& etheta,
              double& ethetap) {
  const double aphi = PITZWK().aphi;
  const double xij = 6.0 * zi * zj * aphi * sqrtI;
  const double xii = 6.0 * zi * zi * aphi * sqrtI;
  const double xjj = 6.0 * zj * zj * aphi * sqrtI;
  double Jij, Jpij, Jii, Jpii, Jjj, Jpjj;
  pitz_jfun(xij, Jij, Jpij);
  pitz_jfun(xii, Jii, Jpii);
  pitz_jfun(xjj, Jjj, Jpjj);
  etheta = zi * zj / (4.0 * I) * (Jij - 0.5 * Jii - 0.5 * Jjj);
  ethetap = zi * zj / (8.0 * I * I) * (xij * Jpij - 0.5 * xii * Jpii - 0.5 * xjj * Jpjj) - etheta / I;
}
