#pragma once

#include "circuit.h"

#include <map>
#include <string>
#include <string_view>

namespace ampsupply {

struct NetlistTiming {
    double stop_s = 0;         // the run: 0 .. stop_s, from the circuit's initial state
    double measure_from_s = 0; // the .meas window
    double measure_to_s = 0;
    double max_step_s = 20e-6; // ngspice's TMAX
};

// An ngspice netlist of the same circuit and load (`ngspice -b FILE` runs it)
// with .meas lines for the figures of both arms. The names of the results are
// the figures' keys; the - arm's start with minus_ (rails as magnitudes).
//
// The diodes are behavioural sources with the same piecewise-linear law,
// i = uramp(v - Vf) / r; the amplifier loads are behavioural sources of
// `time` and the rail voltage; zero-volt sources sense the currents. Gear
// integration with TMAX <= 20 us, the capacitors and inductors start from
// the circuit's initial state (uic).
//
// Every text in the netlist is either fixed here or a number: nothing a user
// typed reaches it, so no .control block or shell command can be slipped in.
std::string Netlist(const Circuit& circuit, const NetlistTiming& timing);

struct PrimaryCircuit;

// An ngspice netlist of the primary switch-on (primary_switch_on.h): the
// mains source at phase_rad with its impedance, the soft-start resistor
// (a current-controlled drop that a relay's control takes to 0 at the bypass), the core as a
// flux integrator (a 1 F capacitor charged by v_primary, starting at the
// remanence) with a behavioural magnetising current of the same piecewise-
// linear law, ideal-transformer sources into the half-windings, bridge and
// empty capacitors, no load. Measures primary_max_a, primary_min_a and
// primary_i2t_a2s over 0 .. stop_s.
std::string PrimaryNetlist(const PrimaryCircuit& circuit, double phase_rad, double stop_s,
                           double max_step_s);

// The .meas results of an ngspice run's output ("name = value" lines),
// names in lower case.
std::map<std::string, double> ParseMeasurements(std::string_view output);

} // namespace ampsupply
