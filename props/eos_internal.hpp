#pragma once
/// Parts of the fluid-property module EOS shared by its files (eos.cpp the driver,
/// eos_loop.cpp the element loop, eos_setup.cpp the start-up, eos_states.cpp the phase
/// states, eos_par.cpp the secondary parameters, pvchk.cpp the range checks). Callers outside props/ use EOS() only.
#include "common/types.hpp"

/// Primary variable XV after a Newton update kept in its range (ID 1 P, 2 X2, 3 X3, 10 T);
/// when moved, DXV = result - XO. A value that is not a number sets IERFLG = 3 and gives 0;
/// any other ID is a program fault and stops the run.
double PVCHK(const i64& ID, const double& XV, double& DXV, const double& XO);
/// XV + D, or XV - D with D reversed when XV + D leaves the range of variable ID (upper
/// bounds only); any other ID stops the run.
double PVINCCHK(const i64& ID, const double& XV, double& D);

/// Primary variables of one set of an element: P [Pa], X2, X3, T [deg C].
struct SetVars {
  double P, X2, X3, T;
};

/// One element evaluation: the working copy XX of its primary variables and what its sets
/// share. Lives for one element of one call.
struct ElemCtx {
  i64 n = 0;              ///< element
  i64 m = 0;              ///< its rock domain
  double XX[5] = {};      ///< XX(1..4): P, X2, X3, T after checks and switching
  SetVars cur = {};       ///< primary variables of the set being evaluated
  double xl1 = 0.0;       ///< dissolved-CO2 saturation XL of the set-1 solubility evaluation
  double psco2 = 0.0;     ///< CO2 saturation pressure of set 1 (two-phase and aqueous)
  bool psco2_set = false;
  bool liquid_gone = false;  ///< entered the gas state through LIQUID PHASE DISAPPEARS
};

// ---- start-up (eos_setup.cpp) --------------------------------------------------------------
/// Start-up of the module at KC = 0: CO2 table, TMXEOS, header, option list, rock-domain
/// defaults and curve constants, conversion and check of the initial primary variables.
/// Erroneous input ends the run after its messages.
void eos_startup();
/// Convert and check the initial primary variables of elements 1..NEL (writes X, PREF,
/// TREF, FUGCO2 and the saturations of set 1). Returns false when an element is erroneous.
bool eos_convert();

// ---- element evaluation (eos_states.cpp) -----------------------------------------------------
/// Phase state, switching, increments and all sets of PAR of element n. On a failure the
/// failure exit has been taken (at KC = 0 it stops the run) and the result is false.
bool eos_element(i64 n);

/// Elements 1..nlast in element order as far as the results, messages, failure exit and
/// IERFLG go; on several threads from 40 elements on (not at KC = 0). False when an element
/// failed (the later ones are then unevaluated).
bool eos_elements(i64 nlast);

// ---- secondary parameters (eos_par.cpp) ----------------------------------------------------
/// Set k of the element in the single-phase gas state: solid saturation ss, NaCl fraction of
/// the gas xsg. False on a failure of a property routine (messages written).
bool par_gas(ElemCtx& c, i64 k, const SetVars& v, double ss, double xsg);
/// Set k in the two-phase state with gas saturation sg, solid saturation ss, salt fraction xs.
bool par_two(ElemCtx& c, i64 k, const SetVars& v, double sg, double ss, double xs);
/// Set k in the single-phase aqueous state.
bool par_aqueous(ElemCtx& c, i64 k, const SetVars& v, double ss, double xs);
/// The MOP(5) >= 7 listing of the secondary parameters of elements 1..nlast.
void eos_dump(i64 nlast);

// ---- driver (eos.cpp) ----------------------------------------------------------------------
/// The failure exit at element n with the primary variables xx(0..NK1-1): its message to
/// flow.out; at KC = 0 the run stops. Returns false.
bool eos_failure_exit(i64 n, const double* xx);
/// The erroneous-start-up line to flow.out and the stop.
[[noreturn]] void eos_init_stop();
