// Physics that needs no oracle: energy balance, monotonic ripple, the
// no-load rail, a constant-current load and the symmetry of the two arms.

#include "sim/circuit.h"
#include "sim/integrator.h"
#include "sim/runs.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <numbers>

namespace ampsupply {
namespace {

Circuit ExampleCircuit(CircuitLoad load) {
    const TSupplyDesign d = Example1();
    CheckParameters p;
    p.burst_period_s = 0.2;
    return BuildCircuit(d, WithDefaults(d, p), load, 1);
}

Circuit ConstantCurrentCircuit(double current) {
    Circuit c = ExampleCircuit(CircuitLoad::None);
    c.load.kind = RailLoadKind::ConstantCurrent;
    c.load.current_A = current;
    return c;
}

struct BalanceCase {
    const char* name;
    Circuit circuit;
};

// Names the case in test listings.
void PrintTo(const BalanceCase& c, std::ostream* os) {
    *os << c.name;
}

class EnergyBalance : public testing::TestWithParam<BalanceCase> {};

// Over a steady window the sources' energy goes into the loads, the losses
// and the change of what the capacitors and inductances store.
TEST_P(EnergyBalance, SourceEqualsLoadLossesAndStoredChange) {
    const WindowFigures w = RunSteady(GetParam().circuit, {}).figures;
    const double out = w.load_energy_J + w.loss_energy_J + w.stored_energy_change_J;
    ASSERT_GT(w.source_energy_J, 0);
    EXPECT_NEAR(out / w.source_energy_J, 1, 0.005)
        << "source " << w.source_energy_J << " load " << w.load_energy_J << " loss "
        << w.loss_energy_J << " stored " << w.stored_energy_change_J;
}

INSTANTIATE_TEST_SUITE_P(
    Loads, EnergyBalance,
    testing::Values(BalanceCase{"resistive", ExampleCircuit(CircuitLoad::Resistive)},
                    BalanceCase{"sine", ExampleCircuit(CircuitLoad::Sine)},
                    BalanceCase{"music", ExampleCircuit(CircuitLoad::Music)},
                    BalanceCase{"constant_current", ConstantCurrentCircuit(2)}),
    [](const testing::TestParamInfo<BalanceCase>& info) { return info.param.name; });

TEST(Ripple, FallsAsCapacitanceRises) {
    double previous = INFINITY;
    for (double microfarads : {2200.0, 4700.0, 10000.0, 22000.0, 47000.0}) {
        Circuit c = ExampleCircuit(CircuitLoad::Resistive);
        c.capacitance_F = microfarads * 1e-6;
        c.esr_ohm = DefaultEsr_ohm(c.capacitance_F);
        const double ripple = RunSteady(c, {}).figures.plus.ripple_pp_V;
        EXPECT_LT(ripple, previous) << microfarads << " uF";
        previous = ripple;
    }
}

// Without a load the capacitors charge to the crest less one threshold each:
// across the whole secondary, V+ + V- = 2 U2 sqrt(2) - 2 Vf.
TEST(NoLoadRail, IsTheCrestLessTheThresholds) {
    const TSupplyDesign d = Example1();
    // A stiff winding (overdamped with the capacitor, so the charge cannot
    // overshoot) lets the last millivolts come within the run.
    Circuit c = ExampleCircuit(CircuitLoad::None);
    c.winding_resistance_ohm = {0.1, 0.1};
    c.leakage_H = {10e-6, 10e-6};
    const double limit = d.U2 * std::numbers::sqrt2 - c.diode_threshold_V;
    Integrator integrator(c, StepOf(c));
    integrator.Start(0, {0, 0, 0.9 * limit, 0.9 * limit});
    double highest = 0;
    integrator.Advance(2, [&](const Sample& s) {
        highest = std::max({highest, s.rail_plus_V, s.rail_minus_V});
    });
    const CircuitState end = integrator.state();
    EXPECT_NEAR(end.cap_plus_V + end.cap_minus_V,
                2 * d.U2 * std::numbers::sqrt2 - 2 * c.diode_threshold_V, 2e-4 * limit);
    EXPECT_NEAR(end.cap_plus_V, limit, 1e-4 * limit);
    EXPECT_LE(highest, limit * (1 + 1e-9));
}

// Each rail is fed by two diodes on alternate half-cycles, so each carries
// half of the rail's direct current.
TEST(ConstantCurrentLoad, GivesDiodeMeanHalfTheCurrent) {
    const WindowFigures w = RunSteady(ConstantCurrentCircuit(2), {}).figures;
    EXPECT_NEAR(w.plus.load_mean_A, 2, 1e-6);
    EXPECT_NEAR(w.plus.diode_mean_A, 1, 1e-3);
    EXPECT_NEAR(w.minus.diode_mean_A, 1, 1e-3);
}

// The - arm mirrors the + arm: the drive's negative half loads the - rail as
// the positive half loads the + rail.
TEST(Arms, MirrorEachOther) {
    for (CircuitLoad load : {CircuitLoad::Sine, CircuitLoad::Music}) {
        const WindowFigures w = RunSteady(ExampleCircuit(load), {}).figures;
        EXPECT_NEAR(w.minus.rail_mean_V, w.plus.rail_mean_V, 1e-3 * w.plus.rail_mean_V);
        EXPECT_NEAR(w.minus.load_mean_A, w.plus.load_mean_A, 2e-3 * w.plus.load_mean_A);
        EXPECT_NEAR(w.minus.secondary_rms_A, w.plus.secondary_rms_A, 2e-3 * w.plus.secondary_rms_A);
    }
}

} // namespace
} // namespace ampsupply
