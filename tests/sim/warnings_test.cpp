#include "sim/check.h"
#include "sim/circuit.h"
#include "sim/remedy_trials.h"
#include "sim/warnings.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

namespace ampsupply {
namespace {

// Figures of example 1 that raise nothing: each case moves one across its limit.
CheckFigures Quiet(const TSupplyDesign& d) {
    CheckFigures f;
    f.cap_voltage_high_mains_V = d.Ucap - 1;
    f.capacitor_rms_A = TypicalRippleRating_A(d.CfReal) - 0.1;
    f.surge_peak_A = kBridgeSurgeRating_A - 1;
    f.pout_sine_W = d.PoutSine;
    f.transformer_thermal_VA = d.Ptrans - 1;
    // A T 1 A fuse withstands 0.29 x 1.52 = 0.441 A²s at each switch-on.
    f.fuse_melting_i2t_A2s = 1.52;
    f.inrush_primary_i2t_A2s = 0.4;
    f.inrush_primary_i2t_soft_A2s = 0.4;
    f.bridge_ifsm_A = 60;
    f.inrush_diode_peak_A = 59;
    f.diode_mean_A = 0.4;
    return f;
}

struct WarningCase {
    const char* name;
    void (*change)(CheckFigures&, const TSupplyDesign&);
    const char* code; // nullptr: no warning
};

// Names the case in test listings.
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

class Warnings : public testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, FireOnlyBeyondTheirLimit) {
    const TSupplyDesign d = Example1();
    CheckFigures f = Quiet(d);
    GetParam().change(f, d);
    const std::vector<CheckWarning> w = CheckWarnings(f, d);
    if (!GetParam().code) {
        EXPECT_TRUE(w.empty()) << w.front().code;
        return;
    }
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].code, GetParam().code);
    EXPECT_GT(std::fabs(w[0].value - w[0].limit), 0);
    // In the builder's words, with what helps, in both languages (the
    // sine's remedies take re-runs, which a check gives: see below).
    const WarningText text = TextOf(w[0], ',');
    EXPECT_EQ(w[0].remedies.empty(), w[0].code == "sine_clipping");
    EXPECT_EQ(text.en.find(". What helps: ") != std::string::npos, !w[0].remedies.empty());
    EXPECT_EQ(text.ru.find(". Что поможет: ") != std::string::npos, !w[0].remedies.empty());
    for (const std::string* words : {&text.en, &text.ru}) {
        EXPECT_EQ(words->find("PoutSine"), std::string::npos) << *words;
        EXPECT_EQ(words->find("e+"), std::string::npos) << *words;
        EXPECT_EQ(words->find('{'), std::string::npos) << *words;
    }
}

// Remedies that need no re-run: the next standard class, the ripple shared
// by capacitors in parallel, a soft start.
TEST(Remedies, FromTheStandardSeries) {
    const TSupplyDesign d = Example1();
    const struct {
        const char* name;
        void (*change)(CheckFigures&, const TSupplyDesign&);
        const char* en; // the remedies as the text says them
    } cases[] = {
        {"capacitor class just above",
         [](CheckFigures& f, const TSupplyDesign& d) { f.cap_voltage_high_mains_V = d.Ucap + 0.5; },
         "What helps: capacitors rated 63 V or more."},
        {"capacitor voltage above every class",
         [](CheckFigures& f, const TSupplyDesign&) { f.cap_voltage_high_mains_V = 204.56; },
         "What helps: capacitors rated above 205 V."},
        {"ripple shared by two",
         [](CheckFigures& f, const TSupplyDesign& d) {
             f.capacitor_rms_A = 1.2 * TypicalRippleRating_A(d.CfReal);
         },
         "What helps: capacitors rated for 5,40 A of ripple current or more at 100 Hz; 2 "
         "capacitors in parallel in each arm, 10000 µF together."},
        {"switch-on surge", [](CheckFigures& f, const TSupplyDesign&) { f.surge_peak_A = 512.3; },
         "What helps: a soft start: an inrush limiter (NTC), or a resistor bypassed by a relay, "
         "in the primary; a bridge rated for 512 A of surge current or more."},
        {"switch-on I²t with a soft start suggested",
         [](CheckFigures& f, const TSupplyDesign&) {
             f.inrush_primary_i2t_A2s = 2.5;
             f.soft_start_ohm = 390;
             f.soft_start_delay_ms = 901;
         },
         "What helps: a soft start: 390 Ω in the primary, bypassed by a relay after 901 ms; a "
         "T 2 A fuse."},
        {"switch-on I²t above every fuse",
         [](CheckFigures& f, const TSupplyDesign&) { f.inrush_primary_i2t_A2s = 1e5; },
         "What helps: a soft start, as no T fuse up to 32 A holds it."},
        {"switch-on I²t still too high with the soft start",
         [](CheckFigures& f, const TSupplyDesign&) {
             f.inrush_primary_i2t_soft_A2s = 1.2;
             f.soft_start_energy_J = 5;
         },
         "What helps: a T 1,6 A fuse."},
        // Past the KBPC3xx's 50 A: the KBP2xx holds 60 A but carries only
        // 2 A, not 4 x 0.7 A.
        {"bridge surge: the series that holds it and carries the current",
         [](CheckFigures& f, const TSupplyDesign&) {
             f.bridge_ifsm_A = 50;
             f.inrush_diode_peak_A = 55;
             f.diode_mean_A = 0.7;
             f.soft_start_ohm = 33;
             f.soft_start_delay_ms = 120;
         },
         "What helps: a bridge from a series rated 8 A, with a surge rating (IFSM) of 200 A; a "
         "soft start: 33 Ω in the primary, bypassed by a relay after 120 ms."},
    };
    for (const auto& c : cases) {
        CheckFigures f = Quiet(d);
        c.change(f, d);
        const std::vector<CheckWarning> w = CheckWarnings(f, d);
        ASSERT_EQ(w.size(), 1u) << c.name;
        const std::string en = TextOf(w[0], ',').en;
        EXPECT_EQ(en.substr(en.find("What helps")), c.en) << c.name;
    }
}

// Example 1 as the check window shows it: the sine and the transformer's
// heat, each with the change that fixes it, found by running the circuit
// again; and following that advice does clear the warning. Its 63 VA
// toroid's switch-on (8 A peak, 0.4 A²s) would also wear out the suggested
// T 0.5 A fuse, whose whole melting I²t is 0.2 A²s.
TEST(Remedies, FoundByRunningTheCircuitAgainAndTheyWork) {
    const TSupplyDesign d = Example1();
    const CheckOutcome out = RunCheck(d, CheckParameters{});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    ASSERT_EQ(out.warnings.size(), 3u);
    EXPECT_EQ(TextOf(out.warnings[0], '.').en,
              "The rails sag so far that a steady sine gives 40.5 W per channel, not the 49.9 W "
              "of \"Pmax sin\". What helps: a transformer rated 120 VA or more; not larger "
              "capacitors: 47000 µF gives only 40.8 W.");
    EXPECT_EQ(TextOf(out.warnings[0], ',').ru,
              "Напряжение плеч проседает так, что синус дает 40,5 Вт на канал, а не 49,9 Вт «Р "
              "макс sin». Что поможет: трансформатор мощностью от 120 ВА; но не большая емкость: "
              "при 47000 мкФ только 40,8 Вт.");
    EXPECT_EQ(TextOf(out.warnings[1], '.').en,
              "The transformer heats as under 67.9 VA, above its rating of 62.9 VA (the results' "
              "VA). What helps: a transformer rated 80 VA or more (its thermal load then is 75.9 "
              "VA).");
    EXPECT_EQ(TextOf(out.warnings[1], ',').ru,
              "Трансформатор греется как под нагрузкой 67,9 ВА — больше его мощности 62,9 ВА (ВА в "
              "результатах). Что поможет: трансформатор мощностью от 80 ВА (тепловая нагрузка "
              "тогда 75,9 ВА).");

    EXPECT_EQ(TextOf(out.warnings[2], '.').en,
              "The primary's switch-on I²t without a soft start, 0.408 A²s, is above the 0.0578 "
              "A²s the suggested T fuse withstands over 10,000 switch-ons. What helps: a soft "
              "start: 390 Ω in the primary, bypassed by a relay after 901 ms; a T 1 A fuse.");
    EXPECT_EQ(TextOf(out.warnings[2], ',').ru,
              "I²t первичной цепи при включении без плавного пуска, 0,408 А²с, больше 0,0578 А²с, "
              "которые предложенный предохранитель T выдерживает за 10 000 включений. Что "
              "поможет: плавный пуск: 390 Ом в цепи первичной обмотки, шунтируемый реле через "
              "901 мс; предохранитель T 1 А.");

    // The advised transformers, checked whole: the warning each fixes is gone.
    for (const CheckWarning& warning : std::span(out.warnings).first(2)) {
        TSupplyDesign advised = d;
        advised.Ptrans = warning.remedies.front().numbers.front();
        const CheckOutcome again = RunCheck(advised, CheckParameters{});
        for (const CheckWarning& left : again.warnings)
            EXPECT_NE(left.code, warning.code) << advised.Ptrans;
    }
}

// A trial that would only repeat itself is not run: with the winding
// resistance given, a transformer of another rating is the same in the model.
TEST(Remedies, NoTransformerAdviceWhereTheWindingsAreGiven) {
    CheckParameters p;
    p.winding_resistance_ohm = 2.15;
    const CheckOutcome out = RunCheck(Example1(), p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    for (const CheckWarning& w : out.warnings) {
        if (w.code != "sine_clipping")
            continue;
        for (const Remedy& remedy : w.remedies) {
            EXPECT_EQ(remedy.code.find("sine_rating"), std::string_view::npos);
        }
    }
}

// Where larger capacitors do hold the sine up (a small C behind stiff
// windings), the advice is the smallest that does, and it clears the warning.
TEST(Remedies, TheSmallestCapacitanceThatHoldsTheSine) {
    CheckParameters p;
    p.winding_resistance_ohm = 0.2;
    p.load = LoadKind::Sine;
    const TSupplyDesign d =
        SolvedDesign(ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "1000", "35");
    const CheckOutcome out = RunCheck(d, p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    const auto sine = std::find_if(out.warnings.begin(), out.warnings.end(),
                                   [](const CheckWarning& w) { return w.code == "sine_clipping"; });
    ASSERT_NE(sine, out.warnings.end());
    ASSERT_EQ(sine->remedies.size(), 1u);
    EXPECT_EQ(sine->remedies[0], (Remedy{"sine_capacitance", {1500}}));
    TSupplyDesign advised = d;
    advised.CfReal = 1500;
    for (const CheckWarning& left : RunCheck(advised, p).warnings)
        EXPECT_NE(left.code, "sine_clipping");
}

// The search for the smallest candidate that works, with the trials counted.
TEST(Remedies, FirstThatWorksTakesFewTrials) {
    const std::vector<double> candidates{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (double from = 1; from <= 11; ++from) {
        int trials = 0;
        const double found = FirstThatWorks(candidates, [&](double c) {
            ++trials;
            return c >= from;
        });
        EXPECT_EQ(found, from <= 10 ? from : -1) << from;
        // A fix one or two candidates up takes one trial each; none at all,
        // three (the first two and the last); the rest a doubling search.
        EXPECT_LE(trials, from <= 2 ? from : from > 10 ? 3 : 8) << from;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Warnings,
    testing::Values(
        WarningCase{"none", [](CheckFigures&, const TSupplyDesign&) {}, nullptr},
        WarningCase{
            "cap_voltage_at_rating",
            [](CheckFigures& f, const TSupplyDesign& d) { f.cap_voltage_high_mains_V = d.Ucap; },
            nullptr},
        WarningCase{"cap_voltage_above",
                    [](CheckFigures& f, const TSupplyDesign& d) {
                        f.cap_voltage_high_mains_V = d.Ucap + 0.01;
                    },
                    "cap_voltage"},
        WarningCase{"cap_ripple_above",
                    [](CheckFigures& f, const TSupplyDesign& d) {
                        f.capacitor_rms_A = TypicalRippleRating_A(d.CfReal) + 0.01;
                    },
                    "cap_ripple"},
        WarningCase{"surge_above",
                    [](CheckFigures& f, const TSupplyDesign&) {
                        f.surge_peak_A = kBridgeSurgeRating_A + 1;
                    },
                    "surge_peak"},
        WarningCase{
            "fuse_inrush_at_withstand",
            [](CheckFigures& f, const TSupplyDesign&) { f.inrush_primary_i2t_A2s = 0.29 * 1.52; },
            nullptr},
        WarningCase{"fuse_inrush_above",
                    [](CheckFigures& f, const TSupplyDesign&) { f.inrush_primary_i2t_A2s = 0.45; },
                    "fuse_inrush"},
        // The soft start's figures are the bare ones while none is in use.
        WarningCase{
            "fuse_inrush_soft_none_in_use",
            [](CheckFigures& f, const TSupplyDesign&) { f.inrush_primary_i2t_soft_A2s = 0.45; },
            nullptr},
        WarningCase{"fuse_inrush_soft_above",
                    [](CheckFigures& f, const TSupplyDesign&) {
                        f.inrush_primary_i2t_soft_A2s = 0.45;
                        f.soft_start_energy_J = 2;
                    },
                    "fuse_inrush_soft"},
        WarningCase{"bridge_surge_at_ifsm",
                    [](CheckFigures& f, const TSupplyDesign&) { f.inrush_diode_peak_A = 60; },
                    nullptr},
        WarningCase{"bridge_surge_above_every_series",
                    [](CheckFigures& f, const TSupplyDesign&) { f.inrush_diode_peak_A = 900; },
                    "bridge_surge"},
        WarningCase{
            "sine_just_short",
            [](CheckFigures& f, const TSupplyDesign& d) { f.pout_sine_W = d.PoutSine * 0.9995; },
            nullptr},
        WarningCase{
            "sine_clipped",
            [](CheckFigures& f, const TSupplyDesign& d) { f.pout_sine_W = d.PoutSine * 0.99; },
            "sine_clipping"},
        WarningCase{"thermal_above",
                    [](CheckFigures& f, const TSupplyDesign& d) {
                        f.transformer_thermal_VA = d.Ptrans + 0.1;
                    },
                    "thermal_va"}),
    [](const testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

struct FuseCase {
    double primary_A;
    double fuse_A;
};

// Names the case in test listings.
void PrintTo(const FuseCase& c, std::ostream* os) {
    *os << c.primary_A << " A";
}

class Fuse : public testing::TestWithParam<FuseCase> {};

TEST_P(Fuse, IsTheNextSeriesRatingAboveOneAndAHalfTimes) {
    EXPECT_DOUBLE_EQ(SuggestedFuse_A(GetParam().primary_A), GetParam().fuse_A);
}

INSTANTIATE_TEST_SUITE_P(Series, Fuse,
                         testing::Values(FuseCase{0, 0.05}, FuseCase{0.29, 0.5},
                                         FuseCase{1 / 3.0, 0.5}, FuseCase{1, 1.6}, FuseCase{2.2, 4},
                                         FuseCase{30, 45}));

TEST(TransformerDefaults, RegulationTableAndItsResistance) {
    EXPECT_DOUBLE_EQ(TypicalToroidRegulationPct(50), 13);
    EXPECT_DOUBLE_EQ(TypicalToroidRegulationPct(5), 18);
    EXPECT_DOUBLE_EQ(TypicalToroidRegulationPct(5000), 4);
    EXPECT_NEAR(TypicalToroidRegulationPct(std::sqrt(50.0 * 80)), 12, 1e-12);
    // The resistance gives back the regulation: at the rated VA into a
    // resistive load the voltage falls from U2 to U2 / (1 + r).
    const double u2 = 30, va = 200, r = 0.08;
    const double ohm = WindingResistanceFromRegulation(r * 100, u2, va);
    const double fullLoad = u2 / (1 + r);
    const double current = va / (2 * fullLoad);
    EXPECT_NEAR(u2 - current * ohm, fullLoad, 1e-12);
}

} // namespace
} // namespace ampsupply
