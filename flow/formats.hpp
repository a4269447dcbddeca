/*
 * Holds the text layouts of the flow listing as compile-time constants, with no code to run. The
 * strings follow Fortran format rules: a slash outside quotes starts a new line, nX skips columns,
 * quoted text prints as it stands, and each I, A, E or ES field takes the next value passed. The
 * values must therefore match the fields in order and kind. The version records and the MOP(15)
 * message have no fields and print without values. The two table layouts at the end form a pair,
 * one writing the records that the other reads.
 */
#pragma once
/// Layouts of the flow assembly, the sinks and sources, the generation tables and the
/// confining-bed heat exchange: version records, print-out levels and failure messages,
/// kept exactly as the listing prints them.
#include <string_view>

namespace flow_fmt {

// ---- version records ---------------------------------------------------------------------
inline constexpr std::string_view FMT_VERS_MULTI =
    "(6X,'MULTI    1.5      30 November     2015',6X,'ASSEMBLE ALL ACCUMULATION AND FLOW TERMS',/,47X,'includes capabilities for radiative heat transfer',' and diffusion in all phases',/,50X,'with local equilibrium phase partitioning between gas',' and liquid',/,47X,'allows block-by-block permeability modification')";
inline constexpr std::string_view FMT_VERS_QU =
    "(6X,'QU       1.1      23 January   1998',6X,'ASSEMBLE ALL SOURCE AND SINK TERMS',/,47X,'\"rigorous\" step rate capability for MOP(12) = 2,',/,47X,'and capability for flowing wellbore pressure corrections')";
inline constexpr std::string_view FMT_VERS_PHAS =
    "(6X,'PHAS     1.0       5 November  1999',6X,'calculate composition and enthalpy of source fluid')";
inline constexpr std::string_view FMT_VERS_PHASD =
    "(6X,'PHASD    1.0      23 April     2001',6X,'calculate composition, rate and enthalpy for wells',' on deliverability')";
inline constexpr std::string_view FMT_VERS_GCOR =
    "(6X,'GCOR     1.0      23 April     2001',6X,'perform simple gravity correction for flowing',' bottomhole pressure')";
inline constexpr std::string_view FMT_VERS_TTAB =
    "(6X,'TTAB     1.0       5 November  1997',6X,'Interpolate sink/source rates and enthalpies from tables.')";
inline constexpr std::string_view FMT_VERS_FINDL =
    "(6X,'FINDL    1.0      22 JANUARY   1990',6X,'INTERPOLATE FROM A TABLE OF TIME-DEPENDENT DATA')";
inline constexpr std::string_view FMT_VERS_QINTER =
    "(6X,'QINTER   1.0      22 JANUARY   1990',6X,'PERFORM LINEAR INTERPOLATION')";
inline constexpr std::string_view FMT_VERS_HINTER =
    "(6X,'HINTER   1.0      22 JANUARY   1990',6X,'PERFORM LINEAR INTERPOLATION')";
inline constexpr std::string_view FMT_VERS_QLOSS =
    "(6X,'QLOSS    1.0      13 OCTOBER   1992',6X,'PERFORM SEMI-ANALYTICAL CALCULATION FOR HEAT EXCHANGE',' WITH CONFINING BEDS')";
inline constexpr std::string_view FMT_VERS_PHASF =
    "(6X,'PHASF    1.0      23 April     2001',6X,'calculate bottomhole pressure, fluid composition, rate and',' enthalpy',/,47X,'for production with specified wellhead pressure')";
inline constexpr std::string_view FMT_VERS_WF =
    "(6X,'WF       1.1      13 February  1998',6X,'perform bivariate interpolation from flowing wellbore',' pressure table')";
inline constexpr std::string_view FMT_VERS_QLOSS_RCO2 =
    "(6X,'QLOSS_Rco2  3.0   12 April     2016',6X,'Modify residual terms for CO2 reaction sources')";
inline constexpr std::string_view FMT_VERS_QLOSS_RH2O =
    "(6X,'QLOSS_Rh2o  3.0   12 April  2016',6X,'Modify residual terms for H2O reaction sources')";
inline constexpr std::string_view FMT_VERS_QREACTION =
    "(6X,'Qreaction  2.0   20 November    2012',6X,'Modify residual terms for dH reaction')";

// ---- MULTI print-out (MOP(3)) ------------------------------------------------------------
inline constexpr std::string_view FMT_MULTI_HEAD =
    "(/,' $$$$$$$$$$ SUBROUTINE MULTI $$$$$$$$$$','   ---   [KCYC,ITER] = [',I7,',',I3,']',/)";
inline constexpr std::string_view FMT_ACCUM_HEAD =
    "(' ===== ACCUMULATION TERMS =====   MASS BALANCES FIRST,',' ENERGY BALANCE LAST',/)";
// Up to eight balances fit on the line; a ninth would restart the last group on a new line without
// the element name.
inline constexpr std::string_view FMT_ACCUM_ELEM = "('       AT ELEMENT *',A5,'*   ',8(1X,ES12.5))";
inline constexpr std::string_view FMT_RESID_HEAD =
    "(/,' ===== RESIDUALS =====   MASS BALANCES FIRST,',' ENERGY BALANCE LAST',/)";
// Six digits like the accumulation line, but with a leading zero: 12.3456 prints as 0.123456E+02
// here and as 1.23456E+01 there.
inline constexpr std::string_view FMT_RESID_ELEM = "('       AT ELEMENT *',A5,'*   ',8(1X,E12.6))";
inline constexpr std::string_view FMT_CONN_HEAD =
    "(/,' ***** CONNECTION #',I5,'   ELEMENTS (',A5,',',A5,')','  ***  (DELT/V1) = ',ES12.5,'   (DELT/V2) = ',ES12.5)";
inline constexpr std::string_view FMT_PHASE_IDX =
    "(9X,'NP =',I2,'     SECONDARY INDICEsasS (',I5,',',I5,')',15X,'    PER1 = ',E12.6,' PER2= ',E12.6,'   PERI = ',E12.6)";
// FMT_PHASE_EL2 has the same six fields at the same widths, so a change to one has to be made in
// the other to keep the two sides aligned.
inline constexpr std::string_view FMT_PHASE_EL1 =
    "('       S1   = ',E12.6,'  REL1 = ',E12.6,'  VIS1 = ',E12.6,'  RHO1 = ',E12.6,'  H1 = ',E12.6,'  PCAP1 = ',E12.6)";
inline constexpr std::string_view FMT_PHASE_EL2 =
    "('       S2   = ',E12.6,'  REL2 = ',E12.6,'  VIS2 = ',E12.6,'  RHO2 = ',E12.6,'  H2 = ',E12.6,'  PCAP2 = ',E12.6)";
inline constexpr std::string_view FMT_PHASE_MOB =
    "('       DMOBI= ',E12.6,'  RHOX = ',E12.6,'    DR = ',E12.6,'  FNPM = ',E12.6,' HNPM= ',E12.6)";
inline constexpr std::string_view FMT_FLOW_TERMS = "('     * FLOW TERMS',8(1X,E12.6))";
inline constexpr std::string_view FMT_FLUX_NO =
    "(/,'   *** FLUX NO.',I3,'  SECONDARY INDICES (',I5,',',I5,')',15X,'      P1 = ',E12.6,'  P2 = ',E12.6,'    DPX = ',E12.6)";
inline constexpr std::string_view FMT_FLUX_CON =
    "(21X,'       CONI = ',E12.6,'    T1 = ',E12.6,'    T2 = ',E12.6,' DTX = ',E12.6,'   FNK1 = ',E12.6)";
// The inner group puts up to ten values on the line below the heading, so the nine labelled ones
// stay on one line of 9 x 13 = 117 columns. The component number has room for one digit.
inline constexpr std::string_view FMT_DIFF_COMBINED =
    "(/,' k=',I1,'  dico1l     dico2l       dico1g       dico2g','        hgl         dico1        dico2         ','dico         dxr',/,(10(1X,E12.6)))";
inline constexpr std::string_view FMT_DIFF_PHASE =
    "(/,' phase #',I2,'   component #',I2,'   dico1=',E12.6,'   dico2=',E12.6,'   dico=',E12.6,'   dxr=',E12.6)";

// ---- sinks and sources (MOP(4)) ---------------------------------------------------------
inline constexpr std::string_view FMT_QU_HEAD =
    "(/,' QQQQQQQQQQ SUBROUTINE QU QQQQQQQQQQQQQQQQQQQQ',' --- [KCYC,ITER] = [',I4,',',I3,']')";
// Takes two names, the rate, the enthalpy and four FNP values. With fewer values, output stops at
// the first field left without one, after its label: two FNP values leave a line ending in the
// label FNP3.
inline constexpr std::string_view FMT_QU_SOURCE =
    "(' ELEMENT ',A5,'   SOURCE ',A5,'   ---  FLOW RATE = ,',ES12.5,'   SPECIFIC ENTHALPY = ',ES12.5,/,' FNP1 = ',ES12.5,'   FNP2 = ',ES12.5,'   FNP3 = ',ES12.5,'   FNP4 = ',ES12.5)";
inline constexpr std::string_view FMT_PHAS_PHASE =
    "(' M=',I2,' NP=',I1,' K=',ES12.5,' VIS=',ES12.5,' D=',ES12.5,' FF=',ES12.5,' FFS=',ES12.5)";
// Takes eight values against the seven of FMT_PHAS_PHASE: DELP comes in before FF and GN stands in
// place of FFS, so the two value lists are not interchangeable.
inline constexpr std::string_view FMT_PHASD_PHASE =
    "(' M=',I2,' NP=',I1,' K=',ES12.5,' VIS=',ES12.5,' D=',ES12.5,' DELP=',ES12.5,' FF=',ES12.5,' GN=',ES12.5)";
inline constexpr std::string_view FMT_PHASF_PHASE =
    "(' M=',I2,' NP=',I1,' kr=',ES12.5,' VIS=',ES12.5,' D=',ES12.5,' FF=',ES12.5,' FFS=',ES12.5,' egffs=',ES12.5)";
inline constexpr std::string_view FMT_PHASF_ITER =
    "(' IG=',I2,'   Pwb=',ES12.5,'   Gwell=',ES12.5,'   Gres=',ES12.5,'   dPwb/dG =',ES12.5,'   RG =',ES12.5)";
// Gres comes before Gwel here, while FMT_PHASF_ITER prints Gwell before Gres; the same value order
// in both would put the two rates under each other's labels.
inline constexpr std::string_view FMT_PHASF_NOCONV =
    "(' at KCYC = ',I7,', element ',A5,' (source ',A5,') no',' convergence for Pwb = ',ES12.5,'   Gres = ',ES12.5,'   Gwel = ',ES12.5)";
inline constexpr std::string_view FMT_WF_G_RANGE =
    "(' &&& WF &&&   g = ',E12.6,' IS OUTSIDE THE RANGE (',E12.6,',',E12.6,')   &&&&&&&&&&')";
// Takes the value and then the two ends of the range, as FMT_WF_G_RANGE does.
inline constexpr std::string_view FMT_WF_H_RANGE =
    "(' &&& WF &&&   h = ',E12.6,' IS OUTSIDE THE RANGE (',E12.6,',',E12.6,')   &&&&&&&&&&')";
inline constexpr std::string_view FMT_WF_EXCEED =
    "(' at KCYC = ',I4,' exceed *WFLO* table data at element ',A5,' (source ',A5,') -- will reduce DELTEX')";

// ---- generation time tables --------------------------------------------------------------
inline constexpr std::string_view FMT_TTAB_RANGE = "(1X,E12.6,' IS OUTSIDE THE RANGE  (',E11.4,',',E11.4,')')";
inline constexpr std::string_view FMT_TTAB_EXCEED =
    "(' AT KCYC = ',I4,' EXCEED GENERATION TIME TABLE AT ELEMENT ',A5,' (SOURCE ',A5,') -- WILL REDUCE DELTE')";

// ---- confining-bed heat exchange ---------------------------------------------------------
inline constexpr std::string_view FMT_QLOSS_NEQ =
    "(' ERRONEOUS CALL TO SUBROUTINE QLOSS',/,' SEMI-ANALYTICAL HEAT EXCHANGE (MOP(15) > 0) IS ONLY AVAILABLE ','FOR NEQ = NK1',/,' RESET MOP(15) TO ZERO AND CONTINUE WITHOUT SEMIANALYTICAL',' HEAT LOSS')";
// The repeat count 131 draws each rule, which with its leading blank is 132 columns wide. Five
// values follow the title, the diffusivity on a line of its own.
inline constexpr std::string_view FMT_QLOSS_PARAMS =
    "(/,/,' ',131('='),/,' PERFORM SEMI-ANALYTICAL HEAT EXCHANGE',' CALCULATION',/,'      THERMAL PARAMETERS ARE:',/,'      TEMPERATURE = ',E12.5,'   HEAT CONDUCTIVITY = ',E12.5,'   DENSITY = ',E12.5,'   SPECIFIC HEAT = ',E12.5,/,'      DIFFUSIVITY = ',E12.5,/,' ',131('='),/,/)";
inline constexpr std::string_view FMT_QLOSS_HEAD = "(' SUBROUTINE QLOSS   -----   (KCYC,ITER) = (',I4,',',I3,')')";
inline constexpr std::string_view FMT_QLOSS_ELEM =
    "(' ELEMENT *',A5,'*   ---   FLOH= ',E12.5,'   QNK1= ',ES12.5,'   AI(N)= ',E12.5,'   TCUR= ',E12.5,'   DQDT= ',E12.5)";
// Lines up under FMT_QLOSS_ELEM: the numbers of PP and FLOH both start in column 32, QQ stands
// under QNK1, and the 22 blanks skip AI(N) to set DPPDT under TCUR. A width changed in one layout
// has to change in the other.
inline constexpr std::string_view FMT_QLOSS_PQ = "(27X,'PP= ',E12.5,'     QQ= ',E12.5,22X,'  DPPDT= ',E12.5)";
/// The history integrals in TABLE: written with one digit before the point, read in any form.
inline constexpr std::string_view FMT_TABLE_WRITE = "(4ES20.13)";
// Four fields of 20 columns make an 80-column line. A negative value such as -1.2345678901234E+05
// fills its field and leaves no blank before it, so the line has to be read by column and both
// widths must agree. The decimal point in the field overrides the 13 on reading. Fourteen digits
// are kept, so a value read back can differ from the stored double in its last digits.
inline constexpr std::string_view FMT_TABLE_READ = "(4E20.13)";

}  // namespace flow_fmt
