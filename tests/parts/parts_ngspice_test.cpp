// The check with the parts against ngspice, as the check's own circuits are
// compared (tests/sim/ngspice_comparison_test.cpp): the same circuit, start
// and window; rail means, ripple and RMS currents within 1 %, peaks within 2 %.

#include "parts/parts_stage.h"
#include "sim/netlist.h"
#include "sim/ngspice_runner.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace ampsupply {
namespace {

TEST(PartsNgspice, TheCheckWithThePartsAgrees) {
    ASSERT_TRUE(NgspiceAvailable()) << "ngspice is not installed (scripts/install-deps.sh)";
    CheckParameters params;
    params.burst_period_s = 0.2; // a short window for ngspice
    for (const TSupplyDesign& design :
         {Example1(),
          SolvedDesign(ApplyFields({"50", "2", "8", "100", "4", "0"}, 0, 0), "15000")}) {
        const PartsOutcome out = PickParts(design, params, {});
        ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
        const WindowFigures& w = out.check.steady;
        const NgspiceRun run = RunNgspice(CheckNetlist(out.check));
        ASSERT_TRUE(run.ran) << run.output;
        const std::map<std::string, double> theirs = ParseMeasurements(run.output);
        const struct {
            const char* name;
            double ours;
            double tolerance;
        } compared[] = {
            {"rail_mean_v", w.plus.rail_mean_V, 0.01},
            {"ripple_pp_v", w.plus.ripple_pp_V, 0.01},
            {"secondary_rms_a", w.plus.secondary_rms_A, 0.01},
            {"capacitor_rms_a", w.plus.capacitor_rms_A, 0.01},
            {"primary_rms_a", w.primary_rms_A, 0.01},
            {"diode_peak_a", w.plus.diode_peak_A, 0.02},
        };
        for (const auto& c : compared) {
            const auto found = theirs.find(c.name);
            ASSERT_NE(found, theirs.end()) << c.name;
            EXPECT_NEAR(c.ours, found->second, c.tolerance * std::fabs(found->second)) << c.name;
        }
    }
}

} // namespace
} // namespace ampsupply
