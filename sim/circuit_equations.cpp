/*
 * Builds the linear equations of one conduction mode at a time, and reads samples from a state
 * with them. Build first expresses each rail voltage over z from its capacitor voltage and ESR
 * drop. It then writes each conducting winding's branch equation and solves the zero-leakage
 * windings' currents algebraically. After that it fills m: the winding, capacitor and oscillator
 * rows, the guards with their slopes, the crest marks, and sparse copies of m and the six output
 * rows. Apply and AlignLoads move a Mode between builds, and SetSources refreshes the source
 * entries of z. MakeSample reads a ModeEquations built for the same mode as its z.
 */
#include "circuit_equations.h"

#include <cmath>
#include <numbers>

namespace ampsupply {

namespace {

// A row with only entry i set to scale; Build composes every row over z as sums of these.
StateVector Unit(int i, double scale = 1) {
    return UnitVector<kStates>(i, scale);
}

// A leakage is taken as zero when its time constant is below this share of
// the mains period.
constexpr double kNeglectedLeakageShare = 1e-5;

// The rate that governs the Taylor series of exp(m t): the norm of the
// circuit's own block and that of the sources' block (the oscillators'
// frequencies). The columns that couple the sources into the circuit only
// scale the terms (m is block triangular), so they are left out; counting
// them would split a step into needless pieces.
double SeriesRate(const StateMatrix& m) {
    // Row-sum norm over the circuit block, then the largest single entry of the source block; at
    // 50 Hz that entry is 2 pi 50 ≈ 314.
    double best = 0;
    for (int i = 0; i < kCircuitStates; ++i) {
        double s = 0;
        for (int j = 0; j < kCircuitStates; ++j)
            s += std::fabs(m[i * kStates + j]);
        best = std::max(best, s);
    }
    for (int i = kCircuitStates; i < kStates; ++i)
        for (int j = kCircuitStates; j < kStates; ++j)
            best = std::max(best, std::fabs(m[i * kStates + j]));
    return best;
}

// ToPlus or FromMinus: a diode pair carries the winding's current.
bool Conducts(WindingState state) {
    return state != WindingState::Blocked;
}

} // namespace

CircuitVector ToVector(const CircuitState& s) {
    return {s.current_a_A, s.current_b_A, s.cap_plus_V, s.cap_minus_V};
}

CircuitState ToState(const CircuitVector& v) {
    return {v[kCurrentA], v[kCurrentB], v[kCapPlus], v[kCapMinus]};
}

// A's state plus one is the high base-3 digit and B's the low, giving 0..8, times 16; the + rail's
// load state times 4 plus the - rail's fills the 16. Example: A ToPlus, B Blocked gives (2*3 +
// 1)*16 = 112 plus the load part.
int ModeIndex(const Mode& m) {
    return ((static_cast<int>(m.windings[0]) + 1) * 3 + (static_cast<int>(m.windings[1]) + 1)) *
               16 +
           static_cast<int>(m.loads[0]) * 4 + static_cast<int>(m.loads[1]);
}

CircuitEquations::CircuitEquations(const Circuit& circuit) : c_(circuit) {
    omega_ = 2 * std::numbers::pi * c_.mains_frequency_Hz;
    omegaSignal_ = 2 * std::numbers::pi * c_.load.signal_frequency_Hz;
    // At least 1 V, so that guards divided by it stay finite when the source amplitude is zero.
    voltageScale_ = std::max(1.0, c_.source_amplitude_V);
    // Amplitude over winding A's series resistances plus its reactance at the mains: E = 35 V, R =
    // 0.2, r_d = 0.02, ESR = 0.03, omega L = 0.031 gives about 124 A.
    currentScale_ = voltageScale_ / (c_.winding_resistance_ohm[0] + c_.diode_resistance_ohm +
                                     c_.esr_ohm + omega_ * c_.leakage_H[0]);
    for (int w = 0; w < 2; ++w) {
        const double damping = c_.winding_resistance_ohm[w] + c_.diode_resistance_ohm + c_.esr_ohm;
        // L f >= 1e-5 * damping is L / damping >= 1e-5 of the period: at 50 Hz with 0.25 ohm,
        // leakage below 5e-8 H is neglected.
        neglected_[w] =
            !(c_.leakage_H[w] * c_.mains_frequency_Hz >= kNeglectedLeakageShare * damping);
    }
}

CircuitVector CircuitEquations::StateScales() const {
    return {currentScale_, currentScale_, voltageScale_, voltageScale_};
}

ModeEquations CircuitEquations::Build(const Mode& md) const {
    ModeEquations s;
    const double E = c_.source_amplitude_V, vf = c_.diode_threshold_V;
    const double esr = c_.esr_ohm, cap = c_.capacitance_F;
    // Each rail's load current as g v + j0 + js times the drive's sine, in this mode's load state;
    // the - rail is taken in magnitudes.
    const LoadLinear lp = LinearLoad(c_.load, +1, md.loads[0]);
    const LoadLinear ln = LinearLoad(c_.load, -1, md.loads[1]);

    // A ToPlus current adds into the + rail; a FromMinus current is negative, so -i is the
    // magnitude drawn from the - rail.
    StateVector sumPlus{}, sumMinus{}; // into the + rail; drawn from the - rail
    for (int w = 0; w < 2; ++w) {
        if (md.windings[w] == WindingState::ToPlus)
            sumPlus[kCurrentA + w] += 1;
        if (md.windings[w] == WindingState::FromMinus)
            sumMinus[kCurrentA + w] -= 1;
    }
    const StateVector jPlus = Unit(kOne, lp.j0) + Unit(kDriveSin, lp.js);
    const StateVector jMinus = Unit(kOne, ln.j0) + Unit(kDriveSin, ln.js);
    // v = v_C + ESR (i_diodes - g v - j)  =>  v = (v_C + ESR (i_diodes - j)) / (1 + ESR g)
    s.rail_plus = (1 / (1 + esr * lp.g)) * (Unit(kCapPlus) + esr * (sumPlus - jPlus));
    s.rail_minus = (1 / (1 + esr * ln.g)) * (Unit(kCapMinus) + esr * (sumMinus - jMinus));

    // Each conducting winding's branch voltage: L di/dt = branch . z.
    const double sign[2] = {1, -1}; // e_B = -e_A
    // A blocked winding's branch stays zero, and it gets no row.
    std::array<StateVector, 2> branch{};
    for (int w = 0; w < 2; ++w) {
        const double r = c_.winding_resistance_ohm[w] + c_.diode_resistance_ohm;
        // e_w minus the drop on winding and diode resistance; e_B carries the minus sign.
        const StateVector source = Unit(kMainsSin, sign[w] * E) - Unit(kCurrentA + w, r);
        if (md.windings[w] == WindingState::ToPlus)
            branch[w] = source - Unit(kOne, vf) - s.rail_plus;
        else if (md.windings[w] == WindingState::FromMinus)
            branch[w] = source + Unit(kOne, vf) + s.rail_minus;
    }

    // Conducting windings without leakage: branch . z = 0 fixes their currents
    // as i = f . z, f free of those currents; every row then reads f instead.
    int algebraic[2], count = 0;
    for (int w = 0; w < 2; ++w)
        if (neglected_[w] && Conducts(md.windings[w]))
            algebraic[count++] = w;
    std::array<StateVector, 2> fixed{};
    if (count > 0) {
        // k i_alg = -rest, with k the branches' coefficients of the algebraic currents.
        double k[2][2] = {}, rest[2][kStates] = {};
        for (int a = 0; a < count; ++a) {
            for (int j = 0; j < kStates; ++j)
                rest[a][j] = branch[algebraic[a]][j];
            for (int b = 0; b < count; ++b) {
                k[a][b] = branch[algebraic[a]][kCurrentA + algebraic[b]];
                rest[a][kCurrentA + algebraic[b]] = 0;
            }
        }
        // One algebraic current: i = -rest / k.
        if (count == 1) {
            for (int j = 0; j < kStates; ++j)
                fixed[algebraic[0]][j] = -rest[0][j] / k[0][0];
        } else {
            // Two: the 2 x 2 inverse of k by Cramer's rule.
            const double det = k[0][0] * k[1][1] - k[0][1] * k[1][0];
            for (int j = 0; j < kStates; ++j) {
                fixed[algebraic[0]][j] = -(k[1][1] * rest[0][j] - k[0][1] * rest[1][j]) / det;
                fixed[algebraic[1]][j] = -(-k[1][0] * rest[0][j] + k[0][0] * rest[1][j]) / det;
            }
        }
    }
    // Replaces each algebraic current's coefficient in a row by that current's f row; f has zeros
    // at the algebraic indices, so one pass suffices.
    auto substitute = [&](StateVector& row) {
        for (int a = 0; a < count; ++a) {
            const int w = algebraic[a];
            const double coefficient = row[kCurrentA + w];
            row[kCurrentA + w] = 0;
            row = row + coefficient * fixed[w];
        }
    };
    // The load rows below are built from these rails, so they come out free of algebraic currents
    // too.
    for (StateVector* row :
         {&s.rail_plus, &s.rail_minus, &sumPlus, &sumMinus, &branch[0], &branch[1]})
        substitute(*row);

    s.load_plus = lp.g * s.rail_plus + jPlus;
    s.load_minus = ln.g * s.rail_minus + jMinus;
    // Capacitor current = current into the rail node minus the load's.
    s.cap_plus = sumPlus - s.load_plus;
    s.cap_minus = sumMinus - s.load_minus;

    auto setRow = [&](int i, const StateVector& row) {
        for (int j = 0; j < kStates; ++j)
            s.m[i * kStates + j] = row[j];
    };
    for (int w = 0; w < 2; ++w)
        if (Conducts(md.windings[w]) && !neglected_[w])
            setRow(kCurrentA + w, (1 / c_.leakage_H[w]) * branch[w]);
    setRow(kCapPlus, (1 / cap) * s.cap_plus);
    setRow(kCapMinus, (1 / cap) * s.cap_minus);
    // d sin/dt = omega cos and d cos/dt = -omega sin; the kOne row stays zero, so the constant
    // holds.
    s.m[kMainsSin * kStates + kMainsCos] = omega_;
    s.m[kMainsCos * kStates + kMainsSin] = -omega_;
    s.m[kDriveSin * kStates + kDriveCos] = omegaSignal_;
    s.m[kDriveCos * kStates + kDriveSin] = -omegaSignal_;
    // An algebraic current moves with what fixes it: di/dt = f m z, so that
    // i = f z holds along the exact solution.
    for (int a = 0; a < count; ++a) {
        const int w = algebraic[a];
        StateVector rate{};
        for (int i = 0; i < kStates; ++i)
            for (int j = 0; j < kStates; ++j)
                rate[j] += fixed[w][i] * s.m[i * kStates + j];
        // Set after the capacitor and inductor rows, which f m reads; the constraint lets the
        // stepper reset i to f z.
        setRow(kCurrentA + w, rate);
        s.constraints.push_back({kCurrentA + w, fixed[w]});
    }
    // A blocked winding's row of m is zero, so its current is held at zero.
    for (int w = 0; w < 2; ++w)
        if (!Conducts(md.windings[w]))
            s.constraints.push_back({kCurrentA + w, StateVector{}});
    s.rate = SeriesRate(s.m);

    // Guards: each becomes positive when its transition is due.
    const double vs = voltageScale_, is = currentScale_;
    // The row is made free of algebraic currents and normalised; its slope is filled after m is
    // complete.
    auto add = [&](StateVector row, double scale, Element e, int to) {
        substitute(row);
        s.guards.push_back({(1 / scale) * row, StateVector{}, e, static_cast<signed char>(to)});
    };
    for (int w = 0; w < 2; ++w) {
        const Element e = w == 0 ? Element::WindingA : Element::WindingB;
        const StateVector source = Unit(kMainsSin, sign[w] * E);
        switch (md.windings[w]) {
        case WindingState::ToPlus:
            // A ToPlus current is positive: -i turns positive as it falls through zero. A
            // FromMinus current is negative, so +i is used.
            add(Unit(kCurrentA + w, -1), is, e, static_cast<int>(WindingState::Blocked));
            break;
        case WindingState::FromMinus:
            add(Unit(kCurrentA + w), is, e, static_cast<int>(WindingState::Blocked));
            break;
        case WindingState::Blocked:
            // Forward voltage of D1 (or D2), e_w - V_f - v_+, and of D3 (or D4), -e_w - V_f - v_-;
            // whichever turns positive first opens its diode.
            add(source - Unit(kOne, vf) - s.rail_plus, vs, e,
                static_cast<int>(WindingState::ToPlus));
            add(-1.0 * source - Unit(kOne, vf) - s.rail_minus, vs, e,
                static_cast<int>(WindingState::FromMinus));
            break;
        }
    }
    if (c_.load.kind == RailLoadKind::Amplifier) {
        const double amp = c_.load.drive_amplitude_V, drop = c_.load.drop_V;
        for (int r = 0; r < 2; ++r) {
            const Element e = r == 0 ? Element::LoadPlus : Element::LoadMinus;
            const StateVector& rail = r == 0 ? s.rail_plus : s.rail_minus;
            // The - rail supplies the drive's negative half, so its drive is -amp sin.
            const StateVector drive = Unit(kDriveSin, r == 0 ? amp : -amp);
            const StateVector headroom = rail - Unit(kOne, drop); // what the output can reach
            switch (md.loads[r]) {
            case LoadState::Inactive:
                break;
            case LoadState::Follow:
                // Follow clips once the drive exceeds rail - dUmin; Clipped returns when the
                // headroom passes the drive again, or goes Idle once the headroom falls below
                // zero.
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
    // A rail driven below zero means the load is more than the supply can
    // carry (a resistor or no load cannot drive it there).
    if (c_.load.kind == RailLoadKind::ConstantCurrent || c_.load.kind == RailLoadKind::Amplifier) {
        // Positive when the rail is below -1 % of the voltage scale: with a 35 V scale, below
        // -0.35 V.
        add(-1.0 * s.rail_plus - Unit(kOne, 0.01 * vs), vs, Element::Collapse, 0);
        add(-1.0 * s.rail_minus - Unit(kOne, 0.01 * vs), vs, Element::Collapse, 0);
    }
    // Crests: a current's rate towards larger magnitude falling through zero.
    for (int w = 0; w < 2; ++w) {
        if (!Conducts(md.windings[w]))
            continue;
        // towards * di/dt is minus the current's rate of growth in magnitude; it rises through
        // zero at the crest. Divided by is * omega, it is dimensionless.
        const double towards = md.windings[w] == WindingState::ToPlus ? -1 : 1;
        StateVector row;
        for (int j = 0; j < kStates; ++j)
            row[j] = towards * s.m[(kCurrentA + w) * kStates + j] / (is * omega_);
        s.marks.push_back({row, StateVector{}, w == 0 ? Element::WindingA : Element::WindingB, 0});
    }
    // slope = row m, the rate of row . z, which the stepper uses to locate zero crossings.
    for (std::vector<Guard>* list : {&s.guards, &s.marks})
        for (Guard& g : *list)
            for (int i = 0; i < kStates; ++i)
                for (int j = 0; j < kStates; ++j)
                    g.slope[j] += g.row[i] * s.m[i * kStates + j];
    for (int i = 0; i < kStates; ++i) {
        StateVector row;
        for (int j = 0; j < kStates; ++j)
            row[j] = s.m[i * kStates + j];
        s.sparse_m[i] = SparseRow<kStates>::Of(row);
    }
    // The order rails, capacitors, loads fixes the indices 0..5 that MakeSample reads.
    int k = 0;
    for (const StateVector* row :
         {&s.rail_plus, &s.rail_minus, &s.cap_plus, &s.cap_minus, &s.load_plus, &s.load_minus}) {
        StateVector rate{};
        for (int i = 0; i < kStates; ++i)
            for (int j = 0; j < kStates; ++j)
                rate[j] += (*row)[i] * s.m[i * kStates + j];
        s.output_rates[k] = SparseRow<kStates>::Of(rate);
        s.outputs[k++] = SparseRow<kStates>::Of(*row);
    }
    return s;
}

void CircuitEquations::Apply(Mode& mode, Element e, int to) const {
    switch (e) {
    case Element::WindingA:
    case Element::WindingB:
        // to is the WindingState or LoadState value the guard stored.
        mode.windings[e == Element::WindingA ? 0 : 1] = static_cast<WindingState>(to);
        break;
    case Element::LoadPlus:
        mode.loads[0] = static_cast<LoadState>(to);
        break;
    case Element::LoadMinus:
        mode.loads[1] = static_cast<LoadState>(to);
        break;
    case Element::Collapse:
        // Collapse guards end the run here rather than change the mode.
        throw SimulationError(
            "A rail fell below zero: the load is more than this supply can carry",
            "Напряжение плеча упало ниже нуля: нагрузка больше, чем может дать этот источник");
    }
}

void CircuitEquations::AlignLoads(Mode& mode, int driveHalf) const {
    if (c_.load.kind != RailLoadKind::Amplifier)
        return;
    const int halves[2] = {1, -1};
    // + rail for driveHalf +1, - rail for -1; driveHalf 0 makes both Inactive. An already active
    // state is kept.
    for (int r = 0; r < 2; ++r) {
        if (driveHalf != halves[r])
            mode.loads[r] = LoadState::Inactive;
        else if (mode.loads[r] == LoadState::Inactive)
            mode.loads[r] = LoadState::Follow; // the drive starts at zero
    }
}

Mode CircuitEquations::ModeOf(const CircuitState& state) const {
    auto windingState = [](double i) {
        // An exact zero current starts Blocked; loads start Inactive until aligned.
        return i > 0   ? WindingState::ToPlus
               : i < 0 ? WindingState::FromMinus
                       : WindingState::Blocked;
    };
    return Mode{{windingState(state.current_a_A), windingState(state.current_b_A)},
                {LoadState::Inactive, LoadState::Inactive}};
}

void CircuitEquations::SetSources(StateVector& z, double t, double startPhase) const {
    z[kMainsSin] = std::sin(omega_ * t + startPhase);
    z[kMainsCos] = std::cos(omega_ * t + startPhase);
    // The drive's oscillator carries its level: exact between events, and
    // set anew at every drive event (a burst's edge among them).
    const double since = t - DrivePhaseOrigin(c_.load, t);
    const double level = DriveLevel(c_.load, t);
    z[kDriveSin] = level * std::sin(omegaSignal_ * since);
    z[kDriveCos] = level * std::cos(omegaSignal_ * since);
    z[kOne] = 1;
}

Sample CircuitEquations::MakeSample(const ModeEquations& s, const Mode& mode, const StateVector& z,
                                    double t, int driveHalf) const {
    Sample out;
    Sample::Rates& d = out.rate;
    out.t = t;
    out.rail_plus_V = s.outputs[0].Dot(z);
    out.rail_minus_V = s.outputs[1].Dot(z);
    out.cap_plus_A = s.outputs[2].Dot(z);
    out.cap_minus_A = s.outputs[3].Dot(z);
    out.load_plus_A = s.outputs[4].Dot(z);
    out.load_minus_A = s.outputs[5].Dot(z);
    d.rail_plus = s.output_rates[0].Dot(z);
    d.rail_minus = s.output_rates[1].Dot(z);
    d.cap_plus = s.output_rates[2].Dot(z);
    d.cap_minus = s.output_rates[3].Dot(z);
    d.load_plus = s.output_rates[4].Dot(z);
    d.load_minus = s.output_rates[5].Dot(z);
    const double ia = z[kCurrentA], ib = z[kCurrentB];
    const double dia = s.sparse_m[kCurrentA].Dot(z), dib = s.sparse_m[kCurrentB].Dot(z);
    out.current_a_A = ia;
    out.current_b_A = ib;
    d.current_a = dia;
    d.current_b = dib;
    // e_A and its rate from the mains sine row, E omega cos.
    const double e = c_.source_amplitude_V * z[kMainsSin];
    const double de = c_.source_amplitude_V * s.sparse_m[kMainsSin].Dot(z);
    out.source_V = e;
    if (c_.load.kind == RailLoadKind::Amplifier) {
        const double amp = c_.load.drive_amplitude_V, drop = c_.load.drop_V;
        // The output of a rail in its state, and its rate.
        auto output = [&](LoadState state, double rail, double dRail, double sign, double& value,
                          double& dValue) {
            value = dValue = 0;
            if (state == LoadState::Follow) {
                // Follow tracks the drive, sign -1 giving the - rail's magnitude; Clipped sits at
                // rail - dUmin; Idle gives zero.
                value = sign * amp * z[kDriveSin];
                dValue = sign * amp * s.sparse_m[kDriveSin].Dot(z);
            } else if (state == LoadState::Clipped) {
                value = rail - drop;
                dValue = dRail;
            }
        };
        output(mode.loads[0], out.rail_plus_V, d.rail_plus, 1, out.output_plus_V, d.output_plus);
        output(mode.loads[1], out.rail_minus_V, d.rail_minus, -1, out.output_minus_V,
               d.output_minus);
        const double drive = amp * z[kDriveSin];
        // Only the drive's half on this rail counts: rail 40 V, dUmin 3 V and drive 35 V leave 2
        // V.
        out.margin_plus_V = out.rail_plus_V - drop - std::max(0.0, drive);
        out.margin_minus_V = out.rail_minus_V - drop - std::max(0.0, -drive);
        out.clipped_plus = mode.loads[0] == LoadState::Clipped || mode.loads[0] == LoadState::Idle;
        out.clipped_minus = mode.loads[1] == LoadState::Clipped || mode.loads[1] == LoadState::Idle;
    }
    out.drive_half = driveHalf;
    // e_A i_A + e_B i_B with e_B = -e_A.
    out.source_power_W = e * (ia - ib);
    d.source_power = de * (ia - ib) + e * (dia - dib);
    const double rw[2] = {c_.winding_resistance_ohm[0], c_.winding_resistance_ohm[1]};
    const double rd = c_.diode_resistance_ohm, vf = c_.diode_threshold_V, esr = c_.esr_ohm;
    // |i| rises from zero at the rate |i'|.
    auto absRate = [](double i, double di) { return i > 0 ? di : i < 0 ? -di : std::fabs(di); };
    // Each conducting winding passes one diode: V_f |i| plus r_d i^2, with the winding's I^2 R and
    // both ESR losses.
    out.loss_power_W = rw[0] * ia * ia + rw[1] * ib * ib + vf * (std::fabs(ia) + std::fabs(ib)) +
                       rd * (ia * ia + ib * ib) +
                       esr * (out.cap_plus_A * out.cap_plus_A + out.cap_minus_A * out.cap_minus_A);
    d.loss_power = 2 * (rw[0] + rd) * ia * dia + 2 * (rw[1] + rd) * ib * dib +
                   vf * (absRate(ia, dia) + absRate(ib, dib)) +
                   2 * esr * (out.cap_plus_A * d.cap_plus + out.cap_minus_A * d.cap_minus);
    // Both rails and load currents are magnitudes, so each term is positive when the load draws.
    out.load_power_W = out.rail_plus_V * out.load_plus_A + out.rail_minus_V * out.load_minus_A;
    d.load_power = d.rail_plus * out.load_plus_A + out.rail_plus_V * d.load_plus +
                   d.rail_minus * out.load_minus_A + out.rail_minus_V * d.load_minus;
    // C v^2 / 2 on both capacitors plus L i^2 / 2 on both leakages; the ESR drop is not stored.
    out.stored_energy_J =
        0.5 * c_.capacitance_F * (z[kCapPlus] * z[kCapPlus] + z[kCapMinus] * z[kCapMinus]) +
        0.5 * (c_.leakage_H[0] * ia * ia + c_.leakage_H[1] * ib * ib);
    return out;
}

} // namespace ampsupply
