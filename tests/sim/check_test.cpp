#include "sim/check.h"
#include "sim/figure_rows.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ampsupply {
namespace {

TEST(RunCheck, Example1CompletesWithEveryDefaultFilled) {
    CheckControl control;
    std::vector<double> progress;
    control.progress = [&progress](double f) { progress.push_back(f); };
    const TSupplyDesign d = Example1();
    const CheckOutcome out = RunCheck(d, CheckParameters{}, &control);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_TRUE(out.parameters.regulation_pct && out.parameters.winding_resistance_ohm &&
                out.parameters.leakage_uH && out.parameters.esr_ohm &&
                out.parameters.load_resistance_ohm);
    ForEachFigure(out.figures, [](const char* key, double v) {
        EXPECT_TRUE(std::isfinite(v) && v >= 0) << key << " = " << v;
    });
    EXPECT_GT(out.figures.rail_mean_V, 0.5 * d.UsourceReal);
    EXPECT_LE(out.figures.rail_max_V, out.figures.cap_voltage_high_mains_V);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1);
    // The share moves during the first steady-state run, before its end's 0.4.
    EXPECT_TRUE(
        std::any_of(progress.begin(), progress.end(), [](double f) { return f > 0.1 && f < 0.4; }));
    const Waveforms& w = out.waveforms;
    EXPECT_GT(w.t_s.size(), 100u);
    EXPECT_LE(w.t_s.size(), 3100u);
    for (const std::vector<double>* curve :
         {&w.rail_plus_V, &w.rail_minus_V, &w.secondary_A, &w.diode_A, &w.capacitor_A, &w.load_A})
        EXPECT_EQ(curve->size(), w.t_s.size());
}

TEST(RunCheck, GivenWindingResistanceLeavesRegulationUnused) {
    CheckParameters p;
    p.regulation_pct = 20;
    p.winding_resistance_ohm = 0.5;
    p.load = LoadKind::Resistive;
    const CheckOutcome out = RunCheck(Example1(), p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_FALSE(out.parameters.regulation_pct);
    EXPECT_DOUBLE_EQ(out.circuit.winding_resistance_ohm[0], 0.5);
}

// A stiff transformer holds the rails: the sine reaches PoutSine in full
// (both half-waves counted) and the bursts keep their whole crest, 2 Pout.
TEST(RunCheck, StiffSupplyReachesTheOutputPowers) {
    CheckParameters p;
    p.winding_resistance_ohm = 0.01;
    p.leakage_uH = 1;
    p.esr_ohm = 0.001;
    p.burst_period_s = 0.2;
    const TSupplyDesign d = Example1();
    const CheckOutcome out = RunCheck(d, p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_NEAR(out.figures.pout_sine_W, d.PoutSine, 5e-4 * d.PoutSine);
    EXPECT_NEAR(out.figures.pout_music_peak_W, 2 * d.Pout, 2e-3 * d.Pout);
    EXPECT_EQ(out.figures.clipping_share, 0);
    for (const CheckWarning& w : out.warnings)
        EXPECT_NE(w.code, "sine_clipping");
}

// The switch-on curves are those of the surge figures: from empty
// capacitors, the highest diode current on them is the surge peak, and the
// rails charge toward the high-mains crest.
TEST(RunCheck, SwitchOnCurvesShowTheWorstSurge) {
    const CheckOutcome out = RunCheck(Example1(), CheckParameters{});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    const Waveforms& w = out.switch_on;
    ASSERT_GT(w.t_s.size(), 1000u);
    for (const std::vector<double>* curve :
         {&w.rail_plus_V, &w.rail_minus_V, &w.secondary_A, &w.diode_A, &w.capacitor_A, &w.load_A})
        ASSERT_EQ(curve->size(), w.t_s.size());
    EXPECT_EQ(w.t_s.front(), 0);
    EXPECT_EQ(w.rail_plus_V.front(), 0);
    EXPECT_NEAR(w.t_s.back(), 10 / out.parameters.mains_frequency_Hz, 1e-9);
    const double peak = *std::max_element(w.diode_A.begin(), w.diode_A.end());
    EXPECT_NEAR(peak, out.figures.surge_peak_A, 1e-6 * out.figures.surge_peak_A);
    EXPECT_GT(w.rail_plus_V.back(), 0.9 * out.figures.cap_voltage_high_mains_V);
    EXPECT_LE(w.rail_plus_V.back(), out.figures.cap_voltage_high_mains_V);
}

// The music run alone gives the rails RunCheck gives under music, whatever
// load the parameters name; its failures are RunCheck's.
TEST(RunMusicRails, TheCheckRailsUnderMusic) {
    for (LoadKind named : {LoadKind::Music, LoadKind::Resistive}) {
        CheckParameters p;
        p.load = named;
        p.burst_period_s = 0.5;
        const MusicRails rails = RunMusicRails(Example1(), p);
        ASSERT_EQ(rails.status, CheckStatus::Completed) << rails.error;
        p.load = LoadKind::Music;
        const CheckOutcome out = RunCheck(Example1(), p);
        EXPECT_EQ(rails.ripple_pp_V, out.figures.ripple_pp_V);
        EXPECT_EQ(rails.rail_min_V, out.figures.rail_min_V);
    }
    const MusicRails unsolved = RunMusicRails(TSupplyDesign{}, CheckParameters{});
    EXPECT_EQ(unsolved.status, CheckStatus::Failed);
    EXPECT_EQ(unsolved.error, RunCheck(TSupplyDesign{}, CheckParameters{}).error);
    CheckControl control;
    control.cancel = true;
    EXPECT_EQ(RunMusicRails(Example1(), CheckParameters{}, &control).status,
              CheckStatus::Cancelled);
}

// The check's parts run on helper threads where there are cores; the
// outcome is the one of the same parts run one after another, to the bit.
TEST(RunCheck, HelperThreadsChangeNothing) {
    for (LoadKind load : {LoadKind::Music, LoadKind::Sine, LoadKind::IhfBurst}) {
        CheckParameters p;
        p.load = load;
        CheckControl alone;
        alone.single_thread = true;
        const CheckOutcome one = RunCheck(Example1(), p, &alone);
        const CheckOutcome shared = RunCheck(Example1(), p);
        ASSERT_EQ(one.status, CheckStatus::Completed) << one.error;
        ASSERT_EQ(shared.status, CheckStatus::Completed) << shared.error;
        std::vector<double> figures;
        ForEachFigure(one.figures, [&](const char*, double v) { figures.push_back(v); });
        std::size_t i = 0;
        ForEachFigure(shared.figures,
                      [&](const char* key, double v) { EXPECT_EQ(v, figures[i++]) << key; });
        ASSERT_EQ(one.warnings.size(), shared.warnings.size());
        for (std::size_t w = 0; w < one.warnings.size(); ++w) {
            EXPECT_EQ(one.warnings[w].code, shared.warnings[w].code);
            EXPECT_EQ(one.warnings[w].value, shared.warnings[w].value);
            ASSERT_EQ(one.warnings[w].remedies.size(), shared.warnings[w].remedies.size());
            for (std::size_t r = 0; r < one.warnings[w].remedies.size(); ++r)
                EXPECT_EQ(one.warnings[w].remedies[r].numbers,
                          shared.warnings[w].remedies[r].numbers)
                    << one.warnings[w].remedies[r].code;
        }
        EXPECT_EQ(one.primary_A, shared.primary_A);
        EXPECT_EQ(one.primary_soft_A, shared.primary_soft_A);
        EXPECT_EQ(one.switch_on.diode_A, shared.switch_on.diode_A);
        EXPECT_EQ(one.waveforms.rail_plus_V, shared.waveforms.rail_plus_V);
        EXPECT_EQ(one.parameters.soft_start_delay_ms, shared.parameters.soft_start_delay_ms);
    }
}

// A stop asked for while the helpers run the switch-on from the mains and
// the warnings' re-runs ends the check there too.
TEST(RunCheck, StopWhileTheHelpersRunEndsTheCheck) {
    CheckControl control;
    control.progress = [&](double f) {
        if (f >= 0.8)
            control.cancel = true;
    };
    const CheckOutcome out = RunCheck(Example1(), CheckParameters{}, &control);
    EXPECT_EQ(out.status, CheckStatus::Cancelled);
    EXPECT_TRUE(out.warnings.empty());
}

TEST(RunCheck, CancelledRunHasNoFigures) {
    CheckControl control;
    control.cancel = true;
    const CheckOutcome out = RunCheck(Example1(), CheckParameters{}, &control);
    EXPECT_EQ(out.status, CheckStatus::Cancelled);
    EXPECT_EQ(out.figures.rail_mean_V, 0);
    EXPECT_TRUE(out.warnings.empty());
    EXPECT_TRUE(out.waveforms.t_s.empty());
}

// A stop asked for from the progress hook ends the run there: the hook
// hears nothing more (a page's worker stops on its first answer).
TEST(RunCheck, StopAskedByTheProgressHookIsItsLastReport) {
    CheckControl control;
    int told = 0;
    control.progress = [&](double) {
        ++told;
        control.cancel = true;
    };
    EXPECT_EQ(RunCheck(Example1(), CheckParameters{}, &control).status, CheckStatus::Cancelled);
    EXPECT_EQ(told, 1);
}

struct FailureCase {
    const char* name;
    bool solved;
    void (*change)(CheckParameters&);
    const char* errorPart;
};

// Names the case in test listings.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class RunCheckFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(RunCheckFailure, EndsWithANamedErrorAndNoFigures) {
    const FailureCase& c = GetParam();
    CheckParameters p;
    c.change(p);
    const CheckOutcome out = RunCheck(c.solved ? Example1() : TSupplyDesign{}, p);
    EXPECT_EQ(out.status, CheckStatus::Failed);
    EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
    EXPECT_EQ(out.figures.rail_mean_V, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RunCheckFailure,
    testing::Values(
        FailureCase{"mains_out_of_range", true, [](CheckParameters& p) { p.mains_voltage_V = 300; },
                    "Mains voltage, V / Напряжение сети, В"},
        FailureCase{"not_a_number", true, [](CheckParameters& p) { p.diode_r_ohm = NAN; },
                    "Diode resistance, Ohm"},
        FailureCase{"unsolved_design", false, [](CheckParameters&) {}, "not calculated"},
        FailureCase{"burst_shorter_than_two_signal_periods", true,
                    [](CheckParameters& p) {
                        p.burst_period_s = 0.05;
                        p.signal_frequency_Hz = 20;
                    },
                    "Burst period"},
        // A winding this poor cannot carry the amplifier's quiescent current;
        // the error names what shaped the failing circuit.
        FailureCase{"rail_collapses", true,
                    [](CheckParameters& p) {
                        p.winding_resistance_ohm = 1000;
                        p.load = LoadKind::Sine;
                    },
                    "below zero: the load is more than this supply can carry (Winding "
                    "resistance, Ohm: 1000; Leakage inductance, uH: "}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// The corners of the accepted ranges where the switching used not to settle
// (winding resistance 0.1..1 Ohm with leakage up to 10 uH) or the run
// exploded (90..200 Ohm with leakage 0.1..6 uH), on example 1 and the
// subwoofer design: every load ends with figures, and a leakage whose time
// constant is below what the check resolves is told in a note. (At 200 Ohm
// example 1's windings cannot carry the amplifier's quiescent current: that
// ends with the named error of rail_collapses above.)
struct Corner {
    const char* name;
    bool subwoofer;
    double winding_ohm;
    double leakage_uH;
    LoadKind load;
    bool leakage_neglected;
};

// Names the case in test listings.
void PrintTo(const Corner& c, std::ostream* os) {
    *os << c.name;
}

TSupplyDesign Subwoofer() {
    return SolvedDesign(ApplyFields({"300", "1", "4", "100", "4", "0"}, 1, 0), "33000", "76");
}

class RunCheckCorner : public testing::TestWithParam<Corner> {};

TEST_P(RunCheckCorner, EndsWithFiguresAndSaysWhenTheLeakageIsTakenAsZero) {
    const Corner& c = GetParam();
    CheckParameters p;
    p.winding_resistance_ohm = c.winding_ohm;
    p.leakage_uH = c.leakage_uH;
    p.load = c.load;
    const CheckOutcome out = RunCheck(c.subwoofer ? Subwoofer() : Example1(), p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    ForEachFigure(out.figures, [](const char* key, double v) {
        EXPECT_TRUE(std::isfinite(v) && v >= 0) << key << " = " << v;
    });
    EXPECT_GT(out.figures.rail_mean_V, 0);
    EXPECT_EQ(out.steady_method, SteadyMethod::Periodic);
    const bool noted = !out.notes.empty() && out.notes.front().code == "leakage_neglected";
    EXPECT_EQ(noted, c.leakage_neglected);
    if (noted) {
        EXPECT_NE(out.notes.front().en.find("takes it as zero"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corners, RunCheckCorner,
    testing::Values(Corner{"example1_1ohm_10uH_music", false, 1, 10, LoadKind::Music, false},
                    Corner{"example1_0u1ohm_0u1uH_sine", false, 0.1, 0.1, LoadKind::Sine, false},
                    Corner{"example1_0u5ohm_3uH_resistive", false, 0.5, 3, LoadKind::Resistive,
                           false},
                    Corner{"example1_90ohm_0u1uH_music", false, 90, 0.1, LoadKind::Music, true},
                    Corner{"example1_90ohm_6uH_resistive", false, 90, 6, LoadKind::Resistive, true},
                    Corner{"subwoofer_0u1ohm_10uH_music", true, 0.1, 10, LoadKind::Music, false},
                    Corner{"subwoofer_90ohm_6uH_sine", true, 90, 6, LoadKind::Sine, true},
                    Corner{"subwoofer_200ohm_0u1uH_sine", true, 200, 0.1, LoadKind::Sine, true}),
    [](const testing::TestParamInfo<Corner>& info) { return info.param.name; });

// A sine of any accepted frequency ends with figures: one that does not
// repeat with the mains within 50 of its periods runs at the nearest that
// does, and says so.
struct SineFrequency {
    const char* name;
    double hz;
    bool moved;
};

// Names the case in test listings.
void PrintTo(const SineFrequency& c, std::ostream* os) {
    *os << c.name;
}

class RunCheckSine : public testing::TestWithParam<SineFrequency> {};

TEST_P(RunCheckSine, EndsWithFiguresAtARepeatingFrequency) {
    CheckParameters p;
    p.load = LoadKind::Sine;
    p.signal_frequency_Hz = GetParam().hz;
    p.burst_period_s = 0.2;
    const CheckOutcome out = RunCheck(Example1(), p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_EQ(out.steady_method, SteadyMethod::Periodic);
    EXPECT_GT(out.figures.pout_sine_W, 0);
    const bool moved = !out.notes.empty() && out.notes.back().code == "signal_frequency_repeating";
    EXPECT_EQ(moved, GetParam().moved);
    EXPECT_NEAR(out.circuit.load.signal_frequency_Hz, GetParam().hz, 0.01 * GetParam().hz);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, RunCheckSine,
                         testing::Values(SineFrequency{"hz_10", 10, false},
                                         SineFrequency{"hz_11", 11, false},
                                         SineFrequency{"hz_10_3", 10.3, true},
                                         SineFrequency{"hz_1234_567", 1234.567, true},
                                         SineFrequency{"hz_19999_9", 19999.9, true}),
                         [](const testing::TestParamInfo<SineFrequency>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace ampsupply
