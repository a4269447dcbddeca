/// CHDUMP, the speciation dump of one water of chemical.inp or one grid block to chdump.out:
/// header, primary species with the per-component mass check, secondary species, surface
/// complexes, charge balance, minerals and gases. At most 1000 calls write a grid block.
#include "chemout/chdump.hpp"

#include <cmath>

#include "chemout/formats.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/prtlock.hpp"
#include "common/rxtables.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS =
    "(6X,'CHDUMP   2.2      2 May 2016',6X,'Write chemical speciation data')";
constexpr std::string_view MSG_BANNER = " QUARVENTIS V4.13omp ";
constexpr std::string_view MSG_FILE = ": chdump.out";
constexpr std::string_view FMT_LIMIT =
    "(' Calls to chdump reached limit of 1000',' at node: ',A5,' - printout is skipped')";
constexpr std::string_view FMT_INITIAL = "(2X,'INITIAL WATER NUMBER:',I5)";
constexpr std::string_view FMT_INJECTION = "(2X,'INJECTION WATER NUMBER:',I5)";
constexpr std::string_view FMT_TIME_ZERO = "(2X,'TIME t = 0')";
constexpr std::string_view FMT_WATER_STATE =
    "(2X,'SPECIATION TEMPERATURE (C): ',F10.3,'    PRESSURE (bar): ',F10.3)";
constexpr std::string_view FMT_ELEMENT = "(2X,'ELEMENT:         ',A5)";
constexpr std::string_view FMT_TIME = "(2X,'TIME (s/d/yr)    ',2(ES12.5,'/'),ES12.5)";
constexpr std::string_view FMT_STEP = "(2X,'TIME STEP (s) :  ',ES12.5)";
constexpr std::string_view FMT_TEMPERATURE = "(2X,'TEMPERATURE (C): ',F10.3)";
constexpr std::string_view FMT_PRESSURE = "(2X,'PRESSURE (Pa):   ',ES12.5)";
constexpr std::string_view FMT_LIQUID = "(2X,'LIQ SATURATION:  ',F10.6)";
constexpr std::string_view FMT_GAS = "(2X,'GAS SATURATION:  ',F10.6)";
constexpr std::string_view FMT_SUM = "(2X,'SUM SATURATIONS: ',F10.6)";
constexpr std::string_view FMT_POROSITY = "(2X,'POROSITY:        ',F10.6)";
constexpr std::string_view FMT_ITERATIONS = "(2X,'CHEM.ITERATIONS: ',I5)";
constexpr std::string_view FMT_IONIC = "(2X,'IONIC STRENGTH:  ',ES11.4,4X,'STOIC. IONIC STRENGTH:  ',ES11.4)";
constexpr std::string_view FMT_INPUT = "(145X,'input')";
constexpr std::string_view FMT_PRIMARY_HEAD =
    "(5X,'primary species  ',4X,' molality ',2X,'      gamma    ','log activ.  tot.aqueous  tot.aqueous  "
    "tot.solid    tot.gas  ','    tot.sorbed   ','aq.kinetics ',' tot.system  tot.balance  "
    "aq.balance',/,25X,'(water in kg)',1X,'(H2O "
    "activity)',14X,'molality',6X,'moles',7X,'moles',7X,'moles',10X,'moles',8X,'moles',8X,'moles',/"
    ",5X,174('-'))";
constexpr std::string_view FMT_NOT_PART = "(1X,I3,1X,A20,' (Not part of initial speciation calculations)')";
// The nine trailing ES12.5 fields take, in order, the values from T / wkg to aq_balance in
// primary_species. A column added there needs a matching field here and a heading in
// FMT_PRIMARY_HEAD.
constexpr std::string_view FMT_PRIMARY = "(1X,I3,1X,A20,ES12.5,ES15.5,F10.3,2X,9(ES12.5,1X))";
constexpr std::string_view FMT_SECONDARY_HEAD =
    "(/,5X,'secondary species',4X,' molality ',2X,'      gamma    log activ.  log(K)',/,5X,68('-'))";
constexpr std::string_view FMT_SPECIES = "(1X,I3,1X,A20,ES12.5,ES15.5,2F10.3,2X)";
constexpr std::string_view FMT_SURFACE_WATER =
    "(1X,I3,1X,A20,' See note below - ','linked to surface of: ',10A20)";
constexpr std::string_view FMT_SURFACE_WATER_NOTE =
    "(/,1X,'Surface complexes are included but not yet',' equilibrated - use the ichdump option to see "
    "equilibration',' results on a gridblock-by-gridblock basis')";
constexpr std::string_view FMT_SURFACE_NOTE =
    "(/,1X,'For surface species, activity coefficients',' are effective values equal to "
    "(exp{-F*psi/RT})**expz ',' for use in checking mass action')";
constexpr std::string_view FMT_POTENTIAL =
    "(1X,'Potential term (-F*psi/RT) for surface',I2,' (',A12,'): ',ES10.4)";
constexpr std::string_view FMT_CHARGE =
    "(/,5X,'Solution charge imbalance = ',ES11.3,' equiv',2X,'(',ES11.3,'%)')";
constexpr std::string_view FMT_EQ_HEAD =
    "(/,5X,'eq.minerals             moles  ',6X,'log(K)     log(Q/K)   v.frac solid',/,5X,60('-'))";
constexpr std::string_view FMT_MINERAL_WATER = "(1X,I3,1X,A20,ES12.5,F10.3,F15.5)";
constexpr std::string_view FMT_EQ_MINERAL = "(1X,I3,1X,A20,ES12.5,F10.3,F15.5,2X,ES11.4)";
constexpr std::string_view FMT_KIN_HEAD =
    "(/,5X,'kin.minerals            moles  ',6X,'log(K)     log(Q/K)   v.frac solid "
    "rate(mol/sec)',/,5X,75('-'))";
constexpr std::string_view FMT_KIN_MINERAL = "(1X,I3,1X,A20,ES12.5,F10.3,F15.5,2X,ES11.4,2X,ES11.4)";
constexpr std::string_view FMT_GAS_HEAD =
    "(/,5X,' gases    ',2X,'            moles  ',3X,'log(K)     log(Q/K/fuga)    log(Pgas)   phi    "
    "',/,5X,72('-'))";
constexpr std::string_view FMT_GAS_ROW = "(1X,I3,1X,A20,ES12.5,F10.3,2F15.5,F10.5)";
constexpr std::string_view FMT_END = "(/,/)";
// Call 1000 is still dumped and call 1001 is the first that can be skipped, since the test is
// CALLS > LIMIT. FMT_LIMIT spells the number out in its text, so the two change together.
constexpr i64 LIMIT = 1000;
constexpr double SECONDS_PER_DAY = 86400.0, DAYS_PER_YEAR = 365.24;
// Below this size either charge sum counts as zero and the imbalance is printed as 0 %, which also
// keeps the division by the absolute sum finite.
constexpr double CHARGE_FLOOR = 1e-30;

// Counts calls for waters and blocks alike. It is read and changed only while PRTLOCK is held.
i64 CALLS = 0;

/// log10 of a positive value; 0 for a value that has no logarithm.
double log10_of(double x) { return x > 0 ? std::log10(x) : 0.0; }

/// The component sums of one dump (Algorithms step 4), per component 0..npri-1.
struct Sums {
  // The arrays start at zero because component_sums accumulates into them with +=. The units
  // differ: secondary stays per kg of water and is scaled by wkg in primary_species, while sorbed
  // is already scaled when it is summed.
  double secondary[MPRI] = {}, sorbed[MPRI] = {}, solid[MPRI] = {}, gas[MPRI] = {}, kinetic[MPRI] = {};
};

/// The arguments of one call, under the names of the dump.
struct Dump {
  // The member order must equal the order of the brace list in CHDUMP. Most members are double
  // pointers, so a swapped pair would compile and print under the wrong heading.
  i64 iterch, n;
  double time, temp;
  const double *si_min, *qk_kin, *rate_kin, *CG, *si_gas, *rxaq, *gamp, *gams, *fugc, *cs;
  // U2, dmin and utin point to non-const data of the caller, so a const Dump still lets the
  // writers change those arrays.
  double* U2;
  const double* cmg;
  double *dmin, *utin;
  const double *cd, *ypot, *cp;
  double pres, Xh2o;
  i64 nsa;
  const double *logk_aqx, *logk_mineq, *logk_gas, *logk_ads, *logk_minkin;
  // Block 0 stands for a water. The block tables are indexed with n only after this has returned
  // false.
  bool water() const { return n == 0; }
};

// Writes the heading of the dump: the water number and its state, or the state of the block, then
// the iteration count and two ionic strengths. It only reads the arrays of the call.
void header(const Dump& d) {
  const ChemSys& s = chemsys;
  const i64 u = UNIT_CHDUMP;
  // A position beyond the niwat initial waters means an injection water. The number of an initial
  // water may be stored negative and is printed without its sign.
  if (d.water()) {
    if (s.iwat_pos > s.niwat)
      fio::write(u, FMT_INJECTION, {s.iwat_num});
    else
      fio::write(u, FMT_INITIAL, {s.iwat_num < 0 ? -s.iwat_num : s.iwat_num});
    fio::write(u, FMT_TIME_ZERO);
    fio::write(u, FMT_WATER_STATE, {d.temp, d.pres});
  } else {
    const i64 n = d.n;
    const double sl = FLOWCHEM.sl_chem(n), sg = FLOWCHEM.sg_chem(n);
    fio::write(u, FMT_ELEMENT, {ELEMTAB.ELEM(n)});
    // The same time in seconds, days and years of 365.24 days: 31556736 s prints as 365.24 d and 1
    // yr.
    fio::write(u, FMT_TIME, {d.time, d.time / SECONDS_PER_DAY, d.time / SECONDS_PER_DAY / DAYS_PER_YEAR});
    fio::write(u, FMT_STEP, {STEPSTATE.DELTEX});
    fio::write(u, FMT_TEMPERATURE, {d.temp});
    fio::write(u, FMT_PRESSURE, {ELEMTAB.PREF(n)});
    fio::write(u, FMT_LIQUID, {sl});
    fio::write(u, FMT_GAS, {sg});
    fio::write(u, FMT_SUM, {sl + sg});
    fio::write(u, FMT_POROSITY, {ELEMTAB.PHI(n)});
  }
  fio::write(u, FMT_ITERATIONS, {d.iterch});
  const ChemProps& p = chemprops;
  // Both sums are weighted with zz_aq and halved when written. The first runs over the primary and
  // secondary species as they are speciated, the second over the component totals U2 alone.
  double ionic = 0, stoic = 0;
  for (i64 k = 1; k <= s.npaq; ++k) ionic += p.zz_aq(k) * d.cp[k - 1];
  for (i64 j = 1; j <= s.naqx; ++j) ionic += p.zz_aq(s.npri + j) * d.cs[j - 1];
  // Dividing a total by the moles of water and multiplying by the moles in one kg turns it into a
  // molality. Without a water component, or with a zero water total, the stoichiometric value
  // stays 0 instead of dividing by zero.
  const double tw = s.nw >= 1 ? d.U2[s.nw - 1] : 0.0;
  if (tw != 0)
    for (i64 k = 1; k <= s.npaq; ++k) stoic += p.zz_aq(k) * d.U2[k - 1] / tw * cofmt::H2O_MOL_PER_KG;
  fio::write(u, FMT_IONIC, {0.5 * ionic, 0.5 * stoic});
}

// Spreads each secondary species, surface complex, mineral and gas over its components by
// stoichiometry. The icomp tables count components from 1, hence the - 1 on each index. It must
// run before primary_species, which completes and prints the sums.
Sums component_sums(const Dump& d) {
  const ChemSys& s = chemsys;
  const RxTables& r = rxtables;
  Sums m;
  // The water entry of cp holds kilograms of water, not a molality, so it serves as the factor
  // from per-kg amounts to moles. It is 0 when there is no water component.
  const double dt = STEPSTATE.DELTEX, wkg = s.nw >= 1 ? d.cp[s.nw - 1] : 0.0;
  for (i64 j = 1; j <= s.naqx; ++j)
    for (i64 q = 1; q <= r.ncomp_aqx(j); ++q)
      m.secondary[r.icomp_aqx(j, q) - 1] += r.stq_aqx(j, q) * d.cs[j - 1];
  for (i64 a = 1; a <= s.nads; ++a)
    for (i64 q = 1; q <= r.ncomp_ads(a); ++q)
      m.sorbed[r.icomp_ads(a, q) - 1] += r.stq_ads(a, q) * wkg * d.cd[a - 1];
  // At time 0 the input totals of such a block do not yet hold what its surfaces carry, so the
  // sorbed part is added to utin before the balance is formed. Water itself is left out. The
  // change stays in the caller's array.
  if (!d.water() && BLOCKCHEM.iequil_blk(d.n) != 0 && d.time == 0)
    for (i64 k = 1; k <= s.npaq; ++k)
      if (k != s.nw) d.utin[k - 1] += m.sorbed[k - 1];
  for (i64 l = 1; l <= s.nmequ; ++l)
    for (i64 q = 1; q <= r.ncomp_min(l); ++q)
      m.solid[r.icomp_min(l, q) - 1] += r.stq_min(l, q) * d.dmin[l - 1];
  // A positive rate removes mineral, so its components enter the solid sum with a minus sign. The
  // moles of the step are dt * Xh2o * rate, as in the rows of minerals_and_gases.
  for (i64 l = 1; l <= s.nmkin; ++l) {
    const i64 mi = s.nmequ + l;
    for (i64 q = 1; q <= r.ncomp_min(mi); ++q)
      m.solid[r.icomp_min(mi, q) - 1] -= r.stq_min(mi, q) * dt * d.Xh2o * d.rate_kin[l - 1];
  }
  for (i64 g = 1; g <= s.ngas; ++g)
    for (i64 q = 1; q <= r.ncomp_gas(g); ++q) m.gas[r.icomp_gas(g, q) - 1] += r.stq_gas(g, q) * d.cmg[g - 1];
  // Without kinetic aqueous reactions rxaq is not read and the term is 0.
  for (i64 k = 1; k <= s.npri; ++k) m.kinetic[k - 1] = s.ntrx > 0 ? dt * d.rxaq[k - 1] : 0.0;
  return m;
}

// Writes one row per primary species with two mass checks, both near 0 when the speciation closes.
// It moves the totals of the surface primary species into m.sorbed and clears them in U2, so a
// second call on the same data would give other sums.
void primary_species(const Dump& d, Sums& m) {
  const ChemSys& s = chemsys;
  const i64 u = UNIT_CHDUMP, nw = s.nw;
  const double wkg = nw >= 1 ? d.cp[nw - 1] : 0.0;
  fio::write(u, FMT_INPUT);
  fio::write(u, FMT_PRIMARY_HEAD);
  for (i64 k = 1; k <= s.npri; ++k) {
    const i64 i = k - 1;
    // For water, cp is a mass in kg, so the moles in one kg replace it as the molality.
    const double mk = k == nw ? cofmt::H2O_MOL_PER_KG : d.cp[i];
    // Taken before U2 may be cleared below. With cp 0.01, secondary 0.002 and 0.5 kg of water, the
    // species hold 0.006 mol, and a total of 0.006 gives 0.
    const double aq_balance = (mk + m.secondary[i]) * wkg - d.U2[i];
    if (k > s.npaq) {
      // Species after npaq sit on surfaces, so their total counts as sorbed, not aqueous. It has
      // to be added before U2 is cleared, and both happen before T is read, otherwise the amount
      // would enter the balance twice.
      m.sorbed[i] += d.U2[i];
      d.U2[i] = 0;
      // A water gets no numbers for these species, but its U2 entries have been cleared by now all
      // the same.
      if (d.water()) {
        fio::write(u, FMT_NOT_PART, {k, s.name_pri(k)});
        continue;
      }
    }
    const double T = d.U2[i];
    // For water, gamp is already the activity, so it is not multiplied by cp.
    const double activity = k == nw ? log10_of(d.gamp[i]) : log10_of(d.cp[i] * d.gamp[i]);
    // What is found in all phases, less the kinetic gain of the step, against the system total.
    // Solid 1, gas 0.2, sorbed 0.1, kinetic 0.05 and T 2 make 3.25, and utin 3.25 gives 0.
    const double balance = m.solid[i] + m.gas[i] + m.sorbed[i] - m.kinetic[i] + T - d.utin[i];
    fio::write(u, FMT_PRIMARY,
               {k, s.name_pri(k), d.cp[i], d.gamp[i], activity, wkg != 0 ? T / wkg : 0.0, T, m.solid[i],
                m.gas[i], m.sorbed[i], m.kinetic[i], d.utin[i], balance, aq_balance});
  }
}

// Writes the secondary species, then the surface complexes if there are any. For a water the
// complexes are listed by name and surface only, and cd, ypot and logk_ads are not read.
void secondary_and_surface(const Dump& d) {
  const ChemSys& s = chemsys;
  const i64 u = UNIT_CHDUMP;
  fio::write(u, FMT_SECONDARY_HEAD);
  for (i64 j = 1; j <= s.naqx; ++j) {
    const double m2 = d.cs[j - 1], g = d.gams[j - 1];
    fio::write(u, FMT_SPECIES, {s.npri + j, s.name_aqx(j), m2, g, log10_of(m2 * g), d.logk_aqx[j - 1]});
  }
  if (s.nads <= 0) return;
  if (d.water()) {
    for (i64 a = 1; a <= s.nads; ++a) {
      // A surface number outside 1 to MSURF gets an empty name instead of an index out of range.
      const i64 h = s.isurf_ads(a);
      fio::write(u, FMT_SURFACE_WATER, {a, s.name_ads(a), h >= 1 && h <= MSURF ? s.surf_name(h) : Name20{}});
    }
    fio::write(u, FMT_SURFACE_WATER_NOTE);
    return;
  }
  for (i64 a = 1; a <= s.nads; ++a) {
    const i64 h = s.isurf_ads(a);
    // A complex without a valid surface gets potential 0, which makes its factor 1.
    const double psi = h >= 1 && h <= MSURF ? d.ypot[h - 1] : 0.0;
    // The electrostatic factor stands in the gamma column: a potential term of 0.5 and charge 2
    // give exp(1) = 2.718.
    const double g = std::pow(std::exp(psi), chemprops.z_ads(a)), c = d.cd[a - 1];
    fio::write(u, FMT_SPECIES, {a, s.name_ads(a), c, g, log10_of(c * g), d.logk_ads[a - 1]});
  }
  fio::write(u, FMT_SURFACE_NOTE);
  // nsa only decides whether the potentials are written. The loop then covers all nads_surf
  // surfaces, the inactive ones too.
  if (d.nsa != 0)
    for (i64 h = 1; h <= s.nads_surf; ++h)
      fio::write(u, FMT_POTENTIAL, {h, s.surf_name(h).str().substr(0, 12), d.ypot[h - 1]});
}

// Sums charge times concentration over primary and secondary aqueous species, once with sign and
// once with absolute charges. Surface complexes are not included.
void charge_balance(const Dump& d) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  double e = 0, a = 0;
  for (i64 k = 1; k <= s.npaq; ++k) {
    e += p.z_aq(k) * d.cp[k - 1];
    a += p.absz_aq(k) * d.cp[k - 1];
  }
  for (i64 j = 1; j <= s.naqx; ++j) {
    e += p.z_aq(s.npri + j) * d.cs[j - 1];
    a += p.absz_aq(s.npri + j) * d.cs[j - 1];
  }
  // The percentage keeps the sign of the imbalance and refers to cations plus anions: e = 0.001
  // and a = 0.2 give 0.5 %.
  const double pct = std::fabs(e) < CHARGE_FLOOR || std::fabs(a) < CHARGE_FLOOR ? 0.0 : 100.0 * e / a;
  fio::write(UNIT_CHDUMP, FMT_CHARGE, {e, pct});
}

/// Solid volume fraction of mineral m in block n.
double volume_fraction(i64 n, i64 m) {
  // pre times vmol_blk is a fraction of the whole medium, and dividing by 1 - PHI refers it to the
  // solid: 0.18 at porosity 0.1 gives 0.2. The porosity must not be 1, which minerals_and_gases
  // checks through rows.
  return BLOCKCHEM.pre(n, m) / (1 - ELEMTAB.PHI(n)) * BLOCKCHEM.vmol_blk(n, m);
}

// Writes the equilibrium minerals, kinetic minerals and gases, each table only if the system has
// such entries, and the blank lines that end the dump.
void minerals_and_gases(const Dump& d) {
  const ChemSys& s = chemsys;
  const i64 u = UNIT_CHDUMP;
  // A block of porosity 1 has no solid to divide by, so its mineral tables keep their headings but
  // get no rows. The gas table is not affected. For a water the left side decides, so PHI is not
  // read at index 0.
  const bool rows = d.water() || ELEMTAB.PHI(d.n) != 1;
  if (s.nmequ > 0) {
    fio::write(u, FMT_EQ_HEAD);
    for (i64 l = 1; l <= s.nmequ && rows; ++l) {
      if (d.water()) {
        // Clears the caller's amount. component_sums has used it by then, so the mass check still
        // rests on the value passed in.
        d.dmin[l - 1] = 0;
        fio::write(u, FMT_MINERAL_WATER, {l, s.name_min(l), 0.0, d.logk_mineq[l - 1], d.si_min[l - 1]});
      } else {
        fio::write(
            u, FMT_EQ_MINERAL,
            {l, s.name_min(l), d.dmin[l - 1], d.logk_mineq[l - 1], d.si_min[l - 1], volume_fraction(d.n, l)});
      }
    }
  }
  if (s.nmkin > 0) {
    fio::write(u, FMT_KIN_HEAD);
    for (i64 l = 1; l <= s.nmkin && rows; ++l) {
      const i64 m = s.nmequ + l;
      // Moles gained in the step, positive for precipitation: a rate of 1e-9 over 100 s with Xh2o
      // 1 gives -1e-7.
      const double moles = -STEPSTATE.DELTEX * d.Xh2o * d.rate_kin[l - 1];
      // qk_kin is the plain ratio Q/K and needs the logarithm, while si_min is printed as it
      // comes.
      const double lqk = log10_of(d.qk_kin[l - 1]);
      if (d.water())
        fio::write(u, FMT_MINERAL_WATER, {l, s.name_min(m), moles, d.logk_minkin[l - 1], lqk});
      else
        fio::write(
            u, FMT_KIN_MINERAL,
            {l, s.name_min(m), moles, d.logk_minkin[l - 1], lqk, volume_fraction(d.n, m), d.rate_kin[l - 1]});
    }
  }
  if (s.ngas > 0) {
    fio::write(u, FMT_GAS_HEAD);
    for (i64 g = 1; g <= s.ngas; ++g)
      fio::write(u, FMT_GAS_ROW,
                 {g, s.name_gas(g), d.cmg[g - 1], d.logk_gas[g - 1], d.si_gas[g - 1], log10_of(d.CG[g - 1]),
                  d.fugc[g - 1]});
  }
  fio::write(u, FMT_END);
}

}  // namespace

void chdump_open() {
  // CHDUMP calls this while it already holds PRTLOCK, so the lock must allow the same thread to
  // take it again.
  PRTLOCK hold;
  if (fio::is_open(UNIT_CHDUMP)) return;
  // Replace discards an existing chdump.out, so each opening starts an empty file with fresh title
  // lines.
  fio::open(UNIT_CHDUMP, "chdump.out", fio::Status::Replace);
  fio::write_list(UNIT_CHDUMP, {MSG_BANNER, MSG_FILE});
  fio::write_list(UNIT_CHDUMP, {});
}

i64 chdump_calls() {
  PRTLOCK hold;
  return CALLS;
}

// The file is not touched here. The next CHDUMP call counts as the first again, closes the unit if
// it is open and starts a new file.
void chdump_reset() {
  PRTLOCK hold;
  CALLS = 0;
}

void CHDUMP(const i64& iterch, const i64& n, const double& time, const double& temp, const double* si_min,
            const double* qk_kin, const double* rate_kin, const double* CG, const double* si_gas,
            const double* rxaq, const double* gamp, const double* gams, const double* fugc, const double* cs,
            double* U2, const double* cmg, double* dmin, double* utin, const double* cd, const double* ypot,
            const double* cp, const double& pres, const double& Xh2o, const i64& nsa,
            const double* logk_aqx_t, const double* logk_mineq_t, const double* logk_gas_t,
            const double* logk_ads_t, const double* logk_minkin_t) {
  // Taken before the counter is raised, so count, opening and output belong to one call. It is
  // released on the early return as well.
  PRTLOCK hold;
  QV_VERSION(FMT_VERS);
  // Opened at the first call, and again should the unit have been closed since (the program
  // keeps it open for the run, a test harness may not).
  if (++CALLS == 1 || !fio::is_open(UNIT_CHDUMP)) {
    // Reached with an open unit only at count 1. Closing it first is needed because chdump_open
    // does nothing on an open unit, and the new count would continue the old file.
    if (fio::is_open(UNIT_CHDUMP)) fio::close(UNIT_CHDUMP);
    chdump_open();
  }
  // Waters are counted but never skipped. A skipped block returns before the writers run, so its
  // U2 and utin stay unchanged, unlike after a full dump.
  if (CALLS > LIMIT && n != 0) {
    fio::write(UNIT_RUNLOG, FMT_LIMIT, {ELEMTAB.ELEM(n)});
    return;
  }
  const Dump d{iterch, n,    time, temp, si_min,     qk_kin,       rate_kin,   CG,         si_gas,       rxaq,
               gamp,   gams, fugc, cs,   U2,         cmg,          dmin,       utin,       cd,           ypot,
               cp,     pres, Xh2o, nsa,  logk_aqx_t, logk_mineq_t, logk_gas_t, logk_ads_t, logk_minkin_t};
  header(d);
  // This comes before primary_species, which needs the sums and the raised utin, and before
  // minerals_and_gases, which clears the dmin of a water.
  Sums m = component_sums(d);
  primary_species(d, m);
  secondary_and_surface(d);
  charge_balance(d);
  minerals_and_gases(d);
}
