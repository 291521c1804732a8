// The primary switch-on (primary_switch_on.h): equations per mode, the
// trapezoidal stepping with located events, and the sweep over the phase.

#include "primary_switch_on.h"

#include "calc/supply_design.h"
#include "circuit_equations.h"
#include "linear_algebra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace ampsupply {

namespace {

// The unknowns: flux linkage, magnetising node voltage, half-winding
// currents, capacitor voltages. Row r of the equations belongs to unknown r.
enum Unknown : int { kFlux, kNode, kWindA, kWindB, kCap1, kCap2, kUnknowns };
using X = Vector<kUnknowns>;
using M = Matrix<kUnknowns, kUnknowns>;

struct PrimaryMode {
    int segment = 0; // -1, 0, +1: the flux below, between or above the knees
    std::array<WindingState, 2> windings{WindingState::Blocked, WindingState::Blocked};
    bool soft = false; // the soft-start resistor in series
};

// E x' = A x + b(t) in one mode.
struct System {
    M e{}, a{};
    X b0{};        // b without the source
    double slope;  // 1 / L of the segment
    double offset; // i_m = slope * lambda + offset
    int key = 0;   // the mode's index in the step cache
    std::array<bool, kUnknowns> algebraic{};
};

// The modes: segment (3) x winding A (3) x winding B (3) x soft start (2).
constexpr int kModes = 54;

int ModeKey(const PrimaryMode& m) {
    return (m.segment + 1) + 3 * (static_cast<int>(m.windings[0]) + 1) +
           9 * (static_cast<int>(m.windings[1]) + 1) + 27 * (m.soft ? 1 : 0);
}

// The trapezoidal step of one mode over the grid step h, solved once:
// x1 = inverse (keep x0 + rhs(b0, b1)), keep = E + h/2 A on the differential
// rows and 0 on the algebraic ones (held at t1). The source enters b on the
// node's row alone, so the step is
//   x1 = map x0 + constant + at_start e(t0) + at_end e(t1),
// map = inverse keep, and the rest inverse applied to b without the source
// and to the node's unit column.
struct GridStep {
    bool ready = false;
    M map{};
    X constant{}, at_start{}, at_end{};
};

constexpr double kGuardTolerance = 1e-10; // of each guard's scale
constexpr long kExactGridSines = 64;      // Stepper::Source
constexpr int kMaxEventsPerStep = 64;

class Stepper {
public:
    Stepper(const PrimaryCircuit& c, double phase) : c_(c), phase_(phase) {
        omega_ = 2 * std::numbers::pi * c.secondary.mains_frequency_Hz;
        offset_ = Branch(c.remanence_Vs);
        secondaryAmplitude_ = c.mains_amplitude_V * c.turns_ratio;
        currentScale_ =
            std::max(1e-6, c.mains_amplitude_V / std::max(1e-3, c.series_ohm + c.soft_start_ohm));
    }

    // i_m without the remanence's offset.
    double Branch(double flux) const {
        const double k = c_.knee_Vs, lm = c_.magnetising_H, ls = c_.saturated_H;
        if (flux > k)
            return k / lm + (flux - k) / ls;
        if (flux < -k)
            return -k / lm + (flux + k) / ls;
        return flux / lm;
    }

    // The mains at t; a step's end is the next step's start, so the last
    // value is kept. At the grid's next instant the sine is the last one
    // turned by one grid step (sin and cos of w h), which costs a tenth of a
    // sine; every kExactGridSines grid steps it is taken afresh, before the
    // rounding of the turns (about 1e-16 each) reaches that of the sine's
    // own argument (w t + phase, some 1e-14 of the amplitude at 5 s).
    double Source(double t) const {
        if (t == sourceAt_)
            return source_;
        sourceAt_ = t;
        if (gridStep_ > 0 && t == static_cast<double>(gridIndex_ + 1) * gridStep_) {
            ++gridIndex_;
            if (gridIndex_ % kExactGridSines == 0) {
                AimGrid(gridIndex_);
            } else {
                const double s = gridSin_ * turnCos_ + gridCos_ * turnSin_;
                gridCos_ = gridCos_ * turnCos_ - gridSin_ * turnSin_;
                gridSin_ = s;
            }
            source_ = c_.mains_amplitude_V * gridSin_;
        } else {
            source_ = c_.mains_amplitude_V * std::sin(omega_ * t + phase_);
        }
        return source_;
    }

    // The grid's sine and cosine at instant k h, exactly.
    void AimGrid(long k) const {
        const double angle = omega_ * (static_cast<double>(k) * gridStep_) + phase_;
        gridIndex_ = k;
        gridSin_ = std::sin(angle);
        gridCos_ = std::cos(angle);
    }

    System Build(const PrimaryMode& mode) const {
        const Circuit& s = c_.secondary;
        System q;
        const double k = c_.knee_Vs, lm = c_.magnetising_H, ls = c_.saturated_H;
        q.slope = mode.segment == 0 ? 1 / lm : 1 / ls;
        q.offset = (mode.segment == 0 ? 0 : mode.segment * (k / lm - k / ls)) - offset_;
        const double n = c_.turns_ratio;
        const double r = c_.series_ohm + (mode.soft ? c_.soft_start_ohm : 0);
        auto at = [](M& m, int i, int j) -> double& { return m[i * kUnknowns + j]; };
        // Flux: lambda' = v_m.
        at(q.e, kFlux, kFlux) = 1;
        at(q.a, kFlux, kNode) = 1;
        // Windings.
        const double rw = s.diode_resistance_ohm, vf = s.diode_threshold_V, esr = s.esr_ohm;
        for (int w = 0; w < 2; ++w) {
            const int row = w == 0 ? kWindA : kWindB;
            const double sign = w == 0 ? 1 : -1;
            const WindingState st = mode.windings[w];
            if (st == WindingState::Blocked) {
                at(q.a, row, row) = -1; // 0 = -i
                continue;
            }
            at(q.e, row, row) = s.leakage_H[w];
            at(q.a, row, kNode) = sign * n;
            at(q.a, row, row) = -(s.winding_resistance_ohm[w] + rw);
            for (int o = 0; o < 2; ++o)
                if (mode.windings[o] == st)
                    at(q.a, row, o == 0 ? kWindA : kWindB) -= esr;
            if (st == WindingState::ToPlus) {
                at(q.a, row, kCap1) = -1;
                q.b0[row] = -vf;
            } else {
                at(q.a, row, kCap2) = 1;
                q.b0[row] = vf;
            }
        }
        // Series branch: L_s i_p' = e - R i_p - v_m with i_p = slope lambda +
        // offset + n (i_A - i_B), lambda' = v_m and each conducting winding's
        // L_w i_w' = s_w n v_m + g_w(x): an algebraic row for v_m,
        //   D v_m = e - R i_p - L_s n (g_A / L_A - g_B / L_B),
        //   D = 1 + L_s slope + L_s n^2 (1 / L_A + 1 / L_B) over the conducting ones.
        const double lsr = c_.series_H;
        double d = 1 + lsr * q.slope;
        std::array<double, kUnknowns> row{};
        row[kFlux] = -r * q.slope;
        row[kWindA] = -r * n;
        row[kWindB] = r * n;
        double b = -r * q.offset;
        for (int w = 0; w < 2; ++w) {
            if (mode.windings[w] == WindingState::Blocked)
                continue;
            const int wr = w == 0 ? kWindA : kWindB;
            const double sign = w == 0 ? 1 : -1;
            const double l = s.leakage_H[w];
            d += lsr * n * n / l;
            for (int j = 0; j < kUnknowns; ++j)
                if (j != kNode)
                    row[j] -= lsr * n * sign * at(q.a, wr, j) / l;
            b -= lsr * n * sign * q.b0[wr] / l;
        }
        row[kNode] = -d;
        for (int j = 0; j < kUnknowns; ++j)
            at(q.a, kNode, j) = row[j];
        q.b0[kNode] = b;
        at(q.e, kCap1, kCap1) = s.capacitance_F;
        at(q.e, kCap2, kCap2) = s.capacitance_F;
        for (int w = 0; w < 2; ++w) {
            const int col = w == 0 ? kWindA : kWindB;
            if (mode.windings[w] == WindingState::ToPlus)
                at(q.a, kCap1, col) = 1;
            if (mode.windings[w] == WindingState::FromMinus)
                at(q.a, kCap2, col) = -1;
        }
        q.key = ModeKey(mode);
        for (int r = 0; r < kUnknowns; ++r)
            q.algebraic[r] = Algebraic(q, r);
        return q;
    }

    X B(const System& q, double t) const {
        X b = q.b0;
        b[kNode] += Source(t);
        return b;
    }

    static bool Algebraic(const System& q, int row) {
        for (int j = 0; j < kUnknowns; ++j)
            if (q.e[row * kUnknowns + j] != 0)
                return false;
        return true;
    }

    // v_m consistent with the other unknowns at t in this mode.
    void Consistent(const System& q, X& x, double t) const {
        M m{};
        X rhs{};
        const X b = B(q, t);
        for (int r = 0; r < kUnknowns; ++r) {
            const bool blocked = Algebraic(q, r) && q.a[r * kUnknowns + kNode] == 0;
            if (blocked) {
                m[r * kUnknowns + r] = 1;
                continue;
            }
            for (int j = 0; j < kUnknowns; ++j)
                m[r * kUnknowns + j] =
                    j == kNode ? -q.a[r * kUnknowns + j] : q.e[r * kUnknowns + j];
            double s = b[r];
            for (int j = 0; j < kUnknowns; ++j)
                if (j != kNode)
                    s += q.a[r * kUnknowns + j] * x[j];
            rhs[r] = s;
        }
        X y{};
        if (!SolveLinear<kUnknowns>(m, rhs, y))
            throw SimulationError("The switch-on with the primary could not be solved",
                                  "Включение с первичной обмоткой не решается");
        x[kNode] = y[kNode];
        for (int w : {kWindA, kWindB})
            if (Algebraic(q, w))
                x[w] = 0;
    }

    // The grid step of a mode, solved on its first use.
    const GridStep& GridStepOf(const System& q) {
        GridStep& g = gridSteps_[q.key];
        if (g.ready)
            return g;
        const double h = gridStep_;
        M m{}, keep{};
        for (int r = 0; r < kUnknowns; ++r)
            for (int j = 0; j < kUnknowns; ++j) {
                const double e = q.e[r * kUnknowns + j], a = q.a[r * kUnknowns + j];
                m[r * kUnknowns + j] = q.algebraic[r] ? -a : e - 0.5 * h * a;
                keep[r * kUnknowns + j] = q.algebraic[r] ? 0 : e + 0.5 * h * a;
            }
        M inverse{};
        for (int j = 0; j < kUnknowns; ++j) {
            X unit{}, column{};
            unit[j] = 1;
            if (!SolveLinear<kUnknowns>(m, unit, column))
                throw SimulationError("The switch-on with the primary could not be solved",
                                      "Включение с первичной обмоткой не решается");
            for (int r = 0; r < kUnknowns; ++r)
                inverse[r * kUnknowns + j] = column[r];
        }
        g.map = MatMul<kUnknowns, kUnknowns, kUnknowns>(inverse, keep);
        X constant{};
        for (int r = 0; r < kUnknowns; ++r)
            constant[r] = q.algebraic[r] ? q.b0[r] : h * q.b0[r];
        g.constant = MatVec<kUnknowns>(inverse, constant);
        const bool held = q.algebraic[kNode];
        for (int r = 0; r < kUnknowns; ++r) {
            const double column = inverse[r * kUnknowns + kNode];
            g.at_start[r] = held ? 0 : 0.5 * h * column;
            g.at_end[r] = held ? column : 0.5 * h * column;
        }
        g.ready = true;
        return g;
    }

    // The trapezoidal step from (t0, x0) to t1 (algebraic rows held at t1).
    X Step(const System& q, const X& x0, double t0, double t1) {
        const double h = t1 - t0;
        if (!(h > 0))
            return x0;
        if (std::fabs(h - gridStep_) <= 1e-9 * gridStep_) {
            const GridStep& g = GridStepOf(q);
            const double e0 = Source(t0), e1 = Source(t1);
            X x1;
            for (int r = 0; r < kUnknowns; ++r) {
                double s = g.constant[r] + g.at_start[r] * e0 + g.at_end[r] * e1;
                for (int j = 0; j < kUnknowns; ++j)
                    s += g.map[r * kUnknowns + j] * x0[j];
                x1[r] = s;
            }
            return x1;
        }
        const X b0 = B(q, t0), b1 = B(q, t1);
        M m{};
        X rhs{};
        for (int r = 0; r < kUnknowns; ++r) {
            if (q.algebraic[r]) {
                for (int j = 0; j < kUnknowns; ++j)
                    m[r * kUnknowns + j] = -q.a[r * kUnknowns + j];
                rhs[r] = b1[r];
                continue;
            }
            double s = 0.5 * h * (b0[r] + b1[r]);
            for (int j = 0; j < kUnknowns; ++j) {
                const double e = q.e[r * kUnknowns + j], a = q.a[r * kUnknowns + j];
                m[r * kUnknowns + j] = e - 0.5 * h * a;
                s += (e + 0.5 * h * a) * x0[j];
            }
            rhs[r] = s;
        }
        X x1{};
        if (!SolveLinear<kUnknowns>(m, rhs, x1))
            throw SimulationError("The switch-on with the primary could not be solved",
                                  "Включение с первичной обмоткой не решается");
        return x1;
    }

    struct Guard {
        double value; // due when > 0, in units of its scale
        int element;  // 0, 1: windings; 2: the core
        int to;
    };

    // The switching conditions of a mode at x.
    int Guards(const PrimaryMode& mode, const X& x, Guard out[4]) const {
        const Circuit& s = c_.secondary;
        int count = 0;
        const double k = c_.knee_Vs;
        if (mode.segment == 0) {
            out[count++] = {(x[kFlux] - k) / k, 2, 1};
            out[count++] = {(-x[kFlux] - k) / k, 2, -1};
        } else {
            out[count++] = {mode.segment * (mode.segment * k - x[kFlux]) / k, 2, 0};
        }
        double plusCurrent = 0, minusCurrent = 0;
        for (int w = 0; w < 2; ++w) {
            const double i = x[w == 0 ? kWindA : kWindB];
            if (mode.windings[w] == WindingState::ToPlus)
                plusCurrent += i;
            if (mode.windings[w] == WindingState::FromMinus)
                minusCurrent -= i;
        }
        const double railPlus = x[kCap1] + s.esr_ohm * plusCurrent;
        const double railMinus = x[kCap2] + s.esr_ohm * minusCurrent;
        for (int w = 0; w < 2; ++w) {
            const double i = x[w == 0 ? kWindA : kWindB];
            const double e = (w == 0 ? 1 : -1) * c_.turns_ratio * x[kNode];
            switch (mode.windings[w]) {
            case WindingState::ToPlus:
                out[count++] = {-i / currentScale_, w, 0};
                break;
            case WindingState::FromMinus:
                out[count++] = {i / currentScale_, w, 0};
                break;
            case WindingState::Blocked: {
                const double plus = e - s.diode_threshold_V - railPlus;
                const double minus = -e - s.diode_threshold_V - railMinus;
                out[count++] = plus > minus ? Guard{plus / secondaryAmplitude_, w, 1}
                                            : Guard{minus / secondaryAmplitude_, w, -1};
                break;
            }
            }
        }
        return count;
    }

    static void Apply(PrimaryMode& mode, const Guard& g) {
        if (g.element == 2)
            mode.segment = g.to;
        else
            mode.windings[g.element] = static_cast<WindingState>(g.to);
    }

    double PrimaryCurrent(const System& q, const X& x) const {
        return q.slope * x[kFlux] + q.offset + c_.turns_ratio * (x[kWindA] - x[kWindB]);
    }

    PrimarySample SampleOf(const System& q, const X& x, double t) const {
        PrimarySample s;
        s.t = t;
        s.primary_A = PrimaryCurrent(q, x);
        s.magnetising_A = q.slope * x[kFlux] + q.offset;
        s.flux_Vs = x[kFlux];
        const double esr = c_.secondary.esr_ohm;
        double plus = 0, minus = 0;
        for (int w : {kWindA, kWindB}) {
            plus += std::max(0.0, x[w]);
            minus += std::max(0.0, -x[w]);
        }
        s.rail_plus_V = x[kCap1] + esr * plus;
        s.rail_minus_V = x[kCap2] + esr * minus;
        s.diode_A = std::max(std::fabs(x[kWindA]), std::fabs(x[kWindB]));
        return s;
    }

    // Applies every due switching at x (t), making v_m consistent after each.
    void Settle(PrimaryMode& mode, System& q, X& x, double t, const Guard* forced) const {
        if (forced) {
            Apply(mode, *forced);
            q = Build(mode);
            Consistent(q, x, t);
        }
        for (int k = 0; k < 8; ++k) {
            Guard g[4];
            const int n = Guards(mode, x, g);
            const Guard* due = nullptr;
            // The element just switched does not switch back at the same instant.
            for (int i = 0; i < n; ++i)
                if (g[i].value > kGuardTolerance && (!forced || g[i].element != forced->element) &&
                    (!due || g[i].value > due->value))
                    due = &g[i];
            if (!due)
                return;
            Apply(mode, *due);
            q = Build(mode);
            Consistent(q, x, t);
        }
        // Still switching at this instant (a knee and a diode at once): the
        // next step's events carry on from the mode reached.
    }

    // With a bypass decided as the run goes (RunPrimarySwitchOnBypassAtRails90).
    struct BypassRule {
        double min_delay_s, after_s, span_s;
    };

    PrimarySwitchOn Run(double span, int stepsPerPeriod,
                        const std::function<void(const PrimarySample&)>& observe,
                        bool stopAtRails90) {
        PrimarySwitchOn out;
        out.phase_deg = phase_ * 180 / std::numbers::pi;
        const double h = 1 / (c_.secondary.mains_frequency_Hz * stepsPerPeriod);
        gridStep_ = h;
        turnSin_ = std::sin(omega_ * h);
        turnCos_ = std::cos(omega_ * h);
        AimGrid(0);
        PrimaryMode mode;
        mode.soft = c_.soft_start_ohm > 0 && c_.bypass_s > 0;
        double bypass = c_.bypass_s;
        bool decided = !rule_;
        X x{};
        x[kFlux] = c_.remanence_Vs;
        if (std::fabs(x[kFlux]) > c_.knee_Vs)
            mode.segment = x[kFlux] > 0 ? 1 : -1;
        System q = Build(mode);
        double t = 0;
        Consistent(q, x, t);
        Settle(mode, q, x, t, nullptr);
        const double target = 0.9 * (secondaryAmplitude_ - c_.secondary.diode_threshold_V);
        PrimarySample prev = SampleOf(q, x, t);
        auto record = [&](const PrimarySample& s) {
            const double dt = s.t - prev.t;
            out.i2t_A2s += 0.5 * dt * (prev.primary_A * prev.primary_A + s.primary_A * s.primary_A);
            if (c_.soft_start_ohm > 0 && prev.t < bypass)
                out.soft_energy_J += 0.5 * dt * c_.soft_start_ohm *
                                     (prev.primary_A * prev.primary_A + s.primary_A * s.primary_A);
            out.peak_A = std::max(out.peak_A, std::fabs(s.primary_A));
            out.diode_peak_A = std::max(out.diode_peak_A, s.diode_A);
            if (out.rails_90_s < 0 && std::min(s.rail_plus_V, s.rail_minus_V) >= target)
                out.rails_90_s = s.t;
            if (!std::isfinite(s.primary_A) || !std::isfinite(s.rail_plus_V))
                throw SimulationError("The switch-on with the primary produced a value that is "
                                      "not finite",
                                      "Включение с первичной обмоткой дало бесконечное значение");
            if (observe)
                observe(s);
            prev = s;
        };
        record(prev);
        Guard g0[4];
        int startGuards = -1; // how many of g0 hold, -1: none
        long k = 0;
        while (t < span) {
            if (gridIndex_ != k) // (a step cut short at the bypass or an event)
                AimGrid(k);
            double t1 = std::min(span, (k + 1) * h);
            if (mode.soft && bypass > t && bypass < t1)
                t1 = bypass;
            int events = 0;
            while (t < t1) {
                X x1 = Step(q, x, t, t1);
                // The guards at the step's start are the last step's at its end
                // unless the mode or the state moved since.
                if (startGuards < 0)
                    startGuards = Guards(mode, x, g0);
                const int n = startGuards;
                Guard g1[4];
                Guards(mode, x1, g1);
                int first = -1;
                double theta = 2;
                for (int i = 0; i < n; ++i)
                    if (g1[i].value > kGuardTolerance) {
                        const double a = std::min(0.0, g0[i].value), b = g1[i].value;
                        const double th = a / (a - b);
                        if (th < theta) {
                            theta = th;
                            first = i;
                        }
                    }
                if (first < 0 || events > kMaxEventsPerStep) {
                    // (an event storm within one step ends the step in its mode)
                    x = x1;
                    t = t1;
                    std::copy(g1, g1 + n, g0);
                    break;
                }
                // Secant on the first guard within the step.
                double lo = 0, hi = 1, glo = std::min(0.0, g0[first].value), ghi = g1[first].value;
                double te = t + theta * (t1 - t);
                X xe = Step(q, x, t, te);
                for (int it = 0; it < 6; ++it) {
                    Guard ge[4];
                    Guards(mode, xe, ge);
                    const double v = ge[first].value;
                    if (std::fabs(v) <= kGuardTolerance)
                        break;
                    if (v > 0) {
                        hi = theta;
                        ghi = v;
                    } else {
                        lo = theta;
                        glo = v;
                    }
                    theta = lo + (hi - lo) * glo / (glo - ghi);
                    te = t + theta * (t1 - t);
                    xe = Step(q, x, t, te);
                }
                const Guard forced = g1[first];
                x = xe;
                t = te;
                Settle(mode, q, x, t, &forced);
                startGuards = -1;
                record(SampleOf(q, x, t));
                ++events;
            }
            if (mode.soft && t >= bypass) {
                mode.soft = false;
                q = Build(mode);
                Consistent(q, x, t);
                Settle(mode, q, x, t, nullptr);
                startGuards = -1;
            }
            record(SampleOf(q, x, t));
            if (!decided && out.rails_90_s >= 0) {
                // The first whole millisecond at or after both the rails'
                // 90 % and the shortest delay.
                bypass = std::ceil(1e3 * std::max(rule_->min_delay_s, out.rails_90_s) - 1e-9) / 1e3;
                span = std::max(rule_->span_s, bypass + rule_->after_s);
                decided = true;
            }
            if (t >= (k + 1) * h * (1 - 1e-12))
                ++k;
            if (stopAtRails90 && out.rails_90_s >= 0)
                break;
        }
        bypass_s_ = bypass;
        return out;
    }

    std::optional<BypassRule> rule_;
    double bypass_s_ = 0; // the last run's bypass

private:
    const PrimaryCircuit& c_;
    double phase_;
    double omega_ = 0;
    double offset_ = 0;
    double secondaryAmplitude_ = 0;
    double currentScale_ = 1;
    double gridStep_ = 0;
    mutable double sourceAt_ = -1, source_ = 0;
    double turnSin_ = 0, turnCos_ = 1;
    mutable long gridIndex_ = 0;
    mutable double gridSin_ = 0, gridCos_ = 1;
    std::array<GridStep, kModes> gridSteps_{};
};

} // namespace

// IEC 60725 reference impedance for 230 V single phase: 0.4 Ohm + j0.25 Ohm at 50 Hz.
constexpr double kReferenceReactanceRatio = 0.25 / 0.4;
constexpr double kReferenceFrequency_Hz = 50;

double FullLoadPrimary_A(const TSupplyDesign& d, const CheckParameters& p) {
    return d.Ptrans / p.mains_voltage_V;
}

PrimaryCircuit BuildPrimaryCircuit(const TSupplyDesign& d, const CheckParameters& p, double factor,
                                   double softOhm, double bypass) {
    PrimaryCircuit c;
    c.secondary = BuildCircuit(d, p, CircuitLoad::None, factor);
    const double rw = *p.winding_resistance_ohm;
    c.secondary.winding_resistance_ohm = {rw / 2, rw / 2};
    c.turns_ratio = d.U2 / p.mains_voltage_V;
    c.mains_amplitude_V = std::numbers::sqrt2 * p.mains_voltage_V * factor;
    c.series_ohm = p.mains_impedance_ohm + rw / (4 * c.turns_ratio * c.turns_ratio);
    c.series_H = p.mains_impedance_ohm * kReferenceReactanceRatio /
                 (2 * std::numbers::pi * kReferenceFrequency_Hz);
    c.soft_start_ohm = softOhm;
    c.bypass_s = softOhm > 0 ? bypass : 0;
    const double omega = 2 * std::numbers::pi * p.mains_frequency_Hz;
    const double noLoad = p.no_load_current_pct / 100 * FullLoadPrimary_A(d, p);
    c.magnetising_H = p.mains_voltage_V / (omega * noLoad);
    c.saturated_H = p.air_core_pct / 100 * c.magnetising_H;
    c.knee_Vs = p.saturation_knee_pct / 100 * std::numbers::sqrt2 * p.mains_voltage_V / omega;
    c.remanence_Vs = p.remanence_pct / 100 * c.knee_Vs;
    return c;
}

PrimarySwitchOn RunPrimarySwitchOn(const PrimaryCircuit& circuit, double phase, double span,
                                   int stepsPerPeriod,
                                   const std::function<void(const PrimarySample&)>& observe,
                                   bool stopAtRails90) {
    Stepper stepper(circuit, phase);
    return stepper.Run(span, stepsPerPeriod, observe, stopAtRails90);
}

// Whether a peak beats the worst so far. Phases half a period apart tie
// exactly where the core stays below its knee (the surge is then the
// capacitors', the same for either sign of the mains); the tie goes to the
// earlier phase whatever the rounding, so that the worst phase does not hang
// on the last bit of the arithmetic.
bool Above(double peak, double worst) {
    return peak > worst * (1 + 1e-9);
}

PrimarySwitchOn
RunPrimarySwitchOnBypassAtRails90(const PrimaryCircuit& circuit, double phase, double min_delay_s,
                                  double after_s, double span_s, int stepsPerPeriod,
                                  const std::function<void(const PrimarySample&)>& observe,
                                  double& bypass_s) {
    Stepper stepper(circuit, phase);
    stepper.rule_ = Stepper::BypassRule{min_delay_s, after_s, span_s};
    const PrimarySwitchOn run =
        stepper.Run(std::max(span_s, circuit.bypass_s + after_s), stepsPerPeriod, observe, false);
    bypass_s = stepper.bypass_s_;
    return run;
}

PrimarySwitchOn SweepPrimarySwitchOn(const PrimaryCircuit& c, const StopRequest& stop,
                                     bool scanOnly, double stopAbove) {
    constexpr int kScan = 12;
    const double span = 1.25 / c.secondary.mains_frequency_Hz;
    PrimarySwitchOn worst;
    auto run = [&](double phase) {
        if (stop && stop())
            throw RunCancelled{};
        const PrimarySwitchOn r = RunPrimarySwitchOn(c, phase, span, kPrimarySweepSteps);
        if (Above(r.peak_A, worst.peak_A))
            worst = r;
        return r.peak_A;
    };
    const double spacing = 2 * std::numbers::pi / kScan;
    int best = 0;
    double bestPeak = -1;
    for (int i = 0; i < kScan; ++i) {
        const double p = run(i * spacing);
        if (Above(p, bestPeak)) {
            bestPeak = p;
            best = i;
        }
        if (scanOnly && stopAbove > 0 && p > stopAbove)
            break;
    }
    if (!scanOnly) {
        // Golden section within one spacing either side, to about half a degree.
        const double g = 0.5 * (std::sqrt(5.0) - 1);
        double a = (best - 1) * spacing, b = (best + 1) * spacing;
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        double f1 = run(x1), f2 = run(x2);
        while (b - a > 0.01) {
            if (f1 > f2) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - g * (b - a);
                f1 = run(x1);
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + g * (b - a);
                f2 = run(x2);
            }
        }
    }
    worst.phase_deg = std::fmod(worst.phase_deg + 720, 360);
    return worst;
}

} // namespace ampsupply
