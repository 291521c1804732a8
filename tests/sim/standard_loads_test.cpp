// The field's standard loads: the IHF tone burst's dynamic power and
// headroom against hand calculations, and the FTC rule's sine at Pout / 8.

#include "sim/check.h"
#include "sim/figure_rows.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>

namespace ampsupply {
namespace {

struct Case {
    const char* name;
    ApplyFields fields;
    const char* usource; // empty: the suggested voltage
    const char* cf;
    double mains_Hz;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"example1", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 50},
    {"subwoofer_300W_60Hz", ApplyFields({"300", "1", "4", "100", "4", "0"}, 1, 0), "", "33000", 60},
    {"classical_7ch", ApplyFields({"300", "7", "8", "100", "4", "0"}, 0, 6), "", "100000", 50},
};

class StandardLoads : public testing::TestWithParam<Case> {
protected:
    TSupplyDesign Design() const {
        return SolvedDesign(GetParam().fields, GetParam().cf, GetParam().usource);
    }
    CheckOutcome Check(LoadKind load) const {
        CheckParameters p;
        p.mains_frequency_Hz = GetParam().mains_Hz;
        p.load = load;
        return RunCheck(Design(), p);
    }
};

// At the dynamic power the burst just clips: its crest is the one the
// rails leave, the output is clipped (almost) nowhere, and the dynamic power
// is at least the continuous one (the pause lets the rails recover).
TEST_P(StandardLoads, IhfBurstSitsAtTheClippingPoint) {
    const CheckOutcome out = Check(LoadKind::IhfBurst);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    ForEachFigure(out.figures, [](const char* key, double v) {
        EXPECT_TRUE(std::isfinite(v)) << key << " = " << v;
    });
    const double crest = std::sqrt(2 * out.figures.pout_dynamic_W * Design().Zload);
    EXPECT_NEAR(crest, out.circuit.load.drive_amplitude_V, 1e-9 * crest);
    EXPECT_NEAR(out.steady.drive_margin_V, 0, 1e-3 * crest);
    EXPECT_LT(out.figures.clipping_share, 1e-3);
    EXPECT_GT(out.figures.pout_dynamic_W, 0);
    EXPECT_GT(out.figures.dynamic_headroom_dB, -0.05);
    EXPECT_LT(out.figures.dynamic_headroom_dB, 6);
}

// One eighth of the rated power heats the transformer less than the sine at
// PoutSine, and sags the rails less.
TEST_P(StandardLoads, EighthPowerLoadsLessThanTheSine) {
    const CheckOutcome eighth = Check(LoadKind::EighthPower);
    const CheckOutcome sine = Check(LoadKind::Sine);
    ASSERT_EQ(eighth.status, CheckStatus::Completed) << eighth.error;
    ASSERT_EQ(sine.status, CheckStatus::Completed) << sine.error;
    EXPECT_GT(eighth.figures.transformer_thermal_VA, 0);
    EXPECT_LT(eighth.figures.transformer_thermal_VA, sine.figures.transformer_thermal_VA);
    EXPECT_GT(eighth.figures.rail_mean_V, sine.figures.rail_mean_V);
    EXPECT_EQ(eighth.figures.pout_dynamic_W, 0);
    EXPECT_EQ(eighth.figures.clipping_share, 0);
}

INSTANTIATE_TEST_SUITE_P(Designs, StandardLoads, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The root of f, decreasing, in [lo, hi], by bisection.
double Root(const std::function<double(double)>& f, double lo, double hi) {
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// A stiff supply (winding and diodes of almost no resistance, capacitors of
// 1 F) holds its rails at the mains crest less the diode threshold whatever
// the load: the burst and the sine clip at the same crest, E - Vf - dUmin,
// and the headroom is 0 dB.
TEST(IhfBurst, StiffSupplyHasNoHeadroom) {
    TSupplyDesign d = Example1();
    d.CfReal = 1e6;
    CheckParameters p;
    p.load = LoadKind::IhfBurst;
    p.winding_resistance_ohm = 0.001;
    p.leakage_uH = 0.1;
    p.esr_ohm = 0;
    p.diode_r_ohm = 0.001;
    const CheckOutcome out = RunCheck(d, p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    const Circuit& c = out.circuit;
    const double crest = c.source_amplitude_V - c.diode_threshold_V - d.dUmin;
    EXPECT_NEAR(out.figures.pout_dynamic_W, crest * crest / (2 * d.Zload),
                0.01 * out.figures.pout_dynamic_W);
    EXPECT_NEAR(out.figures.dynamic_headroom_dB, 0, 0.05);
}

// A soft supply (1 Ohm windings) with capacitors of 1 F: the rails are DC at
// the level where the bridge's mean current meets the load's. Over a mains
// period each rail takes (E sin(theta) - Vf - V) / R from its two
// half-windings while that is positive, from theta = a to pi - a with
// sin(a) = (V + Vf) / E:
//   I(V) = (2 E cos(a) - (V + Vf)(pi - 2 a)) / (pi R),
// and the amplifiers draw n (Iq + A / (pi Z) k) with k = 1 for the sine and
// k = 0.04 + 0.96 * 0.1 for the burst (20 of 500 ms at the crest A, the rest
// at A / 10). Each clips where A = V - dUmin.
TEST(IhfBurst, SoftSupplyHeadroomMatchesTheLoadLine) {
    TSupplyDesign d = Example1();
    d.CfReal = 1e6;
    CheckParameters p;
    p.load = LoadKind::IhfBurst;
    p.winding_resistance_ohm = 1;
    p.leakage_uH = 0.1;
    p.esr_ohm = 0;
    const CheckOutcome out = RunCheck(d, p);
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    const Circuit& c = out.circuit;
    const double e = c.source_amplitude_V, vf = c.diode_threshold_V;
    const double r = c.winding_resistance_ohm[0] + c.diode_resistance_ohm;
    const double pi = std::numbers::pi;
    auto bridge = [&](double v) {
        const double a = std::asin(std::min(1.0, (v + vf) / e));
        return (2 * e * std::cos(a) - (v + vf) * (pi - 2 * a)) / (pi * r);
    };
    auto clipCrest = [&](double k) {
        auto excess = [&](double amplitude) { // supply less demand at the clipping rail
            const double v = amplitude + d.dUmin;
            return bridge(v) - d.Channels * (d.I0 + d.Ip + amplitude / (pi * d.Zload) * k);
        };
        return Root(excess, 0, e - vf - d.dUmin);
    };
    const double burst = clipCrest(0.04 + 0.96 * 0.1), sine = clipCrest(1);
    const double headroom = 20 * std::log10(burst / sine);
    ASSERT_GT(headroom, 1); // a soft supply indeed
    EXPECT_NEAR(out.figures.pout_dynamic_W, burst * burst / (2 * d.Zload),
                0.01 * out.figures.pout_dynamic_W);
    EXPECT_NEAR(out.figures.dynamic_headroom_dB, headroom, 0.1);
}

} // namespace
} // namespace ampsupply
