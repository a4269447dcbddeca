#pragma once
/// Layer 11 of 11 (run, the top): includes the headers of any folder.
/// The main program: banner, input phase, simulation, version summary and timing lines.
/// Returns the exit status of the run.
int MAIN();
