// The catalogue's tables pinned by their invariants: sorted, no gaps in the
// series, every voltage class present, surge above average, the fusing I^2 t
// a half sine of the surge rating, regulation falling as the size rises, and
// every table's source named.
#include "catalog/bridges.h"
#include "catalog/capacitors.h"
#include "catalog/eseries.h"
#include "catalog/fuses.h"
#include "catalog/soft_start.h"
#include "catalog/transformers.h"
#include "sim/circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ampsupply {
namespace {

template <typename Range, typename Key> bool StrictlyRising(const Range& range, Key key) {
    return std::adjacent_find(range.begin(), range.end(), [&](const auto& a, const auto& b) {
               return !(key(a) < key(b));
           }) == range.end();
}
constexpr auto Self = [](double v) { return v; };

// --- E-series -----------------------------------------------------------------

struct SeriesCase {
    const char* name;
    std::span<const double> series;
    double min_step, max_step; // ratio between neighbours, 8.2 -> 10 included
};

void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.name;
}

class ESeriesTest : public testing::TestWithParam<SeriesCase> {};

TEST_P(ESeriesTest, OneDecadeRisingWithoutGaps) {
    const SeriesCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.series.front(), 1.0);
    EXPECT_LT(c.series.back(), 10.0);
    for (std::size_t i = 0; i < c.series.size(); ++i) {
        const double next = i + 1 < c.series.size() ? c.series[i + 1] : 10.0;
        const double step = next / c.series[i];
        EXPECT_GE(step, c.min_step) << c.series[i];
        EXPECT_LE(step, c.max_step) << c.series[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Catalog, ESeriesTest,
                         testing::Values(SeriesCase{"E6", kE6, 1.3, 1.6},
                                         SeriesCase{"E12", kE12, 1.1, 1.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ESeriesTest, E6IsEveryOtherE12Value) {
    for (std::size_t i = 0; i < kE6.size(); ++i)
        EXPECT_DOUBLE_EQ(kE6[i], kE12[2 * i]);
}

struct AtLeastCase {
    const char* name;
    bool e6;
    double value;
    double expected;
};

void PrintTo(const AtLeastCase& c, std::ostream* os) {
    *os << c.name;
}

class SeriesValueAtLeastTest : public testing::TestWithParam<AtLeastCase> {};

TEST_P(SeriesValueAtLeastTest, SmallestSeriesValueNotBelow) {
    const AtLeastCase& c = GetParam();
    const double got = c.e6 ? E6AtLeast(c.value) : E12AtLeast(c.value);
    EXPECT_NEAR(got, c.expected, c.expected * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Catalog, SeriesValueAtLeastTest,
                         testing::Values(AtLeastCase{"exact_value_stays", false, 4.7, 4.7},
                                         AtLeastCase{"just_above_goes_up", false, 4.71, 5.6},
                                         AtLeastCase{"top_of_decade_wraps", false, 8.3, 10},
                                         AtLeastCase{"small_decade", false, 0.033, 0.033},
                                         AtLeastCase{"decade_boundary", false, 1000, 1000},
                                         AtLeastCase{"ohms_for_soft_start", false, 32.5, 33},
                                         AtLeastCase{"e6_microfarads", true, 7000, 10000},
                                         AtLeastCase{"e6_exact", true, 22000, 22000},
                                         AtLeastCase{"zero_has_none", false, 0, 0},
                                         AtLeastCase{"negative_has_none", false, -1, 0},
                                         AtLeastCase{"nan_has_none", false,
                                                     std::numeric_limits<double>::quiet_NaN(), 0},
                                         AtLeastCase{"infinity_has_none", true,
                                                     std::numeric_limits<double>::infinity(), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Toroidal transformers ----------------------------------------------------

TEST(ToroidTest, SizesRiseAndRegulationFalls) {
    EXPECT_TRUE(StrictlyRising(kToroidSizes, [](const ToroidSize& s) { return s.rated_VA; }));
    for (std::size_t i = 1; i < kToroidSizes.size(); ++i)
        EXPECT_LE(kToroidSizes[i].regulation_pct, kToroidSizes[i - 1].regulation_pct)
            << kToroidSizes[i].rated_VA << " VA";
    EXPECT_LT(kToroidSizes.back().regulation_pct, kToroidSizes.front().regulation_pct);
    for (const ToroidSize& s : kToroidSizes) {
        EXPECT_GT(s.regulation_pct, 0);
        EXPECT_LT(s.regulation_pct, 50);
    }
    EXPECT_LE(kToroidSizes.front().rated_VA, 15);
    EXPECT_GE(kToroidSizes.back().rated_VA, 1000);
}

TEST(ToroidTest, RegulationMeetsTheRowsAndIsHeldAtTheEnds) {
    for (const ToroidSize& s : kToroidSizes)
        EXPECT_DOUBLE_EQ(ToroidRegulationPct(s.rated_VA), s.regulation_pct);
    EXPECT_DOUBLE_EQ(ToroidRegulationPct(1), kToroidSizes.front().regulation_pct);
    EXPECT_DOUBLE_EQ(ToroidRegulationPct(1e5), kToroidSizes.back().regulation_pct);
    EXPECT_DOUBLE_EQ(ToroidRegulationPct(std::numeric_limits<double>::quiet_NaN()),
                     kToroidSizes.front().regulation_pct);
    double previous = ToroidRegulationPct(10);
    for (double va = 10; va < 2000; va *= 1.05) {
        const double r = ToroidRegulationPct(va);
        EXPECT_LE(r, previous) << va << " VA";
        previous = r;
    }
}

// The check's default regulation and this table agree everywhere, so moving
// the check onto the table changes no result.
TEST(ToroidTest, AgreesWithTheChecksTypicalRegulation) {
    for (double va = 5; va < 3000; va *= 1.07)
        EXPECT_DOUBLE_EQ(ToroidRegulationPct(va), TypicalToroidRegulationPct(va)) << va << " VA";
}

TEST(ToroidTest, SecondariesRiseAndPrimaryIsDual) {
    EXPECT_TRUE(StrictlyRising(kToroidSecondaries_V, Self));
    EXPECT_DOUBLE_EQ(kToroidSecondaries_V.front(), 6);
    EXPECT_DOUBLE_EQ(kToroidSecondaries_V.back(), 55);
    EXPECT_DOUBLE_EQ(kToroidPrimary.series_V, 2 * kToroidPrimary.winding_V);
    EXPECT_DOUBLE_EQ(kToroidPrimary.parallel_V, kToroidPrimary.winding_V);
}

// --- Capacitors ---------------------------------------------------------------

class CapacitorClassTest : public testing::TestWithParam<double> {};

TEST_P(CapacitorClassTest, ClassPresentWithOneCan) {
    const double v = GetParam();
    EXPECT_NE(std::find(kCapacitorVoltageClasses_V.begin(), kCapacitorVoltageClasses_V.end(), v),
              kCapacitorVoltageClasses_V.end());
    EXPECT_EQ(std::count_if(kSnapInCans.begin(), kSnapInCans.end(),
                            [&](const SnapInCan& c) { return c.rated_V == v; }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Catalog, CapacitorClassTest,
                         testing::Values(16.0, 25.0, 35.0, 40.0, 50.0, 63.0, 80.0, 100.0, 200.0));

TEST(CapacitorTest, CansFollowTheClassesWithE6Values) {
    EXPECT_TRUE(StrictlyRising(kCapacitorVoltageClasses_V, Self));
    for (std::size_t i = 0; i < kSnapInCans.size(); ++i) {
        const SnapInCan& c = kSnapInCans[i];
        EXPECT_DOUBLE_EQ(c.rated_V, kCapacitorVoltageClasses_V[i]);
        EXPECT_NEAR(E6AtLeast(c.capacitance_uF), c.capacitance_uF, c.capacitance_uF * 1e-12)
            << c.rated_V << " V";
        EXPECT_GT(c.ripple_100Hz_85C_A, 0);
        EXPECT_GT(c.diameter_mm, 0);
        EXPECT_GT(c.length_mm, 0);
        if (i > 0) { // a higher voltage never fits more capacitance in the same can
            EXPECT_LE(c.capacitance_uF, kSnapInCans[i - 1].capacitance_uF) << c.rated_V << " V";
        }
    }
    EXPECT_DOUBLE_EQ(kCapacitorTolerance_pct, 20);
}

// --- Bridge rectifiers ----------------------------------------------------------

TEST(BridgeTest, VoltageStepsRise) {
    EXPECT_TRUE(StrictlyRising(kBridgeVrrmSteps_V, Self));
    EXPECT_DOUBLE_EQ(kBridgeVrrmSteps_V.front(), 50);
    EXPECT_DOUBLE_EQ(kBridgeVrrmSteps_V.back(), 1000);
}

TEST(BridgeTest, SeriesRiseSurgeAboveAverageAndFusingIsAHalfSine) {
    EXPECT_TRUE(StrictlyRising(kBridgeSeries, [](const BridgeSeries& b) { return b.average_A; }));
    for (const BridgeSeries& b : kBridgeSeries) {
        SCOPED_TRACE(std::string(b.name));
        EXPECT_GT(b.surge_A, b.average_A);
        EXPECT_TRUE(b.surge_ms == 8.3 || b.surge_ms == 10);
        EXPECT_GT(b.forward_V, 0.5);
        EXPECT_LT(b.forward_V, 1.5);
        if (b.forward_at_A) {
            EXPECT_LE(*b.forward_at_A, b.average_A);
        }
        EXPECT_NE(std::find(kBridgeVrrmSteps_V.begin(), kBridgeVrrmSteps_V.end(), b.max_vrrm_V),
                  kBridgeVrrmSteps_V.end());
        // I^2 t of one half sine of IFSM lasting surge_ms, IFSM^2 t / 2, as
        // the sheets print it: rounded to whole A^2 s.
        if (b.i2t_A2s) {
            const double half_sine = b.surge_A * b.surge_A * b.surge_ms / 2000;
            EXPECT_DOUBLE_EQ(*b.i2t_A2s, std::round(half_sine + 1e-9)) << half_sine;
        }
    }
}

// --- Fuses ----------------------------------------------------------------------

TEST(FuseTest, RatingsRiseWithoutGaps) {
    EXPECT_TRUE(StrictlyRising(kFuseRatings_A, Self));
    for (std::size_t i = 1; i < kFuseRatings_A.size(); ++i)
        EXPECT_LE(kFuseRatings_A[i] / kFuseRatings_A[i - 1], 1.3) << kFuseRatings_A[i];
    EXPECT_LE(kFuseRatings_A.front(), 0.05);
    EXPECT_GE(kFuseRatings_A.back(), 16);
}

TEST(FuseTest, GateBandsAreOrderedAndEachGateIsAWindow) {
    for (std::size_t i = 0; i < kFuseGates.size(); ++i) {
        const FuseGateBand& g = kFuseGates[i];
        EXPECT_LT(g.from_A, g.to_A);
        EXPECT_LT(g.min_s_at_10x, g.max_s_at_10x);
        EXPECT_LT(g.min_s_at_4x, g.max_s_at_4x);
        EXPECT_LT(g.min_s_at_10x, g.min_s_at_4x); // more current, sooner
        if (i > 0) {
            EXPECT_GT(g.from_A, kFuseGates[i - 1].to_A);
        }
    }
}

struct MeltingCase {
    const char* name;
    double rating_A;
    bool known;
    double min_A2s, max_A2s;
};

void PrintTo(const MeltingCase& c, std::ostream* os) {
    *os << c.name;
}

class FuseMeltingTest : public testing::TestWithParam<MeltingCase> {};

TEST_P(FuseMeltingTest, RangeFromTheTenTimesGate) {
    const MeltingCase& c = GetParam();
    const auto range = FuseMeltingI2tAt10x(c.rating_A);
    ASSERT_EQ(range.has_value(), c.known);
    if (c.known) {
        EXPECT_NEAR(range->min_A2s, c.min_A2s, 1e-9 * c.min_A2s);
        EXPECT_NEAR(range->max_A2s, c.max_A2s, 1e-9 * c.max_A2s);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Catalog, FuseMeltingTest,
    testing::Values(MeltingCase{"below_the_series", 0.1, false, 0, 0},
                    MeltingCase{"lowest_of_the_series", 0.125, true, 0.0078125, 0.234375},
                    MeltingCase{"band_edge_800mA", 0.8, true, 0.32, 9.6},
                    MeltingCase{"one_ampere", 1, true, 1, 15},
                    MeltingCase{"three_point_15", 3.15, true, 9.9225, 148.8375},
                    MeltingCase{"ten_ampere", 10, true, 100, 1500},
                    MeltingCase{"twenty_ampere", 20, true, 400, 6000},
                    MeltingCase{"beyond_the_series", 25, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FuseTest, MeltingRisesWithRating) {
    double previous = 0;
    for (double rating : kFuseRatings_A) {
        const auto range = FuseMeltingI2tAt10x(rating);
        if (!range)
            continue;
        EXPECT_GT(range->min_A2s, previous) << rating;
        previous = range->min_A2s;
    }
}

// --- Soft start -----------------------------------------------------------------

TEST(InrushLimiterTest, RisingCurrentAndHotBelowCold) {
    EXPECT_TRUE(
        StrictlyRising(kInrushLimiters, [](const InrushLimiter& n) { return n.max_current_A; }));
    for (const InrushLimiter& n : kInrushLimiters) {
        SCOPED_TRACE(std::string(n.part));
        EXPECT_GT(n.cold_ohm, 0);
        if (n.hot_ohm) {
            EXPECT_GT(*n.hot_ohm, 0);
            EXPECT_LT(*n.hot_ohm, n.cold_ohm / 10); // the makers' "factor of 10 to 50"
        }
        if (n.max_energy_J) {
            EXPECT_GT(*n.max_energy_J, 0);
        }
    }
}

// --- Sources --------------------------------------------------------------------

TEST(CatalogSourceTest, EveryReadFigureNamesItsDocumentAndAddress) {
    std::vector<Source> sources = {kESeriesSource,
                                   kToroidSizesSource,
                                   kToroidSecondariesSource,
                                   kToroidPrimarySource,
                                   kCapacitorVoltageClassesSource,
                                   kCapacitorToleranceSource,
                                   kSnapInCansSource,
                                   kBridgeVrrmStepsSource,
                                   kFuseGatesSource};
    for (const BridgeSeries& b : kBridgeSeries)
        sources.push_back(b.source);
    for (const InrushLimiter& n : kInrushLimiters)
        sources.push_back(n.source);
    for (const Source& s : sources) {
        SCOPED_TRACE(std::string(s.maker) + " " + std::string(s.series));
        EXPECT_FALSE(s.maker.empty());
        EXPECT_FALSE(s.series.empty());
        if (s.basis != SourceBasis::Typical) {
            EXPECT_FALSE(s.document.empty());
            EXPECT_EQ(s.url.substr(0, 4), "http");
        }
    }
}

} // namespace
} // namespace ampsupply
