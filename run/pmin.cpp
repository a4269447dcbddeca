/// Block-by-block permeability modifiers (PMIN) and zone weights of the zone lines (ZONEWT).
#include <cmath>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/rocktab.hpp"
#include "run/inprec.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"
#include "run/rfile.hpp"

namespace {

// Searches the rock domains for one named "SEED " and, if it exists, fills or shifts the
// permeability modifiers PMX of elements 1 to NEL; PMODE records the option chosen. The elements
// must have been read before PMIN runs, because option 1 keeps the PMX values of their records.
// ZONEWT works apart from this: the element reader calls it for one element at a time and it
// leaves its result in PZWT.
constexpr std::string_view FMT_AMP = "(' ',131('&'))";
constexpr std::string_view FMT_TEXT = "(' ',3('&'),3X,A,T129,3('&'))";
constexpr std::string_view texts[] = {
    "PERMEABILITY MODIFIERS m multiply the permeability of every grid block one by one:",
    "k = m * k(domain). The capillary pressure of the grid block is then scaled as Pcap/SQRT(m).",
    "Option 1: externally supplied modifiers, entered as PMX in columns 41-50 of an element record.",
    "Option 2: linear random modifiers m = SRAN*s, s from the seed S = DROK of domain \"SEED \".",
    "Option 3: logarithmic random modifiers m = EXP(-SRAN*s), seed S = POR of domain \"SEED \".",
    "The scale factor SRAN is PER(1) of domain \"SEED \" (1 when 0); PER(2) > 0 is subtracted from",
    "every modifier, and negative results become zero (impermeable grid blocks).",
    "Modification is made only when a domain \"SEED \" exists.",
};
constexpr std::string_view FMT_ABSENT =
    "(' ',66('>'),65('<'),/,' ',27('>'),'  domain =',' \"SEED \" is not present, no permeability modification will',' be made  ',26('<'),/,' ',66('>'),65('<'))";
constexpr std::string_view FMT_PRESENT =
    "(' ',65('>'),66('<'),/,' ',30('>'),'  domain =',' \"SEED \" is present, permeability modification will be made  ',30('<'),/,' ',65('>'),66('<'))";
constexpr std::string_view FMT_SEED_VALUES =
    "(' ',3('&'),3X,'domain \"SEED \": DROK =',ES12.5,'   POR =',ES12.5,'   PER(1) =',ES12.5,'   PER(2) =',ES12.5,T129,3('&'))";
constexpr std::string_view FMT_OPTION1 =
    "(' ',131('&'),/,' ',3('&'),25X,'   Option 1:',' Externally supplied permeability modification is in',' effect   ',26X,3('&'),/,' ',131('&'),/)";
constexpr std::string_view FMT_RANDOM =
    "(' ',131('&'),/,' ',3('&'),'   Generate random permeability modifiers for',I5,' grid blocks with seed S = ',ES12.5,', scale factor',' SRAN = ',ES12.5,'  ',3('&'))";
constexpr std::string_view FMT_OPTION2 =
    "(' ',3('&'),31X,'   Option 2: \"Linear\" permeability',' modification is in effect   ',31X,3('&'),/,' ',131('&'),/)";
constexpr std::string_view FMT_OPTION3 =
    "(' ',3('&'),29X,'   Option 3: \"Logarithmic\"',' permeability modification is in effect   ',28X,3('&'),/,' ',131('&'),/)";
constexpr std::string_view FMT_IMPERMEABLE =
    "(' of NEL = ',I5,' grid blocks, a total',' of IM = ',I5,' or ',F5.2,' % is impermeable',/)";

void option_texts() {
  fio::write(UNIT_OUT, FMT_AMP);
  for (std::string_view t : texts) fio::write(UNIT_OUT, FMT_TEXT, {t});
  fio::write(UNIT_OUT, FMT_AMP);
}

}  // namespace

/// Next number of the permeability-modifier random sequence, from s in (0, 1).
double pmin_random(double s) {
  // Truncation turns s back into the integer state, and the added half keeps the result strictly
  // inside (0, 1) and away from the truncation edge on the next call. For s = 0.5, k is 283463,
  // the remainder is 3895 and the result is 3895.5/566927, about 0.00687.
  i64 k = static_cast<i64>(s * 566927.0);
  return (static_cast<double>((k * 3612 + 5701) % 566927) + 0.5) / 566927.0;
}

void PMIN() {
  PMODE = 0;
  option_texts();
  i64 seed = 0;
  for (i64 m = 1; m <= ROCKTAB.NM; ++m)
    if (ROCKTAB.MAT(m) == "SEED ") { seed = m; break; }
  if (seed == 0) {
    fio::write(UNIT_OUT, FMT_ABSENT);
    return;
  }
  const RockTab& R = ROCKTAB;
  fio::write(UNIT_OUT, FMT_PRESENT);
  fio::write(UNIT_OUT, FMT_SEED_VALUES, {R.DROK(seed), R.POR(seed), R.PER(1, seed), R.PER(2, seed)});
  double s = 0;
  // DROK takes precedence: POR is looked at only when DROK is zero, and with both zero the PMX
  // values already read stay in use.
  if (R.DROK(seed) != 0) { PMODE = 2; s = R.DROK(seed); }
  else if (R.POR(seed) != 0) { PMODE = 3; s = R.POR(seed); }
  else { PMODE = 1; fio::write(UNIT_OUT, FMT_OPTION1); }
  i64 nel = DIMS.NEL;
  if (PMODE >= 2) {
    double sran = R.PER(1, seed) != 0 ? R.PER(1, seed) : 1.0;
    fio::write(UNIT_OUT, FMT_RANDOM, {nel, s, sran});
    fio::write(UNIT_OUT, PMODE == 2 ? FMT_OPTION2 : FMT_OPTION3);
    for (i64 n = 1; n <= nel; ++n) {
      // s is both the state of the sequence and the number used, so the modifiers depend on the
      // element order.
      s = pmin_random(s);
      ELEMTAB.PMX(n) = PMODE == 2 ? sran * s : std::exp(-sran * s);
    }
  }
  if (R.PER(2, seed) != 0) {
    i64 im = 0;
    for (i64 n = 1; n <= nel; ++n) {
      ELEMTAB.PMX(n) -= R.PER(2, seed);
      // Only modifiers that fall below zero are counted: 0.3 less 0.4 is clipped to 0 and raises
      // im, while 0.4 less 0.4 is not counted.
      if (ELEMTAB.PMX(n) < 0) { ELEMTAB.PMX(n) = 0; ++im; }
    }
    fio::write(UNIT_OUT, FMT_IMPERMEABLE, {nel, im, nel > 0 ? 100.0 * im / nel : 0.0});
  }
}

void ZONEWT(double x, double y, double z, i64 k, i64 n) {
  (void)z;
  const InputState& P = INPST;
  double x1 = P.PZX1(k), y1 = P.PZY1(k), x2 = P.PZX2(k), y2 = P.PZY2(k), w = P.PZW(k);
  double d;
  // Lines parallel to an axis are taken first, since the general formula would divide by a zero
  // slope or a zero x difference.
  if (y2 == y1) d = y2 - y;
  else if (x2 == x1) d = x2 - x;
  else {
    double s = (y2 - y1) / (x2 - x1);
    // The horizontal offset from the line at height y, times the sine of the slope angle, is the
    // perpendicular distance. For the line (0,0)-(1,1) and the point (2,0) it is 2*sin(45 deg) =
    // 1.414.
    d = (x - (y - y2 + x2 * s) / s) * std::sin(std::atan(s));
  }
  d = std::fabs(d) / w;
  // The parabola 6d(1-d) is 0 at both edges, peaks at 1.5 for d = 0.5 and averages 1 across the
  // zone.
  double wt = -6 * (d * d - d);
  if (std::fabs(wt) <= 1e-20) wt = 1e-20;
  if (d > 1) {
    // Outside its zone the weight would turn the permeabilities negative.
    input_error(MSG_ZONE_OUTSIDE, {ELEMTAB.ELEM(n), d, k});
    wt = 1e-20;
  }
  ELEMTAB.PZWT(n) = wt;
}
