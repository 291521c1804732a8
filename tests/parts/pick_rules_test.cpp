// Each rule of pick_rules.h over a table of needs across the ranges: the row
// it picks covers the need, and the row before it (the next smaller) does
// not, so that a pick one row too large fails here.

#include "catalog/bridges.h"
#include "catalog/capacitors.h"
#include "catalog/eseries.h"
#include "catalog/fuses.h"
#include "catalog/transformers.h"
#include "parts/pick_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace ampsupply {
namespace {

// --- Transformer ---------------------------------------------------------------

class TransformerVATest : public testing::TestWithParam<TransformerNeed> {};

// The need is the larger of design and thermal VA. Beyond the largest size there is no pick;
// otherwise the pick is a table size that covers the need and whose next smaller size does not.
TEST_P(TransformerVATest, SmallestSizeCoveringDesignAndThermalVA) {
    const TransformerNeed& need = GetParam();
    const double va = std::max(need.design_VA, need.thermal_VA);
    const std::optional<double> pick = PickTransformerVA(need);
    if (va > kToroidSizes.back().rated_VA) {
        EXPECT_FALSE(pick);
        return;
    }
    ASSERT_TRUE(pick);
    EXPECT_GE(*pick, va);
    // The pick must equal a table size exactly, so a value between rows fails here.
    const auto row = std::find_if(kToroidSizes.begin(), kToroidSizes.end(),
                                  [&](const ToroidSize& s) { return s.rated_VA == *pick; });
    ASSERT_NE(row, kToroidSizes.end()) << "a size of the table";
    if (row != kToroidSizes.begin()) {
        EXPECT_LT(std::prev(row)->rated_VA, va) << "the size below covers it too";
    }
}

// Pairs such as 15 against 15.0001 straddle a boundary, and 80 with 79.99 makes the design VA the
// larger one.
INSTANTIATE_TEST_SUITE_P(Needs, TransformerVATest,
                         testing::Values(TransformerNeed{5, 2, 20, 25, 230},
                                         TransformerNeed{15, 10, 20, 25, 230},
                                         TransformerNeed{15.0001, 10, 20, 25, 230},
                                         TransformerNeed{62.9, 67.9, 26.6, 46, 230},
                                         TransformerNeed{80, 79.99, 26.6, 46, 230},
                                         TransformerNeed{463, 518, 44, 60, 230},
                                         TransformerNeed{997, 747, 63, 86, 120},
                                         TransformerNeed{1000, 1000.5, 63, 86, 230}));

// A rated size with the need whose U2, reference and mains decide which secondaries are offered.
struct SecondaryCase {
    const char* name;
    double rated_VA;
    TransformerNeed need;
};

void PrintTo(const SecondaryCase& c, std::ostream* os) {
    *os << c.name;
}

class SecondaryTest : public testing::TestWithParam<SecondaryCase> {};

// The nearest secondary below U2 and the nearest above, by no-load voltage at
// the mains, the one nearer UsourceRef first.
TEST_P(SecondaryTest, NearestBelowAndAboveNearerTheReferenceFirst) {
    const SecondaryCase& c = GetParam();
    // Each secondary is compared by its no-load voltage, at this size's regulation and the need's
    // mains, not by its nominal value.
    const double r = ToroidRegulationPct(c.rated_VA);
    auto noLoad = [&](double v) { return NoLoadSecondary_V(v, r, c.need.mains_V); };
    const std::vector<double> offered = OfferedSecondaries_V(c.rated_VA, c.need);
    ASSERT_FALSE(offered.empty());
    ASSERT_LE(offered.size(), 2u);
    std::optional<double> below, above;
    for (double v : offered)
        (noLoad(v) <= c.need.u2_V ? below : above) = v;
    // Every table secondary on the low side must be no higher than the low offer, and every one on
    // the high side no lower than the high offer. The offers are therefore the nearest on each
    // side.
    for (double v : kToroidSecondaries_V) {
        if (noLoad(v) <= c.need.u2_V) {
            ASSERT_TRUE(below) << v << " V lies below U2 and none below was offered";
            EXPECT_LE(v, *below);
        } else {
            ASSERT_TRUE(above) << v << " V lies above U2 and none above was offered";
            EXPECT_GE(v, *above);
        }
    }
    // With two offers, the first one's no-load rail lies no farther from usource_ref than the
    // second's.
    if (offered.size() == 2) {
        auto distance = [&](double v) {
            return std::fabs(NoLoadRail_V(noLoad(v)) - c.need.usource_ref_V);
        };
        EXPECT_LE(distance(offered[0]), distance(offered[1]));
    }
}

// reference_low keeps example1's need but moves the reference from 46 to 20 V, which can swap the
// order of the offers. The cases at the table's ends test offers where one side may be empty.
INSTANTIATE_TEST_SUITE_P(
    Needs, SecondaryTest,
    testing::Values(SecondaryCase{"example1", 80, {62.9, 67.9, 26.59, 46, 230}},
                    SecondaryCase{"reference_low", 80, {62.9, 67.9, 26.59, 20, 230}},
                    SecondaryCase{"mains_115", 160, {150, 100, 30, 40, 115}},
                    SecondaryCase{"mains_240", 300, {250, 200, 40, 50, 240}},
                    SecondaryCase{"below_the_table", 15, {10, 10, 4, 5, 230}},
                    SecondaryCase{"above_the_table", 1000, {900, 900, 87, 120, 230}}),
    [](const testing::TestParamInfo<SecondaryCase>& info) { return info.param.name; });

TEST(Transformer, NoLoadVoltageFollowsRegulationAndMains) {
    // At 11 % regulation, 25 V rises to 27.75 V whether the mains is 230 or 115 V. 240 V mains
    // scales the 10 % figure by 240/230, to about 28.70 V.
    EXPECT_DOUBLE_EQ(NoLoadSecondary_V(25, 11, 230), 25 * 1.11);
    EXPECT_DOUBLE_EQ(NoLoadSecondary_V(25, 11, 115), 25 * 1.11);
    EXPECT_DOUBLE_EQ(NoLoadSecondary_V(25, 10, 240), 25 * 1.1 * 240 / 230);
    // PrimaryFor_V maps 120 V mains onto a 115 V primary and 220 V onto 230 V.
    EXPECT_DOUBLE_EQ(PrimaryFor_V(120), 115);
    EXPECT_DOUBLE_EQ(PrimaryFor_V(220), 230);
    // The calculator's U2 = (2.6 + Usource) / 1.414, turned round.
    EXPECT_NEAR(NoLoadRail_V((2.6 + 35) / 1.414), 35, 1e-12);
}

// --- Capacitors ----------------------------------------------------------------

class CapacitorClassTest : public testing::TestWithParam<double> {};

// The voltage times kCapacitorVoltageMargin must fit the class. Beyond the top class there is no
// pick; otherwise the class before it must be too small.
TEST_P(CapacitorClassTest, SmallestClassWithTheMargin) {
    const double voltage = GetParam();
    const std::optional<double> pick = PickCapacitorClass_V(voltage);
    if (kCapacitorVoltageMargin * voltage > kCapacitorVoltageClasses_V.back()) {
        EXPECT_FALSE(pick);
        return;
    }
    ASSERT_TRUE(pick);
    EXPECT_GE(*pick, kCapacitorVoltageMargin * voltage);
    const auto row =
        std::find(kCapacitorVoltageClasses_V.begin(), kCapacitorVoltageClasses_V.end(), *pick);
    ASSERT_NE(row, kCapacitorVoltageClasses_V.end());
    if (row != kCapacitorVoltageClasses_V.begin()) {
        EXPECT_LT(*std::prev(row), kCapacitorVoltageMargin * voltage);
    }
}

// The voltages include close pairs such as 14.5 and 14.6, so a boundary compared the wrong way
// fails.
INSTANTIATE_TEST_SUITE_P(Needs, CapacitorClassTest,
                         testing::Values(5.0, 14.5, 14.6, 40.6, 42.4, 45.4, 57.3, 88.2, 95, 120,
                                         182, 190));

// The class voltage is fixed here, so only the can value and count are under test.
struct CansCase {
    const char* name;
    double class_V;
    CapacitorNeed need;
};

void PrintTo(const CansCase& c, std::ostream* os) {
    *os << c.name;
}

class CansTest : public testing::TestWithParam<CansCase> {};

// The fewest cans, each no larger than the class's largest, whose values sum
// to CfReal and whose ripple ratings sum to the RMS current; of those the
// smallest E6 value.
TEST_P(CansTest, FewestCansThenTheSmallestValue) {
    // covers holds when the value fits the class's largest can and that many cans reach both the
    // capacitance and the ripple current.
    const CansCase& c = GetParam();
    const std::optional<CanSet> cans = PickCans(c.class_V, c.need);
    ASSERT_TRUE(cans);
    const double largest = SnapInLargest_uF(c.class_V);
    auto covers = [&](double uF, int n) {
        return uF <= largest && n * uF >= c.need.total_uF &&
               n * CanRipple_A(c.class_V, uF) >= c.need.ripple_A;
    };
    EXPECT_TRUE(covers(cans->uF, cans->count));
    // E6AtLeast leaves an E6 value unchanged, so a value it moves is not from the series.
    EXPECT_NEAR(E6AtLeast(cans->uF), cans->uF, cans->uF * 1e-12) << "an E6 value";
    EXPECT_DOUBLE_EQ(cans->ripple_each_A, CanRipple_A(c.class_V, cans->uF));
    // One can fewer, of any value of the class, does not cover the need.
    if (cans->count > 1) {
        // The loop visits every E6 value from the smallest snap-in can up to the largest.
        // Multiplying by 1.0001 pushes past the current value, so E6AtLeast returns the next one.
        for (double uF = kSnapInSmallest_uF; uF <= largest; uF = E6AtLeast(uF * 1.0001))
            EXPECT_FALSE(covers(uF, cans->count - 1)) << cans->count - 1 << " x " << uF;
    }
    // The next smaller value, as many cans, does not either.
    const double smaller = cans->uF / 1.6;
    // Below the smallest snap-in can there is no smaller value to try.
    if (smaller >= kSnapInSmallest_uF) {
        EXPECT_FALSE(covers(E6AtLeast(smaller), cans->count)) << E6AtLeast(smaller);
    }
}

// The cases cover one can, the need beyond the largest can, ripple forcing a larger value, ripple
// forcing more cans, and classes from 16 to 200 V.
INSTANTIATE_TEST_SUITE_P(
    Needs, CansTest,
    testing::Values(CansCase{"example1", 50, {10000, 42.4, 1.81}},
                    CansCase{"one_larger_can", 63, {15000, 51, 1.2}},
                    CansCase{"two_cans_beyond_the_largest", 50, {47000, 40, 3}},
                    CansCase{"ripple_asks_for_a_larger_value", 50, {4700, 40, 3.5}},
                    CansCase{"ripple_asks_for_more_cans", 35, {10000, 30, 12}},
                    CansCase{"many_cans_at_100V", 100, {100000, 88, 9.2}},
                    CansCase{"smallest_design", 16, {1000, 8, 0.3}},
                    CansCase{"200V", 200, {10000, 150, 4}}),
    [](const testing::TestParamInfo<CansCase>& info) { return info.param.name; });

// A given value fixes the can size, and the count follows from the need. A given count fixes the
// count, and the value follows.
TEST(Cans, AGivenValueOrCountStands) {
    const CapacitorNeed need{10000, 40, 1.8};
    const std::optional<CanSet> value = PickCans(50, need, 4700);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->uF, 4700);
    EXPECT_EQ(value->count, 3); // 2 x 4700 < 10000
    const std::optional<CanSet> count = PickCans(50, need, std::nullopt, 4);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->count, 4);
    EXPECT_DOUBLE_EQ(count->uF, 3300); // 4 x 2200 < 10000 <= 4 x 3300
}

// --- Bridge --------------------------------------------------------------------

class BridgeTest : public testing::TestWithParam<BridgeNeed> {};

TEST_P(BridgeTest, SmallestSeriesCoveringCurrentVoltageAndSurge) {
    const BridgeNeed& need = GetParam();
    // A series covers the need only when its average current, surge and highest VRRM all reach it.
    auto covers = [&](const BridgeSeries& s) {
        return s.average_A >= need.average_A && s.surge_A >= need.surge_A &&
               s.max_vrrm_V >= need.reverse_V;
    };
    const std::optional<BridgePick> pick = PickBridge(need);
    const auto first = std::find_if(kBridgeSeries.begin(), kBridgeSeries.end(), covers);
    if (first == kBridgeSeries.end()) {
        EXPECT_FALSE(pick);
        return;
    }
    ASSERT_TRUE(pick);
    EXPECT_TRUE(covers(*pick->series));
    // The pick points into kBridgeSeries itself and must be the first covering series in table
    // order; every series before it fails to cover.
    EXPECT_EQ(pick->series, &*first) << "the first series that covers it";
    for (auto s = kBridgeSeries.begin(); &*s != pick->series; ++s)
        EXPECT_FALSE(covers(*s)) << s->name;
    EXPECT_GE(pick->vrrm_V, need.reverse_V);
    // The VRRM must be one of the table's steps, and the step before it must fall short of the
    // reverse voltage.
    const auto step = std::find(kBridgeVrrmSteps_V.begin(), kBridgeVrrmSteps_V.end(), pick->vrrm_V);
    ASSERT_NE(step, kBridgeVrrmSteps_V.end());
    if (step != kBridgeVrrmSteps_V.begin()) {
        EXPECT_LT(*std::prev(step), need.reverse_V);
    }
}

INSTANTIATE_TEST_SUITE_P(Needs, BridgeTest,
                         testing::Values(BridgeNeed{1, 30, 20}, BridgeNeed{2, 50, 60},
                                         BridgeNeed{2.5, 100.5, 40}, BridgeNeed{5.95, 128, 32.5},
                                         BridgeNeed{3, 80, 150}, BridgeNeed{31, 260, 300},
                                         BridgeNeed{22, 400, 350}, BridgeNeed{10, 120, 500},
                                         BridgeNeed{40, 120, 100}));

TEST(Bridge, DiodeLineReachesTheSheetsForwardVoltage) {
    for (const BridgeSeries& s : kBridgeSeries) {
        // Each diode is a knee voltage plus a resistance. At the sheet's test current, or half the
        // average rating where none is given, that line must reach the sheet's forward voltage, so
        // the resistance is (forward_V - kDiodeKnee_V) / at.
        const double at = s.forward_at_A.value_or(s.average_A / 2);
        EXPECT_NEAR(kDiodeKnee_V + BridgeDiodeResistance_ohm(s) * at, s.forward_V, 1e-12) << s.name;
    }
}

// --- Fuse and soft start -------------------------------------------------------

class FuseTest : public testing::TestWithParam<double> {};

// The pick is the smallest rating of at least kFuseMargin times the primary RMS current, and the
// rating before it must fall short.
TEST_P(FuseTest, SmallestRatingCarryingTheMargin) {
    const double primary = GetParam();
    const std::optional<double> pick = PickFuse_A(primary);
    ASSERT_TRUE(pick);
    EXPECT_GE(*pick, kFuseMargin * primary);
    const auto row = std::find(kFuseRatings_A.begin(), kFuseRatings_A.end(), *pick);
    ASSERT_NE(row, kFuseRatings_A.end());
    if (row != kFuseRatings_A.begin()) {
        EXPECT_LT(*std::prev(row), kFuseMargin * primary);
    }
}

INSTANTIATE_TEST_SUITE_P(Needs, FuseTest, testing::Values(0.01, 0.295, 0.346, 2 / 1.5, 3.2, 15));

// A switch-on I^2 t moves the pick up to the smallest rating that holds it;
// beyond every rating, the one that carries the current stays.
TEST(Fuse, SmallestRatingHoldingTheSwitchOn) {
    // 0.346 A needs the 0.63 A fuse when no switch-on I^2 t is given.
    const double primary = 0.346; // T 0.63 A carries it
    ASSERT_EQ(PickFuse_A(primary, 0), 0.63);
    // For each I^2 t the pick holds the switch-on. The rating below it, where it still carries the
    // current, does not.
    for (const double i2t : {0.05, 0.656, 3.0, 40.0}) {
        const std::optional<double> pick = PickFuse_A(primary, i2t);
        ASSERT_TRUE(pick);
        EXPECT_TRUE(FuseHoldsSwitchOn(*pick, i2t)) << i2t;
        const auto row = std::find(kFuseRatings_A.begin(), kFuseRatings_A.end(), *pick);
        ASSERT_NE(row, kFuseRatings_A.end());
        if (*std::prev(row) >= kFuseMargin * primary) {
            EXPECT_FALSE(FuseHoldsSwitchOn(*std::prev(row), i2t)) << i2t;
        }
    }
    // An I^2 t of 1e9 is beyond every rating, so the pick stays at the one that carries the
    // current.
    EXPECT_EQ(PickFuse_A(primary, 1e9), 0.63);
}

TEST(SoftStart, AdvisedAbove300VA) {
    // The threshold lies between 300 and 400 VA: 300 VA gets no soft start, 400 VA does.
    EXPECT_FALSE(SoftStartAdvised(300));
    EXPECT_TRUE(SoftStartAdvised(400));
}

TEST(SoftStart, SmallestE12ValueHoldingThePeak) {
    for (double va : {400.0, 625.0, 1000.0}) {
        const SoftStartNeed need{va, 230, 10, 50, 47000, 70, 50};
        const SoftStart s = PickSoftStart(need);
        // The allowed peak is kSoftStartPeakMultiple times the rated current at 230 V. The crest
        // taken is sqrt(2) x 230 x 1.1, about 357.8 V, and crest / ohm must stay within that
        // limit.
        const double limit = kSoftStartPeakMultiple * va / 230;
        const double crest = std::numbers::sqrt2 * 230 * 1.1;
        EXPECT_LE(crest / s.ohm, limit * (1 + 1e-12)) << va;
        double below = 0; // the E12 value below the pick
        // Scans E12 values over the decades 0.01 to 1000 and keeps the largest one strictly below
        // the pick; the 1e-9 slack keeps the pick itself from counting as below.
        for (double decade = 0.01; decade < 1e4; decade *= 10)
            for (double m : kE12)
                if (m * decade < s.ohm * (1 - 1e-9))
                    below = m * decade;
        // The value below must let more than the limit through, so the pick is the smallest E12
        // value that holds the peak.
        EXPECT_GT(crest / below, limit) << "the E12 value below holds it too, " << va;
        EXPECT_NEAR(E12AtLeast(s.ohm), s.ohm, 1e-12);
        // The delay is at least kSoftStartPeriods times 20 ms.
        EXPECT_GE(s.delay_ms, kSoftStartPeriods * 20);
        // The expected energy is C x V^2 with no factor of one half: 47000e-6 F x 70^2 V^2 = 230.3
        // J.
        EXPECT_NEAR(s.energy_J, 47000e-6 * 70 * 70, 1e-9);
    }
}

} // namespace
} // namespace ampsupply
