/// RZ2D: reads the radii and layers of a radial (R-Z) mesh, computes the ring geometry,
/// prints it and starts MESH with its header record.
#include <algorithm>
#include <cmath>

#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

namespace {

constexpr std::string_view FMT_COUNT = "(I5,5X,7E10.4)";

/// Radius number t of the list (r(0) = 0 stands before the first).
double radius(i64 t) { return t >= 1 ? RZ2DTAB.RAD(t) : 0.0; }

void check_room(std::string_view what, i64 t, i64 n) {
  // Both callers' existing radii count t and the new n enter the sum, and the test runs before any
  // radius is stored, so a list that is too long never writes past RAD.
  if (t + n > MRADII) mesh_fatal(MSG_RZ2D_TOO_MANY_RADII, {what, t + n, MRADII});
}

/// The factor q of N logarithmically growing increments: dr*(q + q^2 + ... + q^N) = AM*dr,
/// found by nested bisection from a bracket that is known to hold it.
double logar_factor(i64 n, double am) {
  static constexpr std::string_view FMT_FOUND =
      "(6X,' AFTER',I4,' ITERATIONS FOUND INCREMENT FACTOR',' RAT =',ES14.8)";
  const double dn = static_cast<double>(n);
  double q = 1.0;
  i64 it = 0;
  // When AM equals N the factor is exactly 1, where the closed form of the sum below would be 0/0,
  // so the search is skipped and the count stays 0.
  if (am / dn != 1.0) {
    double xl, xr;
    // For q > 1 the sum is at least N*q, and q^N - 1 = AM*(q-1)/q stays below AM, which gives the
    // two upper bounds. For q < 1 the sum is at most N*q and below q/(1-q), which gives the lower
    // ones.
    if (am > dn) {
      xl = 1.0;
      xr = std::min(std::pow(1.0 + am, 1.0 / dn), am / dn);
    } else {
      xl = std::max(am / (1.0 + am), am / dn);
      xr = 1.0;
    }
    for (it = 1;; ++it) {
      // A wide bracket is halved in ratio, a narrow one in length.
      double xm = xr > 2.0 * xl ? std::sqrt(xl * xr) : 0.5 * (xl + xr);
      double smid = (std::pow(xm, dn) - 1.0) * xm / (xm - 1.0);
      if (it == 1000) {
        fio::write(UNIT_OUT, MSG_RZ2D_ITER, {it, xl, xr, xm, smid, am});
        fio::write(UNIT_OUT, MSG_RZ2D_NOCONV);
        mesh_stop();
      }
      if (xr - xl <= 1e-10 * xl) {
        q = xm;
        break;
      }
      // An exact hit moves both ends to xm, so the next pass sees zero width and ends.
      if (smid <= am) xl = xm;
      if (smid >= am) xr = xm;
    }
  }
  fio::write(UNIT_OUT, FMT_FOUND, {it, q});
  return q;
}

}  // namespace

/// Read the radial sub-block (RADII, EQUID, LOGAR records, ended by LAYER) into RZ2DTAB,
/// print the ring geometry per metre of height and write the header record of MESH.
void RZ2D() {
  static constexpr std::string_view FMT_VERS =
      "(6X,'RZ2D     1.0      11 FEBRUARY  1992',6X,'CALCULATE 2-D R-Z MESH FROM INPUT DATA')";
  static constexpr std::string_view FMT_LOGAR =
      "(/,' ***** FIND APPROPRIATE FACTOR FOR',' INCREASING RADIAL DISTANCES *****')";
  static constexpr std::string_view FMT_GEOM_HEAD =
      "(/,/,' * * * * * M E S H  G E O M E T R Y * * * * *',10X,'VOLUME AND AREA ARE GIVEN FOR "
      "HEIGHT = 1 METER',/,/,' ELEM     REL           RCON           D              V      ','       "
      "A',/)";
  static constexpr std::string_view FMT_GEOM_RING = "(' ',I4,5(2X,ES12.5))";
  static constexpr std::string_view FMT_WRITE = "(/,' WRITE FILE *MESH* FROM INPUT DATA')";
  static constexpr std::string_view FMT_MESH_HEAD = "('ELEME --- ',4I5,F10.5,F10.3)";
  QV_VERSION(FMT_VERS);
  Rz2dTab& R = RZ2DTAB;
  // t counts the radii stored so far by all sub-blocks, so each one continues from the last radius
  // of the one before.
  i64 t = 0, nradii = 0, nequid = 0, nlogar = 0;
  for (;;) {
    FStr<5> sub;
    mesh_read(UNIT_INP, FMT_LABEL, {&sub});
    if (sub == "RADII") {
      i64 n = 0;
      mesh_read(UNIT_INP, FMT_COUNT, {&n});
      n = std::max<i64>(n, 0);
      check_room("RADII", t, n);
      mesh_read(UNIT_INP, FMT_REALS, {fio::In::reals(R.RAD.at(t + 1), n)});
      t += n;
      nradii += n;
    } else if (sub == "EQUID") {
      i64 n = 0;
      double dr = 0.0;
      mesh_read(UNIT_INP, FMT_COUNT, {&n, &dr});
      n = std::max<i64>(n, 0);
      if (n > 0 && !(dr > 0.0)) mesh_fatal(MSG_RZ2D_BAD_EQUID, {dr});
      check_room("EQUID", t, n);
      // With an empty list the first radius stored is dr, not 0.
      for (i64 j = 1; j <= n; ++j) R.RAD(t + j) = radius(t + j - 1) + dr;
      t += n;
      nequid += n;
    } else if (sub == "LOGAR") {
      i64 n = 0;
      double rend = 0.0, dr = 0.0;
      mesh_read(UNIT_INP, FMT_COUNT, {&n, &rend, &dr});
      if (n <= 0) mesh_fatal(MSG_RZ2D_LOGAR_COUNT, {n});
      if (dr == 0.0) {
        if (t == 0) mesh_fatal(MSG_RZ2D_LOGAR_NODR, {});
        // With a single stored radius, this increment is that radius itself.
        dr = radius(t) - radius(t - 1);
      }
      if (!(dr > 0.0) || !(rend > radius(t))) mesh_fatal(MSG_RZ2D_LOGAR_BAD, {dr, radius(t), rend});
      check_room("LOGAR", t, n);
      fio::write(UNIT_OUT, FMT_LOGAR);
      // The first new increment is already dr*q. From radius 1 with dr = 1, N = 2 and rend = 7, AM
      // is 6 and q is 2, so the radii become 3 and 7.
      double q = logar_factor(n, (rend - radius(t)) / dr);
      double inc = dr;
      for (i64 j = 1; j <= n; ++j) {
        inc *= q;
        R.RAD(t + j) = radius(t + j - 1) + inc;
      }
      t += n;
      nlogar += n;
    } else if (sub == "LAYER") {
      i64 n = 0;
      mesh_read(UNIT_INP, FMT_COUNT, {&n});
      n = std::max<i64>(n, 0);
      if (n > MLAY) mesh_fatal(MSG_RZ2D_TOO_MANY_LAYERS, {n, MLAY});
      mesh_read(UNIT_INP, FMT_REALS, {fio::In::reals(R.H.at(1), n)});
      // Zero repeats the layer above, and this must precede the clamp of negatives: 10, 0, -1, 0
      // becomes 10, 10, -1, -1 and then 10, 10, 0, 0.
      for (i64 k = 2; k <= n; ++k)
        if (R.H(k) == 0.0) R.H(k) = R.H(k - 1);
      for (i64 k = 1; k <= n; ++k) R.H(k) = std::max(R.H(k), 0.0);
      R.NLAY = n;
      break;
    } else {
      fio::write(UNIT_OUT, MSG_RZ2D_UNKNOWN_LABEL, {sub});
      mesh_stop();
    }
  }

  // The rings need radii that start at 0 or beyond and grow outwards.
  if (t == 0) mesh_fatal(MSG_RZ2D_NO_RADII, {});
  // The negated comparisons also refuse NaN.
  if (!(R.RAD(1) >= 0.0)) mesh_fatal(MSG_RZ2D_RADII_ORDER, {i64{1}, R.RAD(1), 0.0});
  for (i64 i = 2; i <= t; ++i)
    if (!(R.RAD(i) > R.RAD(i - 1))) mesh_fatal(MSG_RZ2D_RADII_ORDER, {i, R.RAD(i), R.RAD(i - 1)});
  // Neighbouring radii bound one ring, so the space inside RAD(1) belongs to no ring.
  R.NR = t - 1;
  if (R.NR * R.NLAY > MNAMES) mesh_fatal(MSG_RZ2D_TOO_MANY_BLOCKS, {R.NR * R.NLAY, MNAMES});

  fio::write(UNIT_OUT, FMT_GEOM_HEAD);
  for (i64 i = 1; i <= R.NR; ++i) {
    double r1 = R.RAD(i), r2 = R.RAD(i + 1);
    // D is the half-width, A the outer side area and V the volume per metre of height. Radii 1 and
    // 3 give D = 1, A = 6 pi and V = 8 pi.
    R.D(i) = 0.5 * (r2 - r1);
    R.A(i) = 2.0 * PI9 * r2;
    R.V(i) = PI9 * (r2 + r1) * (r2 - r1);
    fio::write(UNIT_OUT, FMT_GEOM_RING, {i, r2 - R.D(i), r2, R.D(i), R.V(i), R.A(i)});
  }

  fio::rewind(UNIT_MESH);
  // The flag stays set until WRZ2D has written the last connection.
  MESHGEN.PARTIAL_MESH = true;
  fio::write(UNIT_OUT, FMT_WRITE);
  fio::write(UNIT_MESH, FMT_MESH_HEAD, {R.NR, nradii, nequid, nlogar, R.RAD(1), R.RAD(R.NR + 1)});
}
