/// GEOM, PROX and INVER: geometry of the nested MINC continua of a domain of unit volume,
/// from the proximity function of the matrix blocks and the volume fractions.
#include <cmath>

#include "common/version.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

namespace {

// Block-size distributions built into STANA, STANB, STANT [m].
constexpr double P1 = 0.190754, P2 = 0.263398, P3 = 0.191262, P4 = 0.2032;
constexpr double S = 3.414213562373095, S2 = 11.65685424949238;  // 2 + sqrt(2) and its square

/// Matrix volume within x of the fractures for the block pair (p, q) of a distribution.
double f_block(double x, double p, double q) {
  if (x >= p / 2.0) return p * p * q;
  return ((2.0 * p + 4.0 * q) * p + 8.0 * x * x) * x - (8.0 * p + 4.0 * q) * x * x;
}
double f_prism(double x, double p, double q) {
  if (x >= p / S) return p * p * q / 2.0;
  return ((S * q + p) * p + S2 * x * x) * x - (S2 * q / 2.0 + 2.0 * S * p) * x * x;
}

/// The most doublings of the upper bracket and bisections of INVER.
constexpr i64 MAX_DOUBLINGS = 2100;
constexpr i64 MAX_BISECTIONS = 4000;

}  // namespace

/// Fraction of the matrix volume lying within distance x [m] of the nearest fracture, for the
/// block shape of MINCTAB.NPROX and the spacings MPAR; rises from 0 to 1 at the block centre.
double PROX(double x) {
  static constexpr std::string_view FMT_VERS =
      "(6X,'PROX     1.0      22 JANUARY   1990',6X,'CALCULATE PROXIMITY FUNCTIONS FOR DIFFERENT "
      "MATRIX',' BLOCK SHAPES')";
  QV_VERSION(FMT_VERS);
  const MincTab& M = MINCTAB;
  const double a = M.MPAR(1), b = M.MPAR(2), c = M.MPAR(3);
  switch (M.NPROX) {
    case 1:
      return x >= a / 2.0 ? 1.0 : 2.0 * x / a;
    case 2:
      if (x >= a / 2.0 || x >= b / 2.0) return 1.0;
      return ((a + b) * 2.0 * x) / (a * b) - (4.0 * x * x) / (a * b);
    case 3: {
      double u = 2.0 * x / a, v = 2.0 * x / b, w = 2.0 * x / c;
      if (u >= 1.0 || v >= 1.0 || w >= 1.0) return 1.0;
      return u * (v * w - v - w) + ((v + u) - v * w + w);
    }
    case 4:
      return (5.0 * (5.0 * f_block(x, P1, P2) + 4.0 * f_prism(x, P1, P2) + f_block(x, P3, P4)) +
              4.0 * f_prism(x, P3, P4)) /
             (35.0 * P2 * P1 * P1 + 7.0 * P4 * P3 * P3);
    case 5:
      return (5.0 * f_block(x, P1, P2) + 4.0 * f_prism(x, P1, P2)) / (7.0 * P2 * P1 * P1);
    default:
      return (5.0 * f_block(x, P3, P4) + 4.0 * f_prism(x, P3, P4)) / (7.0 * P4 * P3 * P3);
  }
}

/// Find x in [XL, XR] with PROX(x) = C by bisection, first doubling XR until PROX(XR) > C.
/// XL and XR keep their final values. Stops the run when no bracket or no convergence is found.
void INVER(double C, double& x, double& XL, double& XR) {
  static constexpr std::string_view FMT_VERS =
      "(6X,'INVER    1.0      22 JANUARY   1990',6X,'INVERT A MONOTONIC FUNCTION THROUGH NESTED "
      "BISECTIONS')";
  QV_VERSION(FMT_VERS);
  for (i64 n = 0; PROX(XR) <= C; ++n) {
    if (n == MAX_DOUBLINGS || !(XR > 0.0) || !std::isfinite(XR)) mesh_fatal(MSG_INVER_BRACKET, {C, XR});
    XR *= 2.0;
  }
  for (i64 n = 0;; ++n) {
    x = 0.5 * (XL + XR);
    if (1e-10 * XR >= XR - XL) return;
    if (n == MAX_BISECTIONS) mesh_fatal(MSG_INVER_NOCONV, {C, XL, XR});
    double f = PROX(x);
    if (f <= C) XL = x;
    if (f >= C) XR = x;
  }
}

/// Complete the volume fractions of MINCTAB and compute the nodal distances D, interface
/// areas A (per unit volume) and interface distances X of the continua; print them.
void GEOM() {
  static constexpr std::string_view FMT_VERS =
      "(6X,'GEOM     1.0       1 MAY       1991',6X,'CALCULATE GEOMETRY PARAMETERS OF SECONDARY "
      "(FRACTURED-','POROUS) MESH')";
  static constexpr std::string_view FMT_TITLE =
      "(/,/,' ==================== GEOMETRY DATA, NORMALIZED TO',' A DOMAIN OF UNIT VOLUME "
      "=========================',/,/)";
  static constexpr std::string_view FMT_COLUMNS =
      "('  CONTINUUM     IDENTIFIER       VOLUME      NODAL DISTANCE      INTERFACE AREA   INTERFACE "
      "DISTANCE')";
  static constexpr std::string_view FMT_COLUMNS2 = "(84X,'FROM FRACTURES',/)";
  static constexpr std::string_view FMT_FRACTURES = "('  1-FRACTURES      * *    ',2(4X,E12.5))";
  static constexpr std::string_view FMT_INTERFACE = "(66X,E12.5,7X,E12.5)";
  static constexpr std::string_view FMT_MATRIX = "(' ',I2,'-','MATRIX',9X,'*',A1,'*',8X,E12.5,4X,E12.5)";
  static constexpr std::string_view FMT_END = "(/,1X,99('='))";
  QV_VERSION(FMT_VERS);
  MincTab& M = MINCTAB;
  const i64 J = M.J, NVOL = M.NVOL;
  const bool out = M.WHERE == "OUT ", in = M.WHERE == "IN  ";

  // 1. The continua not given share what the given fractions leave.
  if (NVOL < J) {
    double vex = 0.0;
    if (out)
      for (i64 l = 1; l <= NVOL; ++l) vex += M.VOL(l);
    if (in)
      for (i64 l = J - NVOL + 1; l <= J; ++l) vex += M.VOL(l);
    if (vex > 1.0) {
      fio::write(UNIT_OUT, MSG_GEOM_VEX, {vex});
      mesh_stop();
    }
    if (vex != 1.0) {
      double share = (1.0 - vex) / static_cast<double>(J - NVOL);
      if (out)
        for (i64 l = NVOL + 1; l <= J; ++l) M.VOL(l) = share;
      if (in)
        for (i64 l = 1; l <= J - NVOL; ++l) M.VOL(l) = share;
    }
  }
  // Every continuum needs a volume: an empty one can neither be found by the inversion nor
  // be an element of the flow mesh (a block without volume is an inactive boundary block).
  for (i64 l = 1; l <= J; ++l)
    if (!(M.VOL(l) > 0.0)) mesh_fatal(MSG_GEOM_NO_VOLUME, {l, M.VOL(l)});

  // 2.-4. Interfaces from the fractures inwards.
  const double matrix = 1.0 - M.VOL(1);
  if (!(matrix > 0.0)) mesh_fatal(MSG_GEOM_NO_MATRIX, {M.VOL(1)});
  M.D(1) = 0.0;
  M.X(1) = 0.0;
  M.A(1) = matrix * PROX(1e-10) / 1e-10;
  double xl = 0.0, xr = M.VOL(2) / M.A(1), c = 0.0;
  for (i64 l = 2; l <= J; ++l) {
    if (l == J) {
      c = 0.999999999;
    } else {
      c += M.VOL(l) / matrix;
      // PROX never exceeds 1: a target of 1 or more cannot be reached.
      if (c >= 1.0) mesh_fatal(MSG_GEOM_FULL, {l, c});
    }
    INVER(c, M.X(l), xl, xr);
    double h = 1e-8 * M.X(l);
    M.A(l) = matrix * (PROX(M.X(l) + h) - PROX(M.X(l) - h)) / (2.0 * h);
    M.D(l) = 0.5 * (M.X(l) - M.X(l - 1));
    xl = M.X(l);
  }

  // 5. Nodal distance of the innermost continuum.
  const double g = 2.0 * M.X(J - 1);
  const double a = M.MPAR(1) - g, b = M.MPAR(2) - g, cc = M.MPAR(3) - g;
  switch (M.NPROX) {
    case 1:
      M.D(J) = a / 6.0;
      break;
    case 2:
      M.D(J) = a * b / (4.0 * (a + b));
      break;
    case 3:
      M.D(J) = 3.0 * a * b * cc / (10.0 * (a * b + a * cc + b * cc));
      break;
    default:
      M.D(J) = (M.X(J) - M.X(J - 1)) / 5.0;
      break;
  }

  // 6. Printout.
  fio::write(UNIT_OUT, FMT_TITLE);
  fio::write(UNIT_OUT, FMT_COLUMNS);
  fio::write(UNIT_OUT, FMT_COLUMNS2);
  fio::write(UNIT_OUT, FMT_FRACTURES, {M.VOL(1), M.D(1)});
  fio::write(UNIT_OUT, FMT_INTERFACE, {M.A(1), M.X(1)});
  for (i64 l = 2; l <= J; ++l) {
    fio::write(UNIT_OUT, FMT_MATRIX, {l, namech(l), M.VOL(l), M.D(l)});
    if (l < J) fio::write(UNIT_OUT, FMT_INTERFACE, {M.A(l), M.X(l)});
  }
  fio::write(UNIT_OUT, FMT_END);
}
