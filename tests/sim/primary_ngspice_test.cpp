// The primary switch-on against ngspice on the exported netlist: the same
// mains, soft start, saturating core and supply, at the worst phase our
// sweep finds. Peak primary current and I^2 t agree within 5 %, with and
// without the soft start (bypassed while the capacitors still charge, so
// that the relay's surge is in the run too), on transformers of 30 to
// 1000 VA at 50 and 60 Hz. Ignoring the remanence in the netlist must show.

#include "sim/check_parameters.h"
#include "sim/netlist.h"
#include "sim/ngspice_runner.h"
#include "sim/primary_switch_on.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace ampsupply {
namespace {

struct PrimaryDesign {
    const char* name;
    ApplyFields fields;
    const char* usource;
    const char* cf;
    double rated_VA;
    double mains_Hz;
};

void PrintTo(const PrimaryDesign& d, std::ostream* os) {
    *os << d.name;
}

struct Figures {
    double peak_A = 0;
    double i2t_A2s = 0;
};

constexpr double kTolerance = 0.05;

// Ours and ngspice's over the same run.
struct Pair {
    Figures ours, spice;
};

Pair Compare(const PrimaryCircuit& c, double phase_rad, double span_s,
             const PrimaryCircuit& spiceCircuit) {
    const PrimarySwitchOn ours = RunPrimarySwitchOn(c, phase_rad, span_s, kPrimaryFigureSteps);
    const double period = 1 / c.secondary.mains_frequency_Hz;
    const std::string netlist = PrimaryNetlist(spiceCircuit, phase_rad, span_s, period / 2000);
    const NgspiceRun run = RunNgspice(netlist);
    EXPECT_TRUE(run.ran) << run.output;
    const std::map<std::string, double> m = ParseMeasurements(run.output);
    Pair p{{ours.peak_A, ours.i2t_A2s}, {}};
    if (m.count("primary_max_a") && m.count("primary_min_a") && m.count("primary_i2t_a2s"))
        p.spice = {std::max(m.at("primary_max_a"), -m.at("primary_min_a")),
                   m.at("primary_i2t_a2s")};
    return p;
}

bool Agree(const Pair& p) {
    const auto close = [](double a, double b) {
        return std::fabs(a - b) <= kTolerance * std::fabs(b);
    };
    return close(p.ours.peak_A, p.spice.peak_A) && close(p.ours.i2t_A2s, p.spice.i2t_A2s);
}

std::string Shown(const Pair& p) {
    return "peak ours " + std::to_string(p.ours.peak_A) + " A, ngspice " +
           std::to_string(p.spice.peak_A) + " A; I2t ours " + std::to_string(p.ours.i2t_A2s) +
           ", ngspice " + std::to_string(p.spice.i2t_A2s) + " A2s";
}

class PrimaryNgspice : public testing::TestWithParam<PrimaryDesign> {
protected:
    void SetUp() override {
        ASSERT_TRUE(NgspiceAvailable())
            << "ngspice is not installed (scripts/install-deps.sh installs it)";
        design_ = SolvedDesign(GetParam().fields, GetParam().cf, GetParam().usource);
        design_.Ptrans = GetParam().rated_VA;
        CheckParameters given;
        given.mains_frequency_Hz = GetParam().mains_Hz;
        params_ = WithDefaults(design_, given);
        high_ = 1 + params_.mains_tolerance_pct / 100;
        period_ = 1 / params_.mains_frequency_Hz;
    }

    // The worst phase of a circuit, as the check's sweep finds it.
    double WorstPhase(const PrimaryCircuit& c) const {
        return SweepPrimarySwitchOn(c, {}).phase_deg * std::numbers::pi / 180;
    }

    TSupplyDesign design_{};
    CheckParameters params_;
    double high_ = 1, period_ = 0.02;
};

TEST_P(PrimaryNgspice, WithoutSoftStartPeakAndI2tAgree) {
    const PrimaryCircuit c = BuildPrimaryCircuit(design_, params_, high_, 0, 0);
    const Pair p = Compare(c, WorstPhase(c), 2 * period_, c);
    EXPECT_TRUE(Agree(p)) << Shown(p);
}

// The resistor that holds the peak to three times the full-load current,
// bypassed after three periods.
TEST_P(PrimaryNgspice, WithSoftStartPeakAndI2tAgree) {
    const double r = high_ * std::numbers::sqrt2 * params_.mains_voltage_V /
                     (3 * FullLoadPrimary_A(design_, params_));
    const PrimaryCircuit c = BuildPrimaryCircuit(design_, params_, high_, r, 3 * period_);
    const Pair p = Compare(c, WorstPhase(c), 5 * period_, c);
    EXPECT_TRUE(Agree(p)) << Shown(p);
}

// ApplyFields: Pout, channels, Zload, I0 mA, dUmin V, Ip.
INSTANTIATE_TEST_SUITE_P(
    Designs, PrimaryNgspice,
    testing::Values(
        PrimaryDesign{"va30_50Hz", ApplyFields({"20", "1", "8", "50", "4", "0"}, 0, 0), "", "4700",
                      30, 50},
        PrimaryDesign{"example1_60Hz", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35",
                      "10000", 63, 60},
        PrimaryDesign{"va160_50Hz", ApplyFields({"100", "2", "8", "100", "4", "0"}, 0, 0), "",
                      "22000", 160, 50},
        PrimaryDesign{"va300_60Hz", ApplyFields({"200", "2", "4", "100", "4", "0"}, 0, 0), "",
                      "33000", 300, 60},
        PrimaryDesign{"va500_50Hz", ApplyFields({"300", "2", "8", "100", "4", "0"}, 0, 0), "",
                      "47000", 500, 50},
        PrimaryDesign{"kva1_50Hz", ApplyFields({"150", "2", "8", "100", "4", "0"}, 0, 0), "65",
                      "45000", 1000, 50}));

// The planted fault: a netlist that ignores the remanence (the flux starts at
// zero) misses our worst switch-on by far more than the tolerance.
TEST(PrimaryNgspicePlanted, RemanenceIgnoredShows) {
    ASSERT_TRUE(NgspiceAvailable());
    TSupplyDesign d =
        SolvedDesign(ApplyFields({"150", "2", "8", "100", "4", "0"}, 0, 0), "45000", "65");
    d.Ptrans = 1000;
    const CheckParameters p = WithDefaults(d, CheckParameters{});
    const PrimaryCircuit c = BuildPrimaryCircuit(d, p, 1.1, 0, 0);
    PrimaryCircuit noRemanence = c;
    noRemanence.remanence_Vs = 0;
    const double phase = SweepPrimarySwitchOn(c, {}).phase_deg * std::numbers::pi / 180;
    EXPECT_FALSE(Agree(Compare(c, phase, 2 / p.mains_frequency_Hz, noRemanence)));
}

} // namespace
} // namespace ampsupply
