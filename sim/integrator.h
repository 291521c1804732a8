#pragma once

#include "circuit.h"
#include "loads.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace ampsupply {

// A run that cannot go on: a collapsed rail, switching that does not settle
// at one instant, a value that is not finite. what() holds the English text.
class SimulationError : public std::runtime_error {
public:
    SimulationError(const std::string& en, std::string ru)
        : std::runtime_error(en), ru_(std::move(ru)) {}
    const std::string& ru() const { return ru_; }

private:
    std::string ru_;
};

// The physical state: the two winding currents (out of the winding into the
// bridge) and the two capacitor voltages (magnitudes, without the ESR drop).
struct CircuitState {
    double current_a_A = 0;
    double current_b_A = 0;
    double cap_plus_V = 0;
    double cap_minus_V = 0;
};

enum class WindingState : signed char {
    Blocked = 0,   // no current
    ToPlus = 1,    // D1 (or D2) conducts into the + rail
    FromMinus = -1 // D3 (or D4) conducts from the - rail
};

// Everything the measurements read at one instant. Rail voltages and the
// - rail's currents are magnitudes.
struct Sample {
    double t = 0;
    double rail_plus_V = 0;
    double rail_minus_V = 0;
    double current_a_A = 0;
    double current_b_A = 0;
    double cap_plus_A = 0;
    double cap_minus_A = 0;
    double load_plus_A = 0;
    double load_minus_A = 0;
    double source_V = 0;       // e_A
    double output_plus_V = 0;  // amplifier output from the + rail (magnitude)
    double output_minus_V = 0; // from the - rail
    bool clipped_plus = false; // the drive asks for more than the + rail gives
    bool clipped_minus = false;
    int drive_half = 0; // +1, -1, 0: which rail the drive loads
    // Energy bookkeeping (W and J).
    double source_power_W = 0;  // e_A i_A + e_B i_B
    double loss_power_W = 0;    // winding, diode and ESR losses
    double load_power_W = 0;    // into both loads
    double stored_energy_J = 0; // in both capacitors and both leakage inductances
};

// Advances the piecewise-linear circuit exactly between switching events.
//
// In each mode (which diodes conduct, how each amplifier load draws) the
// circuit is linear: with the augmented state
//   z = [i_A, i_B, v_C1, v_C2, sin(w t), cos(w t), sin(w_s t'), cos(w_s t'), 1]
// it obeys dz/dt = M z, solved exactly by z(t + h) = exp(M h) z(t). The
// mains and the drive enter through their oscillator states, so the sources
// need no approximation. exp(M h) is computed once per mode for the fixed
// step h (scaling and squaring); partial steps use the Taylor series of
// exp(M t) z.
//
// Mode changes are events of linear functions of z (a diode's forward voltage
// reaches its threshold; its current reaches zero; an output reaches the clip
// level). Within a step each is located on the cubic Hermite interpolant of
// its value and slope at the step's ends and polished by Newton on the exact
// solution; the run then continues from the event in the new mode. A diode
// that turns off has its winding current set to exactly zero (the inductor
// current never jumps: it is zero there already). Drive half-waves and
// bursts change at known times, which end a step.
class Integrator {
public:
    // step_s: the grid step; the run's times k * step_s are always visited.
    Integrator(const Circuit& circuit, double step_s);
    ~Integrator();
    Integrator(const Integrator&) = delete;
    Integrator& operator=(const Integrator&) = delete;

    // Starts at t0 in the given state, choosing the consistent mode.
    void Start(double t0, const CircuitState& state);

    // Advances to t_end, calling observe after every step and at every event.
    void Advance(double t_end, const std::function<void(const Sample&)>& observe);

    double time() const;
    CircuitState state() const;
    Sample CurrentSample() const;
    long events() const; // switching events so far

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ampsupply
