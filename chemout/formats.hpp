#pragma once
/// Layouts and texts shared by the files of the reactive-transport output: the frame of the
/// plot files (title prefix, Variables head, zone line) and the record layouts of the
/// aqueous, mineral and gas plot files and of the time series in their precision variants.
///
/// The repeated field of a record follows MOPR(7), in the order of chemplot::precision_variant
/// (ES9.1, ES10.2, ES11.3, ES12.4, ES13.5, ES14.6, ES15.7, ES16.8). The aqueous and gas
/// records take the mineral file's widths, one column more than a bare ES field needs, so a
/// negative value (an h+ total) keeps a blank before it; their repeated group is
/// parenthesised so that a record longer than the group continues with it. The time series
/// writes Ssalt, which rounds below 0, in ES12.4, and continues with its repeated group.
#include <string_view>

namespace cofmt {

/// 27 characters: Title=, a double quote, the program and version and one blank.
inline constexpr std::string_view TITLE_PREFIX = "Title=\"QUARVENTIS V4.13omp ";
inline constexpr std::string_view VARIABLES_HEAD = "Variables= \"X(m)\"";
inline constexpr std::string_view FMT_ZONE =
    "('Zone T= \"',ES14.8,' sec\"',' I=',I8,' J=',I8,' K=',I8,' F=Point')";

inline constexpr std::string_view FMT_AQ_RECORD[] = {
    "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES9.1))",  "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES10.2))",
    "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES11.3))", "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES12.4))",
    "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES13.5))", "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES14.6))",
    "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES15.7))", "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250(ES16.8))"};
inline constexpr std::string_view FMT_AQ_COMMA =
    "(3(F13.4,','),ES13.5,',',F9.3,3(',',ES12.4),2(',',F8.4),250(',',ES12.4))";

inline constexpr std::string_view FMT_MIN_RECORD[] = {
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES9.1)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES10.2)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES11.3)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES12.4)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES13.5)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES14.6)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES15.7)",
    "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80ES16.8)"};
inline constexpr std::string_view FMT_MIN_COMMA =
    "(3(F13.4,','),F9.3,',',F9.5,',',ES13.5,',',ES13.5,',',ES12.4,',',ES13.5,',',ES12.4,80(',',ES12.4))";

inline constexpr std::string_view FMT_GAS_RECORD[] = {
    "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES9.1))",  "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES10.2))",
    "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES11.3))", "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES12.4))",
    "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES13.5))", "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES14.6))",
    "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES15.7))", "(3ES19.11,ES13.5,F9.3,2ES12.4,20(ES16.8))"};
inline constexpr std::string_view FMT_GAS_COMMA =
    "(3(F13.4,','),ES13.5,',',F9.3,2(',',ES12.4),20(',',ES12.4))";

inline constexpr std::string_view FMT_TIME_RECORD[] = {
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES9.1))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES10.2))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES11.3))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES12.4))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES13.5))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES14.6))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES15.7))",
    "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200(ES16.8))"};

inline constexpr double SECONDS_PER_YEAR = 31556900.0;
inline constexpr double SECONDS_PER_DAY = 86400.0;
inline constexpr double H2O_MOL_PER_KG = 55.50929781;  ///< moles of water per kilogram
/// Volumes from which a grid block is a fixed-state boundary block [m3].
inline constexpr double BOUNDARY_VOLUME = 1e20;

}  // namespace cofmt
