#pragma once

#include "supply_design.h"

namespace ampsupply {

// Ratings of the rectifier's parts, computed inside Calculate.
//
// Diodes: a bridge-rectifier model estimates the phase resistance and
// inductance from the amplifier's power and Urect/Irect, forms the parameter
// A (never below 0.01) and the angle phi (degrees, with 3.14 for pi), picks
// a coefficient band by phi (<= 15, <= 38, above) and scales:
//   UdiodeMax = 1.692 * B(A) * UsourceReal
//   IdiodeMean = 1.5 * D(A) * Irect
//   IdiodePulse = 0.707 * F(A) * IpeakPulse
void RateDiodes(TSupplyDesign& design);

// Capacitors: the first rated voltage of 10, 16, 25, 35, 50, 63, 80, 100, 150 V
// that UsourceReal times a margin (1.2 up to 50 V, 1.15 above) does not exceed.
void RateCapacitors(TSupplyDesign& design);

} // namespace ampsupply
