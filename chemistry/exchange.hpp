#pragma once
/// Cation exchange on up to four sites (cx_ct.cpp): the exchanged concentrations of one site
/// from the aqueous activities, the selectivities and the capacity, in the exchange convention
/// of the system (1 Gaines-Thomas, 2 Vanselow, 3 half-reaction), and their derivatives. Runs on
/// the chemistry threads and at the input of the exchange zones. An inconsistent or
/// out-of-range master fraction writes "error or ambiguity in ion exchange calc." with the
/// three root estimates to the screen (under PRTLOCK) and ends the run through stop_run.
#include "chemistry/kernel.hpp"

/// Exchanged concentrations xex [mol/kg water] of one site: caq, gamaq concentrations and
/// activity coefficients of all aqueous species (primary first); kex_site the selectivities of
/// the site; cec_site its capacity [meq/100 g solid], cecfac 0.01 rho_solid (1 - phi); excap
/// the capacity [eq/kg water] by Mod_Xsl. Sum of z xex = excap in every convention.
void cx_ct(KExc& xex, const KAq& caq, const KAq& gamaq, const double& phi, const double& sl,
           const double& phisl, const double& FACAREA, const KExc& kex_site, double& excap,
           const double& cec_site, const double& cecfac);
/// dxex(j, i) = d xex(j)/d cp(i) by forward differences (cp and caq perturbed and restored, the
/// activity coefficients held); xex holds the unperturbed values on entry and on return.
void dcx_dcp(Arr2<double, MEXC, MPRI>& dxex, KExc& xex, KAq& caq, const KAq& gamaq, KPri& cp,
             const double& FACAREA, const double& phi, const double& sl, const double& phisl,
             const KExc& kex_site, double& excap, const double& cec_site, const double& cecfac);
/// Three estimates of the root of x^3 + a2 x^2 + a1 x + a0 = 0: Newton from 1 (r1) and from
/// 0.01 (r2), and r3 = -(r1 + a2 + r2). False when an iteration did not settle.
bool cubic(const double& a2, const double& a1, const double& a0, double& r1, double& r2, double& r3);
