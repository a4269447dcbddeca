#pragma once
/// The main program: banner, input phase, simulation, version summary and timing lines.
/// Returns the exit status of the run.
int MAIN();
