// The steady state found directly against settling, and the period's
// sensitivity against finite differences.

#include "sim/circuit.h"
#include "sim/integrator.h"
#include "sim/runs.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

namespace ampsupply {
namespace {

struct Design {
    const char* name;
    ApplyFields fields;
    const char* usource; // empty: the suggested voltage
    const char* cf;
    double mains_Hz;
    CircuitLoad load;
    double signal_Hz;
    double burst_s;
};

// Spread over the ranges: 1..7 channels, 2..32 Ohm, 50 and 60 Hz, small and
// large capacitance, every load.
const Design kDesigns[] = {
    // name, Apply fields, usource, cf, mains Hz, load, signal Hz, burst period s
    {"example1_music", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50,
     CircuitLoad::Music, 1000, 0.2},
    {"example1_sine", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50,
     CircuitLoad::Sine, 1000, 1},
    {"example1_resistive", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50,
     CircuitLoad::Resistive, 1000, 1},
    {"low_voltage_1ch_8ohm_resistive_60Hz", ApplyFields({"10", "1", "8", "50", "4", "0"}, 0, 0), "",
     "2200", 60, CircuitLoad::Resistive, 1000, 1},
    {"high_voltage_7ch_classical_music_60Hz", ApplyFields({"300", "7", "8", "100", "4", "0"}, 0, 6),
     "", "100000", 60, CircuitLoad::Music, 1000, 0.25},
    {"2ohm_sine_30Hz", ApplyFields({"200", "2", "2", "150", "4", "0"}, 0, 0), "", "47000", 50,
     CircuitLoad::Sine, 30, 1},
    {"32ohm_small_C_resistive", ApplyFields({"50", "2", "32", "30", "4", "0"}, 0, 0), "", "1000",
     50, CircuitLoad::Resistive, 1000, 1},
    {"subwoofer_music_40Hz", ApplyFields({"300", "1", "4", "100", "4", "0"}, 1, 0), "", "33000", 50,
     CircuitLoad::Music, 40, 0.3},
    {"4ch_with_preamp_sine_60Hz", ApplyFields({"60", "4", "6", "60", "4", "20"}, 0, 0), "", "15000",
     60, CircuitLoad::Sine, 1000, 1},
};

// Names the case in test listings.
void PrintTo(const Design& c, std::ostream* os) {
    *os << c.name;
}

Circuit CircuitOf(const Design& design) {
    const TSupplyDesign d = SolvedDesign(design.fields, design.cf, design.usource);
    CheckParameters p;
    p.mains_frequency_Hz = design.mains_Hz;
    p.signal_frequency_Hz = design.signal_Hz;
    p.burst_period_s = design.burst_s;
    return BuildCircuit(d, WithDefaults(d, p), design.load, 1);
}

struct Figure {
    std::string name;
    double periodic;
    double settled;
};

std::vector<Figure> Figures(const WindowFigures& a, const WindowFigures& b) {
    std::vector<Figure> f;
    const ArmFigures* arms[2][2] = {{&a.plus, &b.plus}, {&a.minus, &b.minus}};
    for (int r = 0; r < 2; ++r) {
        const std::string side = r == 0 ? "+" : "-";
        const ArmFigures &x = *arms[r][0], &y = *arms[r][1];
        f.push_back({side + "rail_mean", x.rail_mean_V, y.rail_mean_V});
        f.push_back({side + "rail_min", x.rail_min_V, y.rail_min_V});
        f.push_back({side + "ripple", x.ripple_pp_V, y.ripple_pp_V});
        f.push_back({side + "secondary_rms", x.secondary_rms_A, y.secondary_rms_A});
        f.push_back({side + "capacitor_rms", x.capacitor_rms_A, y.capacitor_rms_A});
        f.push_back({side + "diode_mean", x.diode_mean_A, y.diode_mean_A});
        f.push_back({side + "diode_peak", x.diode_peak_A, y.diode_peak_A});
    }
    f.push_back({"primary_rms", a.primary_rms_A, b.primary_rms_A});
    f.push_back({"output_power", a.output_power_W, b.output_power_W});
    f.push_back({"held_peak_output", a.held_peak_output_V, b.held_peak_output_V});
    return f;
}

class SteadyState : public testing::TestWithParam<Design> {};

// The periodic steady state found directly measures what settling measures
// once the rails have settled (to 1e-7 of the rail here, far closer than the
// check's own settling): every figure within 0.1 %.
TEST_P(SteadyState, FoundDirectlyAgreesWithSettling) {
    const Circuit circuit = CircuitOf(GetParam());
    const SteadyRun direct = RunSteady(circuit, {});
    EXPECT_EQ(direct.method, SteadyMethod::Periodic);
    const SteadyRun settled = RunSettled(circuit, {}, 120, 1e-7);
    for (const Figure& f : Figures(direct.figures, settled.figures))
        EXPECT_NEAR(f.periodic, f.settled, 1e-3 * std::fabs(f.settled) + 1e-9) << f.name;
    EXPECT_NEAR(direct.figures.end_s - direct.figures.start_s,
                settled.figures.end_s - settled.figures.start_s, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Designs, SteadyState, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<Design>& info) {
                             return info.param.name;
                         });

struct SensitivityCase {
    const char* name;
    CircuitLoad load;
    double winding_ohm; // 0: derived
    double leakage_uH;  // 0: derived
    double period_s;
};

// Names the case in test listings.
void PrintTo(const SensitivityCase& c, std::ostream* os) {
    *os << c.name;
}

class PeriodSensitivity : public testing::TestWithParam<SensitivityCase> {};

// The sensitivity carried through the switching events (with the saltation
// matrices) is the derivative of the state after a period with respect to
// the start: central differences agree.
TEST_P(PeriodSensitivity, MatchesFiniteDifferences) {
    const SensitivityCase& c = GetParam();
    const TSupplyDesign d = Example1();
    CheckParameters p;
    p.burst_period_s = 0.2;
    if (c.winding_ohm > 0)
        p.winding_resistance_ohm = c.winding_ohm;
    if (c.leakage_uH > 0)
        p.leakage_uH = c.leakage_uH;
    const Circuit circuit = BuildCircuit(d, WithDefaults(d, p), c.load, 1);
    const double step = StepOf(circuit);
    // A start near the steady state, where the period's switching is the steady one.
    Integrator settle(circuit, step);
    settle.Start(0, {0, 0, circuit.initial_rail_V, circuit.initial_rail_V});
    settle.Advance(1.0);
    const CircuitVector start =
        ToVector({0, 0, settle.state().cap_plus_V, settle.state().cap_minus_V});
    auto endOf = [&](const CircuitVector& x, Sensitivity* s) {
        Integrator run(circuit, step);
        run.Start(0, ToState(x), s != nullptr);
        run.Advance(c.period_s);
        if (s)
            *s = run.sensitivity();
        return ToVector(run.state());
    };
    Sensitivity s;
    endOf(start, &s);
    for (int j = kCapPlus; j <= kCapMinus; ++j) {
        const double delta = 1e-5 * start[j];
        CircuitVector up = start, down = start;
        up[j] += delta;
        down[j] -= delta;
        const CircuitVector a = endOf(up, nullptr), b = endOf(down, nullptr);
        for (int i = 0; i < kCircuitStates; ++i) {
            const double difference = (a[i] - b[i]) / (2 * delta);
            EXPECT_NEAR(s[i * kCircuitStates + j], difference, 1e-4 * std::fabs(difference) + 1e-6)
                << "d state " << i << " / d start " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, PeriodSensitivity,
    testing::Values(
        SensitivityCase{"resistive", CircuitLoad::Resistive, 0, 0, 0.02},
        SensitivityCase{"music_burst_and_pause", CircuitLoad::Music, 0, 0, 0.05},
        SensitivityCase{"sine_small_leakage", CircuitLoad::Sine, 1, 10, 0.02},
        // The burst and its edge into the running pause.
        SensitivityCase{"ihf_burst_and_running_pause", CircuitLoad::IhfBurst, 0, 0, 0.021},
        SensitivityCase{"leakage_taken_as_zero", CircuitLoad::Resistive, 90, 0.1, 0.02}),
    [](const testing::TestParamInfo<SensitivityCase>& info) { return info.param.name; });

// A sine whose frequency holds no whole number of drive periods in a few
// mains periods has no period: the steady state settles.
TEST(SteadyStateMethod, SineWithoutAPeriodSettles) {
    Circuit circuit = CircuitOf(kDesigns[1]);
    circuit.load.signal_frequency_Hz = 1234.567;
    EXPECT_FALSE(SteadyPeriodOf(circuit));
    EXPECT_FALSE(RunPeriodic(circuit, {}));
    EXPECT_EQ(RunSteady(circuit, {}).method, SteadyMethod::Settled);
}

} // namespace
} // namespace ampsupply
