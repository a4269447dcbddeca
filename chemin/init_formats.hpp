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
inline constexpr std::string_view FMT_TITLE = "(A,/,80('-'))";
inline constexpr std::string_view MSG_DEFINITION = "DEFINITION OF THE GEOCHEMICAL SYSTEM";
inline constexpr std::string_view MSG_PRIMARY = "PRIMARY AQUEOUS SPECIES";
inline constexpr std::string_view FMT_NO_GRID_DB =
    "(/,1X,'Error: the pressure-temperature grid database (MOPR(17) =',I3,') is not available in',' this version',/,1X,'       set MOPR(17) = 0 to use the native thermodynamic database - stop')";
inline constexpr std::string_view FMT_NO_PITZER =
    "(/,1X,'Error: the Pitzer activity model (MOPR(21) =',I3,') is not available in this version',/,1X,'       set MOPR(21) = 0 to use the extended Debye-Hueckel model - stop')";

// ---- primary species
inline constexpr std::string_view FMT_MPRI =
    "(/,1X,'Error: maximum number of component species',/,1X,'(MPRI) was exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_ZERO_CAPACITANCE =
    "(5X,/,'Adsorption species: ',A12,' Selected ','sorption model 1 requires non-zero capacitance')";
inline constexpr std::string_view FMT_MPADS =
    "(5X,/,'Number of primary surface species exceeds',' the maximum allowed (',I2,')/')";
inline constexpr std::string_view FMT_MSURF =
    "(5X,/,'Number of different surfaces exceeds the',' maximum allowed (',I2,')',/)";
inline constexpr std::string_view FMT_SAME_SURFACE =
    "(5X,'!!!! Species tied to same surface must use',' same adsorption model/capacitance',/,'!!!! Last input values will replace previous inputs')";
inline constexpr std::string_view FMT_SURFACE_ECHO =
    "(5X,'Surface species linked to: ',A20,/,5X,A30,ES10.3,' Adsorption model=',I2)";
inline constexpr std::string_view FMT_SURFACE_ECHO_CAP =
    "(5X,'Surface species linked to: ',A20,/,5X,A30,ES10.3,' Adsorption model=',I2,' Constant capacitance (F/m2)=',ES10.3)";
inline constexpr std::string_view MSG_SITE_DENSITY = "Site density (mol_sites/m2)=";
inline constexpr std::string_view FMT_AQUEOUS_AFTER_SURFACE =
    "(/,1X,'Error: the aqueous primary species ',A20,' follows a surface primary species',/,1X,'       (list the aqueous primary species first) - stop')";
inline constexpr std::string_view FMT_PRI_DONE = "(/,'   finished reading all primary species')";
inline constexpr std::string_view FMT_NPRI = "('   total primary species     npri = ',I3)";
inline constexpr std::string_view FMT_NPAQ = "('     aqueous primary species npaq = ',I3)";
inline constexpr std::string_view FMT_NPADS = "('     surface primary species npads= ',I3,/)";

// ---- aqueous kinetics, complexes, gases, surface complexes, Kd
inline constexpr std::string_view MSG_AQKIN = "AQUEOUS KINETICS";
inline constexpr std::string_view FMT_NTRX_ECHO = "(I3)";
inline constexpr std::string_view MSG_NTRX_MAX = "number of aqueous kinetic reactions exceeds max of,";
inline constexpr std::string_view FMT_BLANK = "(1X)";
inline constexpr std::string_view FMT_AQKIN_DONE = "('   finished reading aqueous kinetics')";
inline constexpr std::string_view FMT_NTRX = "('   ntrx = ',I3,/)";
inline constexpr std::string_view MSG_COMPLEXES = "AQUEOUS COMPLEXES";
inline constexpr std::string_view FMT_MAQX =
    "(/,1X,'Error: maximum number of secondary species',/,1X,'(MAQX) was exceeded.  Current max= ',I3)";
inline constexpr std::string_view FMT_AQX_DONE = "('   finished reading secondary species')";
inline constexpr std::string_view FMT_NAQX = "('   naqx = ',I3,/)";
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
inline constexpr std::string_view FMT_ADS_AUTO =
    "(1X,'Surface complexes will be automatically',' selected from the thermodynamic database',/)";
inline constexpr std::string_view MSG_KD = "SPECIES AND GASES WITH KD AND DECAY";
inline constexpr std::string_view FMT_KD_HEAD = "('Species',10X,'Decay const.(1/s)',4X,'Th. decay a      Th. decay b')";
inline constexpr std::string_view FMT_KD_ECHO = "(A20,3(ES12.5,5X))";
inline constexpr std::string_view FMT_MKDD =
    "(/,1X,'Error: maximum number of species with',' kd/decay was exceeded.',/,1X,'Current max= ',I3)";
inline constexpr std::string_view FMT_KD_DONE = "('   finished reading kd/decay species')";
inline constexpr std::string_view FMT_NKDD = "('    nkdd  = ',I3,/)";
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
inline constexpr std::string_view MSG_EXC_NOT_CATION = "error selecting a non cation for exchange";
inline constexpr std::string_view MSG_EXC_NO_MASTER = "error not selecting a master exchanged species";
inline constexpr std::string_view MSG_EXC_CONVENTION = "convention index assumed= ";
inline constexpr std::string_view FMT_EXC_DONE = "('   finished reading exchanged species')";
inline constexpr std::string_view FMT_NEXC = "('    nexc  = ',I3,/)";

// ---- completion
inline constexpr std::string_view FMT_UPPER_DONE =
    "(/,1X,'Finished reading upper part of chemical.inp',/,1X,'SUMMARY OF THERMODYNAMIC DATA FOR THE CHEMICAL SYSTEM',/)";

}  // namespace initfmt
