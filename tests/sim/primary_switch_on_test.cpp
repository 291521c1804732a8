// The switch-on seen from the mains (primary, saturating core, soft start):
// physics that needs no oracle, and the published 1 kVA measurement as a
// sanity check.

#include "sim/circuit.h"
#include "sim/primary_switch_on.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ampsupply {
namespace {

// Neurochrome's 1 kVA toroid feeding 6 x 15,000 uF at +-65 V (3 per rail),
// a 150 W stereo amplifier; mains 230 V 50 Hz taken (the article does not say).
TSupplyDesign OneKva() {
    TSupplyDesign d =
        SolvedDesign(ApplyFields({"150", "2", "8", "100", "4", "0"}, 0, 0), "45000", "65");
    d.Ptrans = 1000;
    return d;
}

CheckParameters Complete(const TSupplyDesign& d, CheckParameters p = {}) {
    return WithDefaults(d, p);
}

double WorstPeak(const TSupplyDesign& d, const CheckParameters& p, double factor, double soft) {
    const PrimaryCircuit c = BuildPrimaryCircuit(d, p, factor, soft, 1e6);
    return SweepPrimarySwitchOn(c, {}).peak_A;
}

TEST(PrimarySwitchOn, PublishedOneKvaLandsInItsRange) {
    const TSupplyDesign d = OneKva();
    const CheckParameters p = Complete(d);
    const PrimaryCircuit c = BuildPrimaryCircuit(d, p, 1, 0, 0);
    const PrimarySwitchOn worst = SweepPrimarySwitchOn(c, {});
    const PrimarySwitchOn run =
        RunPrimarySwitchOn(c, worst.phase_deg * std::numbers::pi / 180, 0.5, kPrimaryFigureSteps);
    std::printf("1 kVA: worst peak %.1f A at %.1f deg, I2t %.2f A2s, rails 90 %% at %.0f ms\n",
                run.peak_A, worst.phase_deg, run.i2t_A2s, run.rails_90_s * 1e3);
    // Measured: 130 A. A sanity check, not a fit: within a factor of 1.5.
    EXPECT_GT(run.peak_A, 130 / 1.5);
    EXPECT_LT(run.peak_A, 130 * 1.5);
}

TEST(PrimarySwitchOn, SoftStartHoldsThePeakBelowMainsOverR) {
    for (const TSupplyDesign& d : {Example1(), OneKva()}) {
        const CheckParameters p = Complete(d);
        const double high = 1 + p.mains_tolerance_pct / 100;
        for (double r : {4.7, 22.0, 100.0}) {
            const double peak = WorstPeak(d, p, high, r);
            EXPECT_LT(peak, std::numbers::sqrt2 * p.mains_voltage_V * high / r) << r;
        }
    }
}

TEST(PrimarySwitchOn, RemanenceRaisesTheWorstPeak) {
    for (const TSupplyDesign& d : {Example1(), OneKva()}) {
        CheckParameters none = Complete(d), strong = Complete(d);
        none.remanence_pct = 0;
        strong.remanence_pct = 80;
        EXPECT_LT(WorstPeak(d, none, 1, 0), WorstPeak(d, strong, 1, 0));
    }
}

TEST(PrimarySwitchOn, MagnetisingCurrentAtNominalMainsStaysBelowTheNoLoadCurrent) {
    for (const TSupplyDesign& d : {Example1(), OneKva()}) {
        const CheckParameters p = Complete(d);
        const PrimaryCircuit c = BuildPrimaryCircuit(d, p, 1, 0, 0);
        // Without remanence and switched on at the crest the flux starts
        // centred: the steady magnetising current from the first period on.
        PrimaryCircuit centred = c;
        centred.remanence_Vs = 0;
        double sumSquares = 0, span = 0, last = 0;
        const double period = 1 / p.mains_frequency_Hz;
        RunPrimarySwitchOn(centred, std::numbers::pi / 2, 3 * period, kPrimaryFigureSteps,
                           [&](const PrimarySample& s) {
                               if (s.t >= 2 * period) {
                                   const double dt = s.t - std::max(last, 2 * period);
                                   sumSquares += dt * s.magnetising_A * s.magnetising_A;
                                   span += dt;
                               }
                               last = s.t;
                           });
        const double rms = std::sqrt(sumSquares / span);
        const double given = p.no_load_current_pct / 100 * FullLoadPrimary_A(d, p);
        EXPECT_LT(rms, given);
        EXPECT_GT(rms, 0.8 * given); // less the primary's drop
    }
}

} // namespace
} // namespace ampsupply
