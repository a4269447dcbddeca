#pragma once
/// Layouts of the flow print-out (flow.out) and of the flow plot files, as data for the
/// formatted-I/O engine. Layouts used by one routine only stay at the top of its file.
#include <string_view>

// ---- shared by the tables of the print-out -------------------------------------------

/// Rule line: a blank and 131 '@', then a line holding one blank (written with a blank item).
constexpr std::string_view FMT_RULE = "(' ',131('@'),/,A1)";
/// Page heading of the connection table, element table 2 and the source table.
constexpr std::string_view FMT_PAGE_HEAD =
    "(A1,/,10X,A80,//,80X,'KCYC =',I5,'  -  ITER =',I5,'  -  TIME =',ES12.5)";

// ---- time-step header and summary line -------------------------------------------------

constexpr std::string_view FMT_STEP_HEAD =
    "(A1,/,' ',A80,//,10X,'OUTPUT DATA AFTER (',I4,',',I3,')-',I1,'-TIME STEPS',52(' '),'THE TIME IS ',ES12.5,' DAYS')";
constexpr std::string_view FMT_SUMMARY =
    "('  TOTAL TIME     KCYC   ITER  ITERC   KON        DX1M',9X,'DX2M',9X,'DX3M',10X,'MAX. RES.',6X,'NER    KER        DELTEX',/,1X,ES12.5,3I7,I6,5X,3E13.5,2X,E13.5,4X,I4,I6,5X,E13.5)";

// ---- element table 1, without (0) and with (non-zero) permeability modification ---------

constexpr std::string_view FMT_ELEM1_HEAD_0 =
    "(A1,'ELEM.  INDEX   P',9X,'T',7X,'SG',10X,'SS',9X,'XNACL',7X,'YH2OG',7X,'XCO2aq',7X,'PCAP',7X,'k-red.',6X,'DG',7X,'DL')";
constexpr std::string_view FMT_ELEM1_PAGE_0 =
    "(A1,/,' ELEM.  INDEX   P',9X,'T',7X,'SG',10X,'SS',9X,'XNACL',7X,'YH2OG',7X,'XCO2aq',7X,'PCAP',7X,'k-red.',6X,'DG',7X,'DL')";
constexpr std::string_view FMT_ELEM1_UNITS_0 =
    "(14X,'(Pa)',4X,'(deg-C)',64X,'(Pa)',6X,'       ',3X,'(kg/m3)',4X,'(kg/m3)',/)";
constexpr std::string_view FMT_ELEM1_LINE_0 = "(1X,A5,I6,1X,E11.5,1X,F6.2,7(1X,E11.5),F8.2,2X,F8.2)";

constexpr std::string_view FMT_ELEM1_HEAD_PM =
    "(A1,'ELEM.  INDEX   P',9X,'T',7X,'SG',10X,'SS',9X,'XNACL',7X,'YH2OG',7X,'XCO2aq',7X,'PCAP',7X,'k-red.',5X,'DG',4X,'PER.MOD.')";
constexpr std::string_view FMT_ELEM1_PAGE_PM =
    "(A1,/,' ELEM.  INDEX   P',9X,'T',7X,'SG',10X,'SS',9X,'XNACL',7X,'YH2OG',7X,'XCO2aq',7X,'PCAP',7X,'k-red.',5X,'DG',4X,'PER.MOD.')";
constexpr std::string_view FMT_ELEM1_UNITS_PM =
    "(14X,'(Pa)',4X,'(deg.C)',64X,'(Pa)',6X,'       ',2X,'(kg/m3)',/)";
constexpr std::string_view FMT_ELEM1_LINE_PM =
    "(1X,A5,I6,1X,E11.5,1X,F6.2,6(1X,E11.5),1X,E10.4,F8.2,1X,E10.4)";

// ---- connection table ------------------------------------------------------------------

constexpr std::string_view FMT_CONN_HEAD =
    "(A1,'ELEM1  ELEM2  INDEX   FLOH',6X,'FLOH/FLOF',7X,'FLOF',7X,'FLO(NaCl)',4X,'FLO(CO2)     ','FLO(GAS)     FLO(aq.)     VEL(GAS)    VEL(LIQ.)')";
constexpr std::string_view FMT_CONN_PAGE =
    "(A1,/,' ELEM1  ELEM2  INDEX   FLOH',6X,'FLOH/FLOF',7X,'FLOF',7X,'FLO(NaCl)',4X,'FLO(CO2)     ','FLO(GAS)     FLO(aq.)     VEL(GAS)    VEL(LIQ.)')";
constexpr std::string_view FMT_CONN_UNITS =
    "(22X,'(W)',8X,'(J/kg)',8X,'(kg/s)',7X,'(kg/s)',7X,'(kg/s)',7X,'(kg/s)',7X,'(kg/s)       (m/s)',7X,'(m/s)',/)";
constexpr std::string_view FMT_CONN_LINE = "(A6,A7,I6,(7(1X,ES12.5)),(2(1X,ES12.5)))";

// ---- element table 2 -------------------------------------------------------------------

constexpr std::string_view FMT_ELEM2_HEAD =
    "(A1,'ELEM.  INDEX   X2',10X,'X3',10X,'DX1',9X,'DX2',9X,'DX3',9X,'DX4',8X,'K(GAS)      K(LIQ.)',4X,'VIS(GAS)    VIS(LIQ.)')";
constexpr std::string_view FMT_ELEM2_UNITS = "(111X,'(Pa s)      (Pa s)')";
constexpr std::string_view FMT_ELEM2_LINE = "(1X,A5,I6,10(1X,ES12.5))";

// ---- source table ----------------------------------------------------------------------

constexpr std::string_view FMT_SRC_HEAD =
    "(A1,'ELEMENT SOURCE INDEX      GENERATION RATE','     ENTHALPY     FF(NaCl)     FF(CO2)','      FF(GAS)      FF(aq.)       P(WB)')";
constexpr std::string_view FMT_SRC_PAGE =
    "(A1,/,' ELEMENT SOURCE INDEX      GENERATION RATE','     ENTHALPY     FF(NaCl)     FF(CO2)','      FF(GAS)      FF(aq.)       P(WB)')";
constexpr std::string_view FMT_SRC_UNITS = "(29X,'(kg/s) OR (W)      (J/kg)',59X,'(Pa)',/)";
constexpr std::string_view FMT_SRC_LINE = "(2X,A5,3X,A5,3X,I7,5X,ES12.5,2X,6(1X,ES12.5))";
constexpr std::string_view FMT_SRC_LAYERS = "(' ***** SOURCE  <',A5,'>  ***** ',ES12.5,3X,ES12.6,1X,ES12.6,1X,ES12.6,/)";

// ---- interblock diffusive flows (OUTDF) ------------------------------------------------

constexpr std::string_view FMT_DF_HEAD =
    "(A1,/,10X,A80,//,80X,'KCYC =',I7,'  - ITER =',I5,'  -  TIME =',ES12.5,/,' MASS FLOW RATES (KG/S) FROM DIFFUSION',/)";
constexpr std::string_view FMT_DF_COL1 = "(A1,'ELEM1 ELEM2',10A12)";
constexpr std::string_view FMT_DF_COL1_PAGE = "(A1,/,' ELEM1 ELEM2',10A12)";
constexpr std::string_view FMT_DF_COL2 = "(12X,10('   ',A3,2X,A3,' '),/)";
constexpr std::string_view FMT_DF_LINE = "(1X,A5,1X,A5,(10(1X,ES12.5)))";
constexpr std::string_view FMT_DF_END = "(' ',131('@'))";

// ---- flow plot files (Tecplot ASCII point zones) ---------------------------------------

constexpr std::string_view FMT_VEC_TITLE = "(A45,A51,A24)";
constexpr std::string_view FMT_VEC_VARIABLES = "(A17,2(1X,A10,1X),30(1X,A12,1X))";
constexpr std::string_view FMT_DATA_TITLE = "(A28,A41)";
constexpr std::string_view FMT_DATA_VARIABLES = "(A17,2(1X,A10,1X),27(1X,A12,1X))";
/// Zone line: the time in seconds and the counts of the zone's records.
constexpr std::string_view FMT_ZONE =
    "('Zone T= \"',ES14.8,' sec\"',' I=',I8,' J=',I8,' K=',I8,' F=Point')";
constexpr std::string_view FMT_DATA_RECORD = "(3(1X,ES18.11),1X,25(ES14.6))";
constexpr std::string_view FMT_VEC_RECORD = "(3(1X,ES18.11),1X,28(ES14.6))";

// ---- texts of the plot files -----------------------------------------------------------

constexpr std::string_view VEC_TITLE1 = "Title=\"QUARVENTIS V4.13omp : flowvector.tec: ";
constexpr std::string_view VEC_TITLE2 = "Liq & Gas Fluxes (kg/s/m^2), Pore Velocities (m/s),";
constexpr std::string_view VEC_TITLE3 = " & Heat Fluxes (J/s/m2)\"";
constexpr std::string_view DATA_TITLE1 = "Title=\"QUARVENTIS V4.13omp :";
constexpr std::string_view DATA_TITLE2 = " flowdata.tec: P,T,SAT & Other Variables\"";
constexpr std::string_view VARIABLES_X = "Variables= \"X(m)\"";
constexpr std::string_view VARIABLES_YZ[] = {"\"Y(m)\"", "\"Z(m)\""};
/// Names of the 25 state values of a "flowdata.tec" record.
constexpr std::string_view DATA_NAMES[] = {
    "\"P(Pa)\"",      "\"T(C)\"",       "\"SatGas\"",     "\"SatLiq\"",     "\"SatSalt\"",
    "\"XNaClliq\"",   "\"XH2OGas\"",    "\"XCO2Liq\"",    "\"XH2OLiq\"",    "\"Pcap(Pa)\"",
    "\"DGas_kg/m3\"", "\"DLiq_kg/m3\"", "\"Porosity\"",   "\"Perm_X(m2)\"", "\"Perm_Y(m2)\"",
    "\"Perm_Z(m2)\"", "\"Krel_Gas\"",   "\"Krel_Liq\"",   "\"HGas(J/kg)\"", "\"HLiq(J/kg)\"",
    "\"VisGas_Pas\"", "\"VisLiq_Pas\"", "\"Cp(J/kg/C)\"", "\"TC(W/m/C)\"",  "\"  K-red  \""};
/// Names of the 28 vector values (seven vectors: magnitude, x, y, z) of a "flowvector.tec" record.
constexpr std::string_view VEC_NAMES[] = {
    "\"FluxLiq\"",   "\"FluxLiq_x\"",  "\"FluxLiq_y\"",  "\"FluxLiq_z\"",  "\"PorVelLiq\"", "\"PorVelLiqX\"",
    "\"PorVelLiqY\"", "\"PorVelLiqZ\"", "\"FluxGas\"",    "\"FluxGas_X\"",  "\"FluxGas_Y\"", "\"FluxGas_Z\"",
    "\"PorVelGas\"", "\"PorVelGasX\"", "\"PorVelGasY\"", "\"PorVelGasZ\"", "\"CO2Flux\"",   "\"CO2Flux_X\"",
    "\"CO2Flux_Y\"", "\"CO2Flux_Z\"",  "\"NaClFlux\"",   "\"NaClFlux_X\"", "\"NaClFlux_Y\"", "\"NaClFlux_Z\"",
    "\"HeatFlux\"",  "\"HeatFlux_X\"", "\"HeatFlux_Y\"", "\"HeatFlux_Z\""};

// ---- messages --------------------------------------------------------------------------

constexpr std::string_view MSG_OUTPUT_OPEN =
    "(/,' ***** FILE *',A,'* CANNOT BE OPENED FOR WRITING --- STOP EXECUTION')";
