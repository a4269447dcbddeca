#pragma once
/// GENTAB: one entry per sink/source, with the time tables of all sources in shared stores.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

constexpr i64 MFTAB = 10;      ///< generation-factor points of all sources together
constexpr i64 MWTAB = 1400000; ///< values of all wellbore-pressure tables together
constexpr i64 MNWTAB = 100;    ///< distinct wellbore-pressure table files

struct GenTab {
  Arr1<FStr<5>, MNOGN> ELEG;    ///< element name
  Arr1<FStr<5>, MNOGN> SOURCE;  ///< source name
  Arr1<i64, MNOGN> NEXG;        ///< element index (0: unknown element, the source is skipped)
  Arr1<i64, MNOGN> LTAB;        ///< table points (layers of a deliverability well)
  Arr1<FStr<5>, MNOGN> GTYPE;   ///< type word and table option letter
  Arr1<i64, MNOGN> ITYPG;       ///< type code: 1..NK component, NK1 heat, NK1+1 deliverability,
                                ///< NK1+2 wellbore-pressure table, NK1+3 volumetric
  Arr1<double, MNOGN> GX;       ///< rate [kg/s or W]; productivity index for deliverability
  Arr1<double, MNOGN> EX;       ///< enthalpy of injected fluid [J/kg]; bottomhole pressure
  Arr1<double, MNOGN> HX;       ///< layer thickness [m]
  Arr1<double, MNOGN> EXREAD;   ///< EX as read
  Arr1<double, MNOGN> GPI;      ///< productivity index of deliverability and table sources
  Arr1<double, MNOGN> PWB;      ///< bottomhole (wellbore) pressure [Pa]
  Arr1<double, MNOGN> GRATE;    ///< current rate [kg/s or W], positive for injection
  Arr2<double, MNPH, MNOGN> FF; ///< per-phase production weights
  Arr1<i64, MNOGN> NTABF;       ///< points of the generation-factor table
  Arr1<i64, MNOGN> GTOFF;       ///< values of the time tables stored before this source's
  Arr1<i64, MNOGN> IWTAB;       ///< wellbore-pressure table of the source
  Arr1<double, MGTAB> TIMTAB;   ///< times of the time tables [s]
  Arr1<double, MGTAB> RATTAB;   ///< rates of the time tables
  Arr1<double, MGTAB> ENTTAB;   ///< enthalpies of the time tables [J/kg]
  i64 NFTAB;                    ///< factor points stored
  Arr1<double, MFTAB> FTIM;     ///< times of the generation-factor tables [s]
  Arr1<double, MFTAB> FFAC;     ///< factors of the generation-factor tables
  i64 NWTAB;                    ///< wellbore-pressure tables read
  Arr1<FStr<5>, MNWTAB> WTNAME; ///< file name of each table
  Arr1<i64, MNWTAB> NGW;        ///< its flow rates
  Arr1<i64, MNWTAB> NHW;        ///< its enthalpies
  Arr1<i64, MNWTAB> WTOFF;      ///< values stored before it in WTAB
  Arr1<double, MWTAB> WTAB;     ///< rates, enthalpies, then pressures row by row
};
extern GenTab GENTAB;

constexpr i64 MNFIX = 10;      ///< prescribed-state elements
constexpr i64 MFIXPT = 10000;  ///< their table points together

/// Elements whose state is prescribed in time (from FIXPT).
struct FixTab {
  i64 NFIX;
  Arr1<FStr<5>, MNFIX> FIXEL;  ///< element name
  Arr1<i64, MNFIX> LFIX;       ///< table points
  Arr1<i64, MNFIX> FIXOFF;     ///< points stored before this element's
  Arr1<i64, MNFIX> IFIX;       ///< element index (0 when unknown)
  Arr1<double, MFIXPT> FIXT;   ///< times [s]
  Arr1<double, MFIXPT> FIXV1;  ///< first values
  Arr1<double, MFIXPT> FIXV2;  ///< second values
};
extern FixTab FIXTAB;
