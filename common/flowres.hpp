#pragma once
/// Connection results of the last assembly of the flow equations (current state, not an
/// incremented one), read by the print-out, the plot files, the time series and the coupling.
/// Sign convention: positive when the flow goes from the second element of the connection
/// into the first (the second element is upstream).
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct FlowRes {
  Arr1<double, MNPH * MNCON> FLO;  ///< phase mass flow [kg/s], entry p + (c-1)*NPH
  Arr1<double, MNCON> FLOH;        ///< heat flow [W], entry c
  Arr1<double, MNPH * MNCON> VEL;  ///< pore velocity of the phase [m/s], entry p + (c-1)*NPH
  /// Diffusive mass flow [kg/s], entry k + (p-1)*NK + (c-1)*NK*NPH; only with NB >= 8.
  Arr1<double, MNK * MNPH * MNCON> FLOD;
  Arr1<double, MNCON> REYNUM;      ///< Reynolds number of wellbore connections (ISOX 5)
  Arr1<double, MNCON> FRICT;       ///< friction factor of wellbore connections
  Arr1<double, MNEL> PERMWB;       ///< permeability used for the element's wellbore connections [m2]
  Arr1<double, MNPH * MNCON> VELD; ///< Darcy velocity of the phase [m/s], entry p + (c-1)*NPH
  Arr1<double, MNCON> FACFLO;      ///< liquid-flow factor of the last phase evaluated (fracture-matrix)
  Arr1<double, MNCON> FACDIF;      ///< diffusion-area factor of the last phase evaluated
  /// Fracture-matrix area factor of the element (1 from the first assembly on), read by the
  /// chemistry's surface-area scaling.
  Arr1<double, MNEL> FACAREA;
  /// Factors of the aqueous phase at each connection in the current state (flux set 1),
  /// read by the transport: the advective-flux factor f and the diffusion-area factor g of
  /// the fracture-matrix connections (negative ISOX), 1 for ordinary connections.
  Arr1<double, MNCON> ADVFAC;
  Arr1<double, MNCON> DIFFAC;
};
extern FlowRes FLOWRES;
