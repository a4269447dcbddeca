#pragma once
/// State of the flow input kept for the set-up and the output writers: time-series lists,
/// zone lines, counts of the copied blocks.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

constexpr i64 MFOFT = 100;   ///< element names of the element time series
constexpr i64 MGOFT = 2000;  ///< names of the source time series
constexpr i64 MCOFT = 100;   ///< connection names of the connection time series
constexpr i64 MPOISE = 4;    ///< zone lines
constexpr i64 MINDOM = 100;  ///< INDOM records kept until the end of the input
constexpr i64 MCHEMP = 32;   ///< values of the CHEMP block

struct InputState {
  i64 NFOFT, NFOFTK;                ///< element time series: count, and count the set-up keeps
  Arr1<FStr<5>, MFOFT> FOFTEL;      ///< their element names
  Arr1<i64, MFOFT> IFOFT;           ///< their element indices (set-up)
  i64 NGOFT, NGOFTK;                ///< source time series (-1: block present but empty)
  Arr1<FStr<5>, MGOFT> GOFTEL;      ///< their element or source names
  Arr1<i64, MGOFT> IGOFT;           ///< their indices (set-up)
  i64 NCOFT, NCOFTK;                ///< connection time series
  Arr1<FStr<10>, MCOFT> COFTCN;     ///< their connection names (two element names)
  Arr1<i64, MCOFT> ICOFT;           ///< their connection indices (set-up)
  i64 NPOISE;                       ///< zone lines (0..4)
  Arr1<double, MPOISE> PZX1, PZY1, PZX2, PZY2, PZW;  ///< end points and width of each line
  i64 NELREC;                       ///< element records read in ELEME
  i64 NINDOM;                       ///< INDOM records kept
  Arr1<FStr<5>, MINDOM> INDOMNAM;   ///< their domain names
  Arr2<double, MDEP, MINDOM> INDOMX;  ///< their primary variables
  i64 NUNKW;                        ///< records with unknown keywords
  Arr1<FStr<80>, MUNKW> UNKW;       ///< the first 50 of them
  Arr1<double, MCHEMP> CHEMP;       ///< values of CHEMP (stored, used nowhere)
  i64 ELEME_READ;                   ///< 1 once an ELEME block was copied to MESH in this run
  FStr<80> TITLE;                   ///< the title record of flow.inp
};
extern InputState INPST;
