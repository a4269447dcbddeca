#pragma once
/// Characteristic curves of the rock domains: relative permeabilities (RELP, function IRP with
/// parameters RP) and capillary pressure (PCAP, function ICP with parameters CP), with the
/// per-domain constants prepared once at the module start-up (RELPIN, PCAPIN) in CURVES.
/// RELP takes a gas saturation, PCAP a liquid saturation; capillary pressures are 0 or
/// negative [Pa]. Neither reports a failure: functions and parameters that cannot be evaluated
/// are refused at start-up by relp_check and pcap_check.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/types.hpp"

/// CURVES: derived constants of each rock domain's two curves, written only at start-up.
struct CurveTab {
  Arr2<double, 12, MNROCK> RPK;  ///< relative-permeability constants (RELPIN)
  Arr2<double, 6, MNROCK> CPK;   ///< capillary-pressure constants (PCAPIN)
  Arr1<double, MNROCK> PCJV;     ///< ICP 10: minus PC at the junction saturation [Pa]
  Arr1<double, MNROCK> PCJS;     ///< ICP 10: minus dPC/dSL at the junction [Pa]
};
extern CurveTab CURVES;

/// Fill RPK(1..12, M) from IRP, RP and CP of domain M (ROCKTAB).
void RELPIN(const i64& M);
/// Relative permeabilities KRL (aqueous) and KRG (gas) at gas saturation S in domain M.
void RELP(const double& S, double& KRL, double& KRG, const i64& M);
/// Fill CPK(1..6, M) (and PCJV, PCJS for function 10) from ICP, CP and RP of domain M.
void PCAPIN(const i64& M);
/// Capillary pressure PC [Pa] at liquid saturation SL and temperature T [deg C] in domain M.
void PCAP(const double& SL, const double& T, double& PC, const i64& M);
/// Surface tension of water [N/m] at T [deg C]; 0 from 374.15 deg C on.
double SIGMA(const double& T);

/// Start-up test of the relative-permeability function of domain M: a function the module
/// cannot evaluate writes its message naming the domain to flow.out and gives false.
bool relp_check(i64 M);
/// Start-up test of the capillary-pressure function of domain M, as relp_check.
bool pcap_check(i64 M);
