// The check's circuits against ngspice, an independent simulator: the same
// circuit, load and initial state, the same window after settling (ngspice
// settles from the start for as long as the check says the supply takes).
// Rail means, ripple and RMS currents agree within 1 %, peaks within 2 %; a
// 5 % error planted in one winding resistance must show.

#include "sim/circuit.h"
#include "sim/netlist.h"
#include "sim/ngspice_runner.h"
#include "sim/runs.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <map>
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
    double winding_ohm = 0; // 0: derived
    double leakage_uH = 0;  // 0: derived
};

// Spread over the ranges: low and high voltage, 1..7 channels, 2..32 Ohm,
// small and large capacitance, 50 and 60 Hz, every load.
const Design kDesigns[] = {
    // name, Apply fields, usource, cf, mains Hz, load, signal Hz, burst period s
    {"example1_music", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50,
     CircuitLoad::Music, 1000, 0.2},
    {"example1_sine", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50,
     CircuitLoad::Sine, 1000, 1},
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
    // The standard loads: the IHF burst (its -20 dB pause driven) and the FTC
    // rule's sine at Pout / 8 (their own 1 kHz; the signal frequency is not read).
    {"example1_ihf_burst", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50,
     CircuitLoad::IhfBurst, 1000, 1},
    {"high_voltage_7ch_ihf_burst_60Hz", ApplyFields({"300", "7", "8", "100", "4", "0"}, 0, 6), "",
     "100000", 60, CircuitLoad::IhfBurst, 1000, 1},
    {"4ch_with_preamp_eighth_power_60Hz", ApplyFields({"60", "4", "6", "60", "4", "20"}, 0, 0), "",
     "15000", 60, CircuitLoad::EighthPower, 1000, 1},
    // Corners: a stiff winding (where the switching used not to settle), and
    // a poor winding with a leakage the check takes as zero (ngspice keeps it).
    {"example1_1ohm_10uH_music", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35",
     "10000", 50, CircuitLoad::Music, 1000, 0.2, 1, 10},
    {"example1_0u1ohm_0u1uH_sine", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35",
     "10000", 50, CircuitLoad::Sine, 1000, 1, 0.1, 0.1},
    {"example1_90ohm_0u1uH_resistive", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35",
     "10000", 50, CircuitLoad::Resistive, 1000, 1, 90, 0.1},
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
    if (design.winding_ohm > 0)
        p.winding_resistance_ohm = design.winding_ohm;
    if (design.leakage_uH > 0)
        p.leakage_uH = design.leakage_uH;
    return BuildCircuit(d, WithDefaults(d, p), design.load, 1);
}

// Our figure under ngspice's name, with the tolerance it must meet.
struct Compared {
    const char* name;
    double ours;
    double tolerance;
};

std::vector<Compared> FiguresOf(const WindowFigures& w) {
    return {
        {"rail_mean_v", w.plus.rail_mean_V, 0.01},
        {"minus_rail_mean_v", w.minus.rail_mean_V, 0.01},
        {"ripple_pp_v", w.plus.ripple_pp_V, 0.01},
        {"secondary_rms_a", w.plus.secondary_rms_A, 0.01},
        {"minus_secondary_rms_a", w.minus.secondary_rms_A, 0.01},
        {"capacitor_rms_a", w.plus.capacitor_rms_A, 0.01},
        {"minus_capacitor_rms_a", w.minus.capacitor_rms_A, 0.01},
        {"diode_rms_a", w.plus.diode_rms_A, 0.01},
        {"minus_diode_rms_a", w.minus.diode_rms_A, 0.01},
        {"primary_rms_a", w.primary_rms_A, 0.01},
        {"diode_peak_a", w.plus.diode_peak_A, 0.02},
        {"minus_diode_peak_a", w.minus.diode_peak_A, 0.02},
        {"rail_min_v", w.plus.rail_min_V, 0.02},
        {"rail_max_v", w.plus.rail_max_V, 0.02},
    };
}

// Runs ngspice on the circuit over the window and lists every figure that
// misses its tolerance (or is missing from ngspice's output).
std::vector<std::string> Disagreements(const Circuit& spiceCircuit, const WindowFigures& ours) {
    const NgspiceRun run =
        RunNgspice(Netlist(spiceCircuit, {ours.end_s, ours.start_s, ours.end_s}));
    EXPECT_TRUE(run.ran) << run.output;
    const std::map<std::string, double> theirs = ParseMeasurements(run.output);
    std::vector<std::string> misses;
    for (const Compared& c : FiguresOf(ours)) {
        const auto found = theirs.find(c.name);
        if (found == theirs.end()) {
            misses.push_back(std::string(c.name) + " missing");
            continue;
        }
        const double error = std::fabs(c.ours - found->second) / std::fabs(found->second);
        if (!(error <= c.tolerance))
            misses.push_back(std::string(c.name) + ": ours " + std::to_string(c.ours) +
                             ", ngspice " + std::to_string(found->second));
    }
    return misses;
}

class NgspiceComparison : public testing::TestWithParam<Design> {
protected:
    void SetUp() override {
        ASSERT_TRUE(NgspiceAvailable())
            << "ngspice is not installed (scripts/install-deps.sh installs it)";
    }
};

TEST_P(NgspiceComparison, FiguresAgree) {
    const Circuit circuit = CircuitOf(GetParam());
    const SteadyRun run = RunSteady(circuit, {});
    const std::vector<std::string> misses = Disagreements(circuit, run.figures);
    for (const std::string& miss : misses)
        ADD_FAILURE() << miss;
}

INSTANTIATE_TEST_SUITE_P(Designs, NgspiceComparison, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<Design>& info) {
                             return info.param.name;
                         });

// The comparison can fail: ngspice given one winding resistance 5 % higher
// than ours disagrees.
TEST(NgspiceComparisonPlanted, CatchesFivePercentInOneWindingResistance) {
    ASSERT_TRUE(NgspiceAvailable());
    const Circuit circuit = CircuitOf(kDesigns[0]);
    const SteadyRun run = RunSteady(circuit, {});
    Circuit planted = circuit;
    planted.winding_resistance_ohm[0] *= 1.05;
    EXPECT_FALSE(Disagreements(planted, run.figures).empty());
}

} // namespace
} // namespace ampsupply
