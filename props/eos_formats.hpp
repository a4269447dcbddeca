/*
 * Supplies the printed output of the module as constant text, in the notation of Fortran formats.
 * The FMT_ strings go to fio::write with a list of values that must agree with the edit
 * descriptors in number, order and type, so a layout and its calls change together. Plain texts
 * such as the failure lines go to fio::write_list as items of their own. Nothing here holds state,
 * but the header pieces join into one table and rely on the order in which write_header sends
 * them.
 */
#pragma once
/// Layouts and messages of the fluid-property module EOS: start-up header and option list,
/// conversion of the initial state, phase-change and salt messages, failure exit, dump.
#include <string_view>

namespace eos_fmt {

// ---- version record and trace ----------------------------------------------------------
static constexpr std::string_view FMT_VERSION =
    "(/,6X,'EOS      1.0      27 February  2014',6X,'*SOLVANE* THERMOPHYSICAL PROPERTIES MODULE FOR H2O/NACL','/CO2',/,47X,'high-temperature phase partitioning after Spycher and Pruess, Transp. Porous Media 82 (2010) 173')";
// With KCYC = 12 and ITER = 3 the bracket reads [     12,  3], each number right-justified in its
// field.
static constexpr std::string_view FMT_TRACE =
    "(/,' %%%%%%%%%% E O S %%%%%%%%%% E O S %%%%%%%%%%','  [KCYC,ITER] = [',I7,',',I3,']',/)";

// ---- start-up header ---------------------------------------------------------------------
static constexpr std::string_view FMT_HEAD_1 =
    "(A1,/,' ',131('*'),/,' *',32X,'TARNIK: EQUATION',' OF STATE FOR MIXTURES OF WATER/SODIUM CHLORIDE/CO2',32X,'*',/,' ',131('*'))";
// One digit each for NK, NEQ and NPH and two for NB: the default set prints as (3,4,3, 6). It is
// written before dims_supported() has tested the values.
static constexpr std::string_view FMT_HEAD_2 =
    "(/,'    OPTIONS SELECTED ARE: (NK,NEQ,NPH,NB) = (',3(I1,','),I2,')',/)";
static constexpr std::string_view FMT_HEAD_3 =
    "(26X,'NK  = ',I2,'   - NUMBER OF FLUID COMPONENTS',/,26X,'NEQ = ',I2,'   - NUMBER OF EQUATIONS PER GRID BLOCK',/,26X,'NPH = ',I2,'   - NUMBER OF PHASES THAT CAN BE PRESENT',/,26X,'NB  = ',I2,'   - NUMBER OF SECONDARY PARAMETERS (OTHER THAN',' COMPONENT MASS FRACTIONS)',/,/,19X,'FOR NB = 6, DIFFUSION IS \"OFF\", FOR ','NB = 8, DIFFUSION IS \"ON\"',/)";
// Takes no values. The two sets named here are those dims_supported() accepts, so the text and
// that test must change together. T stays the fourth primary variable in the isothermal set too.
static constexpr std::string_view FMT_HEAD_4 =
    "(/,'    AVAILABLE OPTIONS: (NK,NEQ,NPH,NB)=','(3,4,3,6 OR 8) -WATER, NACL, CO2; NON-ISOTHERMAL;     ',' VAR. (P, XS OR SS+10, X3 OR SG+10, T)',/,39X,'(3,3,3,6 OR 8) -WATER, NACL, CO2; ISOTHERMAL;         ',' VAR. (P, XS OR SS+10, X3 OR SG+10, T)',/,/,4X,'DEFAULT OPTIONS ARE (3,4,3,6) - NON-ISOTHERMAL, DIFFUSION \"OFF\"')";
static constexpr std::string_view FMT_HEAD_5 = "(/,' ',131('*'),/)";
// The added 10 lets the number itself tell which variable it is: X3 = 10.25 is a gas saturation of
// 0.25, while X3 = 0.02 is a CO2 mass fraction.
static constexpr std::string_view FMT_HEAD_6 =
    "(/,' THE PRIMARY VARIABLES ARE',/,'  P   - PRESSURE',/,'  XSM - SALT MASS FRACTION IN TWO-COMPONENT H2O-NaCl (XS)  OR',' SOLID SATURATION  (SS+10.)',/,'  X3  - CO2 MASS FRACTION  OR  SG+10. - GAS PHASE SATURATION',' + 10.',/,'  T   - TEMPERATURE')";
// Opens two boxes side by side that FMT_HEAD_8 continues. The right box ends there, the left one
// in FMT_HEAD_9, so the three must be written in sequence with nothing between them.
static constexpr std::string_view FMT_HEAD_7 =
    "(/,' ',30('*'),40X,57('*'),/,' *         COMPONENTS         *',39X,' *   FLUID PHASE CONDITION        PRIMARY VARIABLES      *',/,' ',30('*'),40X,57('*'),/,' *',28X,'*',40X,'*',55X,'*',/,' *       # 1  -  WATER        *',39X,' *   SINGLE-PHASE GAS           P,     XSM,      X3,   T *',/,' *',28X,'*',40X,'*',55X,'*')";
static constexpr std::string_view FMT_HEAD_8 =
    "(' *       # 2  -  NACL         *',39X,' *   SINGLE-PHASE AQUEOUS       P,     XSM,      X3,   T *',/,' *',28X,'*',40X,'*',55X,'*',/,' *       # 3  -  CO2          *',39X,' *   TWO-PHASE                  P,     XSM,  SG+10.,   T *',/,' *',28X,'*',40X,'*',55X,'*',/,' *       # 4  -  HEAT         *',39X,' ',57('*'),/,' *',28X,'*')";
static constexpr std::string_view FMT_HEAD_9 = "(' ',30('*'),/)";
/// Dimensions the module cannot work with (it is built for the two option sets listed).
static constexpr std::string_view FMT_BAD_DIMS =
    "(/,' THE OPTIONS (NK,NEQ,NPH,NB) = (',3(I2,','),I3,') ARE NOT AVAILABLE IN THIS MODULE')";

// ---- option list -------------------------------------------------------------------------
static constexpr std::string_view FMT_IE_HEAD =
    "(' ',131('*'),/,' *',27X,'ARRAY *IE* ',' ALLOWS TO MAKE CHOICES AMONG DIFFERENT EOS OPTIONS',40X,'*',/,' ',131('*'),/)";
static constexpr std::string_view FMT_IE_1_11 =
    "(' ','   IE(1)  =',I2,': *** NUMBER OF ADDITIONAL RECORDS READ IN',' DATA BLOCK SELEC.',/,/,'    IE(11) =',I2,': *** ALLOWS CHOICE OF DEPENDENCE OF ','PERMEABILITY ON ACTIVE FLOW POROSITY.',/,11X,'= 0: PERMEABILITY DOES NOT VARY WITH FLOW POROSITY.',/,11X,'= 1: PERMEABILITY VARIES AS PHIF**FE(1).',/,11X,'= 2: SERIES FRACTURE MODEL.',/,11X,'= 3: SERIES TUBE MODEL.',/)";
// In the two-phase state choice 1 acts only together with IE(16) = 1; with other values of IE(16)
// par_two keeps the gas composition from PVTCX.
static constexpr std::string_view FMT_IE_12 =
    "(' ','   IE(12) =',I2,': *** ALLOWS CHOICE OF',' MODEL FOR WATER SOLUBILITY IN CO2.',/,11X,'= 0: SPYCHER AND PRUESS (2005) PARTITIONING MODEL (GEOCHIM. COSMOCHIM. ACTA 69, 3309).',/,11X,'= 1: EVAPORATION MODEL (WATER DENSITY IN GAS BASED',' ON DENSITY OF VAPOR IN EQUILIBRIUM WITH BRINE).',/)";
static constexpr std::string_view FMT_IE_13 =
    "(' ','   IE(13) =',I2,': *** Allows choice of',' dependence of brine density on dissolved CO2.',/,11X,'= 0: brine density varies with dissolved CO2, according to',' the correlation for CO2 molar volume in solution',/,15X,'of Garcia (2001), Density of aqueous solutions of CO2, LBNL-49023',/,11X,'= 1: brine density is independent of CO2',' concentration.',/)";
static constexpr std::string_view FMT_IE_14 =
    "(' ','   IE(14) =',I2,': *** ALLOWS CHOICE OF TREATMENT OF',' THERMOPHYSICAL PROPERTIES DEPENDENCE ON SALT CONTENT.',/,11X,'= 0: FULL DEPENDENCE (DEFAULT).',/,11X,'= 1 or larger: SUPPRESS ALL ','PROPERTY DEPENDENCE ON SALINITY, EXCEPT FOR SALT SOLUBILITY AND',' BRINE ENTHALPY.',/,15X,'(i.e., suppress salinity effects on brine density, viscosity, and enthalpy, and on heat of CO2 dissolution)',/)";
static constexpr std::string_view FMT_IE_15 =
    "(' ','   IE(15) =',I2,': *** ALLOWS CHOICE OF CORRELATION FOR ',' BRINE ENTHALPY.',/,11X,'= 0: Lorenz et al. (2000).',/,11X,'= 1: MICHAELIDES (1981).',/,11X,'= 2: published correlation of 1978 (polynomial in deg F and salt mass fraction).',/)";
// Value 1 takes the gas properties from NCG, other values from GASPROP. The absent gas of the
// aqueous state uses NCG whatever the choice.
static constexpr std::string_view FMT_IE_16 =
    "(' ','   IE(16) =',I2,': *** allows choice of mutual solubility model',' for low temperature.',/,11X,'= 0: Default',/,11X,'= 1: Exactly the same as implemented in BRIMA',/,11X,'= 2: gas density and enthalpy from the Redlich-Kwong equation of state of Spycher and Pruess (2010)',/)";
static constexpr std::string_view FMT_IE_END = "(/,' ',131('*'),/)";

// ---- conversion of the initial state -----------------------------------------------------
static constexpr std::string_view TXT_GAS_SALT_1 = "dissolved salt in the pure gas cell:";
// Ends the line begun by TXT_GAS_SALT_1 and the element name. This is a notice, not an error: X2
// becomes 0 and the conversion goes on.
static constexpr std::string_view TXT_GAS_SALT_2 = " forced to be zero";
// Reached by X2 from 1 to 1.5, which passes the range test because the solid-saturation form is
// recognised only above 1.5. The element name comes before the value here, the reverse of the two
// range messages below.
static constexpr std::string_view FMT_BAD_XS =
    "(' erroneous initial conditions at element *',A5,'* --- salt mass fraction xs = ',E20.13)";
static constexpr std::string_view FMT_BAD_X2_RANGE =
    "(' PRIMARY VARIABLE XSM = ',ES12.5,' AT ELEMENT *',A5,'* IS OUTSIDE ITS RANGES:',/,' XS (0 <= XSM < 1),',' A NaCl MOLALITY (XSM < 0) OR SS+10. (10 <= XSM <= 11)')";
// A value that is not a number also ends here, since the test is written as not (X3 >= 0). X3 = 3
// passes as pure gas, X3 = 7 is refused.
static constexpr std::string_view FMT_BAD_X3_RANGE =
    "(' PRIMARY VARIABLE X3 = ',ES12.5,' AT ELEMENT *',A5,'* IS OUTSIDE ITS RANGES:',/,' THE CO2 MASS FRACTION',' (0 <= X3 <= 1; 1 < X3 < 5 IS TAKEN AS PURE GAS) OR SG+10. (10 <= X3 <= 11)')";
// X2 = 10.4 with X3 = 10.7 gives 0.4 + 0.7 = 1.1 and is refused. The remaining elements are still
// checked, so one run can list several bad elements.
static constexpr std::string_view FMT_BAD_SUM =
    "(' INPUT PRIMARY VARIABLES SPECIFIED AT ELEMENT *',A5,'* ARE NOT CONSISTENT:',/,' THE SUM OF SOLID AND GAS SATURA','TION = ',E20.13,' EXCEEDS 1.',/)";
// Gas conditions mean X3 at or above 1 - yg in mass-fraction form. Dissolved salt up to 2e-8 is
// tolerated, and solid salt given as SS+10 is allowed.
static constexpr std::string_view FMT_BAD_GAS_SALT =
    "(' SPECIFICATION OF SALT MASS FRACTION XSM = ',ES12.5,' AT ELEMENT ','*',A5,'* IS ERRONEOUS: THE ELEMENT IS IN GAS CONDITIONS')";
// Shows the primary variables after the conversion, not as they were read. The same call chooses
// between this layout and FMT_CONV_NEXT, so both must take the element name and then four reals.
static constexpr std::string_view FMT_CONV_FIRST =
    "(/,' Found non-standard primary variables and ','performed conversion to internal useage',/,' List converted',' variables for first ten occurrences',/,/,' ELEMENT *',A5,'*  --- ',4(1X,ES20.13))";
static constexpr std::string_view FMT_CONV_NEXT = "(' ELEMENT *',A5,'*  --- ',4(1X,ES20.13))";
// Counts the converted elements beyond the ten listed as well; not written when the count is zero.
static constexpr std::string_view FMT_CONV_TOTAL = "(/,' A total of',I4,' elements were converted')";
static constexpr std::string_view FMT_CHECK_PV = "(/,' CHECK PRIMARY VARIABLE GIVEN IN INPUT',/)";
static constexpr std::string_view FMT_ERR_INIT =
    "(' }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}',11X,'STOP EXECUTION----------')";
// The names follow the order of the values in the call. This line goes to standard output, whereas
// the failure exit that follows writes to flow.out.
static constexpr std::string_view TXT_PVTCX_FAIL = "failed in call PVTCX:tx,px,xs,xl,yg,n=";

// ---- element evaluation ------------------------------------------------------------------
static constexpr std::string_view FMT_PV_HEAD = "(/,' PRIMARY VARIABLES',/)";
static constexpr std::string_view FMT_PV_ELEM = "(' AT ELEMENT *',A5,'* --- ',1(7(2X,ES12.5)))";
static constexpr std::string_view TXT_T_STARS = "****************************";
// Messages of the element evaluation may arise on several threads. They are held and written in
// element order; if a wave fails they are discarded and produced again by the evaluation on one
// thread, so none appears twice.
static constexpr std::string_view FMT_EXCESS_SALT =
    "(' >>>>EXCESSIVE NACL MASS FRACTION INCREASE :','  XX(2)=',ES12.5,' =======PRECIPITATION STARTS AT ELEMENT *',A5,'*')";
static constexpr std::string_view FMT_LIQ_EVOLVES =
    "(' $$$$$$$$ LIQUID PHASE EVOLVES AT ELEMENT *',A5,'*  $$$$$    X3 = ',ES12.5,'  Y2M = ',ES12.5)";
static constexpr std::string_view FMT_GAS_EVOLVES =
    "(' $$$$$$$$$$$ GAS PHASE EVOLVES AT ELEMENT *',A5,'*  $$$$$',3X,' X3 = ',ES12.5,'   XCO2aq = ',ES12.5,' PX = ',ES12.5,' PA')";
static constexpr std::string_view FMT_GAS_GOES =
    "(' $$$$$$$$ GAS PHASE DISAPPEARS AT ELEMENT *',A5,'*  $$$$$    SG = ',ES12.5)";
static constexpr std::string_view FMT_LIQ_GOES =
    "(' $$$$$ LIQUID PHASE DISAPPEARS AT ELEMENT *',A5,'*  $$$$$    SG = ',ES12.5)";
static constexpr std::string_view FMT_PRECIP =
    "(' ======== PRECIPITATION STARTS AT (gas) ELEMENT *',A5,'*',2X,'=====    XS = ',ES12.5,'      XEQ = ',ES12.5)";
static constexpr std::string_view FMT_DISSOLVE =
    "(' ====== SOLID PHASE DISAPPEARS AT (gas) ELEMENT *',A5,'*',2X,'=====    XS = ',ES12.5,'      XEQ = ',ES12.5)";
// The four values are the working primary variables handed to eos_failure_exit, which stops the
// run only at KC = 0.
static constexpr std::string_view FMT_CANNOT =
    "(' +++++++++   CANNOT FIND PARAMETERS AT ELEMENT *',A5,'*          XX(M) =',4(1X,ES12.5))";
static constexpr std::string_view TXT_SATB_FAIL = "failed in SATB";
// Three pairs of label and value; a label shorter than six characters is padded on the left, a
// longer one loses its end.
static constexpr std::string_view FMT_SATB_FAIL = "(3(A6,ES14.7))";
static constexpr std::string_view TXT_SAT_FAIL = "failed in sat";
static constexpr std::string_view TXT_COBRI_FAIL = "failed in COBRI";

// ---- dump of the secondary parameters ------------------------------------------------------
static constexpr std::string_view FMT_DUMP_HEAD = "(/,' SECONDARY PARAMETERS')";
// The salt fraction counts dissolved and solid NaCl but leaves out CO2: with ss = 0.1 at 2160 and
// CO2-free liquid of saturation 0.9, density 1000 and salt fraction 0.1 it is (216 + 90)/(900 +
// 216), about 0.274. The CO2 fraction covers gas and liquid without the solid. The outer group
// 1(...) makes further values continue ten to a line without repeating the heading.
static constexpr std::string_view FMT_DUMP_ELEM =
    "(/,' ELEMENT *',A5,'* ... MASS FRACTIONS: salt in two-component system water-salt is',ES12.5,';',10X,' CO2 in fluid is',ES12.5,/,1(10(1X,ES12.5)))";
// Carries the sets after the first: their values at MOP(5) = 8, and above 8 the difference
// quotients against set 1. A word going from 1000 to 1001 for an increment of 100 prints as 0.01.
static constexpr std::string_view FMT_DUMP_SET = "(/,1(10(1X,ES12.5)))";

}  // namespace eos_fmt
