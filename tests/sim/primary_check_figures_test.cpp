// The switch-on figures of whole primary checks held to the values the
// trapezoidal reference (400 and 500 steps a mains period, dense phase
// sweeps, one run per question) gave, within 1 %: a faster route to the same
// worst switch-on, soft-start resistor, delay and energy must land on them.
// With the soft start, phases half a period apart tie in the scan; the
// figures are those of the worse of the two (kva1 and va30: the phase half a
// period after the one the bare scan kept).

#include "sim/check_parameters.h"
#include "sim/switch_on_primary.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace ampsupply {
namespace {

struct FigureCase {
    const char* name;
    ApplyFields fields;
    const char* cf;
    const char* usource;
    double rated_VA; // 0: the design's own
    double mains_Hz;
    double soft_ohm;      // given; < 0: the suggested one
    double soft_delay_ms; // given; < 0: the suggested one
    // Expected: without and with the soft start, the suggestion.
    double peak_A, i2t_A2s, soft_peak_A, soft_i2t_A2s, suggested_ohm, suggested_delay_ms,
        soft_delay_ms_used, soft_energy_J;
};

void PrintTo(const FigureCase& c, std::ostream* os) {
    *os << c.name;
}

class PrimaryCheckFigures : public testing::TestWithParam<FigureCase> {};

TEST_P(PrimaryCheckFigures, StayWithinOnePercentOfTheReference) {
    const FigureCase& k = GetParam();
    TSupplyDesign d = SolvedDesign(k.fields, k.cf, k.usource);
    if (k.rated_VA > 0)
        d.Ptrans = k.rated_VA;
    CheckParameters given;
    given.mains_frequency_Hz = k.mains_Hz;
    if (k.soft_ohm >= 0)
        given.soft_start_resistance_ohm = k.soft_ohm;
    if (k.soft_delay_ms >= 0)
        given.soft_start_delay_ms = k.soft_delay_ms;
    const PrimaryCheck c = RunPrimarySwitchOns(d, WithDefaults(d, given), {});
    const std::vector<std::pair<double, double>> pairs = {
        {c.plain.peak_A, k.peak_A},
        {c.plain.i2t_A2s, k.i2t_A2s},
        {c.soft.peak_A, k.soft_peak_A},
        {c.soft.i2t_A2s, k.soft_i2t_A2s},
        {c.suggested_ohm, k.suggested_ohm},
        {c.suggested_delay_ms, k.suggested_delay_ms},
        {c.soft_delay_ms, k.soft_delay_ms_used},
        {c.soft.soft_energy_J, k.soft_energy_J}};
    const char* names[] = {"peak",          "I2t",   "soft peak",  "soft I2t",
                           "suggested ohm", "delay", "delay used", "energy"};
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_NEAR(pairs[i].first, pairs[i].second, 0.01 * std::fabs(pairs[i].second)) << names[i];
}

// ApplyFields: Pout, channels, Zload, I0 mA, dUmin V, Ip.
INSTANTIATE_TEST_SUITE_P(
    Designs, PrimaryCheckFigures,
    testing::Values(
        FigureCase{"example1", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "10000", "35",
                   0, 50, -1, -1, 8.20481, 0.408333, 1.05734, 0.0293904, 390, 901, 901, 10.8243},
        FigureCase{"kva1", ApplyFields({"150", "2", "8", "100", "4", "0"}, 0, 0), "45000", "65",
                   1000, 50, -1, -1, 208.985, 255.334, 20.0524, 7.44641, 27, 822, 822, 177.761},
        FigureCase{"va300_60Hz_given_resistor",
                   ApplyFields({"200", "2", "4", "100", "4", "0"}, 0, 0), "33000", "", 300, 60, 47,
                   -1, 54.0498, 20.4076, 6.00073, 2.32495, 82, 1793, 1119, 106.959},
        FigureCase{"va30_given_delay", ApplyFields({"20", "1", "8", "50", "4", "0"}, 0, 0), "4700",
                   "", 30, 50, -1, 150, 3.39697, 0.0672801, 1.53333, 0.011876, 820, 780, 150,
                   3.15062}));

} // namespace
} // namespace ampsupply
