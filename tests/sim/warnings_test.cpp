#include "sim/check.h"
#include "sim/circuit.h"
#include "sim/warnings.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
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
    EXPECT_FALSE(w[0].en.empty());
    EXPECT_FALSE(w[0].ru.empty());
    EXPECT_GT(std::fabs(w[0].value - w[0].limit), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Warnings,
    testing::Values(WarningCase{"none", [](CheckFigures&, const TSupplyDesign&) {}, nullptr},
                    WarningCase{"cap_voltage_at_rating",
                                [](CheckFigures& f, const TSupplyDesign& d) {
                                    f.cap_voltage_high_mains_V = d.Ucap;
                                },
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
                    WarningCase{"sine_just_short",
                                [](CheckFigures& f, const TSupplyDesign& d) {
                                    f.pout_sine_W = d.PoutSine * 0.9995;
                                },
                                nullptr},
                    WarningCase{"sine_clipped",
                                [](CheckFigures& f, const TSupplyDesign& d) {
                                    f.pout_sine_W = d.PoutSine * 0.99;
                                },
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
