#include "sim/curve_palette.h"
#include "sim/primary_curves.h"
#include "sim/waveform_curves.h"
#include "sweep/sweep_curves.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace ampsupply;

namespace {

struct Theme {
    const char* name;
    Rgb background;
    Rgb CurveColour::*colour;
};

class CurvePaletteTheme : public testing::TestWithParam<Theme> {};

std::tuple<int, int, int> Key(Rgb c) {
    return {c.r, c.g, c.b};
}

} // namespace

TEST(CurvePalette, ContrastRatioFollowsWcag) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {0xFF, 0xFF, 0xFF}), 21, 1e-9);
    EXPECT_NEAR(ContrastRatio({0x77, 0x77, 0x77}, {0xFF, 0xFF, 0xFF}), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio({0xFF, 0, 0}, {0xFF, 0, 0}), 1, 1e-9);
}

// Each slot reads against the chart's background (3:1 for graphics) and
// no two slots share a colour, in each theme.
TEST_P(CurvePaletteTheme, EverySlotReadsAndIsItsOwnColour) {
    const Theme& theme = GetParam();
    std::set<std::tuple<int, int, int>> seen;
    for (const CurveColour& slot : CurveColours) {
        const Rgb c = slot.*theme.colour;
        EXPECT_GE(ContrastRatio(c, theme.background), 3.0)
            << theme.name << " " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_TRUE(seen.insert(Key(c)).second) << theme.name << " repeats a colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, CurvePaletteTheme,
                         testing::Values(Theme{"light", kLightChartBackground, &CurveColour::light},
                                         Theme{"dark", kDarkChartBackground, &CurveColour::dark}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every drawn curve of both charts has a slot of its own.
TEST(CurvePalette, TablesFitThePalette) {
    std::size_t waves = 0, sweeps = 0;
    for (const WaveformCurve& curve : WaveformCurves)
        waves += curve.drawn;
    for (const SweepCurve& curve : SweepCurves)
        sweeps += curve.drawn;
    EXPECT_LE(waves, CurveColours.size());
    EXPECT_LE(sweeps, CurveColours.size());
}

TEST(CurvePalette, HexText) {
    std::array<char, 8> buffer{};
    EXPECT_EQ(HexOf({0x00, 0x72, 0xB2}, buffer), "#0072B2");
}

// On each chart every drawn curve has a colour of its own, and the curves
// read against one axis each a line of their own (one drawn over another
// stays seen); the rails take the first two colours, as the printed page's.
TEST(CurvePalette, EveryDrawnCurveHasItsOwnColourAndOnItsAxisItsOwnLine) {
    std::set<std::size_t> slots;
    std::set<std::pair<WaveAxis, std::size_t>> lines;
    for (const WaveformCurve& curve : WaveformCurves) {
        if (!curve.drawn)
            continue;
        const CurvePlace place = PlaceOf(curve);
        EXPECT_TRUE(slots.insert(place.slot).second) << curve.key;
        EXPECT_TRUE(lines.insert({curve.axis, place.nth_on_axis}).second) << curve.key;
    }
    EXPECT_EQ(PlaceOf(WaveformCurves[0]).slot, 0u);
    EXPECT_EQ(PlaceOf(WaveformCurves[1]).slot, 1u);
    std::set<std::size_t> sweepSlots;
    std::set<std::pair<bool, std::size_t>> sweepLines;
    for (const SweepCurve& curve : SweepCurves) {
        if (!curve.drawn)
            continue;
        const CurvePlace place = PlaceOf(curve);
        EXPECT_TRUE(sweepSlots.insert(place.slot).second) << curve.key;
        EXPECT_TRUE(sweepLines.insert({curve.rails, place.nth_on_axis}).second) << curve.key;
    }
    std::set<std::size_t> primarySlots, primaryLines;
    for (const PrimaryCurve& curve : PrimaryCurves) {
        const CurvePlace place = PlaceOf(curve);
        EXPECT_TRUE(primarySlots.insert(place.slot).second) << curve.key;
        EXPECT_TRUE(primaryLines.insert(place.nth_on_axis).second) << curve.key;
    }
}

// Only the first curve of an axis is solid; the others have dashes.
TEST(CurvePalette, OnlyTheFirstLineIsSolid) {
    EXPECT_TRUE(DashesOf(CurvePatternOf(0)).empty());
    for (std::size_t nth = 1; nth < 4; ++nth) {
        EXPECT_GE(DashesOf(CurvePatternOf(nth)).size(), 2u) << nth;
    }
}
