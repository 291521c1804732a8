#pragma once

#include "check_parameters.h"
#include "circuit.h"
#include "measurements.h"
#include "primary_switch_on.h"
#include "runs.h"
#include "warnings.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace ampsupply {

struct TSupplyDesign;

// The figures of a check in SI units (the + arm; the - arm mirrors it); their
// keys, captions and units are in the one table of figure_rows.h. The
// steady figures come from the chosen load at nominal mains; see RunCheck.
struct CheckFigures {
    double rail_mean_V = 0;
    double rail_min_V = 0;
    double rail_max_V = 0;
    double ripple_pp_V = 0;
    double secondary_rms_A = 0;
    double transformer_VA = 0;
    double transformer_thermal_VA = 0;
    double form_factor = 0;
    double capacitor_rms_A = 0;
    double diode_mean_A = 0;
    double diode_rms_A = 0;
    double diode_peak_A = 0;
    double primary_rms_A = 0;
    double fuse_A = 0;
    double surge_peak_A = 0;
    double surge_i2t_A2s = 0;
    double cap_voltage_high_mains_V = 0;
    double pout_sine_W = 0;
    double pout_music_peak_W = 0;
    double clipping_share = 0;
    // Switch-on seen from the mains (switch_on_primary.h).
    double inrush_primary_peak_A = 0;
    double inrush_primary_i2t_A2s = 0;
    double inrush_primary_peak_soft_A = 0;
    double inrush_primary_i2t_soft_A2s = 0;
    double soft_start_ohm = 0;      // suggested; 0: none needed
    double soft_start_delay_ms = 0; // suggested
    double soft_start_energy_J = 0; // taken by the resistor in use
    double fuse_melting_i2t_A2s = 0;
    double bridge_ifsm_A = 0;
    double inrush_diode_peak_A = 0; // largest diode current of the primary switch-on
    // Under the IHF burst only (0 under the other loads): the dynamic power,
    // a sine of the burst's crest at the clipping point, and its ratio to the
    // continuous power at the clipping point, in dB (RunCheck).
    double pout_dynamic_W = 0;
    double dynamic_headroom_dB = 0;
};

// Lets a caller (a worker thread's owner) follow a check and stop it.
// A check hands its independent parts (the switch-on from the mains, the
// warnings' re-runs) to a helper thread where the machine has a core to
// spare, unless single_thread; the figures are the same to the bit. The
// progress hook is called from the thread that runs the check alone.
struct CheckControl {
    std::function<void(double fraction)> progress; // 0..1, called from the running thread
    std::atomic<bool> cancel{false};               // set from any thread
    bool single_thread = false;
};

// Something about how the figures were obtained that a reader should know
// (not a fault of the design: those are warnings).
struct CheckNote {
    std::string code; // "leakage_neglected"
    std::string en;
    std::string ru;
};

enum class CheckStatus {
    Completed,
    Cancelled, // stopped through CheckControl: no figures
    Failed,    // bad parameters, an unsolved design, or a run that could not finish
};

struct CheckOutcome {
    CheckStatus status = CheckStatus::Failed;
    std::string error;          // when Failed: English / Russian, naming the cause
    CheckParameters parameters; // every default filled in
    CheckFigures figures;
    std::vector<CheckWarning> warnings;
    Waveforms waveforms; // the measured window of the chosen load
    Waveforms switch_on; // the worst switch-on of the surge figures, its first mains periods
    // The primary current of the worst switch-on without and with the soft
    // start, its first ten mains periods (switch_on_primary.h).
    std::vector<double> primary_t_s, primary_A, primary_soft_t_s, primary_soft_A;

    std::vector<CheckNote> notes;

    // How the figures were obtained, for the curious, the netlist and the tests.
    Circuit circuit;      // the chosen load's circuit at nominal mains
    WindowFigures steady; // its measured window, both arms
    SteadyMethod steady_method = SteadyMethod::Periodic; // how its steady state was found
    double settle_s = 0;                                 // when the measured window starts
    double step_s = 0;                                   // integrator grid step
    double surge_phase_deg = 0;                          // mains phase of the worst switch-on
    // The primary switch-on with the soft start in use, its phase and span.
    PrimaryCircuit primary_circuit;
    double primary_phase_deg = 0;
    double primary_span_s = 0;
};

// The supply check of a solved design (each steady state found directly
// where it can be, else by settling; runs.h):
//   - the chosen load at nominal mains until steady, measured over a window
//     (rails, currents, transformer VA, fuse, clipping share, waveforms);
//   - the sine at PoutSine and the music bursts at Pout, each until steady,
//     for the output power reached (pout_sine_W: mean output power per channel;
//     pout_music_peak_W: the lowest output crest held through the bursts, as
//     crest^2 / Zload, comparable to PoutPulse);
//   - switch-on at high mains (1 + tolerance) with empty capacitors and no
//     load, phase swept, for the diode surge;
//   - the no-load capacitor voltage at high mains: the larger of the crest
//     less one threshold, E (1 + tol) - Vf, and what the switch-on reaches.
//   - under the IHF burst, the burst's level raised to the clipping point
//     (clipping_level.h: the largest crest A the output follows without
//     clipping in the burst pattern's steady state) and the same for a
//     steady 1 kHz sine (A_c): pout_dynamic_W = A^2 / (2 Zload), and
//     dynamic_headroom_dB = 10 log10(A^2 / A_c^2), the dynamic power over the
//     continuous power of this supply as a bench measures both (CEA-490 5.2:
//     the burst's power at clipping over the power rating, the continuous
//     power at clipping). A stiff supply gives 0 dB. The chosen load's
//     figures are then those of the burst at the clipping point.
// The switch-on curves follow the worst switch-on for ten mains periods.
// Each warning comes with what fixes it (warnings.h), found by running the
// circuit again with the change where it takes a run.
// A run that fails ends the check with its error and the parameters that
// shaped the failing circuit; a leakage taken as zero (circuit_equations.h)
// is told in a note.
CheckOutcome RunCheck(const TSupplyDesign& design, const CheckParameters& params,
                      const CheckControl* control = nullptr);

// The rails under music bursts alone: RunCheck's steady run of the music
// load at nominal mains, without its other runs (the load of params is not
// read). Its ripple_pp_V and rail_min_V are those RunCheck gives for
// LoadKind::Music; a sweep takes them point by point.
struct MusicRails {
    CheckStatus status = CheckStatus::Failed;
    std::string error; // as CheckOutcome::error
    double ripple_pp_V = 0;
    double rail_min_V = 0;
};
MusicRails RunMusicRails(const TSupplyDesign& design, const CheckParameters& params,
                         const CheckControl* control = nullptr);

// The ngspice netlist of a completed check's chosen load: the same circuit
// from the same start, measured over the same window (netlist.h).
std::string CheckNetlist(const CheckOutcome& outcome);

// The ngspice netlist of a completed check's primary switch-on, with the
// soft start in use, at its worst phase, over the span of its figures
// (netlist.h: PrimaryNetlist).
std::string CheckSwitchOnNetlist(const CheckOutcome& outcome);

// The transformer's thermal load over a measured window: U2 times the RMS
// current of each half-winding over the whole window, what heats it.
double TransformerThermalLoad_VA(const TSupplyDesign& design, const WindowFigures& window);

// The fuse for a primary current: the smallest slow-blow (T) rating of the
// IEC 60127 series (catalog/fuses.h) that is at least 1.5 times the thermal
// RMS current.
double SuggestedFuse_A(double primary_rms_A);

} // namespace ampsupply
