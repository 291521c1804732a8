// The periodic steady state found directly (RunPeriodic in runs.h).

#include "integrator.h"
#include "runs.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace ampsupply {

namespace {

constexpr double kConverged = 1e-6;     // a Newton step this small: the start is steady
constexpr double kMeasuredStart = 1e-5; // a period measured from this close is the steady one
// A pause this close to its own steady state follows it linearly: the rest of
// the pause is the steady period with the deviation carried by the period's
// sensitivity (second-order error: about this squared per period, shrinking
// as the deviation does, below 1e-5 of the window's figures).
constexpr double kLinearPause = 0.003;
constexpr int kMaxRuns = 16;          // periods simulated by one search at most
constexpr double kLargestStep = 0.5;  // a Newton step is cut to this much of the scales
constexpr int kHalvings = 4;          // of a step that does not reduce the residual
constexpr double kSettleShare = 1e-5; // settle_s: the distance left, of the scales
constexpr double kMostSettlePeriods = 1e4;

constexpr int kX = kCircuitStates;
// Room for the samples at switching instants beside a period's grid samples
// (a few per diode and drive event; more only grow the vector once).
constexpr std::size_t kEventRoom = 256;

// The largest component of v, each against its scale.
double Scaled(const CircuitVector& v, const CircuitVector& scales) {
    double largest = 0;
    for (int i = 0; i < kX; ++i)
        largest = std::max(largest, std::fabs(v[i]) / scales[i]);
    return largest;
}

Sensitivity Power(Sensitivity m, long n) {
    Sensitivity result = Identity<kX>();
    while (n > 0) {
        if (n & 1)
            result = MatMul<kX, kX, kX>(result, m);
        m = MatMul<kX, kX, kX>(m, m);
        n >>= 1;
    }
    return result;
}

// The spectral radius of s, from the norm of s^(2^k) with k squarings
// (scaled at each squaring so that nothing underflows).
double SpectralRadius(Sensitivity s) {
    double logScale = 0;
    constexpr int kSquarings = 8;
    for (int k = 0; k < kSquarings; ++k) {
        s = MatMul<kX, kX, kX>(s, s);
        double largest = 0;
        for (double v : s)
            largest = std::max(largest, std::fabs(v));
        if (!(largest > 0))
            return 0;
        for (double& v : s)
            v /= largest;
        logScale = 2 * logScale + std::log(largest);
    }
    return std::exp(logScale / std::ldexp(1.0, kSquarings));
}

// The samples of one period, to be fed to a meter again, shifted by whole periods.
struct RecordedPeriod {
    double start = 0;
    std::vector<Sample> samples; // the start sample first
};

// Feeds the recorded period to the meter as the period starting at `start`
// (its first sample is the last of the period before, already fed).
void Replay(const RecordedPeriod& period, double start, WindowMeter& meter) {
    const double shift = start - period.start;
    for (std::size_t i = 1; i < period.samples.size(); ++i) {
        Sample s = period.samples[i];
        s.t += shift;
        meter.Add(s);
    }
}

// One instant of the pause's steady period, with what a sample near it needs.
struct OrbitPoint {
    double t = 0;
    const ModeEquations* equations = nullptr;
    Mode mode;
    StateVector z{};
    Sensitivity sensitivity{}; // dx(t) / dx(start)
};

// The steady state of a burst load's pause (the quiescent load alone) over
// one mains period from a mains period's start: its state, its sensitivity
// and its instants.
struct PauseOrbit {
    std::shared_ptr<CompiledCircuit> compiled;
    CircuitVector state{};
    Sensitivity monodromy{};
    std::vector<OrbitPoint> points; // the start first
};

// The samples of one period near the pause's steady period, deviating from
// it by `deviation` at its start, as the period starting at `start`: each
// instant's state moved by its sensitivity times the deviation.
void FeedNearOrbit(const PauseOrbit& orbit, const CircuitVector& deviation, double start,
                   WindowMeter& meter) {
    const CircuitEquations& equations = orbit.compiled->equations();
    const double shift = start - orbit.points.front().t;
    for (std::size_t i = 1; i < orbit.points.size(); ++i) {
        const OrbitPoint& p = orbit.points[i];
        StateVector z = p.z;
        for (int r = 0; r < kX; ++r)
            for (int c = 0; c < kX; ++c)
                z[r] += p.sensitivity[r * kX + c] * deviation[c];
        meter.Add(equations.MakeSample(*p.equations, p.mode, z, p.t + shift, 0));
    }
}

// One period simulated from a start.
struct Trial {
    CircuitVector start{};
    CircuitVector end{};
    Sensitivity sensitivity{};
    double residual = 0;              // of end - start, against the scales
    std::optional<WindowMeter> meter; // the period measured, when asked
};

// A search's result: the steady start and the last period simulated.
struct Converged {
    CircuitVector state{};
    Trial last;
};

class PeriodicSolver {
public:
    PeriodicSolver(const Circuit& circuit, double period, const StopRequest& stop)
        : c_(circuit), compiled_(std::make_shared<CompiledCircuit>(circuit, StepOf(circuit))),
          scales_(compiled_->equations().StateScales()), period_(period),
          mains_(1 / circuit.mains_frequency_Hz), stop_(stop) {}

    std::optional<SteadyRun> Solve();

private:
    // Set up by Solve for a burst load.
    void PreparePause() { pauseGrid_ = std::make_shared<CompiledCircuit>(c_, StepOf(Pause())); }
    using Compiled = std::shared_ptr<CompiledCircuit>;

    // The pause of a burst load: the same circuit with the quiescent current
    // alone, on the same grid.
    Circuit Pause() const {
        Circuit pause = c_;
        pause.load.kind = RailLoadKind::ConstantCurrent;
        pause.load.current_A = c_.load.channels * c_.load.quiescent_A;
        return pause;
    }

    void CheckStop() const {
        if (stop_ && stop_())
            throw RunCancelled{};
    }

    CircuitVector Initial() const { return {0, 0, c_.initial_rail_V, c_.initial_rail_V}; }

    long Expected(double span) const { return std::lround(span / compiled_->step()); }

    // One period of length `span` from x0 at t0, with its sensitivity; every
    // sample goes to the meter and the record when given. Under bursts the
    // pause ends early once it has returned to its orbit.
    Trial Run(const Compiled& compiled, const CircuitVector& x0, double t0, double span,
              bool measure, RecordedPeriod* record);

    // Newton's method with backtracking from x over periods of `span`; with
    // `measure` every period is measured and the search ends at the first
    // period that starts within kMeasuredStart of the steady state.
    std::optional<Converged> Search(const Compiled& compiled, CircuitVector x, double span,
                                    bool measure);

    std::optional<PauseOrbit> FindPauseOrbit();

    const Circuit& c_;
    Compiled compiled_;
    Compiled pauseGrid_; // a burst load's circuit on the grid of its pause (no drive)
    CircuitVector scales_;
    double period_, mains_;
    const StopRequest& stop_;
    std::optional<PauseOrbit> pause_;
    int runs_ = 0;
    long events_ = 0;
};

Trial PeriodicSolver::Run(const Compiled& compiled, const CircuitVector& x0, double t0, double span,
                          bool measure, RecordedPeriod* record) {
    CheckStop();
    ++runs_;
    Trial trial;
    trial.start = x0;
    if (measure)
        trial.meter.emplace(c_, t0, t0 + span, Expected(span));
    WindowMeter* meter = trial.meter ? &*trial.meter : nullptr;
    Integrator integrator(compiled, c_.start_phase_rad);
    integrator.Start(t0, ToState(x0), true);
    std::function<void(const Sample&)> observe;
    if (meter || record) {
        observe = [meter, record](const Sample& s) {
            if (meter)
                meter->Add(s);
            if (record)
                record->samples.push_back(s);
        };
        if (record) {
            record->start = t0;
            // Reserved whole: grown by doubling, a period's samples would
            // touch about three times their memory.
            record->samples.reserve(static_cast<std::size_t>(Expected(span)) + kEventRoom);
        }
        observe(integrator.CurrentSample());
    }
    const double end = t0 + span;
    auto finish = [&](const CircuitVector& state, const Sensitivity& sensitivity, long events) {
        events_ += events;
        trial.end = state;
        trial.sensitivity = sensitivity;
        trial.residual = Scaled(trial.end - trial.start, scales_);
        return std::move(trial);
    };
    const long first = std::lround(std::ceil(c_.load.burst_on_s / mains_ - 1e-9));
    if (pause_ && compiled == compiled_ && t0 + first * mains_ < end - 0.5 * mains_) {
        // The burst on the drive's grid up to the next start of a mains
        // period, then the pause on the pause's own grid, mains period by
        // mains period; the sensitivities of the two chained.
        integrator.Advance(t0 + first * mains_, observe);
        const Sensitivity burst = integrator.sensitivity();
        Integrator pause(pauseGrid_, c_.start_phase_rad);
        pause.Start(integrator.time(), integrator.state(), true);
        const long events = integrator.events();
        for (long k = first;; ++k) {
            const double boundary = t0 + static_cast<double>(k) * mains_;
            if (boundary >= end - 0.5 * mains_)
                break;
            CheckStop();
            pause.Advance(boundary, observe);
            CircuitVector deviation = ToVector(pause.state()) - pause_->state;
            if (Scaled(deviation, scales_) > kLinearPause)
                continue;
            // Close to the pause's own steady state: the rest follows it linearly.
            const long left = std::lround((end - boundary) / mains_);
            for (long j = 0; j < left; ++j) {
                if (meter)
                    FeedNearOrbit(*pause_, deviation, boundary + static_cast<double>(j) * mains_,
                                  *meter);
                deviation = MatVec<kX>(pause_->monodromy, deviation);
            }
            const Sensitivity through = MatMul<kX, kX, kX>(pause.sensitivity(), burst);
            return finish(pause_->state + deviation,
                          MatMul<kX, kX, kX>(Power(pause_->monodromy, left), through),
                          events + pause.events());
        }
        pause.Advance(end, observe);
        return finish(ToVector(pause.state()), MatMul<kX, kX, kX>(pause.sensitivity(), burst),
                      events + pause.events());
    }
    integrator.Advance(end, observe);
    return finish(ToVector(integrator.state()), integrator.sensitivity(), integrator.events());
}

std::optional<Converged> PeriodicSolver::Search(const Compiled& compiled, CircuitVector x,
                                                double span, bool measure) {
    auto clamp = [](CircuitVector v) {
        for (int i = kCapPlus; i <= kCapMinus; ++i)
            v[i] = std::max(0.0, v[i]);
        return v;
    };
    const int first = runs_;
    Trial current = Run(compiled, x, 0, span, measure, nullptr);
    while (runs_ - first < kMaxRuns) {
        // (S - I) dx = -(end - start), with S of the current start.
        Sensitivity a = current.sensitivity;
        for (int i = 0; i < kX; ++i)
            a[i * kX + i] -= 1;
        auto newtonStep = [&a](const Trial& t, CircuitVector& dx) {
            return SolveLinear<kX>(a, t.start - t.end, dx) && std::isfinite(NormInf(dx));
        };
        CircuitVector dx;
        if (!newtonStep(current, dx))
            return std::nullopt;
        const double step = Scaled(dx, scales_);
        if ((measure && step <= kMeasuredStart) || step <= kConverged)
            return Converged{current.start + dx, std::move(current)};
        // A damped step is taken when the same matrix's step from it is
        // shorter (the monotonicity test of Deuflhard's Newton methods, which
        // does not care how the states are scaled); where no damping
        // passes, the period map's own step (settling one period).
        double share = std::min(1.0, kLargestStep / step);
        std::optional<Trial> accepted;
        for (int h = 0; h <= kHalvings && runs_ - first < kMaxRuns; ++h, share /= 2) {
            Trial trial =
                Run(compiled, clamp(current.start + share * dx), 0, span, measure, nullptr);
            CircuitVector next;
            if (newtonStep(trial, next) && Scaled(next, scales_) <= (1 - share / 4) * step) {
                accepted = std::move(trial);
                break;
            }
        }
        if (!accepted && runs_ - first < kMaxRuns)
            accepted = Run(compiled, clamp(current.end), 0, span, measure, nullptr);
        if (!accepted)
            break;
        current = std::move(*accepted);
    }
    return std::nullopt;
}

std::optional<PauseOrbit> PeriodicSolver::FindPauseOrbit() {
    PauseOrbit orbit;
    orbit.points.reserve(static_cast<std::size_t>(Expected(mains_)) + kEventRoom);
    orbit.compiled = std::make_shared<CompiledCircuit>(Pause(), pauseGrid_->step());
    const std::optional<Converged> found = Search(orbit.compiled, Initial(), mains_, false);
    if (!found)
        return std::nullopt;
    orbit.state = found->state;
    // One period from it, every instant with its sensitivity.
    CheckStop();
    Integrator integrator(orbit.compiled, c_.start_phase_rad);
    integrator.Start(0, ToState(orbit.state), true);
    auto point = [&] {
        const Mode& mode = integrator.mode();
        orbit.points.push_back({integrator.time(), &orbit.compiled->Of(mode).equations, mode,
                                integrator.augmented_state(), integrator.sensitivity()});
    };
    point();
    integrator.Advance(mains_, [&point](const Sample&) { point(); });
    if (Scaled(ToVector(integrator.state()) - orbit.state, scales_) > kMeasuredStart)
        return std::nullopt;
    orbit.monodromy = integrator.sensitivity();
    return orbit;
}

std::optional<SteadyRun> PeriodicSolver::Solve() {
    const double window = WindowOf(c_);
    const long periods = std::lround(window / period_);
    if (periods < 1 || std::fabs(static_cast<double>(periods) * period_ - window) > 1e-9 * window)
        return std::nullopt;
    // A pause without drive (the music bursts) follows its own orbit; a drive
    // running on through the pause (the IHF burst) is simulated throughout.
    if (c_.load.kind == RailLoadKind::Amplifier && c_.load.bursts && !(c_.load.pause_level > 0)) {
        PreparePause();
        pause_ = FindPauseOrbit();
    }

    // A one-period window is measured on the way; a longer one afterwards.
    const bool measure = periods == 1;
    std::optional<Converged> found =
        Search(compiled_, pause_ ? pause_->state : Initial(), period_, measure);
    if (!found)
        return std::nullopt;
    const CircuitVector& x = found->state;

    SteadyRun run;
    run.method = SteadyMethod::Periodic;
    // When the supply started at t = 0 is steady: the start's distance to the
    // steady state, shrinking by the period map's spectral radius per period.
    const double distance = Scaled(Initial() - x, scales_);
    const double radius = SpectralRadius(found->last.sensitivity);
    double settled = 1;
    if (distance > kSettleShare && radius > 0)
        settled =
            radius < 1
                ? std::min(kMostSettlePeriods,
                           1 + std::ceil(std::log(kSettleShare / distance) / std::log(radius)))
                : kMostSettlePeriods;
    run.settle_s = settled * period_;

    if (measure) {
        // The period measured on the way ran from t = 0: its times move to the window's.
        run.figures = found->last.meter->Figures();
        run.waves = found->last.meter->TakeWaves();
        run.figures.start_s += run.settle_s;
        run.figures.end_s += run.settle_s;
        for (double& t : run.waves.t_s)
            t += run.settle_s;
    } else {
        // One period measured, the others its repetitions.
        WindowMeter meter(c_, run.settle_s, run.settle_s + window, Expected(window));
        RecordedPeriod first;
        const Trial measured = Run(compiled_, x, run.settle_s, period_, false, &first);
        if (measured.residual > kMeasuredStart)
            return std::nullopt;
        for (const Sample& s : first.samples)
            meter.Add(s);
        for (long j = 1; j < periods; ++j)
            Replay(first, run.settle_s + static_cast<double>(j) * period_, meter);
        run.figures = meter.Figures();
        run.waves = meter.TakeWaves();
    }
    run.runs = runs_;
    run.events = events_;
    return run;
}

} // namespace

std::optional<SteadyRun> RunPeriodic(const Circuit& circuit, const StopRequest& stop) {
    const std::optional<double> period = SteadyPeriodOf(circuit);
    if (!period)
        return std::nullopt;
    try {
        return PeriodicSolver(circuit, *period, stop).Solve();
    } catch (const SimulationError&) {
        // An iterate the circuit cannot run from: settling from the start
        // tells whether the supply itself fails.
        return std::nullopt;
    }
}

} // namespace ampsupply
