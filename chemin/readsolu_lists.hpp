#pragma once
/// The second half of the pass over solute.inp: the grid blocks and species of the output
/// files, the default zones, the zone table (with an optional CONVP section) and the echo of
/// every grid block's zones; closes solute.inp, solute.out and runlog.out.
void readsolu_lists();
