/*
 * Fixed texts for the output of the chemical input; nothing here runs or holds state. The FMT_
 * strings are Fortran-style formats in parentheses: X gives blanks, a slash a new line, and A, I,
 * F and ES are fields filled in order from the value list of the write. The MSG_ strings are plain
 * words for list output. The number, type and order of the fields in a format are therefore a
 * contract with the write that uses it, and the compiler cannot see a mismatch. The strings follow
 * the order of the input, from the title to the last zones, with a few numeric limits beside their
 * messages.
 */
#pragma once
/// Layouts and texts of the chemistry input (init and its blocks), as chemical.out,
/// runlog.out and the console show them.
#include <string_view>

namespace initfmt {

inline constexpr std::string_view FMT_VERS =
    "(6X,'init     2.4       8 February  2017',6X,'Read and initialize chemical input data')";
inline constexpr std::string_view MSG_READING = "   --> reading chemical input (chemical.inp)";
inline constexpr std::string_view FMT_START_RUNLOG = "(/,' --> start reading chemical input data from chemical.inp',/)";
inline constexpr std::string_view FMT_BANNER = "(' QUARVENTIS V4.13omp : chemical.out')";
inline constexpr std::string_view MSG_NO_CHEMICAL_INP = "Error: chemical.inp does not exist - stop";
// A title of free length, then a rule: 80('-') repeats the quoted dash 80 times on the next line.
inline constexpr std::string_view FMT_TITLE = "(A,/,80('-'))";
inline constexpr std::string_view MSG_DEFINITION = "DEFINITION OF THE GEOCHEMICAL SYSTEM";
inline constexpr std::string_view MSG_PRIMARY = "PRIMARY AQUEOUS SPECIES";
// One integer field, for the refused option. The valid choices 0 and 1 are part of the text, so a
// further database option needs this text extended as well.
inline constexpr std::string_view FMT_BAD_GRID_OPTION =
    "(/,1X,'Error: MOPR(17) =',I3,' selects no thermodynamic database',/,1X,'       (0: the native database, 1: the pressure-temperature grid database) - stop')";
// As above, the valid choices 0 to 4 are spelled out in the text and only the refused value is a
// field.
inline constexpr std::string_view FMT_BAD_PITZER_OPTION =
    "(/,1X,'Error: MOPR(21) =',I3,' selects no Pitzer parameter file',/,1X,'       (0: none, 1: the thermodynamic database, 2 to 4: data0.ypf) - stop')";

// ---- primary species
inline constexpr std::string_view FMT_MPRI =
    "(/,1X,'Error: maximum number of component species',/,1X,'(MPRI) was exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_ZERO_CAPACITANCE =
    "(5X,/,'Adsorption species: ',A12,' Selected ','sorption model 1 requires non-zero capacitance')";
inline constexpr std::string_view FMT_MPADS =
    "(5X,/,'Number of primary surface species exceeds',' the maximum allowed (',I2,')/')";
inline constexpr std::string_view FMT_MSURF =
    "(5X,/,'Number of different surfaces exceeds the',' maximum allowed (',I2,')',/)";
// Worded as a warning, not a stop: for species on one surface, the model and capacitance read last
// replace those read before.
inline constexpr std::string_view FMT_SAME_SURFACE =
    "(5X,'!!!! Species tied to same surface must use',' same adsorption model/capacitance',/,'!!!! Last input values will replace previous inputs')";
// Needs four values: surface name, a label of up to 30 characters, a real and the model number.
// FMT_SURFACE_ECHO_CAP is the same layout with the capacitance appended and needs five, so the two
// cannot share one value list.
inline constexpr std::string_view FMT_SURFACE_ECHO =
    "(5X,'Surface species linked to: ',A20,/,5X,A30,ES10.3,' Adsorption model=',I2)";
inline constexpr std::string_view FMT_SURFACE_ECHO_CAP =
    "(5X,'Surface species linked to: ',A20,/,5X,A30,ES10.3,' Adsorption model=',I2,' Constant capacitance (F/m2)=',ES10.3)";
// At 28 characters this label fits the A30 field of the two surface echoes; a text above 30
// characters would be cut there.
inline constexpr std::string_view MSG_SITE_DENSITY = "Site density (mol_sites/m2)=";
// Carries the order rule of the list, aqueous species before surface species, with one field for
// the name that breaks it.
inline constexpr std::string_view FMT_AQUEOUS_AFTER_SURFACE =
    "(/,1X,'Error: the aqueous primary species ',A20,' follows a surface primary species',/,1X,'       (list the aqueous primary species first) - stop')";
inline constexpr std::string_view FMT_PRI_TWICE =
    "(/,1X,'Error: the primary species ',A20,' is listed twice in chemical.inp - stop')";
inline constexpr std::string_view FMT_PRI_DONE = "(/,'   finished reading all primary species')";
inline constexpr std::string_view FMT_NPRI = "('   total primary species     npri = ',I3)";
inline constexpr std::string_view FMT_NPAQ = "('     aqueous primary species npaq = ',I3)";
inline constexpr std::string_view FMT_NPADS = "('     surface primary species npads= ',I3,/)";

// ---- aqueous kinetics, complexes, gases, surface complexes, Kd
inline constexpr std::string_view MSG_AQKIN = "AQUEOUS KINETICS";
// read_aqkin_block echoes the count with this before checking it, so chemical.out shows the number
// as given. An input of -2 appears here as -2, while FMT_NTRX later reports the 0 that is used.
inline constexpr std::string_view FMT_NTRX_ECHO = "(I3)";
// Ends in a comma because the list output puts the limit, MTRX, right after it.
inline constexpr std::string_view MSG_NTRX_MAX = "number of aqueous kinetic reactions exceeds max of,";
inline constexpr std::string_view FMT_BLANK = "(1X)";
inline constexpr std::string_view FMT_AQKIN_DONE = "('   finished reading aqueous kinetics')";
inline constexpr std::string_view FMT_NTRX = "('   ntrx = ',I3,/)";
inline constexpr std::string_view MSG_COMPLEXES = "AQUEOUS COMPLEXES";
inline constexpr std::string_view FMT_MAQX =
    "(/,1X,'Error: maximum number of secondary species',/,1X,'(MAQX) was exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_AQX_DONE = "('   finished reading secondary species')";
inline constexpr std::string_view FMT_NAQX = "('   naqx = ',I3,/)";
// Written by read_complex_block when the block named no complex; it then follows the line that
// reports naqx = 0.
inline constexpr std::string_view FMT_AQX_AUTO =
    "(1X,'AQUEOUS COMPLEXES will be automatically',' selected from the thermodynamic database',/)";
inline constexpr std::string_view MSG_GASES = "GASES";
inline constexpr std::string_view FMT_MGAS =
    "(/,1X,'Error: maximum number of gases (mgas) was',/,1X,' exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_GAS_DONE = "('   finished reading gases')";
inline constexpr std::string_view FMT_NGAS = "('    ngas  = ',I3,/)";
inline constexpr std::string_view MSG_SURFACE = "SURFACE COMPLEXES";
inline constexpr std::string_view FMT_MADS =
    "(/,1X,'Error: maximum number of ads. species (mads)',/,1X,'was exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_ADS_DONE = "('   finished reading surface complexes')";
inline constexpr std::string_view FMT_NADS = "('    nads  = ',I3,/)";
// Unlike the text for aqueous complexes, this one also needs a surface primary species: with npads
// = 0 there is nothing to form surface complexes from, and read_surface_complex_block stays
// silent.
inline constexpr std::string_view FMT_ADS_AUTO =
    "(1X,'Surface complexes will be automatically',' selected from the thermodynamic database',/)";
inline constexpr std::string_view MSG_KD = "SPECIES AND GASES WITH KD AND DECAY";
inline constexpr std::string_view FMT_KD_HEAD = "('Species',10X,'Decay const.(1/s)',4X,'Th. decay a      Th. decay b')";
// The group 3(ES12.5,5X) is repeated for the decay constant and its two thermal coefficients. The
// name fills columns 1 to 20 and the numbers 21 to 32, 38 to 49 and 55 to 66, below the heads of
// FMT_KD_HEAD.
inline constexpr std::string_view FMT_KD_ECHO = "(A20,3(ES12.5,5X))";
inline constexpr std::string_view FMT_MKDD =
    "(/,1X,'Error: maximum number of species with',' kd/decay was exceeded.',/,1X,'Current max= ',I3)";
inline constexpr std::string_view FMT_KD_DONE = "('   finished reading kd/decay species')";
inline constexpr std::string_view FMT_NKDD = "('    nkdd  = ',I3,/)";
// Has no field for the name. read_kd_block writes it after the whole block has been echoed, so the
// names to compare stand above it in chemical.out.
inline constexpr std::string_view FMT_KD_UNKNOWN =
    "(1X,'Error: The Kd species name is not found',' in the primary species or gases list')";

// ---- database
inline constexpr std::string_view FMT_DB_START =
    "(/,5X,'Temporarily stop reading chemical.inp to read',' thermodynamic database....')";
inline constexpr std::string_view FMT_DB_BACK = "(5X,'....back to reading chemical.inp')";

// ---- exchange
inline constexpr std::string_view MSG_EXCHANGE = "EXCHANGEABLE CATIONS";
inline constexpr std::string_view FMT_NXSITE = "(5X,'Number of exchangeable sites: ',I3)";
inline constexpr std::string_view FMT_MODXSL =
    "(5X,'Model for exchange dependence on water',' saturation: Mod_Xsl =',I3)";
inline constexpr std::string_view FMT_MODXSL1 = "(10X,'=1: Simply divide by water saturation ')";
inline constexpr std::string_view FMT_MODXSL2 = "(10X,'=2: Only the wetted proportion ')";
inline constexpr std::string_view FMT_MXSITES =
    "(/,1X,'Error: Maximum number of exchanged sites ',/,1X,'(MXsites) was exceeded.  Current MXsites= ',I3)";
inline constexpr std::string_view FMT_NO_SITES =
    "(/,1X,'Error: the number of exchangeable sites must be at least 1, it is ',I3,' - stop')";
inline constexpr std::string_view FMT_EXC_HEAD = "(15X,'master     convention    selectivity')";
inline constexpr std::string_view FMT_MEXC =
    "(/,1X,'Error: maximum number of exchanged species ',/,1X,'(MEXC) was exceeded.  Current MEXC= ',I3)";
inline constexpr std::string_view FMT_EXC_ECHO = "(1X,A17,I3,11X,I3,10X,5F6.2)";
inline constexpr std::string_view FMT_EXC_NOT_PRIMARY = "('Exchange species not in list of components: ',A20)";
// Exchange sites carry negative charge and hold positive ions, hence the refusal of a species that
// is no cation.
inline constexpr std::string_view MSG_EXC_NOT_CATION = "error selecting a non cation for exchange";
inline constexpr std::string_view MSG_EXC_NO_MASTER = "error not selecting a master exchanged species";
inline constexpr std::string_view MSG_EXC_CONVENTION = "convention index assumed= ";
inline constexpr std::string_view FMT_EXC_MASTER_COEF = "(/,/,/,3X,'error:check exchange coef.for primary ads.')";
// Zero is refused together with negative values: a selectivity is an equilibrium coefficient, and
// its logarithm or reciprocal would not exist at 0.
inline constexpr std::string_view FMT_EXC_SELECTIVITY =
    "(/,1X,'Error: the selectivity of the exchanged species ',A20,' on site',I2,' must be above 0 - stop')";
inline constexpr std::string_view FMT_EXC_DONE = "('   finished reading exchanged species')";
inline constexpr std::string_view FMT_NEXC = "('    nexc  = ',I3,/)";

// ---- completion
inline constexpr std::string_view FMT_UPPER_DONE =
    "(/,1X,'Finished reading upper part of chemical.inp',/,1X,'SUMMARY OF THERMODYNAMIC DATA FOR THE CHEMICAL SYSTEM',/)";

// ---- zone blocks, waters and mineral zones
inline constexpr std::string_view FMT_ZONE_RULE = "(/,80('-'))";
inline constexpr std::string_view MSG_WATERS = "INITIAL AND INJECTION WATER TYPES";
inline constexpr std::string_view FMT_MBOUND =
    "(/,1X,'Error: MBOUND(parameter of adjustable array)',/,1X,'  should be greater than____',I4)";
// 2I5 takes both counts, initial waters first and injection waters second, as the sentence names
// them.
inline constexpr std::string_view FMT_NEGATIVE_WATERS =
    "(/,1X,'Error: the numbers of initial and injection waters must not be negative:',2I5,' - stop')";
inline constexpr std::string_view FMT_NO_WATER_SPECIES =
    "(/,1X,'Error: a water cannot be speciated without the primary species h2o - stop')";
inline constexpr std::string_view FMT_INITIAL_WATER = "(1X,'Initial Water Type = ',I3)";
inline constexpr std::string_view FMT_INITIAL_WATER_ROCK = "(1X,'Initial Water Type and Rock Name= ',I3,2X,A5)";
inline constexpr std::string_view FMT_INJECTION_WATER = "(1X,'Injection Water Type = ',I3)";
inline constexpr std::string_view FMT_WATER_TP = "(1X,'water temperature (C)= ',F8.3,/,1X,'water pressure (bar) = ',F8.3)";
inline constexpr std::string_view FMT_WATER_HEAD = "(10X,'icon',8X,'guess',12X,'ctot',9X,'fix   log(Q/K)')";
// The line fills 80 columns exactly: name 1 to 15, icon 16 to 17, guess 22 to 32, total 37 to 47,
// fixing mineral or gas 50 to 69, log(Q/K) 71 to 80. Widening a field pushes the line past the 80
// dashes of the rules and away from FMT_WATER_HEAD.
inline constexpr std::string_view FMT_WATER_ECHO = "(A15,I2,4X,ES11.4,4X,ES11.4,2X,A20,1X,ES10.3)";
inline constexpr std::string_view MSG_WATER_COMPOSITION = "water composition: ";
inline constexpr std::string_view MSG_ICON2 = "icon=2";
// This text and several below begin with a blank because they continue a line after another item,
// such as a species name. Keep the blank, or the words run together.
inline constexpr std::string_view MSG_NO_FIX = " cannot find mineral or gas specified to fix this species";
inline constexpr std::string_view MSG_FIXED_BY = "fixed by ";
inline constexpr std::string_view MSG_FIX_LACKS = " the mineral or gas specified does not contain ";
inline constexpr std::string_view MSG_NOT_PRIMARY = " is not a primary species of the chemical system";
// Ends in "it is" so that the offending value can follow as the next list item; the texts on
// guess, pH, total and activity are built the same way.
inline constexpr std::string_view MSG_BAD_ICON = " icon must be 0 to 5; it is";
inline constexpr std::string_view MSG_NO_MW = " icon=0 (mg/L) needs a molecular weight; the database gives none";
// Totals are referred to an amount of water by division, which a total of 0 for h2o rules out.
inline constexpr std::string_view MSG_WATER_TOTAL_ZERO =
    " icon=1: the total given for h2o is 0, so the totals cannot be referred to it";
inline constexpr std::string_view MSG_BAD_GUESS = " the guess of a primary species must be above 0; it is";
// For h+ the icon 0 value is a pH and not mg/L. The limits -2 and 16 are written into this text as
// well as into PH_MIN and PH_MAX, so change them together.
inline constexpr std::string_view MSG_BAD_PH = " icon=0: the pH of h+ must lie between -2 and 16; it is";
inline constexpr std::string_view MSG_NEGATIVE_TOTAL = " the total concentration must not be negative; it is";
inline constexpr std::string_view MSG_BAD_ACTIVITY = " icon=3: the activity must be above 0; it is";
// As activities of h+, 10 to the power -pH, these limits span 100 down to 1e-16.
inline constexpr double PH_MIN = -2.0, PH_MAX = 16.0;  ///< pH of a water given by icon 0
// FMT_WATER_T_RANGE has fields for both limits, so a new range needs no change of its text as long
// as the numbers fit F5.1 and F6.1.
inline constexpr double T_WATER_MIN = 1.0, T_WATER_MAX = 350.0;  ///< water temperatures [deg C]
// Five values in this order: two integers for the water, the temperature given, then the lower and
// the upper limit. The present limits print as 1.0 and 350.0.
inline constexpr std::string_view FMT_WATER_T_RANGE =
    "(/,1X,'Error: water',I4,' (number',I5,') is given the temperature',ES12.4,' C;',/,1X,'       a water must lie between',F5.1,' and',F6.1,' C - stop')";
inline constexpr std::string_view MSG_NPRI_ZONE = "error in number of primary species in zone=";
// Neighbouring quoted pieces print without a gap, so the blanks inside the quotes are what
// separates the words.
inline constexpr std::string_view FMT_WATER_NONCONV =
    "(/,2X,'ERROR (convergence problem in initialization ','of water composition)',/,2X,'   Please adjust convergence',' criteria regarding chemical iteration',/,2X,' and initial',' guess of concentration of primary species')";
inline constexpr std::string_view MSG_STIMAX = " Maximum ionic strength (stimax) exceeded";
inline constexpr std::string_view FMT_N_INITIAL = "(/,5X,' Number of initial waters:    ',I3)";
inline constexpr std::string_view FMT_N_INJECTION = "(5X,' Number of injection waters: ',I3,/)";

inline constexpr std::string_view MSG_MINERAL_ZONES = "INITIAL MINERAL ZONES";
inline constexpr std::string_view FMT_MINZONE_ROCK = "(/,1X,'MINERAL ZONE & ROCK NAME = ',I3,2X,A5)";
inline constexpr std::string_view FMT_MINZONE = "(/,'MINERAL ZONE= ',I3)";
inline constexpr std::string_view FMT_MINZONE_HEAD = "('# mineral         vol.frac.    equil/kinetic')";
// A12 shows the first 12 characters of a longer name, so two names that differ only after that
// look alike in this message.
inline constexpr std::string_view FMT_MINERAL_UNKNOWN =
    "(/,5X,'Mineral ',A12,' is not included',' in the list of minerals for the system')";
// The closing 0 is literal text, not a field: it is the equilibrium mark of the last column in
// FMT_MINZONE_HEAD. FMT_MINZONE_KIN differs only in printing 1, so choosing the format chooses the
// mark.
inline constexpr std::string_view FMT_MINZONE_EQ = "(A20,ES12.5,'    0')";
inline constexpr std::string_view FMT_MINZONE_KIN = "(A20,ES12.5,'    1')";
// A line of numbers without a name, two reals and an integer; it can be understood only below the
// line that names its mineral.
inline constexpr std::string_view FMT_MINZONE_KIN2 = "(ES11.4,ES12.5,I5)";
inline constexpr std::string_view FMT_ONE_BLANK = "(A1)";
// Opens with # like the head of the table, which sets both apart from the mineral lines between
// them.
inline constexpr std::string_view FMT_MINZONE_SUM = "('# Sum of mineral volume fractions in zone: ',ES12.5)";
inline constexpr std::string_view FMT_N_MINZONES = "(/,5X,'Number of mineral zones: ',I3,/)";

// ---- gas, permeability-porosity, adsorption, Kd and exchange zones
inline constexpr std::string_view MSG_GAS_ZONES = "INITIAL AND INJECTION GAS ZONES";
inline constexpr std::string_view FMT_GAS_ZONE = "(/,1X,'GAS ZONE= ',I3)";
inline constexpr std::string_view FMT_GAS_ZONE_HEAD = "('gas      partial pressure')";
inline constexpr std::string_view FMT_INJ_GAS_ZONE = "(/,1X,'INJECTION GAS ZONE= ',I3)";
inline constexpr std::string_view FMT_INJ_GAS_HEAD = "('gas   mole fraction')";
// The value starts in column 26 and carries no unit or label. Whether it is a partial pressure or
// a mole fraction is told by the head above it, FMT_GAS_ZONE_HEAD or FMT_INJ_GAS_HEAD.
inline constexpr std::string_view FMT_GAS_VALUE = "(A25,ES12.5)";
inline constexpr std::string_view FMT_GAS_UNKNOWN =
    "(/,5X,'Gas ',A12,' is not included',' in the list of gases for the system')";
inline constexpr std::string_view FMT_INJ_GAS_MAX =
    "(/,1X,'Error: maximum number of injection gas zones',/,1X,'was exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_N_GAS_ZONES = "(/,5X,'Number of initial gas zones: ',I3,/)";
inline constexpr std::string_view FMT_N_INJ_GAS_ZONES = "(/,5X,'Number of injection gas zones: ',I3,/)";
inline constexpr std::string_view MSG_PERM_ZONES = "INITIAL PERMEABILITY-POROSITY ZONES";
inline constexpr std::string_view FMT_PERM_ZONE = "(/,1X,'PERMEABILITY ZONE= ',I3)";
inline constexpr std::string_view FMT_PERM_HEAD = "('perm law',8X,'a-par',17X,'b-par')";
inline constexpr std::string_view FMT_PERM_ECHO = "(I3,10X,ES11.4,5X,ES11.4)";
inline constexpr std::string_view FMT_N_PERM_ZONES = "(/,5X,'Total number of permeability zones= ',I3,/)";
inline constexpr std::string_view MSG_ADS_ZONES = "INITIAL SURFACE ADSORPTION ZONES";
// The surface area belongs to the surface, not to the species: where two species on one surface
// give different areas, the later one holds.
inline constexpr std::string_view FMT_ADS_NOTE =
    "(5X,/,'!!!! Note: species tied to same surface must use',' same surface area value (or last input will prevail)')";
inline constexpr std::string_view FMT_ADS_ZONE = "(/,1X,'ADSORPTION ZONE=',I3,' IEQUIL=',I3)";
inline constexpr std::string_view FMT_ADS_HEAD = "(3X,'Surface name',10X,'Units Flag  Surface Area')";
inline constexpr std::string_view FMT_ADS_ECHO = "(A25,5X,I3,5X,ES11.4)";
inline constexpr std::string_view FMT_ADS_UNKNOWN =
    "(5X,'Cannot find the adsorption zone species',A20,' in the list of primary species.  Check this name')";
inline constexpr std::string_view FMT_N_ADS_ZONES = "(/,5X,'Total number of adsorption zones= ',I3,/)";
inline constexpr std::string_view MSG_KD_ZONES = "INITIAL LINEAR EQUILIBRIUM Kd ZONES";
// The 30 is plain text here, so it does not follow a change of the dimension it quotes.
inline constexpr std::string_view MSG_KD_DIMENSION = "Kd zone dimension (30) is not enough";
inline constexpr std::string_view FMT_KD_ZONE = "(/,1X,'Kd ZONE= ',I3)";
// The two units cancel in the product of density and Kd: 2.5 kg/dm**3 times 0.4 l/kg gives the
// pure number 1.
inline constexpr std::string_view FMT_KDZ_HEAD =
    "(1X,'species   solid-density(Sden,kg/dm**3)','  Kd(l/kg=mass/kg solid / mass/l')";
inline constexpr std::string_view FMT_KDZ_ECHO = "(1X,A15,ES11.4,15X,ES11.4)";
// A factor of 1 means that the species travels with the water; below 1 it would run ahead of the
// water, which sorption cannot cause.
inline constexpr std::string_view MSG_KD_RETARDATION = "Error: Retardation factor must be >=1";
inline constexpr std::string_view MSG_KD_NAME = "Error: The Kd species name is not correct";
inline constexpr std::string_view FMT_N_KD_ZONES = "(/,5X,'Total number of Kd zones= ',I3,/)";
inline constexpr std::string_view MSG_EXC_ZONES = "INITIAL ZONES OF CATION EXCHANGE";
// The two units are equal in size: 1 meq per 100 g is 10 meq per kg, that is 0.01 mol of charge or
// 1 cmol per kg.
inline constexpr std::string_view FMT_EXC_ZONE_HEAD = "('zone    ex. capacity(meq/100 g solid or cmol/kg)')";
// Five capacities fit on the line, the same number as the selectivities in FMT_EXC_ECHO.
inline constexpr std::string_view FMT_EXC_ZONE_ECHO = "(1X,I3,11X,5ES11.4)";
inline constexpr std::string_view FMT_N_EXC_ZONES = "(/,5X,'Total number of exchange zones= ',I3,/)";

// ---- end of the file
inline constexpr std::string_view FMT_FINISHED = "(/,/,1X,' --> Finished reading chemical.inp file',/)";
inline constexpr std::string_view MSG_INPUT_COMPLETE = "   --> reading of initial input data complete";

}  // namespace initfmt
