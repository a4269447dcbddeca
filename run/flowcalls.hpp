#pragma once
/// The routines the time loop calls for the flow equations, the print-out and the coupling,
/// reached through one table so that a test can put doubles in their place (a scripted
/// assembly, a recording print-out, a coupling step that asks for a repeat). The program
/// never changes the table: one indirect call per Newton iteration is all it costs.
#include "coupling/couple.hpp"

using CoupleFn = void (*)(i64&, i64&, i64&, i64&, Arr2<double, MNEL, MSWMIN>&, Arr1<double, MNEL>&, double&,
                          double&, Arr1<double, MNEL>&, FStr<5>&, i64&);

struct FlowCalls {
  void (*EOS)();    ///< secondary parameters of the current iterate (props/eos.hpp)
  bool (*EOS_ELEMENT)(i64);  ///< the same for one element (false on a failure)
  void (*MULTI)();  ///< residuals and Jacobian (flow/multi.hpp)
  void (*LINEQ)();  ///< Newton increments (flow/solvers/lineq.hpp)
  void (*QLOSS)();  ///< confining-bed heat exchange, called with KON = 2 after convergence
  void (*OUT)();    ///< flow print-out (run/out.hpp)
  void (*BALLA)();  ///< balances (run/out.hpp)
  CoupleFn COUPLE;  ///< the coupling step (coupling/couple.hpp)
  /// The chemistry input: solute.inp (READSOLU), chemical.inp (init) and the output index
  /// lists (prtindex), with the iteration counts of the water speciation left in CYST.
  void (*CHEMIN)();
};
extern FlowCalls FLOWCALLS;

/// Hand the layers below the routines above them that they call (CHEMINCALLS of the chemistry
/// input, chemin/chemincalls.hpp). MAIN does it first; a test or a benchmark that runs a part
/// of the program without MAIN does it before.
void connect_calls();
