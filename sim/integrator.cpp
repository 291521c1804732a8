#include "integrator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace ampsupply {

namespace {

constexpr int N = 9;
enum : int { IA, IB, VC1, VC2, MS, MC, SS, SC, ONE };
using Vec = std::array<double, N>;
using Mat = std::array<double, N * N>;

Vec Unit(int i, double scale = 1) {
    Vec v{};
    v[i] = scale;
    return v;
}

Vec operator+(const Vec& a, const Vec& b) {
    Vec r;
    for (int i = 0; i < N; ++i)
        r[i] = a[i] + b[i];
    return r;
}

Vec operator-(const Vec& a, const Vec& b) {
    Vec r;
    for (int i = 0; i < N; ++i)
        r[i] = a[i] - b[i];
    return r;
}

Vec operator*(double s, const Vec& a) {
    Vec r;
    for (int i = 0; i < N; ++i)
        r[i] = s * a[i];
    return r;
}

double Dot(const Vec& a, const Vec& b) {
    double s = 0;
    for (int i = 0; i < N; ++i)
        s += a[i] * b[i];
    return s;
}

Vec Mul(const Mat& m, const Vec& z) {
    Vec r;
    for (int i = 0; i < N; ++i) {
        double s = 0;
        for (int j = 0; j < N; ++j)
            s += m[i * N + j] * z[j];
        r[i] = s;
    }
    return r;
}

Mat MatMul(const Mat& a, const Mat& b) {
    Mat r{};
    for (int i = 0; i < N; ++i)
        for (int k = 0; k < N; ++k) {
            const double aik = a[i * N + k];
            if (aik == 0)
                continue;
            for (int j = 0; j < N; ++j)
                r[i * N + j] += aik * b[k * N + j];
        }
    return r;
}

// The rate that governs the Taylor series of exp(m t): the norm of the
// circuit's own block (currents and capacitor voltages) and the oscillators'
// frequencies. The columns that couple the sources in only scale the terms
// (m is block triangular with the oscillators and the constant below), so
// they are left out; counting them would split a step into needless pieces.
double SeriesRate(const Mat& m) {
    double best = 0;
    for (int i = 0; i <= VC2; ++i) {
        double s = 0;
        for (int j = 0; j <= VC2; ++j)
            s += std::fabs(m[i * N + j]);
        best = std::max(best, s);
    }
    return std::max({best, std::fabs(m[MS * N + MC]), std::fabs(m[SS * N + SC])});
}

double NormInf(const Vec& v) {
    double best = 0;
    for (double x : v)
        best = std::max(best, std::fabs(x));
    return best;
}

// exp(m h) by scaling and squaring of a Taylor series (rate h / 2^s <= 1/2,
// where 18 terms leave less than the rounding error).
Mat Expm(const Mat& m, double h) {
    const double norm = SeriesRate(m) * h;
    int squarings = 0;
    if (norm > 0.5)
        squarings = static_cast<int>(std::ceil(std::log2(norm / 0.5)));
    const double scale = h / std::ldexp(1.0, squarings);
    Mat a;
    for (int i = 0; i < N * N; ++i)
        a[i] = m[i] * scale;
    Mat result{}, term{};
    for (int i = 0; i < N; ++i)
        result[i * N + i] = term[i * N + i] = 1;
    for (int k = 1; k <= 18; ++k) {
        term = MatMul(term, a);
        for (int i = 0; i < N * N; ++i)
            term[i] /= k;
        for (int i = 0; i < N * N; ++i)
            result[i] += term[i];
    }
    for (int i = 0; i < squarings; ++i)
        result = MatMul(result, result);
    return result;
}

// exp(m tau) z by the Taylor series of the vector, in pieces of rate tau <= 1/2.
Vec Propagate(const Mat& m, double norm, const Vec& z, double tau) {
    if (tau <= 0)
        return z;
    const int pieces = std::max(1, static_cast<int>(std::ceil(norm * tau / 0.5)));
    const double dt = tau / pieces;
    Vec x = z;
    for (int p = 0; p < pieces; ++p) {
        Vec sum = x, term = x;
        for (int k = 1; k <= 30; ++k) {
            term = (dt / k) * Mul(m, term);
            sum = sum + term;
            if (NormInf(term) <= 1e-18 * NormInf(sum))
                break;
        }
        x = sum;
    }
    return x;
}

struct Mode {
    WindingState a = WindingState::Blocked;
    WindingState b = WindingState::Blocked;
    LoadState plus = LoadState::Inactive;
    LoadState minus = LoadState::Inactive;
};

int ModeIndex(const Mode& m) {
    return ((static_cast<int>(m.a) + 1) * 3 + (static_cast<int>(m.b) + 1)) * 16 +
           static_cast<int>(m.plus) * 4 + static_cast<int>(m.minus);
}
constexpr int kModeCount = 9 * 16;

enum class Element : signed char { A, B, Plus, Minus, Collapse };

struct Guard {
    Vec row;   // the guard's value is row . z
    Vec slope; // and its rate of change slope . z (row M)
    Element element;
    signed char to; // the new WindingState or LoadState
};

struct System {
    Mat m{};
    double norm = 0;
    Mat phi{};
    bool phiReady = false;
    Vec railPlus{}, railMinus{}, capPlus{}, capMinus{}, loadPlus{}, loadMinus{};
    std::vector<Guard> guards;
};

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
            double l = lo, h = hi;
            for (int k = 0; k < 60 && h - l > 1e-15; ++k) {
                const double mid = 0.5 * (l + h);
                (p(mid) > 0 ? h : l) = mid;
            }
            return h;
        }
        lo = hi;
        plo = phi;
    }
    return std::nullopt;
}

constexpr double kGuardTolerance = 1e-10; // guards are normalised to the source amplitude
constexpr int kMaxEventsAtOneInstant = 40;

} // namespace

struct Integrator::Impl {
    Circuit c;
    double h;
    double omega, omegaSignal;
    double voltageScale, currentScale;
    std::array<std::optional<System>, kModeCount> systems;

    double t0 = 0;
    long gridIndex = 0; // the last grid time reached or passed
    bool onGrid = true;
    double t = 0;
    Vec z{};
    Mode mode;
    int driveHalf = 0;
    long eventCount = 0;

    Impl(const Circuit& circuit, double step) : c(circuit), h(step) {
        omega = 2 * std::numbers::pi * c.mains_frequency_Hz;
        omegaSignal = 2 * std::numbers::pi * c.load.signal_frequency_Hz;
        voltageScale = std::max(1.0, c.source_amplitude_V);
        currentScale = voltageScale / (c.winding_resistance_ohm[0] + c.diode_resistance_ohm +
                                       c.esr_ohm + omega * c.leakage_H[0]);
    }

    System& SystemOf(const Mode& m) {
        std::optional<System>& slot = systems[ModeIndex(m)];
        if (!slot)
            slot = Build(m);
        return *slot;
    }

    System Build(const Mode& md) const {
        System s;
        const double E = c.source_amplitude_V, vf = c.diode_threshold_V,
                     rd = c.diode_resistance_ohm;
        const double esr = c.esr_ohm, cap = c.capacitance_F;
        const LoadLinear lp = LinearLoad(c.load, +1, md.plus);
        const LoadLinear ln = LinearLoad(c.load, -1, md.minus);

        Vec sumPlus{}, sumMinus{}; // into the + rail; drawn from the - rail
        const WindingState states[2] = {md.a, md.b};
        for (int w = 0; w < 2; ++w) {
            if (states[w] == WindingState::ToPlus)
                sumPlus[IA + w] += 1;
            if (states[w] == WindingState::FromMinus)
                sumMinus[IA + w] -= 1;
        }
        const Vec jPlus = Unit(ONE, lp.j0) + Unit(SS, lp.js);
        const Vec jMinus = Unit(ONE, ln.j0) + Unit(SS, ln.js);
        // v = v_C + ESR (i_diodes - g v - j)  =>  v = (v_C + ESR (i_diodes - j)) / (1 + ESR g)
        s.railPlus = (1 / (1 + esr * lp.g)) * (Unit(VC1) + esr * (sumPlus - jPlus));
        s.railMinus = (1 / (1 + esr * ln.g)) * (Unit(VC2) + esr * (sumMinus - jMinus));
        s.loadPlus = lp.g * s.railPlus + jPlus;
        s.loadMinus = ln.g * s.railMinus + jMinus;
        s.capPlus = sumPlus - s.loadPlus;
        s.capMinus = sumMinus - s.loadMinus;

        auto setRow = [&](int i, const Vec& row) {
            for (int j = 0; j < N; ++j)
                s.m[i * N + j] = row[j];
        };
        const double sign[2] = {1, -1}; // e_B = -e_A
        for (int w = 0; w < 2; ++w) {
            const double r = c.winding_resistance_ohm[w] + rd, l = c.leakage_H[w];
            const Vec source = Unit(MS, sign[w] * E) - Unit(IA + w, r);
            if (states[w] == WindingState::ToPlus)
                setRow(IA + w, (1 / l) * (source - Unit(ONE, vf) - s.railPlus));
            else if (states[w] == WindingState::FromMinus)
                setRow(IA + w, (1 / l) * (source + Unit(ONE, vf) + s.railMinus));
        }
        setRow(VC1, (1 / cap) * s.capPlus);
        setRow(VC2, (1 / cap) * s.capMinus);
        s.m[MS * N + MC] = omega;
        s.m[MC * N + MS] = -omega;
        s.m[SS * N + SC] = omegaSignal;
        s.m[SC * N + SS] = -omegaSignal;
        s.norm = SeriesRate(s.m);

        // Guards: each becomes positive when its transition is due.
        const double vs = voltageScale, is = currentScale;
        auto add = [&](const Vec& row, double scale, Element e, int to) {
            s.guards.push_back({(1 / scale) * row, Vec{}, e, static_cast<signed char>(to)});
        };
        for (int w = 0; w < 2; ++w) {
            const Element e = w == 0 ? Element::A : Element::B;
            const Vec source = Unit(MS, sign[w] * E);
            switch (states[w]) {
            case WindingState::ToPlus:
                add(Unit(IA + w, -1), is, e, static_cast<int>(WindingState::Blocked));
                break;
            case WindingState::FromMinus:
                add(Unit(IA + w), is, e, static_cast<int>(WindingState::Blocked));
                break;
            case WindingState::Blocked:
                add(source - Unit(ONE, vf) - s.railPlus, vs, e,
                    static_cast<int>(WindingState::ToPlus));
                add(-1.0 * source - Unit(ONE, vf) - s.railMinus, vs, e,
                    static_cast<int>(WindingState::FromMinus));
                break;
            }
        }
        if (c.load.kind == RailLoadKind::Amplifier) {
            const double amp = c.load.drive_amplitude_V, drop = c.load.drop_V;
            const LoadState rails[2] = {md.plus, md.minus};
            for (int r = 0; r < 2; ++r) {
                const Element e = r == 0 ? Element::Plus : Element::Minus;
                const Vec& rail = r == 0 ? s.railPlus : s.railMinus;
                const Vec drive = Unit(SS, r == 0 ? amp : -amp);
                const Vec headroom = rail - Unit(ONE, drop); // what the output can reach
                switch (rails[r]) {
                case LoadState::Inactive:
                    break;
                case LoadState::Follow:
                    add(drive - headroom, vs, e, static_cast<int>(LoadState::Clipped));
                    break;
                case LoadState::Clipped:
                    add(headroom - drive, vs, e, static_cast<int>(LoadState::Follow));
                    add(-1.0 * headroom, vs, e, static_cast<int>(LoadState::Idle));
                    break;
                case LoadState::Idle:
                    add(headroom, vs, e, static_cast<int>(LoadState::Clipped));
                    break;
                }
            }
        }
        // A rail driven below zero means the load is more than the supply can carry.
        add(-1.0 * s.railPlus - Unit(ONE, 0.01 * vs), vs, Element::Collapse, 0);
        add(-1.0 * s.railMinus - Unit(ONE, 0.01 * vs), vs, Element::Collapse, 0);
        for (Guard& g : s.guards)
            for (int j = 0; j < N; ++j)
                for (int i = 0; i < N; ++i)
                    g.slope[j] += g.row[i] * s.m[i * N + j];
        return s;
    }

    const Mat& Phi(System& s) {
        if (!s.phiReady) {
            s.phi = Expm(s.m, h);
            s.phiReady = true;
        }
        return s.phi;
    }

    double GridTime(long k) const { return t0 + static_cast<double>(k) * h; }

    void Resync() {
        z[MS] = std::sin(omega * t + c.start_phase_rad);
        z[MC] = std::cos(omega * t + c.start_phase_rad);
        const double since = t - DrivePhaseOrigin(c.load, t);
        z[SS] = std::sin(omegaSignal * since);
        z[SC] = std::cos(omegaSignal * since);
        z[ONE] = 1;
    }

    void Apply(Element e, int to) {
        switch (e) {
        case Element::A:
        case Element::B: {
            const int w = e == Element::A ? 0 : 1;
            WindingState& state = w == 0 ? mode.a : mode.b;
            if (state != WindingState::Blocked && to == static_cast<int>(WindingState::Blocked))
                z[IA + w] = 0; // the current has just reached zero
            state = static_cast<WindingState>(to);
            break;
        }
        case Element::Plus:
            mode.plus = static_cast<LoadState>(to);
            break;
        case Element::Minus:
            mode.minus = static_cast<LoadState>(to);
            break;
        case Element::Collapse:
            throw SimulationError(
                "A rail fell below zero: the load is more than this supply can carry",
                "Напряжение плеча упало ниже нуля: нагрузка больше, чем может дать этот источник");
        }
    }

    // Brings the load states in line with the drive half-wave of the interval
    // after t, then fires every guard that is already due, until none is.
    void Select() {
        driveHalf = DriveHalf(c.load, t);
        if (c.load.kind == RailLoadKind::Amplifier) {
            auto align = [&](LoadState& state, int half) {
                if (driveHalf != half)
                    state = LoadState::Inactive;
                else if (state == LoadState::Inactive)
                    state = LoadState::Follow; // the drive starts at zero
            };
            align(mode.plus, 1);
            align(mode.minus, -1);
        }
        for (int round = 0;; ++round) {
            if (round > kMaxEventsAtOneInstant)
                throw SimulationError("The switching of the diodes and the load does not settle",
                                      "Переключение диодов и нагрузки не устанавливается");
            System& s = SystemOf(mode);
            const Guard* due = nullptr;
            double worst = 0;
            for (const Guard& g : s.guards) {
                const double v = Dot(g.row, z);
                // Due: clearly positive, or at zero and rising.
                const bool fire = v > kGuardTolerance ||
                                  (v > -kGuardTolerance && Dot(g.slope, z) * h > kGuardTolerance);
                if (fire && (!due || v > worst)) {
                    due = &g;
                    worst = v;
                }
            }
            if (!due)
                return;
            ++eventCount;
            Apply(due->element, due->to);
        }
    }

    Sample MakeSample() {
        System& s = SystemOf(mode);
        Sample out;
        out.t = t;
        out.rail_plus_V = Dot(s.railPlus, z);
        out.rail_minus_V = Dot(s.railMinus, z);
        out.current_a_A = z[IA];
        out.current_b_A = z[IB];
        out.cap_plus_A = Dot(s.capPlus, z);
        out.cap_minus_A = Dot(s.capMinus, z);
        out.load_plus_A = Dot(s.loadPlus, z);
        out.load_minus_A = Dot(s.loadMinus, z);
        const double e = c.source_amplitude_V * z[MS];
        out.source_V = e;
        if (c.load.kind == RailLoadKind::Amplifier) {
            const double amp = c.load.drive_amplitude_V, drop = c.load.drop_V;
            auto output = [&](LoadState state, double rail, double drive) {
                if (state == LoadState::Follow)
                    return drive;
                if (state == LoadState::Clipped)
                    return rail - drop;
                return 0.0;
            };
            out.output_plus_V = output(mode.plus, out.rail_plus_V, amp * z[SS]);
            out.output_minus_V = output(mode.minus, out.rail_minus_V, -amp * z[SS]);
            out.clipped_plus = mode.plus == LoadState::Clipped || mode.plus == LoadState::Idle;
            out.clipped_minus = mode.minus == LoadState::Clipped || mode.minus == LoadState::Idle;
        }
        out.drive_half = driveHalf;
        const double ia = z[IA], ib = z[IB];
        out.source_power_W = e * (ia - ib);
        out.loss_power_W =
            c.winding_resistance_ohm[0] * ia * ia + c.winding_resistance_ohm[1] * ib * ib +
            c.diode_threshold_V * (std::fabs(ia) + std::fabs(ib)) +
            c.diode_resistance_ohm * (ia * ia + ib * ib) +
            c.esr_ohm * (out.cap_plus_A * out.cap_plus_A + out.cap_minus_A * out.cap_minus_A);
        out.load_power_W = out.rail_plus_V * out.load_plus_A + out.rail_minus_V * out.load_minus_A;
        out.stored_energy_J = 0.5 * c.capacitance_F * (z[VC1] * z[VC1] + z[VC2] * z[VC2]) +
                              0.5 * (c.leakage_H[0] * ia * ia + c.leakage_H[1] * ib * ib);
        return out;
    }

    void RequireFinite() const {
        for (int i = 0; i < N; ++i)
            if (!std::isfinite(z[i]))
                throw SimulationError("The simulation produced a value that is not finite",
                                      "Моделирование дало бесконечное или неопределенное значение");
    }

    // One step from t to target in the current mode, stopping at the first
    // event. Returns true when an event ended the step early.
    bool Step(double target) {
        System& s = SystemOf(mode);
        const double dt = target - t;
        const bool full = onGrid && target == GridTime(gridIndex + 1);
        const Vec z0 = z;
        const Vec z1 = full ? Mul(Phi(s), z0) : Propagate(s.m, s.norm, z0, dt);

        double bestS = 2;
        const Guard* fired = nullptr;
        for (const Guard& g : s.guards) {
            const double g0 = Dot(g.row, z0), g1 = Dot(g.row, z1);
            const double d0 = Dot(g.slope, z0) * dt, d1 = Dot(g.slope, z1) * dt;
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
        if (!fired) {
            z = z1;
            t = target;
            return false;
        }
        // Polish the event time on the exact solution.
        double tau = bestS * dt;
        Vec ze = Propagate(s.m, s.norm, z0, tau);
        for (int k = 0; k < 4; ++k) {
            const double g = Dot(fired->row, ze) - 2 * kGuardTolerance;
            const double slope = Dot(fired->slope, ze);
            if (std::fabs(g) <= kGuardTolerance || slope <= 0)
                break;
            const double next = std::clamp(tau - g / slope, 0.0, dt);
            if (next == tau)
                break;
            tau = next;
            ze = Propagate(s.m, s.norm, z0, tau);
        }
        z = ze;
        t = (tau >= dt) ? target : t + tau;
        onGrid = onGrid && tau >= dt && full;
        ++eventCount;
        Apply(fired->element, fired->to);
        Select();
        return true;
    }
};

Integrator::Integrator(const Circuit& circuit, double step) : impl_(new Impl(circuit, step)) {}

Integrator::~Integrator() = default;

void Integrator::Start(double t0, const CircuitState& state) {
    Impl& m = *impl_;
    m.t0 = m.t = t0;
    m.gridIndex = 0;
    m.onGrid = true;
    m.z = Vec{};
    m.z[IA] = state.current_a_A;
    m.z[IB] = state.current_b_A;
    m.z[VC1] = state.cap_plus_V;
    m.z[VC2] = state.cap_minus_V;
    m.Resync();
    auto windingState = [](double i) {
        return i > 0   ? WindingState::ToPlus
               : i < 0 ? WindingState::FromMinus
                       : WindingState::Blocked;
    };
    m.mode = Mode{windingState(state.current_a_A), windingState(state.current_b_A),
                  LoadState::Inactive, LoadState::Inactive};
    m.Select();
}

void Integrator::Advance(double tEnd, const std::function<void(const Sample&)>& observe) {
    Impl& m = *impl_;
    const double timeTolerance = 1e-9 * m.h;
    int atOneInstant = 0; // events without a step of time between them
    while (m.t < tEnd - timeTolerance) {
        // Grid index of the next grid time after t.
        long next = m.gridIndex + 1;
        while (m.GridTime(next) <= m.t + timeTolerance)
            ++next;
        double target = std::min(tEnd, m.GridTime(next));
        const double known = NextDriveEvent(m.c.load, m.t + timeTolerance);
        bool knownEvent = false;
        if (known <= target + timeTolerance) {
            if (known < target - timeTolerance)
                target = known;
            knownEvent = true;
        }
        if (std::fabs(target - m.GridTime(next)) <= timeTolerance)
            target = m.GridTime(next);
        const bool reachesGrid = target == m.GridTime(next);
        if (!m.onGrid || next != m.gridIndex + 1) {
            m.onGrid = false;
        }
        const double before = m.t;
        const bool early = m.Step(target);
        atOneInstant = m.t - before > timeTolerance ? 0 : atOneInstant + 1;
        if (early) {
            if (atOneInstant > kMaxEventsAtOneInstant)
                throw SimulationError("The switching of the diodes and the load does not settle",
                                      "Переключение диодов и нагрузки не устанавливается");
            m.onGrid = false;
            m.gridIndex = next - 1;
            m.RequireFinite();
            observe(m.MakeSample());
            continue;
        }
        if (reachesGrid) {
            m.gridIndex = next;
            m.onGrid = true;
        } else {
            m.gridIndex = next - 1;
            m.onGrid = false;
        }
        m.RequireFinite();
        if (knownEvent && std::fabs(m.t - known) <= 2 * timeTolerance) {
            m.Resync();
            m.Select();
        }
        observe(m.MakeSample());
    }
}

double Integrator::time() const {
    return impl_->t;
}

CircuitState Integrator::state() const {
    const Vec& z = impl_->z;
    return {z[IA], z[IB], z[VC1], z[VC2]};
}

Sample Integrator::CurrentSample() const {
    return impl_->MakeSample();
}

long Integrator::events() const {
    return impl_->eventCount;
}

} // namespace ampsupply
