#pragma once
/// The routines of the layers above that the chemistry input calls. They are handed to it
/// by the program before the input is read (connect_calls, run/flowcalls.hpp); this layer
/// never includes them. A caller that runs the chemistry input without the program (a test,
/// a benchmark) connects them in the same way first.
#include "common/types.hpp"

/// The form of the speciation dump to chdump.out (CHDUMP, chemout/chdump.hpp, is declared
/// through it).
using ChdumpRoutine = void(const i64& iterch, const i64& n, const double& time, const double& temp,
                           const double* si_min, const double* qk_kin, const double* rate_kin,
                           const double* CG, const double* si_gas, const double* rxaq, const double* gamp,
                           const double* gams, const double* fugc, const double* cs, double* U2,
                           const double* cmg, double* dmin, double* utin, const double* cd,
                           const double* ypot, const double* cp, const double& pres, const double& Xh2o,
                           const i64& nsa, const double* logk_aqx_t, const double* logk_mineq_t,
                           const double* logk_gas_t, const double* logk_ads_t, const double* logk_minkin_t);

struct ChemInCalls {
  ChdumpRoutine* CHDUMP;  ///< the dump of a water of chemical.inp (init) and of a block (surfequil)
};
extern ChemInCalls CHEMINCALLS;

/// The connected dump; a call before the program connected it is a fault of the program
/// (a message on the console and the stop routine), never a jump through a null pointer.
ChdumpRoutine* connected_chdump();
