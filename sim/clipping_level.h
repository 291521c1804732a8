#pragma once

#include "circuit.h"
#include "runs.h"

namespace ampsupply {

// The largest drive level of an amplifier load whose output does not clip
// in the circuit's steady state: the drive's crest A at which the steady
// window's drive margin (measurements.h: the lowest of rail - dUmin - drive
// over the window) reaches zero. The margin falls as A rises (more drive
// draws more current and the rails sag), so its zero is found by the secant
// method from the circuit's own level and the level that margin suggests,
// kept to a bracket once one is found (Illinois), to 1e-4 of A: each step a
// steady run (RunSteady). A supply whose idle rails give no margin at all
// has the level 0.
struct ClippingLevel {
    double amplitude_V = 0; // the drive's crest at the clipping point
    Circuit circuit;        // the circuit at that level
    SteadyRun run;          // its steady window (none when amplitude_V is 0)
};

// Throws SimulationError when no level is found within 16 steady runs.
ClippingLevel FindClippingLevel(const Circuit& circuit, const StopRequest& stop);

} // namespace ampsupply
