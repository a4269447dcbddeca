#pragma once
/// The blocks of flow.inp that describe the problem: rock domains, mesh, sources, initial
/// conditions, time-series lists and zone lines. Each reads unit 33 after its keyword.
void block_rocks();
void block_rpcap();
void block_indom();
void block_eleme();
void block_conne();
void block_gener();
void block_incon();
void block_foft();
void block_goft();
void block_coft();
void block_poise();
/// At the end of the input: the kept INDOM records go to the first domain of their name.
void apply_indom();
