#pragma once
/// Whole runs of the program in a child process of the test, with doubles in place of the
/// flow equations, the print-out and the coupling step (through FLOWCALLS).
///
/// Two assemblies: a scripted one (RESMAX, IERFLG and the increments as a test sets them)
/// and a small physical one, each element a closed tank of brine with optional water
/// injection and heating: residual R = M(y) - ACCOLD - FORD q with the accumulation M of the
/// old-time terms (porosity changing with pressure and temperature through COMPR, EXPAN) and
/// the real LINEQ solving its numerical Jacobian. Every double appends what it sees to
/// "double.log" in the run directory (times in hexadecimal, exact).
#include <functional>
#include <string>
#include <vector>

#include "common/types.hpp"

namespace dbl {

/// What the scripted parts do; the defaults converge every step at its first assembly.
struct Script {
  std::function<double(i64 kcyc, i64 iter)> resmax = [](i64, i64) { return 0.0; };
  std::function<i64(i64 kcyc, i64 iter)> multi_flag = [](i64, i64) { return i64{0}; };
  std::function<i64(i64 kcyc, i64 iter)> lineq_flag = [](i64, i64) { return i64{0}; };
  std::function<i64(i64 kcyc, i64 iter, i64 irstor)> eos_flag = [](i64, i64, i64) { return i64{0}; };
  /// Called at every assembly (after the residual), e.g. to move the wall clock.
  std::function<void(i64 kcyc, i64 iter)> at_multi = [](i64, i64) {};
  /// Called for every element the property double evaluates, after the brine state.
  std::function<void(i64 n)> at_eos = [](i64) {};
  /// COUPLE: the status it returns for the call (kcyc, number of the call within the step).
  std::function<i64(i64 kcyc, i64 call)> couple_status = [](i64, i64) { return i64{1}; };
  /// COUPLE: the blocks whose chemistry did not converge in the step (their iterations then
  /// reach the limit: the step control halves the next step).
  std::function<i64(i64 kcyc)> couple_failures = [](i64) { return i64{0}; };
};
extern Script SCRIPT;

/// The tank model: water injection qw (1 + 0.5 sin(t / tau)) [kg/m3/s] and heating qh [W/m3].
struct Physics {
  double qw = 0, tau = 1000, qh = 0;
};
extern Physics PHYS;

/// Scripted, Physical: the doubles above; Program: the program's own flow equations, with
/// only the print-out and balances recorded (for the cases that wait for the flow equations).
enum class Assembly { Scripted, Physical, Program };

/// Put the doubles into FLOWCALLS.
void use_doubles(Assembly a);

/// Run MAIN in a child process in dir, after setup() (in the child); returns the exit
/// status. The console goes to dir/console.txt.
int run_in_child(const std::string& dir, const std::function<void()>& setup);

/// Records of double.log of a run directory.
struct Rec {
  std::string what;  ///< MULTI, OUT, BALLA, COUPLE, QLOSS
  i64 kcyc = 0, iter = 0, icpl = 0;
  double sumtim = 0, deltex = 0, aux = 0, aux2 = 0;
};
std::vector<Rec> log_of(const std::string& dir);
/// The step lengths of the completed steps: the DELTEX of the last assembly of each KCYC
/// (of the print-outs when no assembly was recorded).
std::vector<double> steps_of(const std::vector<Rec>& log);

}  // namespace dbl
