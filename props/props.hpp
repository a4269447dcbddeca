#pragma once
/// Layer 2 of 11 (props): includes its own headers and those of common/.
/// Property routines of water, steam, CO2, brine and salt, the mutual solubility of water and
/// CO2, the gas-mixture properties and the fluid thermal conductivities.
/// Units: deg C, Pa, kg/m3, J/kg, Pa s, W/(m C). A routine that fails (also on inputs out of
/// its range or not finite, and on results without value) sets IERFLG to 2, writes at most one
/// line to flow.out, leaves its outputs unwritten and returns false; it never clears IERFLG;
/// routines that cannot fail return nothing.
/// Each result is computed in the call from the arguments and the start-up tables (CO2GRID,
/// the options, what thcond_init prepared); PHICO2, DWREF and RKSTATE are written per thread
/// for reading after the call. So every routine may run on worker threads at once.
#include <cmath>
#include <string_view>

#include "common/tenpow.hpp"
#include "common/types.hpp"
#include "props/props_state.hpp"


// ---- water and steam (IFC-67) -----------------------------------------------------------

/// Saturation pressure PS of water at T (1 to 500 deg C; above 500 the value at 500).
bool SAT(const double& T, double& PS);
/// Density D and specific internal energy U of liquid water at T and P (T above 360 deg C is
/// evaluated at 360 deg C).
bool COWAT(const double& T, const double& P, double& D, double& U);
/// Density D and specific internal energy U of water vapour at T and P.
void SUPST(const double& T, const double& P, double& D, double& U);
/// Viscosity VW of liquid water at T and P; PS is the saturation pressure at T.
void VISW(const double& T, const double& P, const double& PS, double& VW);
/// Viscosity VS of water vapour of density D at T (P is not used).
void VISS(const double& T, const double& P, const double& D, double& VS);
/// Saturation line of IFC-67 evaluated at any temperature (no range test, no message).
double psat_ifc67(double T);

// ---- CO2 table ------------------------------------------------------------------------

/// Read CO2TAB from the open unit IUNIT into CO2GRID; a short or broken file, or a table that
/// co2tab_check rejects, stops the run.
void RCO2TAB(const i64& IUNIT);
/// Stop the run with a message on the console unless the table g is fit for the lookups: both
/// axes finite and ascending, every value finite, saturation point k on the grid point
/// (k + ISAT, k) (TSATL(k) = TKV(k), PSATL(k) = PKV(k + ISAT)).
void co2tab_check(const Co2Grid& g);
/// Start-up of the CO2 table: test for CO2TAB, open it on unit 2, read it, set the critical
/// point and print the summary box to flow.out. A missing file stops the run.
void CO2TAB_INIT();
/// Set TMXEOS: 105 deg C when IOPT is 1, else TTOP; tells the console.
void TMAXSET(const double& TTOP, const i64& IOPT);
/// Density D, viscosity VIS and specific enthalpy H of pure CO2 at T and P.
bool NCG(const double& T, const double& P, double& D, double& VIS, double& H);
/// Viscosity of CO2 from the pressure-banded polynomial in T (outside the grid).
void VISGAS(const double& T, const double& P, double& VIS);
/// Saturation pressure PS of CO2 at T (the critical pressure from the critical T on).
void PSCO2(const double& T, double& PS);
/// Saturated liquid (DL, VL, HL) and vapour (DG, VG, HG) CO2 at T below the critical point.
void CO2SAT(const double& T, double& DL, double& VL, double& HL, double& DG, double& VG,
            double& HG);
/// The search index of the axes of CO2GRID, made once the table is read (RCO2TAB): the
/// lookups then find their cells in a few steps (the same cells as grid_search).
void co2grid_index();
/// Bracket x in the ascending grid g(1..n): g(lo) < x <= g(hi), hi = lo + 1 (n >= 2).
void grid_search(const double* g, i64 n, double x, i64& lo, i64& hi);

// ---- brine and salt -----------------------------------------------------------------

/// Density DL and enthalpy HL of the aqueous phase; VOMO and RHOCO2 of dissolved CO2.
/// ICO2 not 0: DL is the CO2-free brine density and VOMO, RHOCO2 are not written.
bool DENLIQ(const double& T, const double& P, const double& XS, const double& XL, double& DL,
            double& HL, double& VOMO, double& RHOCO2, const i64& ICO2);
/// Vapour pressure PSB of brine of NaCl mass fraction XS at T.
bool SATB(const double& T, const double& XS, double& PSB);
/// Density DB and enthalpy HB of CO2-free brine; PSB, PSW vapour pressures of brine and water.
bool COBRI(const double& T, const double& P, const double& PSB, const double& PSW,
           const double& XS, double& DB, double& HB);
/// Partial molar volume VOMO [cm3/mol] and partial density RHOCO2 of dissolved CO2.
void MOVO(const double& T, double& VOMO, double& RHOCO2);
/// Reference pressure of the water density in COBRI and VISB: max(P, PSW) when IE(14) >= 1,
/// else PSW + max(1000, P - PSW) [Pa].
double brine_ref_pressure(double P, double PSW);
/// Brine viscosity VB at T, P, XS (water viscosity at the density COBRI leaves in DWREF for the
/// same T and P, computed here); PSB, PSW are not used. Fails (IERFLG = 2) with SAT or COWAT.
bool VISB(const double& T, const double& P, const double& PSB, const double& PSW,
          const double& XS, double& VB);
/// Dynamic viscosity of water substance at T and density D (1975 IAPS formulation).
double visc_iaps75(double T, double D);
/// Specific heat of dissolution of CO2 HSOL [J per kg CO2].
void SOLUT(const double& T, double& HSOL, const double& XS);
/// Equilibrium NaCl mass fraction XEQ of halite-saturated brine at T.
void HALITE(const double& T, double& XEQ);
/// Halite density [kg/m3].
double DHAL(const double& T, const double& P);
/// Halite specific enthalpy [J/kg].
double HHAL(const double& T);
/// Permeability reduction factor for the active flow porosity fraction PHIF (IE(11)).
double AKREL(const double& PHIF);
/// A (2 - cos(3 pi (R - Q))): factor on the CO2 enthalpy of a subsaturated aqueous phase.
double COSFAC(const double& A, const double& Q, const double& R);

// ---- mutual solubility of water and CO2 -----------------------------------------

/// CO2 mass fraction XL of gas-saturated brine and water mass fraction YG of the gas at T, P
/// and NaCl mass fraction XS; sets PHICO2 (blended across 99 to 109 deg C like XL and YG).
/// N is the element (for messages only). Inputs as PVTCX_HT; failures set IERFLG = 2.
bool PVTCX(const double& T, const double& P, const double& XS, double& XL, double& YG,
           const i64& N);
/// The blend across 99 to 109 deg C: the cubic on t = (T - 99)/10 through the values f1 at 99
/// and f2 at 109 deg C with the end slopes from g1 at 99 + d1 and g2 at 109 + d2 deg C.
double blend_cubic(double t, double d1, double d2, double f1, double g1, double f2, double g2);
/// Molar volume V, fugacity coefficients PHIW, PHIC and compressibility Z of the gas taken as
/// pure CO2 at T and P [bar], with the CO2 density of the table; sets PHICO2. A volume at or
/// below b = 27.8, Z not above 0 or coefficients without value: IERFLG = 2 and a message.
bool FUGA(const double& T, const double& P, double& V, double& PHIW, double& PHIC, double& Z);
/// Mole fractions Y of water in the gas and X of CO2 in the aqueous phase (low-temperature
/// model), with the salting-out coefficient GAMMA.
void YH2O(const double& T, const double& P, const double& PHIW, const double& PHIC, double& Y,
          double& X, const double& V, const double& M1, const double& M2, const double& M3,
          const double& M4, double& GAMMA);
/// Redlich-Kwong phase partitioning of water and CO2 in NaCl brine; sets PHICO2 and RKSTATE.
/// P not above 0, XS outside 0..1, a non-finite input or result: IERFLG = 2 and a message.
bool PVTCX_HT(const double& T, const double& P, const double& XS, double& XL, double& YG);
/// The partitioning of PVTCX_HT on the caller's state s (filled; s.NOCONV tells whether the
/// iteration converged), with the CO2 fugacity coefficient PHIC; inputs are not tested.
bool rk_partition(double T, double P, double XS, RkState& s, double& XL, double& YG,
                  double& PHIC);
/// Whether T, P, XS are fit for the solubility models; if not, IERFLG = 2 and a message
/// naming the routine who.
bool pvtcx_inputs_ok(std::string_view who, double T, double P, double XS);
/// Whether XL, YG (0..1) and PHIC (finite, above 0) are results; if not, IERFLG = 2 and a
/// message with the state naming the routine who.
bool pvtcx_results_ok(std::string_view who, double T, double P, double XS, double XL,
                      double YG, double PHIC);
/// Molar volume V of the Redlich-Kwong equation with A, B at the T and P of RKSTATE.
void RKVOL(const double& A, const double& B, double& V, const double& Y);
/// The molar volume of RKVOL at the T and P of s.
double rk_volume(const RkState& s, double A, double B, double Y);
/// Equilibrium constants, salting-out coefficient and molality sum at the state of RKSTATE.
bool EQCONST(const double& V, double& PSW, double& DP, double& KCO2, double& KH2O,
             double& GAMMA, const double& M1, const double& M2, const double& M3,
             const double& M4, double& MSUM);
/// Store T and the temperature-dependent parameters of both sets in s (or in RKSTATE).
void rk_set_temperature(RkState& s, double T);
void rk_set_temperature(double T);
/// Mixture parameters AMIX, BMIX, A12, DAMIX of the high-temperature set for water fraction y
/// in s (or in RKSTATE).
void rk_set_mixture(RkState& s, double y);
void rk_set_mixture(double y);

// ---- gas phase --------------------------------------------------------------------

/// Density, viscosity and enthalpy of the CO2-rich gas with water mass fraction YG (IE(16)).
/// A pressure not above 0, a non-finite input or result: IERFLG = 2 and a message.
bool GASPROP(const double& P, const double& T, const double& YG, double& D, double& VIS,
             double& H, const i64& N);
bool GasMixProp(const double& P, const double& T, const double& YG, double& D, double& VIS,
                double& H, const i64& N);
bool GasMixPropRK(const double& P, const double& T, const double& YG, double& D, double& VIS,
                  double& H, const i64& N);
/// Density and enthalpy of the gas mixture from the Redlich-Kwong model (P from RKSTATE).
bool GasMixDH(const double& T, const double& Y, const double& M, double& D, double& H);
/// Viscosity V of a binary gas mixture.
void GasMixVisc(const double& X1, const double& X2, const double& M1, const double& M2,
                const double& V1, const double& V2, double& V);

// ---- thermal conductivity --------------------------------------------------------------

/// Heat conductivities CON1, CON2 of the two elements of a connection from rock, brine and
/// CO2 conductivities (IE(10)); N1, N2 are the first words of their current sets in PAR.
/// Reads only what thcond_init prepared (a call before it stops the run): re-entrant.
void THCOND(const i64& N1, const i64& N2, const i64& M1, const i64& M2, const double& PHI1,
            const double& PHI2, const double& P1, const double& P2, double& CON1,
            double& CON2);
/// Whether THCOND changes the conductivities it is given (IE(10) not 0); when it does not, a
/// call only writes its version record and checks that thcond_init ran.
bool thcond_mixes();
/// Thermal conductivity K of brine [W/(m C)]; a failure of SAT leaves K unwritten.
bool brinecond(double T, double P, double XS, double& K);
/// Thermal conductivity of CO2 [W/(m C)] at T and density RHO (limited to the fit's range).
double co2cond(double T, double RHO);
/// Start-up of THCOND, made once by the module start-up before any THCOND call: lists IE(10)
/// and the rock domains in flow.out, sets the skip flags and pore-shape factors per domain and
/// the unset FE(10 + m) under IE(10) = 2; CWET <= 0 under IE(10) = 1 or an IE(10) other than
/// 0, 1, 2 stops the run. Calling it again sets up anew.
void thcond_init();
