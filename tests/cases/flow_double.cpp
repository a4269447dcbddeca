/*
 * Runs the program's MAIN in a forked child whose flow routines are swapped for doubles through
 * the FLOWCALLS table, and reads back what they saw. The doubles take their behaviour from SCRIPT
 * and PHYS, which the child inherits at the fork, and work on the same common state as the time
 * loop. Memory changed in the child does not reach the test, so results come back through
 * double.log and the exit status. log_of parses that file after the child has ended, and steps_of
 * reduces the records to step lengths.
 */
#include "flow_double.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "flow/qloss.hpp"
#include "common/solucontrol.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/heatexch.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/solvers/lineq.hpp"
#include "run/flowcalls.hpp"
#include "run/main.hpp"

namespace dbl {

// Set these before the fork or in the setup function; the child works on its own copy.
Script SCRIPT;
Physics PHYS;

namespace {

constexpr double RHO0 = 1000, P0 = 1e5, T0 = 20, CP = 4.5e-10, CT = 3e-4, CW = 4180;

// Opening and closing the file for each record puts the line on disk at once, so it survives a run
// that ends abruptly. The name is relative and relies on the chdir in run_in_child.
void log_line(const std::string& s) {
  std::FILE* f = std::fopen("double.log", "a");
  if (!f) return;
  std::fputs(s.c_str(), f);
  std::fputc('\n', f);
  std::fclose(f);
}

// The %a form keeps every bit of the double, and strtod in log_of restores the same value.
std::string hex(double x) {
  char b[64];
  std::snprintf(b, sizeof b, "%a", x);
  return b;
}

/// The state y (P, salt, CO2, T) of element n as the iterate the loop evaluates.
void iterate_of(i64 n, double y[4]) {
  const i64 o = (n - 1) * DIMS.NK1;
  // At ITER 0 the state is X alone, so whatever DX still holds does not enter.
  const bool plus_dx = STEPSTATE.ITER != 0;
  for (int k = 0; k < 4; ++k) y[k] = PRIMVAR.X(o + k + 1) + (plus_dx ? PRIMVAR.DX(o + k + 1) : 0.0);
}

// The exponential form makes the derivatives simply CP * rho by pressure and -CT * rho by
// temperature, which accumulation uses. At 1e7 Pa and 40 degrees the exponent is 0.004455 - 0.006,
// giving about 998.5.
double density(const double y[4]) { return RHO0 * std::exp(CP * (y[0] - P0) - CT * (y[3] - T0)); }

/// Accumulation terms m of element n at state y, with the porosity of its pressure and
/// temperature change since PREF and TREF, and their derivatives dm[k][j] by y[j].
void accumulation(i64 n, const double y[4], double m[4], double dm[4][4]) {
  const ElemTab& E = ELEMTAB;
  const i64 r = E.EMAT(n);
  const double a = ROCKTAB.COMPR(r), b = ROCKTAB.EXPAN(r), cr = E.SPHEATE(n) * ROCKTAB.DROK(r);
  const double phi = E.PHI(n) * (1 + a * (y[0] - E.PREF(n)) + b * (y[3] - E.TREF(n)));
  const double phip = E.PHI(n) * a, phit = E.PHI(n) * b;
  const double rho = density(y), d = phi * rho;
  // Product rule on d = phi * rho, as both factors depend on pressure and temperature.
  const double dp = phip * rho + phi * CP * rho, dt = phit * rho - phi * CT * rho;
  const double xw = 1 - y[1] - y[2];
  m[0] = xw * d;
  m[1] = y[1] * d;
  m[2] = y[2] * d;
  // Fluid enthalpy less the pressure term, which leaves internal energy, plus the heat of the rock
  // in the remaining volume 1 - phi.
  m[3] = CW * y[3] * d - y[0] * phi + y[3] * cr * (1 - phi);
  // Rows are equations and columns are variables. The heat row is zero for salt and CO2 because
  // neither density nor enthalpy depends on composition. A change to the terms of m needs the
  // matching change here, or Newton's method converges poorly.
  const double j[4][4] = {
      {xw * dp, -d, -d, xw * dt},
      {y[1] * dp, d, 0, y[1] * dt},
      {y[2] * dp, 0, d, y[2] * dt},
      {CW * y[3] * dp - phi - y[0] * phip - y[3] * cr * phip, 0, 0,
       CW * d + CW * y[3] * dt - y[0] * phit + cr * (1 - phi) - y[3] * cr * phit},
  };
  for (int k = 0; k < 4; ++k)
    for (int l = 0; l < 4; ++l) dm[k][l] = j[k][l];
}

void residual(i64 n, const double y[4], double r[4], double dm[4][4]) {
  double m[4];
  accumulation(n, y, m, dm);
  // The source is taken at the end of the step, so its rate changes when the step length does. It
  // does not depend on y, which is why dm is also the derivative of the residual.
  const double t = STEPSTATE.SUMTIM + STEPSTATE.DELTEX, ford = STEPSTATE.FORD;
  // Injection swings between 0.5 and 1.5 times qw. The water brings no heat of its own; heating
  // comes from qh alone.
  const double q[4] = {PHYS.qw * (1 + 0.5 * std::sin(t / PHYS.tau)), 0, 0, PHYS.qh};
  for (int k = 0; k < 4; ++k) r[k] = m[k] - JACOBIAN.ACCOLD((n - 1) * 4 + k + 1) - ford * q[k];
}

void eos_double() {
  StepState& S = STEPSTATE;
  // At start-up the inactive elements are evaluated too; later calls stop at NELA and leave their
  // start-up values in place.
  const i64 last = S.KC == 0 ? DIMS.NEL : DIMS.NELA;
  for (i64 n = 1; n <= last; ++n) {
    double y[4];
    iterate_of(n, y);
    const i64 off = par_set(n, 1);
    // Clears the three phases first, so those other than the liquid read as zero saturation.
    for (i64 ip = 1; ip <= 3; ++ip)
      for (i64 w = 1; w <= DIMS.NBK; ++w) SECPAR.PAR(par_phase(off, ip) + w) = 0;
    par_word(n, 1, IPLIQ, PW_SAT) = 1;
    par_word(n, 1, IPLIQ, PW_DEN) = density(y);
    par_word(n, 1, IPLIQ, PW_ENTH) = CW * y[3];
    par_word(n, 1, IPLIQ, pw_mass(1)) = 1 - y[1] - y[2];
    par_word(n, 1, IPLIQ, pw_mass(2)) = y[1];
    par_word(n, 1, IPLIQ, pw_mass(3)) = y[2];
    SECPAR.PAR(par_temp(off)) = y[3];
    SECPAR.PAR(par_pres(off)) = y[0];
    if (S.KC == 0) {
      // Start-up: the porosity references are the initial state (as the property module does).
      ELEMTAB.PREF(n) = y[0];
      ELEMTAB.TREF(n) = y[3];
    }
    // Called after the element's words are set, so a script can overwrite them.
    SCRIPT.at_eos(n);
  }
  const i64 f = SCRIPT.eos_flag(S.KCYC, S.ITER, S.IRSTOR);
  // A zero from the script leaves IERFLG as it was instead of clearing it.
  if (f != 0) S.IERFLG = f;
}

/// The physical assembly: residuals, full diagonal blocks of the analytic Jacobian, RESMAX.
void multi_physical() {
  StepState& S = STEPSTATE;
  const i64 neq = DIMS.NEQ;
  JACOBIAN.NZ = 0;
  S.RESMAX = 0;
  // NER and KER begin at a valid element and equation, which they keep when all residuals are
  // zero.
  S.NER = 1;
  S.KER = 1;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    double y[4], r[4], dm[4][4];
    iterate_of(n, y);
    residual(n, y, r, dm);
    for (i64 k = 1; k <= neq; ++k) {
      JACOBIAN.R((n - 1) * neq + k) = r[k - 1];
      const double a = std::fabs(JACOBIAN.ACCOLD((n - 1) * neq + k));
      // RE2 is the floor of the divisor, so a component with no old mass does not divide by zero
      // when RE2 is positive. With R = 0.02, an ACCOLD of 200 gives 1e-4, while ACCOLD = 0 and RE2
      // = 1 give 0.02.
      const double rel = std::fabs(r[k - 1]) / (a > PARAMS.RE2 ? a : PARAMS.RE2);
      if (!(rel <= S.RESMAX)) {
        S.RESMAX = rel;
        S.NER = n;
        S.KER = k;
      }
    }
    for (i64 i = 1; i <= neq; ++i)
      for (i64 j = 1; j <= neq; ++j) {
        // Entries are stored row by row within an element's block. With neq = 4, element 2, i = 1
        // and j = 3 land at k = 19, which is row 5 and column 7. Tanks exchange nothing, so no
        // entries link two elements.
        const i64 k = neq * neq * (n - 1) + neq * (i - 1) + j;
        JACOBIAN.IRN(k) = (n - 1) * neq + i;
        JACOBIAN.ICN(k) = (n - 1) * neq + j;
        // Newton's step solves dR/dy * dx = -R; as R is stored with its own sign, the minus goes
        // into the matrix.
        JACOBIAN.CO(k) = -dm[i - 1][j - 1];
      }
    JACOBIAN.NZ = neq * neq * n;
  }
}

void log_multi() {
  const StepState& S = STEPSTATE;
  // In the parsed record RESMAX becomes aux and ACCOLD(1) becomes aux2.
  log_line("MULTI " + std::to_string(S.KCYC) + " " + std::to_string(S.ITER) + " " + hex(S.SUMTIM) + " " +
           hex(S.DELTEX) + " " + hex(S.RESMAX) + " " + hex(JACOBIAN.ACCOLD(1)));
}

/// The assembly evaluates the confining-bed heat exchange at every iteration when it is
/// engaged; its history (HEATEXCH.AI) is then the one TABLE keeps.
void heat_exchange_started() {
  if (PARAMS.MOP(15) > 0) QLOSSTAB.STARTED = 1;
}

// Sets the residual measure and error flag without touching R or the matrix. The record is written
// before at_multi runs, so what the hook changes is missing from this call's line.
void multi_scripted() {
  StepState& S = STEPSTATE;
  heat_exchange_started();
  S.RESMAX = SCRIPT.resmax(S.KCYC, S.ITER);
  S.NER = 1;
  S.KER = 1;
  const i64 f = SCRIPT.multi_flag(S.KCYC, S.ITER);
  if (f != 0) S.IERFLG = f;
  log_multi();
  SCRIPT.at_multi(S.KCYC, S.ITER);
}

void multi_with_physics() {
  heat_exchange_started();
  multi_physical();
  log_multi();
  SCRIPT.at_multi(STEPSTATE.KCYC, STEPSTATE.ITER);
}

// Solves nothing and leaves DX alone; the flag is cleared first so that only the script's answer
// counts.
void lineq_scripted() {
  StepState& S = STEPSTATE;
  S.IERFLG = 0;
  const i64 f = SCRIPT.lineq_flag(S.KCYC, S.ITER);
  if (f != 0) S.IERFLG = f;
}

// The constant 0 fills the iteration column, which log_of needs to keep the later fields in place.
void out_double() {
  log_line("OUT " + std::to_string(STEPSTATE.KCYC) + " 0 " + hex(STEPSTATE.SUMTIM) + " " +
           hex(STEPSTATE.DELTEX) + " " + hex(HEATEXCH.AI(1)));
}
void balla_double() { log_line("BALLA " + std::to_string(STEPSTATE.KCYC) + " 0 " + hex(STEPSTATE.SUMTIM)); }

/// The heat-exchange history double: each converged-step call adds DELTEX to AI(1).
void qloss_double() {
  HEATEXCH.AI(1) += STEPSTATE.DELTEX;
  log_line("QLOSS " + std::to_string(STEPSTATE.KCYC) + " 0 " + hex(STEPSTATE.SUMTIM) + " " +
           hex(STEPSTATE.DELTEX));
}

// Calls of COUPLE counted by KCYC; the first call in a step has number 1.
std::map<i64, i64> couple_calls;

void couple_double(i64& icpl, i64& itch, i64&, i64& itchtot, Arr2<double, MNEL, MSWMIN>&, Arr1<double, MNEL>&,
                   double&, double&, Arr1<double, MNEL>&, FStr<5>&, i64&) {
  StepState& S = STEPSTATE;
  // Saved because icpl is both the request and the returned status, and the record needs the
  // request.
  const i64 in = icpl;
  if (in != 0) {
    // A new step: with the flow frozen the transport keeps its own clock.
    if (COUPLESTATE.IFROZEN == 1) {
      // The transport clock advances by the step and then replaces SUMTIM. Calls with icpl = 0
      // skip this, so a repeated call does not add the step twice.
      FLOWCHEM.TIMETOT += S.DELTEX;
      S.SUMTIM = FLOWCHEM.TIMETOT;
    } else {
      FLOWCHEM.TIMETOT = S.SUMTIM;
    }
  }
  const i64 call = ++couple_calls[S.KCYC];
  icpl = SCRIPT.couple_status(S.KCYC, call);
  COUPLEWORK.nfail = SCRIPT.couple_failures(S.KCYC);
  itch = COUPLEWORK.nfail > 0 ? 1000 : 10;
  itchtot += itch;
  log_line("COUPLE " + std::to_string(S.KCYC) + " " + std::to_string(in) + " " + hex(S.SUMTIM) + " " +
           hex(S.DELTEX) + " " + hex(FLOWCHEM.TIMETOT));
}

/// No chemistry input: the child opens the files it would (see run_case); the solute-input
/// controls take the values solute.inp defaults to.
void chemin_double() {
  SoluCtl& S = soluctl;
  S = SoluCtl{};
  const i64 itcht[] = {30, 50, 75, 100};
  const double dtfac[] = {2.0, 1.5, 1.0, 0.8, 0.6, 0.5};
  for (i64 k = 1; k <= 4; ++k) S.ITCHT(k) = itcht[k - 1];
  for (i64 k = 1; k <= 6; ++k) S.DTFAC(k) = dtfac[k - 1];
}

}  // namespace

// Physical keeps the LINEQ already in the table, and Program also keeps EOS, MULTI and QLOSS.
// Nothing restores the entries afterwards, so the call belongs in the child.
void use_doubles(Assembly a) {
  FlowCalls& F = FLOWCALLS;
  if (a != Assembly::Program) {
    F.EOS = eos_double;
    F.MULTI = a == Assembly::Physical ? multi_with_physics : multi_scripted;
    if (a == Assembly::Scripted) F.LINEQ = lineq_scripted;
    F.QLOSS = qloss_double;
  }
  F.OUT = out_double;
  F.BALLA = balla_double;
  F.COUPLE = couple_double;
  F.CHEMIN = chemin_double;
}

int run_in_child(const std::string& dir, const std::function<void()>& setup) {
  // Text still buffered at the fork would otherwise be written by both processes.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The directory changes first because the file names that follow are relative. Exit codes 97
    // to 99 tell which preparation failed.
    if (chdir(dir.c_str()) != 0) _exit(99);
    if (!std::freopen("console.txt", "w", stdout)) _exit(98);
    if (!std::freopen("stderr.txt", "w", stderr)) _exit(97);
    setup();
    int st = MAIN();
    // _exit does not flush the streams, so it is done here; leaving this way also keeps the child
    // out of the test framework's exit handlers.
    std::fflush(nullptr);
    _exit(st);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  // A child killed by a signal gives -1, which no normal exit status can equal.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::vector<Rec> log_of(const std::string& dir) {
  std::vector<Rec> out;
  std::FILE* f = std::fopen((dir + "/double.log").c_str(), "r");
  if (!f) return out;
  char what[32], a[64], b[64], c[64], d[64];
  long long k = 0, i = 0;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    Rec r;
    a[0] = b[0] = c[0] = d[0] = 0;
    // The third column is kept as both iter and icpl, since COUPLE records its request there.
    // Missing trailing values become 0.
    int got = std::sscanf(line, "%31s %lld %lld %63s %63s %63s %63s", what, &k, &i, a, b, c, d);
    if (got < 3) continue;
    r.what = what;
    r.kcyc = k;
    r.iter = i;
    r.icpl = i;
    r.sumtim = got >= 4 ? std::strtod(a, nullptr) : 0;
    r.deltex = got >= 5 ? std::strtod(b, nullptr) : 0;
    r.aux = got >= 6 ? std::strtod(c, nullptr) : 0;
    r.aux2 = got >= 7 ? std::strtod(d, nullptr) : 0;
    out.push_back(r);
  }
  std::fclose(f);
  return out;
}

std::vector<double> steps_of(const std::vector<Rec>& log) {
  std::vector<double> steps;
  i64 last = -1;
  bool multi = false;
  for (const Rec& r : log) multi = multi || r.what == "MULTI";
  for (const Rec& r : log) {
    if (r.what != (multi ? "MULTI" : "OUT")) continue;
    // A repeated KCYC overwrites its entry, so a step cut from 10 to 5 and then followed by one of
    // 10 yields {5, 10}.
    if (r.kcyc != last)
      steps.push_back(r.deltex);
    else
      steps.back() = r.deltex;
    last = r.kcyc;
  }
  return steps;
}

}  // namespace dbl
