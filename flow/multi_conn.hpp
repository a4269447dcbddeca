#pragma once
/// The connection loop of the flow assembly (MULTI step 5).
#include "flow/connflux.hpp"

/// Every connection with an active element: its NFLX flux sets, the connection results of
/// FLOWRES, its two appended NEQ by NEQ blocks of triplets (active pairs, after the first
/// JACOBIAN.NZ triplets, in connection order), and its terms of the residuals and the
/// diagonal blocks of its active elements, added element by element in connection order
/// (with FACAREA), so that every sum is formed as by one loop over the connections. Runs on
/// several threads from 40 connections on unless connection print-out (MOP(3) >= 4) or
/// wellbore friction (whose KVERT one connection hands to the next) asks for one.
void multi_connections(const CondFactors& facs);
