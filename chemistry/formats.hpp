/*
 * Fortran-style layouts and plain message texts, held as compile-time constants with no logic. The
 * FMT_ strings are parenthesised edit lists for a formatted write, so the values passed must match
 * their descriptors in number, order and type; the MSG_ strings are bare text. Routines such as
 * cs_cp and dh_hkf81 hand their version record to QV_VERSION on entry. The views point at string
 * literals, so nothing owns or frees them, and inline lets several sources include the header
 * without duplicate definitions.
 */
#pragma once
/// Layouts and messages of the geochemical kernel, exactly as VERS, runlog.out and the console
/// show them.
#include <string_view>

// ---- version records
inline constexpr std::string_view FMT_VERS_HKFPAR =
    "(6X,'hkfpar     2.1    12 September  2013',6X,'Assigns data for calculation of Debye-Huckel parameters')";
// The single-quoted parts are literals, so a version record takes no values. Blanks inside the
// quotes are printed, and changing them changes the output.
inline constexpr std::string_view FMT_VERS_DH_HKF81 =
    "(6X,'dh_hkf81 2.3     5 Apr 2016',6X,'Calculate activity coefficient of aqueous species')";
inline constexpr std::string_view FMT_VERS_CS_CP =
    "(6X,'cs_cp    2.2      15 September 2014',6X,'Calculate total concentrations and partial derivatives')";
inline constexpr std::string_view FMT_VERS_CMQ_CP =
    "(6X,'cmq_cp   4.0     05 April  2016',6X,'Calculate saturation indexes of minerals and gases')";
inline constexpr std::string_view FMT_VERS_CMQ_CP_INIT =
    "(6X,'cmq_cp_init 1.1       1 May  2014',6X,'Calculate initial saturation indexes of minerals and gases')";
inline constexpr std::string_view FMT_VERS_ASSIGN =
    "(6X,'assign    3.0     12 September  2013',6X,'Assigns logK values to each reaction')";
// Takes five values in order: a name, a word of up to five characters, the two range limits and
// the temperature used. F8.3 has room for -999.999 to 9999.999; beyond that Fortran prints
// asterisks.
inline constexpr std::string_view FMT_LOGK_RANGE =
    "(1X,A20,' log K asked for ',A5,' the temperature range of the thermodynamic database (',F8.3,' to',F8.3,' C);',' taken at',F8.3,' C')";
inline constexpr std::string_view FMT_VERS_FUGACOMP =
    "(6X,'fugacomp   2.1    08 October  2013',6X,'Assigns gas fugacity coefficient computation method')";
inline constexpr std::string_view FMT_VERS_GAS_FUGA_COE =
    "(6X,'Gas_fuga_coe 2.1  24 February  2015',6X,'Calculate gas fugacity coefficients ')";
inline constexpr std::string_view FMT_VERS_GASFUGFUNCTION =
    "(6X,'GasFugFunction 2.1    08 October 2013',6X,'Calculate gas fugacity coefficients ')";
inline constexpr std::string_view FMT_VERS_NEWTONEQ =
    "(6X,'newtoneq 3.3       28 Jan  2016',6X,'Solve equations of chemical system by Newton-raphson')";
inline constexpr std::string_view FMT_VERS_CHEMEQ =
    "(6X,'chemeq       2.3  6 Apr  2016',6X,'Computes chemical parameters at each NR iteration')";
inline constexpr std::string_view FMT_VERS_JACOBEQ =
    "(6X,'jacobeq  2.2      6 April  2016',6X,'Construct Jacobian matrix for chemical system')";
inline constexpr std::string_view FMT_VERS_NRINIT =
    "(6X,'nrinit   2.3     12 April  2016',6X,'Solve initial chemical system by Newton-Raphson iteration')";
inline constexpr std::string_view FMT_VERS_CHEMINIT =
    "(6X,'cheminit   2.3    12 April  2016',6X,'Initializes chemical parameters for Newton-Raphson','iterations')";
inline constexpr std::string_view FMT_VERS_JACOBINIT =
    "(6X,'jacobinit 2.1     12 September  2013',6X,'Construct Jacobian matrix for initial chemical system')";
inline constexpr std::string_view FMT_VERS_RSFAREA =
    "(6X,'rsfarea  2.2      14 January 2014',6X,'Calculate reactive surface area')";

// ---- gas fugacity coefficients
inline constexpr std::string_view MSG_FUGACITY = "There is a problem with fugacity coefficient";

// ---- non-convergence warning of newtoneq (runlog.out)
inline constexpr std::string_view FMT_NONCONV_HEAD =
    "(/,2X,'Warning: chemistry did not converge at node ',A5,' (routine NEWTONEQ), Non-convergence type: ',A10,'  Node temperature (C): ',F10.3,'  Liq.sat.: ',ES10.4)";
// Takes a name, the error and the tolerance. In ES10.3 a value such as -1.234E-05 fills all ten
// columns, so the blanks after the equals signs belong to the literals.
inline constexpr std::string_view FMT_NONCONV_RELATIVE =
    "(2X,'Species: ',A10,' Relative error = ',ES10.3,'  Tolerance= ',ES10.3,'  Program execution was not aborted.  Check results!')";
// Same value list as the relative-error line, but the name must be a mineral's, as the label says.
inline constexpr std::string_view FMT_NONCONV_ABSOLUTE =
    "(2X,'Mineral: ',A10,' Mass action error = ',ES10.3,'  Tolerance= ',ES10.3,'  Program execution was not aborted.  Check results!')";
inline constexpr std::string_view FMT_NONCONV_MASSBAL =
    "(2X,'Species: ',A10,' Mass balance error = ',ES10.3,'  Tolerance= ',ES10.3,'  Program execution was not aborted.  Check results!')";

// ---- debug trace of newtoneq (block 1, MOPR(3) > 0)
inline constexpr std::string_view MSG_TRACE_HEAD = "grid block in Newtoneq,iterch";
// Two integers in five columns apiece: 1 and 12 print as four blanks, 1, three blanks, 12.
inline constexpr std::string_view FMT_TRACE_2I5 = "(2I5)";
inline constexpr std::string_view MSG_TRACE_NOGAS = "npri nmtc ngfix      sg2";
// Three integers and a real, matching the four names in the heading above.
inline constexpr std::string_view FMT_TRACE_NOGAS = "(3I5,ES12.4)";
inline constexpr std::string_view MSG_TRACE_NOGAS2 = "    errmax       dliq     h2o_kgl     Xh2o";
inline constexpr std::string_view MSG_TRACE_GAS = "ngas1 npri nmtc ngfix     sg2       CG ";
// Four integers and two reals, one more of each than the layout without gas, for ngas1 and CG.
inline constexpr std::string_view FMT_TRACE_GAS = "(4I5,2ES12.4)";
inline constexpr std::string_view MSG_TRACE_GAS2 = "      cmg      errmax       dliq      Xh2o";
// Fits both four-name headings, the one with h2o_kgl and the one with cmg.
inline constexpr std::string_view FMT_TRACE_4ES = "(4ES12.4)";
// Under Fortran's rules a longer list reuses the layout on a new line, so 12 values give rows of
// 5, 5 and 2.
inline constexpr std::string_view FMT_TRACE_5ES = "(5ES12.4)";
inline constexpr std::string_view MSG_TRACE_CP = "        --- cp ----  ";
inline constexpr std::string_view MSG_TRACE_U2 = "        --- U2 ----  ";
inline constexpr std::string_view MSG_TRACE_TT = "        ---tt ----  ";
// cs_cp keeps these values between 1.0e-300 and stimax, so an entry at either end was limited, not
// computed from its power.
inline constexpr std::string_view MSG_TRACE_CS = "        --- cs ----  ";

// ---- models that come with a later version (stop with these texts)
