#pragma once

#include "circuit.h"
#include "linear_algebra.h"
#include "loads.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace ampsupply {

// The circuit's equations, mode by mode: what the stepper (integrator.h)
// advances and what the measurements read. Nothing here steps in time.
//
// The state z holds the circuit's own states (what a steady state is solved
// for) followed by the sources' states, which evolve on their own:
//   z = [i_A, i_B, v_C1, v_C2 | sin(w t), cos(w t), sin(w_s t'), cos(w_s t'), 1]
// i_A, i_B: the half-winding currents out of the winding into the bridge;
// v_C1, v_C2: the capacitor voltages (magnitudes, without the ESR drop);
// w: the mains, w_s: the drive, t' the time since the drive's phase origin.
// A new element with a state (a primary current, a magnetising current) is a
// new index before kMainsSin; a new switching element a new Element with its
// states in Mode.
enum StateIndex : int {
    kCurrentA,
    kCurrentB,
    kCapPlus,
    kCapMinus,
    kMainsSin,
    kMainsCos,
    kDriveSin,
    kDriveCos,
    kOne,
};
inline constexpr int kCircuitStates = kMainsSin;
inline constexpr int kStates = kOne + 1;
using StateVector = Vector<kStates>;
using StateMatrix = Matrix<kStates, kStates>;
using CircuitVector = Vector<kCircuitStates>;
// d z(t) / d z(t0) of the circuit's states: the sources do not depend on them.
using Sensitivity = Matrix<kCircuitStates, kCircuitStates>;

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
CircuitVector ToVector(const CircuitState& state);
CircuitState ToState(const CircuitVector& vector);

enum class WindingState : signed char {
    Blocked = 0,   // no current
    ToPlus = 1,    // D1 (or D2) conducts into the + rail
    FromMinus = -1 // D3 (or D4) conducts from the - rail
};

// Which diodes conduct and how each amplifier load draws: within a mode the
// circuit is linear.
struct Mode {
    std::array<WindingState, 2> windings{}; // half-windings A and B
    std::array<LoadState, 2> loads{};       // the + rail's and the - rail's
};
inline constexpr int kModeCount = 9 * 16;
int ModeIndex(const Mode& mode);

// The elements that switch, and the rail collapse that ends a run.
enum class Element : signed char { WindingA, WindingB, LoadPlus, LoadMinus, Collapse };

// A switching condition: due when row . z becomes positive (rows are
// normalised to the source amplitude or its current scale).
struct Guard {
    StateVector row;
    StateVector slope; // row m: the rate of change of row . z
    Element element;
    signed char to; // the new WindingState or LoadState
};

// A state fixed by the others in this mode: z[index] = row . z (a conducting
// winding whose leakage is taken as zero), or held at zero (a blocked winding).
struct Constraint {
    int index;
    StateVector row;
};

// The linear system of one mode: dz/dt = m z, with the quantities the
// measurements read as rows over z.
struct ModeEquations {
    StateMatrix m{};
    double rate = 0;                       // a norm of m that governs its exponential's series
    StateVector rail_plus{}, rail_minus{}; // rail voltages (magnitudes)
    StateVector cap_plus{}, cap_minus{};   // capacitor currents (charging)
    StateVector load_plus{}, load_minus{}; // load currents
    std::vector<Guard> guards;             // at most 16
    // Instants worth a sample though nothing switches, each when its row
    // rises through zero: a conducting winding's current at its crest.
    std::vector<Guard> marks; // at most 2
    std::vector<Constraint> constraints;
    // m, the six output rows above (rails, capacitors, loads) and their
    // rates (row m) as sparse rows (most entries are zero).
    std::array<SparseRow<kStates>, kStates> sparse_m{};
    std::array<SparseRow<kStates>, 6> outputs{}, output_rates{};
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
    // What the amplifier's rail leaves above the drive: rail - dUmin - the
    // drive's half on this rail (negative: the output clips); 0 without a drive.
    double margin_plus_V = 0;
    double margin_minus_V = 0;
    // Energy bookkeeping (W and J).
    double source_power_W = 0;  // e_A i_A + e_B i_B
    double loss_power_W = 0;    // winding, diode and ESR losses
    double load_power_W = 0;    // into both loads
    double stored_energy_J = 0; // in both capacitors and both leakage inductances

    // The rates of change (per second) of the quantities of the same names,
    // in the sample's mode (at a switching instant the integrator gives a
    // sample of each side). The measurements integrate between samples with
    // them (the trapezoid's Hermite correction).
    struct Rates {
        double rail_plus = 0, rail_minus = 0;
        double current_a = 0, current_b = 0;
        double cap_plus = 0, cap_minus = 0;
        double load_plus = 0, load_minus = 0;
        double output_plus = 0, output_minus = 0;
        double source_power = 0, loss_power = 0, load_power = 0;
    } rate;
};

// The supply of circuit.h as equations. Per mode:
//
//   conducting winding w (D1/D2 into +):  L di/dt = e_w - (R_w + r_d) i - V_f - v_+
//   conducting winding w (D3/D4 from -):  L di/dt = e_w - (R_w + r_d) i + V_f + v_-
//   blocked winding:                      i = 0
//   C dv_C1/dt = (currents into +) - i_load+,   v_+ = v_C1 + ESR (C1's current)
//   C dv_C2/dt = (currents out of -) - i_load-, v_- = v_C2 + ESR (C2's current)
//   with e_A = E sin(w t + phase), e_B = -e_A and the loads of loads.h.
//
// A leakage whose time constant L / (R_w + r_d + ESR) is below 1e-5 of the
// mains period (0.2 us at 50 Hz) is taken as zero: the conducting winding's
// current then follows from the same equation with L = 0 (an algebraic
// branch) instead of a stiff one. The error is of the order of that time
// constant against the conduction angle's duration (below 1e-4);
// LeakageNeglected() says when it applies.
//
// A conducting winding's current crest is marked (its rate falling through
// zero), so that the measurements sample the peak itself.
//
// Switching conditions (each becomes positive when due): a conducting
// winding's current reaching zero; a blocked winding's forward voltage
// e_w - V_f - v_+ (or -e_w - V_f - v_-) reaching zero; an amplifier output
// reaching the clip level v - dUmin, or the rail falling below dUmin; a rail
// falling below -1 % of the source amplitude (the load is more than the
// supply can carry: the run ends).
class CircuitEquations {
public:
    explicit CircuitEquations(const Circuit& circuit);

    const Circuit& circuit() const { return c_; }
    double voltage_scale() const { return voltageScale_; }
    double current_scale() const { return currentScale_; }
    // The size against which each circuit state's differences are judged:
    // the current scale for currents, the voltage scale for voltages.
    CircuitVector StateScales() const;
    bool LeakageNeglected() const { return neglected_[0] || neglected_[1]; }

    ModeEquations Build(const Mode& mode) const;

    // The transition of one element. A collapse throws SimulationError.
    void Apply(Mode& mode, Element element, int to) const;

    // The load states for the drive's half-wave (Inactive off it; Follow at its start).
    void AlignLoads(Mode& mode, int drive_half) const;

    // The mode a state starts in: windings conduct in the direction of their current.
    Mode ModeOf(const CircuitState& state) const;

    // The sources' states at time t for a mains phase at t = 0.
    void SetSources(StateVector& z, double t, double start_phase_rad) const;

    Sample MakeSample(const ModeEquations& equations, const Mode& mode, const StateVector& z,
                      double t, int drive_half) const;

private:
    Circuit c_;
    double omega_, omegaSignal_;
    double voltageScale_, currentScale_;
    std::array<bool, 2> neglected_{};
};

} // namespace ampsupply
