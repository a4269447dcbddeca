#pragma once
/// The one way a run ends early: flush every open unit and end the process.
/// Safe from any thread: the first caller ends the process, later callers wait for it.

/// Exit status of a run that ended normally (also after ENDFI).
constexpr int EXIT_NORMAL = 0;
/// Exit status of a run stopped by input errors or by a fatal error.
constexpr int EXIT_FAILED = 1;

[[noreturn]] void stop_run(int status);
