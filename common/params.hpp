#pragma once
/// PARAMS: run parameters of the PARAM block and the option arrays set once during input.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

/// The wall-clock limit [s] in force when flow.inp has no PARAM block (a time, not the
/// secondary-parameter capacity it equals).
constexpr i64 MSEC_NO_PARAM = 12925000;

struct ParamsTab {
  i64 NOITE;   ///< Newton iterations allowed per step (default 8)
  i64 KDATA;   ///< print-out amount (default 1)
  i64 MCYC;    ///< time steps of the run (9999 or more: no limit)
  i64 MSEC;    ///< wall-clock limit [s] (0: none)
  i64 MCYPR;   ///< print-out every MCYPR steps (default 1)
  Arr1<i64, MMOP> MOP;  ///< options MOP(1..24)
  double DIFF0, TEXP, BE, RCOUR;
  double TSTART;  ///< start time [s]
  double TIMAX;   ///< end time [s] (0: none)
  double DELTEN;  ///< initial step [s]; negative: minus the number of DLT records
  double DELTMX;  ///< largest step [s]
  FStr<5> ELST;   ///< element printed at every step ("wdata": gas observations)
  double DELTMN;  ///< smallest step [s] (default 1e-4)
  double GF;      ///< gravity [m/s2]
  double REDLT;   ///< step reduction factor (default 4)
  double SCALE;   ///< mesh scale factor (default 1)
  double RE1;     ///< convergence criterion of the relative residual (default 1e-5)
  double RE2;     ///< convergence criterion of the absolute residual (default 1)
  double U;       ///< printed only (default 0.1)
  double WUP;     ///< upstream weighting (default 1)
  double WNR;     ///< Newton weighting (default 1)
  double DFAC;    ///< derivative increment factor (0: 2**-26)
  double FOR;     ///< time weighting (default 1)
  Arr1<double, MDEP> DEP;  ///< default initial primary variables
  i64 NDLT;                ///< records of eight user time steps
  Arr1<double, MDLT> DLT;  ///< user time steps [s]
  i64 NOBSEL;                    ///< observation elements of the gas-observation file
  Arr1<FStr<5>, MOBSEL> OBSEL;   ///< their names
};
extern ParamsTab PARAMS;

/// Option arrays of SELEC, REACT and TIMES.
struct OptionsTab {
  Arr1<i64, MIE> IE;        ///< integer options of SELEC
  Arr1<double, MFE> FE;     ///< real options of SELEC
  Arr1<i64, MMOPR> MOPR;    ///< reactive-transport options of REACT
  i64 NPRT;                 ///< print times
  Arr1<double, MTPRINT> TPRINT;  ///< print times [s]
  double DTPRT;             ///< largest step after the last print time (0: no limit)
  i64 IOUTPT, NXP, NYP, NZP;     ///< output order and grid counts of OUTPT
  i64 ISTART;               ///< 1 when START was given
  i64 IVERS;                ///< 0 when NOVER was given (no version summary)
  Arr2<double, MNPH, MNK> DIFCO;  ///< diffusion coefficients (phase, component)
};
extern OptionsTab OPTIONS;

/// Input error count: non-zero skips the simulation.
extern i64 ERRCNT;
