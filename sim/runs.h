#pragma once

#include "circuit.h"
#include "measurements.h"

#include <functional>
#include <optional>

namespace ampsupply {

// Asked between periods and windows: true stops the run (RunCancelled is thrown).
using StopRequest = std::function<bool()>;

struct RunCancelled {};

// The grid step of a circuit: a whole fraction of the mains period, at least
// 125 per period and, with a drive, 16 per drive period; where the drive
// repeats within a few mains periods, its zeros and crests fall on the grid
// (at most a quarter more steps). The stepping is exact; the step only sets
// how finely the measurements integrate (to the fourth order,
// measurements.h): at this grid the figures agree with a grid eighty times
// finer to about 3e-6, and under a drive to about 2e-4.
double StepOf(const Circuit& circuit);

// The period of the circuit's steady state: the mains period for steady
// loads, the burst period for bursts, and for a sine the shortest whole
// number of mains periods that holds a whole number of drive periods (within
// the bound of loads.h; BuildCircuit takes the sine's frequency as one that
// has it). None when the sine's frequency has no such period.
std::optional<double> SteadyPeriodOf(const Circuit& circuit);

// The measurement window: whole mains periods. 5 periods for steady loads, at
// least 10 drive periods for a sine, one burst period for bursts; where the
// steady state has a period, a whole number of them (rounded up).
double WindowOf(const Circuit& circuit);

// How a steady state was found.
enum class SteadyMethod {
    Periodic, // solved for directly (RunPeriodic)
    Settled,  // simulated until the rails stopped drifting (RunSettled)
};

struct SteadyRun {
    WindowFigures figures; // of the measured window, the steady one
    Waveforms waves;
    // Start of the measured window: a whole number of periods (or windows)
    // after t = 0, by when the supply started from circuit.initial_rail_V is
    // steady (Periodic: estimated from how fast the period map contracts).
    double settle_s = 0;
    SteadyMethod method = SteadyMethod::Settled;
    int runs = 0; // Periodic: Newton iterations; Settled: windows simulated
    long events = 0;
};

// The steady state of the circuit started at t = 0 (capacitors at
// circuit.initial_rail_V, no winding current, mains phase
// circuit.start_phase_rad), measured over one window: RunPeriodic, and where
// it finds nothing, RunSettled.
SteadyRun RunSteady(const Circuit& circuit, const StopRequest& stop, double max_time_s = 60);

// The periodic steady state found directly (shooting): Newton's method on
// x(P) = x(0) for the circuit's states x over the period P, with the
// period's sensitivity carried exactly along the piecewise-linear segments
// (integrator.h),
//   (S - I) dx = -(x(P) - x(0)),  x(0) <- x(0) + dx,
// until dx is below 1e-6 of the states' scales; then the window is measured
// from it (a window of several periods as the first period repeated).
// Under bursts the first guess is the steady state of the pause (the
// quiescent load alone, solved the same way over one mains period), and once
// a pause has come within 1 % of it the rest of the pause follows it
// linearly: each further mains period is that steady period with the
// deviation carried along by its sensitivity (the deviation shrinking by the
// period's sensitivity from one to the next). One burst period then usually
// suffices. A pause with the drive running on at a lower level (the IHF
// burst) is simulated throughout, from the initial rails.
// None when there is no period, Newton does not converge within 12
// iterations, an iterate fails, or the measured window does not repeat.
std::optional<SteadyRun> RunPeriodic(const Circuit& circuit, const StopRequest& stop);

// The steady state by settling: window after window from t = 0 until the
// rails are steady, measuring the last window.
//
// Steady state: the mean of each rail over a window, m_k, approaches its
// limit geometrically once the switching pattern repeats. With the last two
// changes d_k = |m_k - m_k-1| and their ratio q = d_k / d_k-1, the distance
// left to the limit is about d_k q / (1 - q). The rails are steady when that
// is below steady_share of the rail for both rails (q counted as 0.99 at
// most), or when two successive changes are both below a fifth of it (0.01 %
// and 0.002 % by default). No steady state within max_time_s ends with a
// SimulationError.
SteadyRun RunSettled(const Circuit& circuit, const StopRequest& stop, double max_time_s = 60,
                     double steady_share = 1e-4);

struct SwitchOn {
    double peak_A = 0;     // highest diode current over the first half mains period
    double i2t_A2s = 0;    // highest integral of i^2 of one diode over that half period
    double phase_deg = 0;  // mains phase at switch-on of the highest peak
    double max_rail_V = 0; // highest rail voltage seen
};

// Switches the circuit on with empty capacitors at a phase and follows the
// first half mains period (without a load, only until nothing can change).
SwitchOn RunSwitchOn(const Circuit& circuit, double phase_rad);

// The worst switch-on: 18 phases over half a mains period (the other half
// mirrors it with the windings swapped), then Brent's search on the peak
// within one spacing of the worst of them (the peak is smooth in the phase
// there), and one run each at the top of the parabola through the scan's
// three largest neighbouring I^2 t and rail values. All runs share one
// compiled circuit. i2t_A2s and max_rail_V are the largest of every run.
SwitchOn SweepSwitchOn(const Circuit& circuit, const StopRequest& stop);

// The curves of a switch-on with empty capacitors at a phase, over span_s:
// the run RunSwitchOn follows, sample by sample (not thinned, so that the
// peak it finds is on the curve).
Waveforms SwitchOnWaves(const Circuit& circuit, double phase_rad, double span_s);

} // namespace ampsupply
