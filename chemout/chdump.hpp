#pragma once
/// CHDUMP: the speciation dump of one water of chemical.inp (block 0) or one grid block to
/// chdump.out (unit 20, opened at the first call and kept open). Arrays are indexed from 0
/// here (entry 1 of a species list is element 0). Arguments 15, 17 and 18 may be changed by
/// the full dump; the frame here only reads them. Takes the I/O lock for the whole dump, so
/// the chemistry loop's critical section keeps a dump in one piece. No failure.
#include "common/types.hpp"

void CHDUMP(const i64& iterch, const i64& n, const double& time, const double& temp, const double* si_min,
            const double* qk_kin, const double* rate_kin, const double* CG, const double* si_gas,
            const double* rxaq, const double* gamp, const double* gams, const double* fugc, const double* cs,
            double* U2, const double* cmg, double* dmin, double* utin, const double* cd, const double* ypot,
            const double* cp, const double& pres, const double& Xh2o, const i64& nsa, const double* logk_aqx_t,
            const double* logk_mineq_t, const double* logk_gas_t, const double* logk_ads_t,
            const double* logk_minkin_t);
/// Number of CHDUMP calls so far (waters included).
i64 chdump_calls();
