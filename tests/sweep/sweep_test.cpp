// Sweeps run the same stages as a single design, point by point.

#include "calc/number_rules.h"
#include "calc/number_text.h"
#include "sweep/sweep.h"
#include "sweep/sweep_curves.h"
#include "sweep/sweep_series.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

using namespace ampsupply;

namespace {

SweepRequest Example1Over(Field over, double from, double to, int points, bool log) {
    const test::ExampleDesign example = test::Example1();
    SweepRequest request;
    request.amplifier = example.amplifier;
    request.usourceText = example.usource;
    request.cfText = example.cf;
    request.over = over;
    request.from = from;
    request.to = to;
    request.points = points;
    request.logarithmic = log;
    return request;
}

TEST(SweepValues, EvenlyOrLogarithmicallySpacedWithExactEnds) {
    EXPECT_EQ(SweepValues(6, 120, 4, false), (std::vector<double>{6, 44, 82, 120}));
    const std::vector<double> log = SweepValues(1000, 100000, 3, true);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], 1000);
    EXPECT_NEAR(log[1], 10000, 1e-9);
    EXPECT_EQ(log[2], 100000);
}

// The design's own value joins a series or a range in its place, once.
TEST(SweepValues, IncludeTheDesignsOwnValue) {
    struct Case {
        const char* name;
        Field over;
        double value;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"between points of a range", Field::UsourceReal, 35, {30, 35, 35.5, 41, 46.5, 52}},
        {"already a point", Field::UsourceReal, 41, {30, 35.5, 41, 46.5, 52}},
        {"below the range", Field::UsourceReal, 20, {20, 30, 35.5, 41, 46.5, 52}},
        {"in a series", Field::CfReal, 10000, {}},
        {"between a series' values", Field::CfReal, 4000, {}},
    };
    for (const Case& c : cases) {
        SweepRequest request = Example1Over(c.over, 30, 52, 5, false);
        if (c.over == Field::CfReal)
            SetStandardSeries(request, c.over);
        const std::vector<double> before = request.values;
        IncludeValue(request, c.value);
        if (!c.expected.empty()) {
            EXPECT_EQ(request.values, c.expected) << c.name;
            continue;
        }
        EXPECT_TRUE(std::is_sorted(request.values.begin(), request.values.end())) << c.name;
        EXPECT_EQ(std::count(request.values.begin(), request.values.end(), c.value), 1) << c.name;
        const bool was = std::count(before.begin(), before.end(), c.value) > 0;
        EXPECT_EQ(request.values.size(), before.size() + (was ? 0 : 1)) << c.name;
        EXPECT_FALSE(SweepRequestError(request)) << c.name;
    }
}

// Each point is the single design typed with that point's text, in the
// number format of the sweep.
TEST(Sweep, PointsAreTheStagesOfTheSingleDesign) {
    const SweepRequest request = Example1Over(Field::CfReal, 1000, 100000, 7, true);
    for (const NumberFormat format : {test::Point, test::Comma}) {
        const SweepOutcome sweep = RunSweep(request, format);
        ASSERT_EQ(sweep.points.size(), 7u);
        for (const SweepPoint& point : sweep.points) {
            TSupplyDesign single{};
            ASSERT_EQ(Apply(request.amplifier, single, format).status, StageStatus::Accepted);
            const CalculateOutcome calculated =
                Calculate(request.usourceText, point.text, single, format);
            EXPECT_EQ(point.status, calculated.status) << point.text;
            EXPECT_EQ(point.texts.Label24, calculated.texts.Label24) << point.text;
            EXPECT_EQ(point.texts.Label29, calculated.texts.Label29) << point.text;
            EXPECT_EQ(point.design.Ptrans, single.Ptrans) << point.text;
            EXPECT_EQ(point.value, single.CfReal);
        }
        EXPECT_EQ(sweep.points.back().texts.Label31, "100000 uF   x  50 V");
    }
    // A fraction in the texts follows the format.
    EXPECT_EQ(RunSweep(request, test::Comma).points[1].text, "2154,43469003188");
}

// Source voltages below the transistors' drop of 12 V have no operating
// point: those points say so and carry no figures.
TEST(Sweep, PointsWithoutAnOperatingPointAreMarked) {
    SweepRequest request = Example1Over(Field::UsourceReal, 6, 120, 12, false);
    request.amplifier.texts[IndexOf(Field::dUmin)] = "12";
    const SweepOutcome sweep = RunSweep(request, test::Point);
    ASSERT_EQ(sweep.points.size(), 12u);
    int without = 0;
    for (const SweepPoint& point : sweep.points)
        if (point.status == StageStatus::NoOperatingPoint) {
            ++without;
            EXPECT_FALSE(point.Solved());
            EXPECT_TRUE(point.texts.Label24.empty());
            // Absent from every curve and file column, never zero.
            for (const SweepCurve& curve : SweepCurves)
                EXPECT_FALSE(curve.value(point)) << curve.key;
        }
    EXPECT_GT(without, 0);
    EXPECT_EQ(UnsolvedCount(sweep), without);
    EXPECT_TRUE(sweep.points.back().Solved());
}

// Asked for, each solved point carries the check's rails of its own design
// (its own derived winding and ESR), and only solved points do.
TEST(Sweep, SolvedPointsCarryTheCheckRails) {
    SweepRequest request = Example1Over(Field::UsourceReal, 6, 60, 4, false);
    request.amplifier.texts[IndexOf(Field::dUmin)] = "12";
    request.check = CheckParameters{};
    request.check->burst_period_s = 0.2;
    const SweepOutcome sweep = RunSweep(request, test::Point);
    ASSERT_EQ(sweep.points.size(), 4u);
    EXPECT_FALSE(sweep.points.front().Solved());
    EXPECT_FALSE(sweep.points.front().rails);
    for (const SweepPoint& point : sweep.points) {
        if (!point.Solved())
            continue;
        ASSERT_TRUE(point.rails) << point.text;
        ASSERT_EQ(point.rails->status, CheckStatus::Completed) << point.rails->error;
        const MusicRails single = RunMusicRails(point.design, *request.check);
        EXPECT_EQ(point.rails->ripple_pp_V, single.ripple_pp_V) << point.text;
        EXPECT_EQ(point.rails->rail_min_V, single.rail_min_V) << point.text;
        // The readout names every drawn curve with its shown value.
        const std::string readout = SweepReadout(point, Field::UsourceReal, ',');
        // The swept value first, its unit after it as the curves' are.
        EXPECT_EQ(readout.rfind("Usource real / Uисточн реальн = " + FigureText(point.value, ',') +
                                    " V · ",
                                0),
                  0u)
            << readout;
        for (const SweepCurve& curve : SweepCurves) {
            if (!curve.drawn)
                continue;
            const std::string piece =
                std::string(curve.shortEn) + " " + FigureText(*curve.value(point), ',');
            EXPECT_NE(readout.find(piece), std::string::npos) << readout;
        }
    }
    EXPECT_FALSE(
        RunSweep(Example1Over(Field::CfReal, 1000, 2000, 2, false), test::Point).points[1].rails);
}

TEST(Sweep, GivenValuesAreSweptAsGiven) {
    SweepRequest request = Example1Over(Field::CfReal, 0, 0, 0, false);
    request.values = {4700, 2200, 10000};
    ASSERT_FALSE(SweepRequestError(request));
    const SweepOutcome sweep = RunSweep(request, test::Point);
    ASSERT_EQ(sweep.points.size(), 3u);
    EXPECT_EQ(sweep.points[1].text, "2200");
    EXPECT_EQ(sweep.points[1].design.CfReal, 2200);
    request.values = {1000, NAN};
    EXPECT_TRUE(SweepRequestError(request));
}

TEST(Sweep, OutOfRangePointsAreRejectedNotClamped) {
    const SweepOutcome sweep =
        RunSweep(Example1Over(Field::CfReal, 500, 2000, 2, false), test::Point);
    ASSERT_EQ(sweep.points.size(), 2u);
    EXPECT_EQ(sweep.points[0].status, StageStatus::Rejected);
    EXPECT_TRUE(sweep.points[1].Solved());
}

// Ends whose ratio is beyond a double still give every point, each with
// its own outcome: the tiny ones are refused as out of range.
TEST(Sweep, ExtremeEndsGiveEveryPoint) {
    const SweepOutcome sweep =
        RunSweep(Example1Over(Field::CfReal, 1e-320, 100000, 5, true), test::Point);
    ASSERT_EQ(sweep.points.size(), 5u);
    EXPECT_EQ(sweep.points.front().status, StageStatus::Rejected);
    EXPECT_EQ(sweep.points.front().value, 1e-320);
    EXPECT_TRUE(sweep.points.back().Solved());
}

TEST(Sweep, ACancelledSweepHasNoPoints) {
    int calls = 0;
    const SweepOutcome sweep = RunSweep(Example1Over(Field::CfReal, 1000, 100000, 50, true),
                                        test::Point, [&](int done, int total) {
                                            EXPECT_EQ(total, 50);
                                            ++calls;
                                            return done < 10;
                                        });
    EXPECT_TRUE(sweep.cancelled);
    EXPECT_TRUE(sweep.points.empty());
    EXPECT_EQ(calls, 10);
}

// With the check, the points' rails run on helper threads ahead of the
// point told; a cancel still ends the sweep at the point it came with.
TEST(Sweep, ACancelledCheckedSweepHasNoPoints) {
    SweepRequest request = Example1Over(Field::CfReal, 4700, 47000, 8, true);
    request.check = CheckParameters{};
    request.check->burst_period_s = 0.2;
    std::vector<int> told;
    const SweepOutcome sweep = RunSweep(request, test::Point, [&](int done, int) {
        told.push_back(done);
        return done < 3;
    });
    EXPECT_TRUE(sweep.cancelled);
    EXPECT_TRUE(sweep.points.empty());
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
}

TEST(Sweep, NothingToSweepUntilApplyAccepts) {
    SweepRequest request = Example1Over(Field::CfReal, 1000, 100000, 5, false);
    request.amplifier.texts[IndexOf(Field::Pout)] = "501";
    const SweepOutcome sweep = RunSweep(request, test::Point);
    EXPECT_EQ(sweep.apply.status, StageStatus::Rejected);
    EXPECT_TRUE(sweep.points.empty());
}

TEST(Sweep, RequestErrors) {
    const std::pair<SweepRequest, const char*> cases[] = {
        {Example1Over(Field::Pout, 1, 2, 5, false), "source voltage or the capacitance"},
        {Example1Over(Field::CfReal, 2000, 1000, 5, false), "below the last"},
        {Example1Over(Field::CfReal, 1000, 2000, 1, false), "2 to 10000 points"},
        {Example1Over(Field::UsourceReal, -1, 20, 5, true), "above zero"},
        {Example1Over(Field::CfReal, 0, 20000, 5, true), "above zero"},
        {Example1Over(Field::CfReal, NAN, 2000, 5, false), "first value must be a finite number"},
        {Example1Over(Field::CfReal, 1000, INFINITY, 5, false),
         "last value must be a finite number"},
    };
    for (const auto& [request, text] : cases) {
        const auto error = SweepRequestError(request);
        ASSERT_TRUE(error.has_value()) << text;
        EXPECT_NE(error->find(text), std::string::npos) << *error;
    }
    EXPECT_FALSE(SweepRequestError(Example1Over(Field::CfReal, 1000, 2000, 2, true)));
}

// The sweep view's standard series run over the whole field ranges, both
// ends included: E12 capacitances from 1000 to 100000 uF, the source voltage
// every 3 V from 6 to 120 V.
TEST(StandardSeries, CoverTheWholeRange) {
    SweepRequest cf;
    SetStandardSeries(cf, Field::CfReal);
    ASSERT_EQ(cf.values.size(), 25u);
    EXPECT_EQ(cf.values.front(), 1000);
    EXPECT_EQ(cf.values[1], 1200);
    EXPECT_EQ(cf.values[12], 10000);
    EXPECT_EQ(cf.values.back(), 100000);
    EXPECT_TRUE(std::is_sorted(cf.values.begin(), cf.values.end()));

    SweepRequest usource;
    SetStandardSeries(usource, Field::UsourceReal);
    const std::vector<double> volts =
        SweepValues(usource.from, usource.to, usource.points, usource.logarithmic);
    ASSERT_EQ(volts.size(), 39u);
    EXPECT_EQ(volts.front(), 6);
    EXPECT_NEAR(volts[1], 9, 1e-12);
    EXPECT_EQ(volts.back(), 120);
}

} // namespace
