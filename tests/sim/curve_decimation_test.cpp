#include "sim/curve_decimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace ampsupply;

namespace {

struct Span {
    const char* name;
    double from, to;
    int columns;
    std::size_t most; // the most points the chart may get
};

class DecimatedCurveSpan : public testing::TestWithParam<Span> {};

} // namespace

// A sine with narrow spikes, 10,000 samples over 0..1 s: every span keeps
// its points inside the span, in time order, ends on its edges (or the data's
// ends) and keeps the highest and lowest samples within it.
TEST_P(DecimatedCurveSpan, KeepsExtremesWithinTheSpan) {
    const Span& span = GetParam();
    std::vector<double> t, y;
    for (int i = 0; i < 10000; ++i) {
        t.push_back(i / 9999.0);
        y.push_back(std::sin(2 * std::numbers::pi * 7 * t.back()) + (i % 997 == 0 ? 5 : 0) -
                    (i % 1499 == 0 ? 4 : 0));
    }
    const auto points = DecimatedCurve(t, y, span.from, span.to, span.columns);
    ASSERT_FALSE(points.empty());
    EXPECT_LE(points.size(), span.most);
    EXPECT_DOUBLE_EQ(points.front().first, std::max(span.from, 0.0));
    EXPECT_DOUBLE_EQ(points.back().first, std::min(span.to, 1.0));
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    // The extremes of the samples inside, and of those one sample wider
    // (the edges lie between a sample inside and one outside).
    double high = -1e9, low = 1e9, wideHigh = -1e9, wideLow = 1e9;
    const double step = t[1] - t[0];
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] >= span.from && t[i] <= span.to) {
            high = std::max(high, y[i]);
            low = std::min(low, y[i]);
        }
        if (t[i] >= span.from - step && t[i] <= span.to + step) {
            wideHigh = std::max(wideHigh, y[i]);
            wideLow = std::min(wideLow, y[i]);
        }
    }
    const auto [min, max] = std::minmax_element(points.begin(), points.end(),
                                                [](auto a, auto b) { return a.second < b.second; });
    EXPECT_GE(max->second, high);
    EXPECT_LE(min->second, low);
    EXPECT_LE(max->second, wideHigh);
    EXPECT_GE(min->second, wideLow);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, DecimatedCurveSpan,
    testing::Values(Span{"whole", 0, 1, 600, 2 * 600 + 2},
                    Span{"zoomed", 0.2034, 0.4711, 300, 2 * 300 + 2},
                    Span{"beyond_the_data", -0.5, 1.5, 100, 2 * 100 + 2},
                    // No more samples than two a column: all of them, and the edges.
                    Span{"few", 0.50001, 0.50101, 800, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// An edge between two samples lies on the segment joining them.
TEST(DecimatedCurve, EdgesInterpolated) {
    const auto points = DecimatedCurve({0, 1, 2}, {0, 10, 0}, 0.25, 1.5, 10);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].second, 2.5);
    EXPECT_DOUBLE_EQ(points[1].second, 10);
    EXPECT_DOUBLE_EQ(points[2].second, 5);
}
