#pragma once

#include "circuit.h"
#include "integrator.h"

#include <array>
#include <utility>
#include <vector>

namespace ampsupply {

// Figures of one arm over a measurement window. The + arm reads half-winding
// A and D1 (a -> +); the - arm, its mirror, half-winding B and D4 (- -> b).
struct ArmFigures {
    double rail_mean_V = 0;
    double rail_min_V = 0;
    double rail_max_V = 0;
    double ripple_pp_V = 0;
    double load_mean_A = 0; // Idc of the arm
    double secondary_rms_A = 0;
    double secondary_peak_period_rms_A = 0; // the highest RMS over one mains period
    double capacitor_rms_A = 0;
    double diode_mean_A = 0;
    double diode_rms_A = 0;
    double diode_peak_A = 0;
};

// Everything measured over one window of whole mains periods. Integrals use
// the trapezoid rule with its Hermite correction over the integrator's samples
// (every grid step and every switching event, with each side's rates, so no
// kink falls inside an interval):
//   integral of f over [t0, t1] = dt/2 (f0 + f1) + dt^2/12 (f0' - f1'),
// exact for cubics. A rail's extremes are those of the same cubics between
// the samples; the diodes' peaks those of the samples, which include every
// winding current's crest.
struct WindowFigures {
    double start_s = 0;
    double end_s = 0;
    ArmFigures plus;
    ArmFigures minus;
    double primary_rms_A = 0; // (U2 / mains voltage) * RMS(i_A - i_B)
    double primary_peak_period_rms_A = 0;
    double clipping_share = 0;     // time share with an amplifier output clipped
    double output_power_W = 0;     // mean output power per channel (both half-waves)
    double held_peak_output_V = 0; // lowest output crest of any full drive half-wave (0: none)
    // Lowest Sample margin of either rail over the window (rail - dUmin - the
    // drive); negative when the output clips; 0 without an amplifier drive.
    double drive_margin_V = 0;
    double source_energy_J = 0;
    double loss_energy_J = 0;
    double load_energy_J = 0;
    double stored_energy_change_J = 0;
};

// Curves for plotting: the window's samples, thinned to at most a few thousand.
struct Waveforms {
    std::vector<double> t_s;
    std::vector<double> rail_plus_V;
    std::vector<double> rail_minus_V; // as a negative voltage, as a scope shows it
    std::vector<double> secondary_A;  // half-winding A
    std::vector<double> diode_A;      // D1
    std::vector<double> capacitor_A;  // C1
    std::vector<double> load_A;       // the + rail's load
};

// Collects one window. Feed it every sample from the window's start to its
// end, the start sample first.
class WindowMeter {
public:
    // expected_samples: about how many samples the window will have, to thin
    // the waveforms to about max_points.
    WindowMeter(const Circuit& circuit, double start_s, double end_s, long expected_samples,
                int max_points = 3000);
    void Add(const Sample& s);
    WindowFigures Figures() const;
    const Waveforms& waves() const { return waves_; }
    Waveforms TakeWaves() { return std::move(waves_); } // the meter is done

private:
    // The quantities integrated over the window, a sample's values in this
    // order: each arm's rail, load, secondary^2, capacitor^2, diode and
    // diode^2 (the - arm after the + arm), then both outputs^2, the primary^2
    // (of i_A - i_B) and the source, loss and load powers.
    enum Integrand : int {
        kRail,
        kLoad,
        kSecondary2,
        kCapacitor2,
        kDiode,
        kDiode2,
        kArmIntegrands,
        kOutput2 = 2 * kArmIntegrands,
        kPrimary2,
        kSourcePower,
        kLossPower,
        kLoadPower,
        kIntegrands,
    };
    using Integrands = std::array<double, kIntegrands>;
    // A sample's integrands and their rates of change.
    static void IntegrandsOf(const Sample& s, Integrands& value, Integrands& rate);

    struct Extremes {
        double railMin = 0, railMax = 0, diodePeak = 0;
        double peakHalf = 0; // highest output in the running drive half-wave
        int lastHalf = 0;
    };
    void ClosePeriod();

    Circuit circuit_;
    double start_, end_, period_;
    double nextPeriodEnd_;
    double periodStart_;
    bool first_ = true;
    double lastT_ = 0;
    bool lastClipped_ = false; // the mode of an interval is that of its first sample
    Integrands last_{}, lastRate_{}, sums_{};
    // Per mains period: each arm's secondary^2 and the primary^2, and their largest means.
    std::array<double, 3> periodSums_{}, periodMax_{};
    Extremes arms_[2];
    double clipped_ = 0;
    double heldPeak_ = -1;
    double margin_ = 0;
    bool marginSeen_ = false;
    double stored0_ = 0, stored1_ = 0;
    long stride_ = 1;
    long untilKept_ = 0; // samples until the next one kept for the curves
    Waveforms waves_;
};

} // namespace ampsupply
