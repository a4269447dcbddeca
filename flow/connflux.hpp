#pragma once
/// The flux terms of one connection of the assembly, evaluated flux set by flux set: heat
/// conduction and radiation (heatflux.cpp), then the advective flow of each phase with the
/// diffusion of its components (phaseflow.cpp), and the wellbore friction permeability
/// (fricfac.cpp). One ConnWork per connection in work: connections of the loop may be
/// evaluated on several threads (wellbore friction excepted, which updates KVERT).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/gentab.hpp"

/// Sources with a conductivity-factor table, gathered once per assembly.
struct CondFactors {
  i64 n;                  ///< sources with a table
  Arr1<i64, MFTAB> src;   ///< source number
  Arr1<i64, MFTAB> elem;  ///< its element
  Arr1<i64, MFTAB> off;   ///< factor points stored before its own
  double t;               ///< time of the factors: end of the step [s]
};

/// The values of one phase in one set of an element.
struct PhaseVals {
  double S, R, mu, rho, h, pc;
  double X[MNK];  ///< mass fractions of the components
  i64 b;          ///< PAR offset of the phase block
  bool finite;    ///< the mass fractions and the enthalpy are numbers (not infinite); false
                  ///< also when they are but their sum overflows
};

/// One set of one element of the connection: what every flux set that takes this set uses.
/// The flux sets of a connection take each set of its elements once or NEQ + 1 times (set 1),
/// so these values are formed once per set.
struct SideSet {
  i64 off;                ///< PAR offset of the set
  double P;               ///< pressure [Pa], incremented in the pressure set
  double T;               ///< temperature [deg C]
  double lam;             ///< conductivity of the rock with its fluids [W/(m C)] (SIGX >= 0)
  PhaseVals ph[MNPH];     ///< the phases
  double k[MNPH];         ///< absolute permeability for each phase [m2] (not of wellbores)
  double mob[MNPH];       ///< relative mobility kr/mu of each phase
};

/// One connection and the flux set being evaluated.
struct ConnWork {
  // connection (fixed for all flux sets)
  i64 I, N1, N2, m1, m2, isox;
  double D1, D2, D, WT, AREA, G;  ///< distances [m], weight D2/D, area [m2], GF*BETA [m/s2]
  const CondFactors* facs;
  bool wellbore;  ///< ISOX 5 with the wellbore friction model: permeabilities from KVERT
  // options of the assembly, for every flux set
  i64 nk;          ///< components
  bool diffusion;  ///< NB = 8 with more than one component
  i64 mop3;        ///< print level MOP(3)
  i64 mop11;       ///< interface mobility and permeability MOP(11)
  i64 mop11par;    ///< its parity, fixed at the first assembly
  i64 mop18;       ///< interface density MOP(18)
  double wup;      ///< upstream weight WUP
  /// The sets of the first and second element (1..NEQ1 at index 0..NEQ).
  SideSet side1[MNEQ1], side2[MNEQ1];
  // flux set
  i64 L;               ///< flux set 1..NFLX
  const SideSet* s1;   ///< the first element's set of this flux set
  const SideSet* s2;   ///< the second element's
  i64 off1, off2;      ///< PAR offsets of the two elements' sets of this flux set
  double P1, P2, DPX;  ///< pressures [Pa] and (P2-P1)/D
  /// F(k, L): component flows [kg/s] and heat flow [W], positive from element 2 into 1.
  Arr2<double, MNK1, 2 * MNEQ + 1> F;
  // kept from flux set 1 for the later flux sets of the connection
  Arr1<double, MNPH> DR0;  ///< driving force of each phase in the current state
  bool fric;               ///< the friction model set the aqueous permeabilities
  double K1f, K2f;         ///< those permeabilities [m2]
  /// Fracture-matrix area factors this connection gives its elements (FACAREA of N1, N2):
  /// the last value set of each; the assembly writes them in connection order.
  double FA1, FA2;
  bool FA1set, FA2set;
};

/// Area factor v of the connection's first (side 1) or second element (of both when the
/// connection joins an element to itself: the last value set is the element's).
inline void set_area_factor(ConnWork& w, int side, double v) {
  if (w.N1 == w.N2) {
    w.FA1 = w.FA2 = v;
    w.FA1set = w.FA2set = true;
  } else if (side == 1) {
    w.FA1 = v;
    w.FA1set = true;
  } else {
    w.FA2 = v;
    w.FA2set = true;
  }
}

/// The set at PAR offset off of element n (domain m, pressure p of the set) as the
/// connection uses it: the phase values, permeabilities and mobilities (side_phases) and the rock
/// conductivity (side_conductivity, needed when SIGX >= 0).
void side_phases(const ConnWork& w, i64 n, i64 m, i64 off, double p, SideSet& s);
double side_conductivity(i64 n, i64 m, i64 off);
/// Conduction and radiation between the two elements: sets F(NK1, L).
void conn_heat(ConnWork& w);
/// Advective flow of phase np with its components, heat and (NB = 8) diffusion: adds to
/// F(., L); at flux set 1 writes FLO, VEL, VELD, FLOD and, for wellbore connections, PERMWB;
/// sets the area factors of the two elements in w.
void conn_phase(ConnWork& w, i64 np);
/// conn_phase of every phase in turn; a phase without relative permeability in either set of
/// a later flux set (no print-out) only gets the factors and terms of a phase that does not
/// flow.
void conn_phases(ConnWork& w);
/// Wellbore friction permeability of connection I (aqueous phase, ISOX 5, MOP(17) > 0):
/// replaces K1, K2 and updates KVERT, REYNUM, FRICT. b1, b2 are the PAR offsets of the
/// aqueous blocks of the two elements' sets; v the Darcy speed, dpx the pressure gradient.
/// Without a usable hydraulic diameter or mass flux K1, K2 and KVERT stay as they are.
void FRICFAC(const i64& I, const i64& N1, const i64& N2, const i64& b1, const i64& b2, const i64& m1,
             const i64& m2, const double& D1, const double& D2, const double& D, double& K1, double& K2,
             const double& AREA, const double& G, const double& v, const double& dpx);
/// Diffusive flow of component k in phase np (MOP(24) 0: all phases together at the
/// aqueous phase; 1: each phase) with the heat of diffusing vapour: adds to F(k, L) and
/// F(NK1, L); at flux set 1 writes FLOD.
void conn_diffusion(ConnWork& w, i64 np, i64 k);
