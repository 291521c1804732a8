#include "integrator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace ampsupply {

namespace {

constexpr double kGuardTolerance = 1e-10; // guards are normalised to the source amplitude
constexpr int kMaxEventsAtOneInstant = 40;
// Above this rate * time a partial step uses exp(m t) itself, where the
// series would need many pieces (a stiff mode).
constexpr double kDirectExponential = 4;

constexpr int kN = kStates;
constexpr int kX = kCircuitStates;

unsigned Bit(Element e) {
    return 1u << static_cast<int>(e);
}

// Roots of the cubic Hermite interpolant: the first s in (0, 1] where p goes
// from <= 0 to > 0, or nullopt.
std::optional<double> FirstRise(double g0, double g1, double d0, double d1) {
    const double a = 2 * g0 + d0 - 2 * g1 + d1;
    const double b = -3 * g0 - 2 * d0 + 3 * g1 - d1;
    const double c = d0;
    auto p = [&](double s) { return ((a * s + b) * s + c) * s + g0; };
    double cuts[4] = {0, 1, 1, 1};
    int n = 1;
    // Critical points of p split [0, 1] into monotone pieces.
    const double qa = 3 * a, qb = 2 * b, qc = c;
    if (std::fabs(qa) > 1e-300) {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc >= 0) {
            const double r = std::sqrt(disc);
            double s1 = (-qb - r) / (2 * qa), s2 = (-qb + r) / (2 * qa);
            if (s1 > s2)
                std::swap(s1, s2);
            for (double s : {s1, s2})
                if (s > 0 && s < 1)
                    cuts[n++] = s;
        }
    } else if (std::fabs(qb) > 1e-300) {
        const double s = -qc / qb;
        if (s > 0 && s < 1)
            cuts[n++] = s;
    }
    cuts[n++] = 1;
    double lo = cuts[0], plo = p(lo);
    for (int i = 1; i < n; ++i) {
        const double hi = cuts[i], phi = p(hi);
        if (plo <= 0 && phi > 0) {
            // Newton on the monotone piece, kept inside the bracket (a step
            // that would leave it bisects instead).
            double l = lo, h = hi, s = 0.5 * (lo + hi);
            for (int k = 0; k < 60 && h - l > 1e-15; ++k) {
                const double value = p(s);
                if (value > 0)
                    h = s;
                else
                    l = s;
                const double slope = (3 * a * s + 2 * b) * s + c;
                double next = slope != 0 ? s - value / slope : 0.5 * (l + h);
                if (!(next > l && next < h))
                    next = 0.5 * (l + h);
                if (std::fabs(next - s) <= 1e-15) {
                    if (p(next) > 0)
                        h = next;
                    break;
                }
                s = next;
            }
            return h;
        }
        lo = hi;
        plo = phi;
    }
    return std::nullopt;
}

// exp(m tau) applied to each of the vectors: by the Taylor series in pieces
// of rate * tau <= 1/2, or through exp(m tau) where that would take many pieces.
void Propagate(const CompiledCircuit::CompiledMode& mode, double tau, StateVector* vectors,
               int count) {
    const ModeEquations& e = mode.equations;
    if (!(tau > 0))
        return;
    if (e.rate * tau > kDirectExponential) {
        const StateMatrix phi = Expm<kN>(e.m, e.rate, tau);
        for (int k = 0; k < count; ++k)
            vectors[k] = MatVec<kN>(phi, vectors[k]);
        return;
    }
    const int pieces = std::max(1, static_cast<int>(std::ceil(e.rate * tau / 0.5)));
    const double dt = tau / pieces;
    for (int k = 0; k < count; ++k) {
        StateVector& x = vectors[k];
        for (int p = 0; p < pieces; ++p) {
            StateVector sum = x, term = x;
            // The terms shrink fast (rate * dt <= 1/2): against the start's size.
            const double size = NormInf(x);
            for (int n = 1; n <= 30; ++n) {
                StateVector next;
                for (int i = 0; i < kN; ++i)
                    next[i] = (dt / n) * mode.equations.sparse_m[i].Dot(term);
                term = next;
                sum = sum + term;
                if (NormInf(term) <= 1e-17 * size)
                    break;
            }
            x = sum;
        }
    }
}

// The exact solution over a step, exp(m tau) z0 for 0 <= tau <= dt, as its
// Taylor series in tau: the vectors m^n z0 / n! are made once, and each of
// the event search's iterates is then a polynomial in tau instead of a new
// series. Up to rate * dt = 2 no term is above twice the first, so the sum
// loses no more than a bit to cancellation; a stiffer step keeps to
// Propagate.
class StepSeries {
public:
    static std::optional<StepSeries> Of(const CompiledCircuit::CompiledMode& mode,
                                        const StateVector& z0, double dt) {
        if (!(mode.equations.rate * dt <= kReach))
            return std::nullopt;
        StepSeries series;
        series.terms_[0] = z0;
        const double size = NormInf(z0);
        double reach = 1; // dt^n
        for (int n = 1; n < kMostTerms; ++n) {
            const StateVector& last = series.terms_[n - 1];
            StateVector& term = series.terms_[n];
            for (int i = 0; i < kN; ++i)
                term[i] = mode.equations.sparse_m[i].Dot(last) / n;
            series.count_ = n + 1;
            reach *= dt;
            if (NormInf(term) * reach <= 1e-17 * size)
                return series;
        }
        return std::nullopt;
    }

    StateVector At(double tau) const {
        StateVector z = terms_[count_ - 1];
        for (int n = count_ - 2; n >= 0; --n)
            for (int i = 0; i < kN; ++i)
                z[i] = z[i] * tau + terms_[n][i];
        return z;
    }

private:
    static constexpr double kReach = 2; // rate * dt: the largest term at most twice the first
    static constexpr int kMostTerms = 40;
    std::array<StateVector, kMostTerms> terms_;
    int count_ = 1;
};

// The state within one step of a mode from z0, for the searches for events
// and crests inside the step (a few iterates each): by the step's series,
// made when first asked for, or where there is none by Propagate.
class StepSolution {
public:
    StepSolution(const CompiledCircuit::CompiledMode& mode, const StateVector& z0, double dt)
        : mode_(mode), z0_(z0), dt_(dt) {}

    StateVector At(double tau) {
        if (!made_) {
            series_ = StepSeries::Of(mode_, z0_, dt_);
            made_ = true;
        }
        if (series_)
            return series_->At(tau);
        StateVector z = z0_;
        Propagate(mode_, tau, &z, 1);
        return z;
    }

private:
    const CompiledCircuit::CompiledMode& mode_;
    const StateVector& z0_;
    double dt_;
    bool made_ = false;
    std::optional<StepSeries> series_;
};

} // namespace

CompiledCircuit::CompiledCircuit(const Circuit& circuit, double step)
    : equations_(circuit), step_(step) {}

CompiledCircuit::~CompiledCircuit() = default;

CompiledCircuit::CompiledMode& CompiledCircuit::Of(const Mode& mode) {
    std::unique_ptr<CompiledMode>& slot = modes_[ModeIndex(mode)];
    if (!slot) {
        slot = std::make_unique<CompiledMode>();
        slot->equations = equations_.Build(mode);
        for (int i = 0; i < kX; ++i)
            for (int j = 0; j < kX; ++j)
                slot->circuit_block[i * kX + j] = slot->equations.m[i * kN + j];
        for (const std::vector<Guard>* list : {&slot->equations.guards, &slot->equations.marks})
            for (const Guard& g : *list) {
                slot->guard_rows.push_back(SparseRow<kN>::Of(g.row));
                slot->guard_rates.push_back(SparseRow<kN>::Of(g.slope));
            }
    }
    return *slot;
}

CompiledCircuit::CompiledMode& CompiledCircuit::WithTransition(const Mode& mode) {
    CompiledMode& compiled = Of(mode);
    if (!compiled.transition_ready) {
        const ModeEquations& e = compiled.equations;
        compiled.step_transition = Expm<kN>(e.m, e.rate, step_);
        for (int i = 0; i < kN; ++i) {
            StateVector row;
            for (int j = 0; j < kN; ++j)
                row[j] = compiled.step_transition[i * kN + j];
            compiled.sparse_transition[i] = SparseRow<kN>::Of(row);
        }
        Sensitivity block;
        for (int i = 0; i < kX; ++i)
            for (int j = 0; j < kX; ++j)
                block[i * kX + j] = compiled.step_transition[i * kN + j];
        compiled.circuit_powers.assign(1, block);
        compiled.transition_ready = true;
    }
    return compiled;
}

struct Integrator::Impl {
    std::shared_ptr<CompiledCircuit> compiled;
    const CircuitEquations& eq;
    const LoadDescription& load;
    double h;
    double startPhase;

    double t0 = 0;
    long gridIndex = 0; // the last grid time reached or passed
    bool onGrid = true;
    double t = 0;
    StateVector z{};
    Mode mode;
    int driveHalf = 0;
    long eventCount = 0;
    double nextKnown = -1; // the next drive event after t (valid while above t)

    bool track = false;
    Sensitivity sensitivity{};
    // Full steps of one mode not yet applied to the sensitivity: they are
    // applied at once, by powers of the step's matrix, when it is next needed.
    long pendingSteps = 0;
    CompiledCircuit::CompiledMode* pendingMode = nullptr;

    // The guards' values and rates at z in the current mode, kept from the
    // end of the last step.
    static constexpr std::size_t kMostGuards = 16;
    std::array<std::array<double, 2 * kMostGuards>, 2> guardBuffers{}; // values, then rates
    int guardsNow = 0; // which of the buffers holds the values at z
    bool guardsValid = false;
    // The compiled mode of `mode`, while it lasts.
    CompiledCircuit::CompiledMode* current = nullptr;

    Impl(std::shared_ptr<CompiledCircuit> c, double phase)
        : compiled(std::move(c)), eq(compiled->equations()), load(eq.circuit().load),
          h(compiled->step()), startPhase(phase) {}

    double GridTime(long k) const { return t0 + static_cast<double>(k) * h; }

    CompiledCircuit::CompiledMode& Current() {
        if (!current)
            current = &compiled->Of(mode);
        return *current;
    }
    const ModeEquations& Equations() { return Current().equations; }

    double NextKnown(double after) {
        if (!(nextKnown > after))
            nextKnown = NextDriveEvent(load, after);
        return nextKnown;
    }

    // Fires every guard that is due at this instant, until none is. An
    // element that has already switched at this instant switches again only
    // when its guard is clearly positive.
    void SettleModes(unsigned changed) {
        for (int round = 0;; ++round) {
            if (round > kMaxEventsAtOneInstant)
                throw SimulationError("The switching of the diodes and the load does not settle",
                                      "Переключение диодов и нагрузки не устанавливается");
            const ModeEquations& s = Equations();
            const Guard* due = nullptr;
            double worst = 0;
            for (const Guard& g : s.guards) {
                const double v = Dot(g.row, z);
                // Due: clearly positive, or at zero and rising.
                const bool rising = !(changed & Bit(g.element)) && v > -kGuardTolerance &&
                                    Dot(g.slope, z) * h > kGuardTolerance;
                if ((v > kGuardTolerance || rising) && (!due || v > worst)) {
                    due = &g;
                    worst = v;
                }
            }
            if (!due)
                return;
            ++eventCount;
            eq.Apply(mode, due->element, due->to);
            current = nullptr;
            changed |= Bit(due->element);
        }
    }

    // S <- T^n S for the pending full steps, T^n from the powers T^(2^k).
    void FlushSensitivity() {
        if (pendingSteps == 0)
            return;
        std::vector<Sensitivity>& powers = pendingMode->circuit_powers;
        for (int k = 0; pendingSteps > 0; ++k, pendingSteps >>= 1) {
            if (k == static_cast<int>(powers.size()))
                powers.push_back(MatMul<kX, kX, kX>(powers.back(), powers.back()));
            if (pendingSteps & 1)
                sensitivity = MatMul<kX, kX, kX>(powers[k], sensitivity);
        }
        pendingMode = nullptr;
    }

    // The states the mode fixes (a blocked winding's zero current, an
    // algebraic branch's current), and their sensitivities.
    void Constrain() {
        FlushSensitivity();
        for (const Constraint& k : Equations().constraints) {
            z[k.index] = Dot(k.row, z);
            if (!track || k.index >= kX)
                continue;
            for (int j = 0; j < kX; ++j) {
                double s = 0;
                for (int i = 0; i < kX; ++i)
                    s += k.row[i] * sensitivity[i * kX + j];
                sensitivity[k.index * kX + j] = s;
            }
        }
        guardsValid = false;
    }

    // The load states for the drive's half-wave after t, then whatever is due.
    void Select(unsigned changed = 0) {
        driveHalf = DriveHalf(load, t);
        eq.AlignLoads(mode, driveHalf);
        current = nullptr;
        SettleModes(changed);
        Constrain();
    }

    // S <- (I + (f+ - f-) g^T / rate) S, on the circuit's states.
    void Saltation(const StateVector& fMinus, const StateVector& gradient, double rate) {
        if (!(std::fabs(rate) > 0))
            return;
        const StateVector fPlus = MatVec<kN>(Equations().m, z);
        double across[kX];
        for (int j = 0; j < kX; ++j) {
            double s = 0;
            for (int i = 0; i < kX; ++i)
                s += gradient[i] * sensitivity[i * kX + j];
            across[j] = s;
        }
        for (int i = 0; i < kX; ++i) {
            const double d = (fPlus[i] - fMinus[i]) / rate;
            if (d == 0)
                continue;
            for (int j = 0; j < kX; ++j)
                sensitivity[i * kX + j] += d * across[j];
        }
    }

    // The sensitivity carried over a partial step of the current mode:
    // S <- exp(A tau) S, A the circuit's own block of m (the sources do not
    // depend on the start), by the Taylor series in pieces of rate * tau <= 1/2
    // or, in a stiff mode, through exp(m tau).
    void PropagateSensitivity(const CompiledCircuit::CompiledMode& mode, double tau) {
        const ModeEquations& e = mode.equations;
        if (!(tau > 0))
            return;
        if (e.rate * tau > kDirectExponential) {
            const StateMatrix phi = Expm<kN>(e.m, e.rate, tau);
            Sensitivity block;
            for (int i = 0; i < kX; ++i)
                for (int j = 0; j < kX; ++j)
                    block[i * kX + j] = phi[i * kN + j];
            sensitivity = MatMul<kX, kX, kX>(block, sensitivity);
            return;
        }
        const int pieces = std::max(1, static_cast<int>(std::ceil(e.rate * tau / 0.5)));
        const double dt = tau / pieces;
        for (int p = 0; p < pieces; ++p) {
            Sensitivity sum = sensitivity, term = sensitivity;
            const double size = NormInf(sensitivity);
            for (int n = 1; n <= 30; ++n) {
                term = MatMul<kX, kX, kX>(mode.circuit_block, term);
                for (double& v : term)
                    v *= dt / n;
                for (int k = 0; k < kX * kX; ++k)
                    sum[k] += term[k];
                if (NormInf(term) <= 1e-17 * size)
                    break;
            }
            sensitivity = sum;
        }
    }

    Sample MakeSample() { return eq.MakeSample(Equations(), mode, z, t, driveHalf); }

    // Locates where a row (a guard's or a mark's) less `offset` rises through
    // zero in a step from z0 over dt, starting from s on the Hermite cubic:
    // Newton on the exact solution, kept inside a bracket of a value at or
    // below zero and one above it (bisecting when a Newton step leaves it,
    // as where the row changes within a tiny part of the step). Returns the
    // time into the step and the state there, or nothing when the exact
    // solution does not rise through zero in the step after all.
    std::optional<double> Polish(StepSolution& solution, const Guard& g, double dt, double s,
                                 double offset, StateVector& at) const {
        auto valueAt = [&](double tau, StateVector& z) {
            z = solution.At(tau);
            return Dot(g.row, z) - offset;
        };
        double lo = 0, hi = dt;
        bool above = false; // a value above zero at hi
        double tau = s * dt, value = valueAt(tau, at);
        for (int k = 0; k < 80 && std::fabs(value) > kGuardTolerance; ++k) {
            (value > 0 ? hi : lo) = tau;
            above = above || value > 0;
            if (above && hi - lo <= 1e-13 * dt) {
                tau = hi;
                value = valueAt(tau, at);
                break;
            }
            const double slope = Dot(g.slope, at);
            double next = slope > 0 ? tau - value / slope : hi;
            if (!(next > lo && (above ? next < hi : next <= hi)))
                next = above ? 0.5 * (lo + hi) : hi;
            if (next == tau) {
                if (!above)
                    return std::nullopt; // below zero at the step's end as well
                break;
            }
            tau = next;
            value = valueAt(tau, at);
        }
        if (!(value > -kGuardTolerance))
            return std::nullopt;
        return tau;
    }

    // Samples at the current crests within the first `within` of the step
    // from z0 over dt (the marks' rows rising through zero), in time order.
    void SampleCrests(const CompiledCircuit::CompiledMode& cm, StepSolution& solution, double dt,
                      double within, const double* now, const double* next, std::size_t first,
                      std::size_t count, const std::function<void(const Sample&)>& observe) {
        const std::vector<Guard>& marks = cm.equations.marks;
        std::pair<double, std::size_t> crest[2];
        int found = 0;
        for (std::size_t k = 0; k < marks.size() && found < 2; ++k) {
            const double g0 = now[first + k], g1 = next[first + k];
            if (!(g0 < 0))
                continue; // a crest on the step's start is sampled there
            const double d0 = now[count + first + k] * dt, d1 = next[count + first + k] * dt;
            if (std::max(g0, g1) + (4.0 / 27) * (std::fabs(d0) + std::fabs(d1)) <= 0)
                continue;
            const std::optional<double> s = FirstRise(g0, g1, d0, d1);
            if (s && *s < within)
                crest[found++] = {*s, k};
        }
        if (found == 2 && crest[1].first < crest[0].first)
            std::swap(crest[0], crest[1]);
        for (int k = 0; k < found; ++k) {
            StateVector at;
            if (const std::optional<double> tau =
                    Polish(solution, marks[crest[k].second], dt, crest[k].first, 0, at))
                observe(eq.MakeSample(cm.equations, mode, at, t + *tau, driveHalf));
        }
    }

    void RequireFinite() const {
        for (int i = 0; i < kN; ++i)
            if (!std::isfinite(z[i]))
                throw SimulationError("The simulation produced a value that is not finite",
                                      "Моделирование дало бесконечное или неопределенное значение");
    }

    // One step from t to target in the current mode, stopping at the first
    // event. Returns true when an event ended the step early. With an
    // observer, the current crests within the step are sampled, and at an
    // event the instant is sampled in the mode it ends (the sample of the
    // mode it begins follows).
    bool Step(double target, const std::function<void(const Sample&)>* observe) {
        const double dt = target - t;
        const bool full = onGrid && target == GridTime(gridIndex + 1);
        CompiledCircuit::CompiledMode& cm =
            full && !Current().transition_ready ? compiled->WithTransition(mode) : Current();
        const ModeEquations& s = cm.equations;
        const StateVector z0 = z;
        StepSolution solution(cm, z0, dt);
        StateVector z1;
        if (full) {
            for (int i = 0; i < kN; ++i)
                z1[i] = cm.sparse_transition[i].Dot(z0);
        } else {
            FlushSensitivity();
            z1 = z0;
            Propagate(cm, dt, &z1, 1);
        }

        // The guards' and the marks' values, then their rates, at both ends.
        const std::size_t guards = s.guards.size(), count = cm.guard_rows.size();
        const double* now = guardBuffers[guardsNow].data();
        double* next = guardBuffers[1 - guardsNow].data();
        if (!guardsValid)
            for (std::size_t k = 0; k < count; ++k) {
                guardBuffers[guardsNow][k] = cm.guard_rows[k].Dot(z0);
                guardBuffers[guardsNow][count + k] = cm.guard_rates[k].Dot(z0);
            }
        for (std::size_t k = 0; k < count; ++k) {
            next[k] = cm.guard_rows[k].Dot(z1);
            next[count + k] = cm.guard_rates[k].Dot(z1);
        }
        double bestS = 2;
        const Guard* fired = nullptr;
        for (std::size_t k = 0; k < guards; ++k) {
            const Guard& g = s.guards[k];
            const double g0 = now[k], g1 = next[k];
            const double d0 = now[count + k] * dt, d1 = next[count + k] * dt;
            if (std::max(g0, g1) + (4.0 / 27) * (std::fabs(d0) + std::fabs(d1)) <= 0)
                continue;
            // An event is a guard passing the tolerance, so that a guard that
            // has just been reached (at zero within rounding) cannot fire back.
            const std::optional<double> sRoot =
                FirstRise(std::min(g0, 0.0) - kGuardTolerance, g1 - kGuardTolerance, d0, d1);
            if (sRoot && *sRoot < bestS) {
                bestS = *sRoot;
                fired = &g;
            }
        }
        // The event on the exact solution, just past the guard's tolerance
        // (none when the interpolant's crossing is not the exact solution's).
        StateVector ze;
        bool event = false;
        double tau = dt; // into the step, where the event is
        if (fired)
            if (const std::optional<double> at =
                    Polish(solution, *fired, dt, bestS, 2 * kGuardTolerance, ze)) {
                event = true;
                tau = *at;
            }
        if (observe && count > guards)
            SampleCrests(cm, solution, dt, tau / dt, now, next, guards, count, *observe);
        if (!event) {
            if (track) {
                if (full) {
                    pendingMode = &cm;
                    ++pendingSteps;
                } else {
                    PropagateSensitivity(cm, dt);
                }
            }
            z = z1;
            t = target;
            guardsNow = 1 - guardsNow;
            guardsValid = true;
            return false;
        }
        FlushSensitivity();
        z = ze;
        if (track)
            PropagateSensitivity(cm, tau);
        t = (tau >= dt) ? target : t + tau;
        onGrid = onGrid && tau >= dt && full;
        ++eventCount;
        if (observe)
            (*observe)(MakeSample());
        const StateVector fMinus = MatVec<kN>(s.m, z);
        const StateVector gradient = fired->row;
        const double rate = Dot(fired->slope, z);
        const Element element = fired->element;
        eq.Apply(mode, element, fired->to);
        current = nullptr;
        SettleModes(Bit(element));
        if (track)
            Saltation(fMinus, gradient, rate);
        Constrain();
        return true;
    }

    void Advance(double tEnd, const std::function<void(const Sample&)>* observe) {
        const double timeTolerance = 1e-9 * h;
        int atOneInstant = 0; // events without a step of time between them
        while (t < tEnd - timeTolerance) {
            // Grid index of the next grid time after t.
            long next = gridIndex + 1;
            while (GridTime(next) <= t + timeTolerance)
                ++next;
            double target = std::min(tEnd, GridTime(next));
            const double known = NextKnown(t + timeTolerance);
            bool knownEvent = false;
            if (known <= target + timeTolerance) {
                if (known < target - timeTolerance)
                    target = known;
                knownEvent = true;
            }
            if (std::fabs(target - GridTime(next)) <= timeTolerance)
                target = GridTime(next);
            const bool reachesGrid = target == GridTime(next);
            if (!onGrid || next != gridIndex + 1)
                onGrid = false;
            const double before = t;
            const bool early = Step(target, observe);
            atOneInstant = t - before > timeTolerance ? 0 : atOneInstant + 1;
            if (early) {
                if (atOneInstant > kMaxEventsAtOneInstant)
                    throw SimulationError(
                        "The switching of the diodes and the load does not settle",
                        "Переключение диодов и нагрузки не устанавливается");
                onGrid = false;
                gridIndex = next - 1;
                RequireFinite();
                if (observe)
                    (*observe)(MakeSample());
                continue;
            }
            if (reachesGrid) {
                gridIndex = next;
                onGrid = true;
            } else {
                gridIndex = next - 1;
                onGrid = false;
            }
            RequireFinite();
            if (knownEvent && std::fabs(t - known) <= 2 * timeTolerance) {
                // The instant in the mode it ends, when the drive changes it.
                const Mode before = mode;
                const int halfBefore = driveHalf;
                const Sample ending = observe ? MakeSample() : Sample{};
                eq.SetSources(z, t, startPhase);
                Select();
                if (observe && (driveHalf != halfBefore || ModeIndex(mode) != ModeIndex(before)))
                    (*observe)(ending);
            }
            if (observe)
                (*observe)(MakeSample());
        }
    }
};

Integrator::Integrator(const Circuit& circuit, double step)
    : impl_(new Impl(std::make_shared<CompiledCircuit>(circuit, step), circuit.start_phase_rad)) {}

Integrator::Integrator(std::shared_ptr<CompiledCircuit> compiled, double startPhase)
    : impl_(new Impl(std::move(compiled), startPhase)) {}

Integrator::~Integrator() = default;

void Integrator::Start(double t0, const CircuitState& state, bool trackSensitivity) {
    Impl& m = *impl_;
    m.t0 = m.t = t0;
    m.gridIndex = 0;
    m.onGrid = true;
    m.nextKnown = -1;
    m.z = StateVector{};
    const CircuitVector x = ToVector(state);
    for (int i = 0; i < kX; ++i)
        m.z[i] = x[i];
    m.eq.SetSources(m.z, t0, m.startPhase);
    m.track = trackSensitivity;
    m.sensitivity = Identity<kX>();
    m.pendingSteps = 0;
    m.pendingMode = nullptr;
    m.mode = m.eq.ModeOf(state);
    m.current = nullptr;
    m.Select();
}

void Integrator::Advance(double tEnd, const std::function<void(const Sample&)>& observe) {
    impl_->Advance(tEnd, observe ? &observe : nullptr);
}

void Integrator::Advance(double tEnd) {
    impl_->Advance(tEnd, nullptr);
}

double Integrator::time() const {
    return impl_->t;
}

CircuitState Integrator::state() const {
    CircuitVector x;
    for (int i = 0; i < kX; ++i)
        x[i] = impl_->z[i];
    return ToState(x);
}

Sample Integrator::CurrentSample() const {
    return impl_->MakeSample();
}

long Integrator::events() const {
    return impl_->eventCount;
}

const StateVector& Integrator::augmented_state() const {
    return impl_->z;
}

const Mode& Integrator::mode() const {
    return impl_->mode;
}

int Integrator::drive_half() const {
    return impl_->driveHalf;
}

const Sensitivity& Integrator::sensitivity() const {
    impl_->FlushSensitivity();
    return impl_->sensitivity;
}

const CircuitEquations& Integrator::equations() const {
    return impl_->eq;
}

} // namespace ampsupply
