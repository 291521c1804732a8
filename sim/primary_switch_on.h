#pragma once

#include "circuit.h"
#include "runs.h"

#include <functional>
#include <vector>

namespace ampsupply {

// The switch-on as the mains sees it: the supply of circuit.h behind its
// primary winding, with the mains' own impedance, a soft-start resistor that
// is bypassed after a delay, and a magnetising branch that saturates.
//
//   e(t) = E_m sin(w t + phase) - R_s (mains + primary winding) - L_s (mains)
//        - soft-start resistor (until bypass_s) - node m, across which:
//   the magnetising branch: flux linkage lambda, d lambda/dt = v_m,
//     i_m = g(lambda) - g(lambda_r), g piecewise linear: lambda / L_m up to the
//     knee +-lambda_k, beyond it a slope 1 / L_sat (the air-core inductance);
//     lambda_r the remanent flux at t = 0 (g(lambda_r) taken off so that no
//     current flows at t = 0);
//   an ideal transformer: e_A = n v_m, e_B = -n v_m, i_p = i_m + n (i_A - i_B),
//     with the half-windings, bridge and capacitors of circuit_equations.h
//     (no load: the amplifier idles while the supply comes up).
//
// Within a mode (which diodes conduct, which segment of g the flux is on,
// the soft start in or bypassed) the circuit is linear; the flux crossing a
// knee is a switching event like a diode's. Each mode is stepped with the
// trapezoidal rule on a grid of the mains period, every event located on the
// step (secant on the switching condition) and the algebraic voltage v_m made
// consistent in the new mode before stepping on.
//
// The circuit is symmetric: with all voltages, currents and the flux negated
// and the half-windings swapped it is itself. A switch-on at phase + pi with
// remanence -lambda_r mirrors the one at phase with +lambda_r, so a sweep of
// the phase over a whole period with positive remanence covers both signs.
struct PrimaryCircuit {
    Circuit secondary;            // windings (their own share of resistance), bridge, capacitors
    double mains_amplitude_V = 0; // E_m
    double turns_ratio = 0;       // n: half-winding over primary
    double series_ohm = 0;        // mains resistance + primary winding resistance
    double series_H = 0;          // mains inductance
    double soft_start_ohm = 0;    // in series until bypass_s (0: none)
    double bypass_s = 0;
    double magnetising_H = 0; // L_m, below the knee
    double saturated_H = 0;   // L_sat, beyond it
    double knee_Vs = 0;       // lambda_k
    double remanence_Vs = 0;  // lambda_r, |lambda_r| < lambda_k
};

struct TSupplyDesign;

// The primary side of a solved design, from complete parameters
// (WithDefaults), at a mains factor (1 + tolerance: high mains), with a
// soft-start resistor (0: none) bypassed at bypass_s:
//  - the mains: R_mains = mains_impedance, and an inductance of the IEC 60725
//    reference ratio, 0.25 Ohm reactance per 0.4 Ohm at 50 Hz, kept as an
//    inductance at 60 Hz;
//  - the regulation's copper loss split evenly between the primary and the
//    secondary (a transformer designed for the least copper in its window
//    gives each side about the same loss): each half-winding keeps R_w / 2
//    and the primary gets R_w / (2 n^2), n = U2 / U_mains (the check's
//    steady runs lump both into R_w, which is the same referred to the
//    secondary);
//  - the magnetising inductance from the no-load current, taken as all
//    magnetising: L_m = U_mains / (w I_0), I_0 = no_load_current % of the
//    rated primary current Ptrans / U_mains;
//  - the knee at saturation_knee % of the working peak flux sqrt2 U_mains / w;
//  - L_sat = air_core % of L_m; the remanence remanence % of the knee.
PrimaryCircuit BuildPrimaryCircuit(const TSupplyDesign& design, const CheckParameters& complete,
                                   double mains_factor, double soft_start_ohm, double bypass_s);

// The full-load primary current: the rated VA over the mains voltage.
double FullLoadPrimary_A(const TSupplyDesign& design, const CheckParameters& params);

// One instant of a primary switch-on.
struct PrimarySample {
    double t = 0;
    double primary_A = 0;
    double magnetising_A = 0;
    double flux_Vs = 0;
    double rail_plus_V = 0;
    double rail_minus_V = 0;
    double diode_A = 0; // the largest diode current
};

struct PrimarySwitchOn {
    double peak_A = 0;        // largest |i_p|
    double i2t_A2s = 0;       // integral of i_p^2 over the run
    double diode_peak_A = 0;  // largest diode current
    double phase_deg = 0;     // mains phase at t = 0
    double soft_energy_J = 0; // taken by the soft-start resistor
    double rails_90_s = -1;   // when both rails first reach 90 % of E_sec - V_f; -1 never
};

// Steps per mains period: the sweep's runs and the figures' runs.
inline constexpr int kPrimarySweepSteps = 400;
inline constexpr int kPrimaryFigureSteps = 500;

// A switch-on at a phase, followed for span_s (steps_per_period grid steps a
// mains period); observe (may be empty) sees every step and event. With
// stop_at_rails_90 the run ends once both rails reach 90 %.
PrimarySwitchOn RunPrimarySwitchOn(const PrimaryCircuit& circuit, double phase_rad, double span_s,
                                   int steps_per_period,
                                   const std::function<void(const PrimarySample&)>& observe = {},
                                   bool stop_at_rails_90 = false);

// A soft-start switch-on whose bypass is decided as it runs: at the first
// whole millisecond at or after both the rails reaching 90 % and
// min_delay_s; at circuit.bypass_s (the longest delay) when the rails never
// do. Followed to after_s past the bypass, at least to span_s; the bypass
// used is returned in bypass_s. Up to the bypass it is the run with the
// resistor left in, so it answers the delay and the figures at once.
PrimarySwitchOn RunPrimarySwitchOnBypassAtRails90(
    const PrimaryCircuit& circuit, double phase_rad, double min_delay_s, double after_s,
    double span_s, int steps_per_period, const std::function<void(const PrimarySample&)>& observe,
    double& bypass_s);

// The phase of the largest primary peak: 12 phases over a whole mains period
// (the remanence's sign is covered by the symmetry above), then a golden
// section search within one spacing either side of the worst of them, each
// run over the first 1.25 mains periods (the core's surge comes in the first
// half-period that drives the flux towards the knee). With scan_only the
// search is left out, and with stop_above_A > 0 as well the scan ends at the
// first run whose peak is above it (enough to tell that a limit is not held).
// Returns the worst of the runs.
PrimarySwitchOn SweepPrimarySwitchOn(const PrimaryCircuit& circuit, const StopRequest& stop,
                                     bool scan_only = false, double stop_above_A = 0);

} // namespace ampsupply
