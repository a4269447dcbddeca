#pragma once
/// soluctl: the reactive-transport controls of solute.inp (options, constraints, file names,
/// weighting and diffusion, convergence, reactive time-step control, output flags), set once
/// by READSOLU and read in place afterwards. RCOUR is stored into PARAMS.RCOUR.
#include "common/arr.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

struct SoluCtl {
  // ---- options
  i64 ICOUPL;   ///< coupling scheme 0..3 (others become 2)
  i64 IRSFA;    ///< reactive-surface-area option of the kernel
  i64 ITRSOLV;  ///< transport solver (1 and > 6 become 5; 0 no transport)
  i64 NDHIT;    ///< iterations between activity model and chemical solver (>= 1)
  i64 IGASTR;   ///< gas species transport: 0 off, 1 on
  i64 ISPECP;   ///< speciation print-out: 0 no, 1 every block and step, other chosen ones
  i64 IPOROP;   ///< porosity-permeability coupling: 0 none, 1 fed to flow, 2 monitored, 3 as 1 + saturation
  i64 IRXSRC;   ///< reaction sources to the flow: 0 none, 1 CO2, 2 CO2 and H2O, 3 mineral CO2 and H2O
  i64 IDENRX;   ///< aqueous density change from reactions (2 considered)
  // ---- constraints
  double SLMINC;     ///< minimum liquid saturation of the reactive transport
  double stimax;     ///< largest stoichiometric ionic strength of the chemistry solver
  double logstimax;  ///< log10(stimax)
  double CPLSW;      ///< no effect: 0 under ICOUPL = 2, else 1 when non-zero
  double awmin;      ///< optional fifth constraints value (minimum water activity), no effect
  // ---- files
  Arr1<FStr<20>, 2> dbname;  ///< (1) thermodynamic database ("thermok.dat"), (2) "data0.ypf"
  FStr<20> iter_file;        ///< iteration-information file (unit 39)
  FStr<20> plot_aq_file;     ///< aqueous plot file (unit 61)
  FStr<20> plot_min_file;    ///< mineral plot file (unit 63)
  FStr<20> plot_gas_file;    ///< gas plot file (unit 66)
  FStr<20> time_file;        ///< time-series file (unit 62)
  // ---- weighting and diffusion
  double WTIME;    ///< time weighting 0..1 (else 1), echoed only
  double WUPC;     ///< upstream weighting of the transport 0..1 (else 1)
  double DIFUN;    ///< aqueous diffusion coefficient [m2/s] (magnitude)
  double DIFUNEA;  ///< 10000 J/mol when DIFUN was given negative, else 0
  double DIFUNG;   ///< gas diffusion coefficient [m2/s]
  double MEMFAC;   ///< factor of the osmotic membrane term (0: left out)
  double DIFADD;   ///< coefficient of the additional diffusion term (absent when <= 0)
  double MEMEXP;   ///< exponent of the concentration ratio of the membrane term (default 1)
  // ---- convergence
  i64 MXITTR;      ///< transport iterations (1 under ICOUPL = 2)
  double TOLTR;    ///< relative tolerance of the transport iteration
  i64 MXITCH;      ///< iterations of the chemical system
  double TOLCH;    ///< relative tolerance of the chemical system
  double TOLMB;    ///< absolute mass-balance tolerance (<= 0 becomes 1e-8)
  double TOLSSC;   ///< relative concentration-change tolerance of the steady state
  double TOLSSR;   ///< relative rate-change tolerance of the steady state
  Arr1<i64, 4> ITCHT;     ///< chemistry-iteration thresholds of the step control (30 50 75 100)
  Arr1<double, 6> DTFAC;  ///< step multipliers (2 1.5 1 0.8 0.6 0.5)
  // ---- output control
  i64 NWFREQ;    ///< writing frequency in time steps (magnitude)
  i64 ITERALL;   ///< 1: NWFREQ was negative (iteration record at every coupling step)
  i64 ICONFLAG;  ///< concentration unit: 0 mol/kg H2O, 1 mol/L, 2 mg/L, 3 mg/kg H2O
  i64 MINFLAG;   ///< mineral quantity 0..5
  i64 IGASFLAG;  ///< gas quantity: 0 partial pressure [bar], 1 mole fraction
  FStr<10> CONCUNIT;  ///< unit text of ICONFLAG
  FStr<45> MINUNIT;   ///< quantity text of MINFLAG
};
extern SoluCtl soluctl;
