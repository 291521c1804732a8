/*
 * Rules that turn a need into catalog parts. Most scan a table in its order and return the first
 * row whose rating covers the need within kSlack, or nullopt when no row does. Helpers relate a
 * transformer's rated full-load secondary to its no-load voltage at given mains and to the rail
 * the calculator's formula gives. The fuse and soft-start rules both rest on the switch-on I²t, so
 * the fuse picked depends on whether the soft start lowers it.
 */
#include "pick_rules.h"

#include "catalog/capacitors.h"
#include "catalog/eseries.h"
#include "catalog/fuses.h"
#include "catalog/standards.h"
#include "catalog/transformers.h"
#include "sim/warnings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ampsupply {

namespace {

// A figure equal to a rating is covered by it: a part in 10^9 of slack for
// the sums and products that give the needs.
constexpr double kSlack = 1e-9;

// Example: a need of 100 is met by any rating of at least 99.9999999.
bool Covers(double rating, double need) {
    return rating >= need * (1 - kSlack);
}

// The calculator's U2 = (2.6 + Usource) / 1.414, turned round.
constexpr double kCalculatorRoot2 = 1.414;
constexpr double kCalculatorDiodeDrops_V = 2.6;

} // namespace

// The threshold is the geometric mean of the series and parallel voltages. With 230 and 115 it is
// about 162.6 V, so 220 V mains gets the 230 V primary and 120 V mains the 115 V one.
double PrimaryFor_V(double mains_V) {
    const double middle = std::sqrt(kToroidPrimary.series_V * kToroidPrimary.parallel_V);
    return mains_V >= middle ? kToroidPrimary.series_V : kToroidPrimary.parallel_V;
}

// Scales the rated secondary up by the regulation and by the ratio of mains to primary. For
// example, a 25 V winding with 8 % regulation on 230 V mains with a 230 V primary gives 27 V.
double NoLoadSecondary_V(double secondary_V, double regulation_pct, double mains_V) {
    return secondary_V * (1 + regulation_pct / 100) * mains_V / PrimaryFor_V(mains_V);
}

// Example: a 27 V no-load secondary gives 1.414 x 27 - 2.6 = 35.578 V.
double NoLoadRail_V(double no_load_secondary_V) {
    return kCalculatorRoot2 * no_load_secondary_V - kCalculatorDiodeDrops_V;
}

// The size must cover both the design's VA and the thermal VA, whichever is larger.
std::optional<double> PickTransformerVA(const TransformerNeed& need) {
    const double va = std::max(need.design_VA, need.thermal_VA);
    for (const ToroidSize& size : kToroidSizes)
        if (Covers(size.rated_VA, va))
            return size.rated_VA;
    return std::nullopt;
}

// Offers at most two secondaries: the last one in table order whose no-load voltage stays within
// u2_V, and the first one above it. The one whose no-load rail lies nearer usource_ref_V goes
// first. The list is empty only if the table is.
std::vector<double> OfferedSecondaries_V(double rated_VA, const TransformerNeed& need) {
    const double regulation = ToroidRegulationPct(rated_VA);
    auto noLoad = [&](double v) { return NoLoadSecondary_V(v, regulation, need.mains_V); };
    std::optional<double> below, above;
    for (double v : kToroidSecondaries_V) {
        if (noLoad(v) <= need.u2_V)
            below = v;
        else if (!above)
            above = v;
    }
    std::vector<double> offered;
    if (below)
        offered.push_back(*below);
    if (above)
        offered.push_back(*above);
    auto distance = [&](double v) {
        return std::fabs(NoLoadRail_V(noLoad(v)) - need.usource_ref_V);
    };
    if (offered.size() == 2 && distance(offered[1]) < distance(offered[0]))
        std::swap(offered[0], offered[1]);
    return offered;
}

// The margin is applied here, so voltage_V is the bare high-mains figure.
std::optional<double> PickCapacitorClass_V(double voltage_V) {
    for (double rated : kCapacitorVoltageClasses_V)
        if (Covers(rated, kCapacitorVoltageMargin * voltage_V))
            return rated;
    return std::nullopt;
}

// Uses the snap-in table's rating for this class and value, and a typical rating by capacitance
// when the table has none.
double CanRipple_A(double class_V, double uF) {
    if (const std::optional<double> ripple = SnapInRipple_A(class_V, uF))
        return *ripple;
    return TypicalRippleRating_A(uF);
}

// A class with no largest snap-in value (zero) leaves the value unbounded. A given value bypasses
// the bound altogether. Counts run from one, or from the given count, up to kMostCansPerRail. The
// first set covering both capacitance and ripple wins, so fewer cans are preferred over smaller
// ones.
std::optional<CanSet> PickCans(double class_V, const CapacitorNeed& need,
                               std::optional<double> given_uF, std::optional<int> given_count) {
    const double largest = SnapInLargest_uF(class_V) > 0 ? SnapInLargest_uF(class_V)
                                                         : std::numeric_limits<double>::infinity();
    auto fits = [&](double uF) { return given_uF || uF <= largest * (1 + kSlack); };
    auto smallest = [&](int n) {
        return given_uF ? *given_uF : std::max(E6AtLeast(need.total_uF / n), kSnapInSmallest_uF);
    };
    const int first = given_count ? *given_count : 1;
    const int last = given_count ? *given_count : kMostCansPerRail;
    for (int n = first; n <= last; ++n) {
        // The smallest E6 value whose n cans cover CfReal, then larger ones
        // of the class for the ripple current, before one can more.
        for (double uF = smallest(n); fits(uF); uF = E6AtLeast(uF * (1 + 1e-6))) {
            const double ripple = CanRipple_A(class_V, uF);
            if (Covers(n * uF, need.total_uF) && Covers(n * ripple, need.ripple_A))
                return CanSet{uF, n, ripple};
            if (given_uF)
                break; // the value stands: only the count can grow
        }
    }
    // A given count that no value satisfies still yields its smallest value, with that value's
    // ripple.
    if (given_count) // the count stands even where it does not cover the need
        return CanSet{smallest(*given_count), *given_count,
                      CanRipple_A(class_V, smallest(*given_count))};
    return std::nullopt;
}

// The step must lie within the series' own maximum VRRM as well as cover the reverse voltage.
std::optional<double> BridgeStep_V(const BridgeSeries& series, double reverse_V) {
    for (double step : kBridgeVrrmSteps_V)
        if (step <= series.max_vrrm_V && Covers(step, reverse_V))
            return step;
    return std::nullopt;
}

// A series is taken only if all three needs are covered.
std::optional<BridgePick> PickBridge(const BridgeNeed& need) {
    for (const BridgeSeries& series : kBridgeSeries) {
        const std::optional<double> step = BridgeStep_V(series, need.reverse_V);
        if (step && Covers(series.average_A, need.average_A) &&
            Covers(series.surge_A, need.surge_A))
            return BridgePick{&series, *step};
    }
    return std::nullopt;
}

// The slope of the forward line above the knee. It is measured at the series' stated current, or
// at half its average rating when none is given.
double BridgeDiodeResistance_ohm(const BridgeSeries& series) {
    const double at = series.forward_at_A ? *series.forward_at_A : series.average_A / 2;
    // Held within what the check accepts for a diode's resistance.
    return std::clamp((series.forward_V - kDiodeKnee_V) / at, 0.001, 1.0);
}

// Only kFuseSwitchOnShare of the nominal melting I²t is counted as available to switch-ons.
bool FuseHoldsSwitchOn(double rating_A, double switch_on_i2t_A2s) {
    return kFuseSwitchOnShare * FuseNominalMeltingI2t(rating_A).i2t_A2s >= switch_on_i2t_A2s;
}

// Returns the first rating that carries the margined current and holds the switch-on. Failing
// that, it returns the first that carries the current, and nullopt when none does.
std::optional<double> PickFuse_A(double primary_rms_A, double switch_on_i2t_A2s) {
    std::optional<double> carrying;
    for (double rating : kFuseRatings_A) {
        if (!Covers(rating, kFuseMargin * primary_rms_A))
            continue;
        if (!carrying)
            carrying = rating;
        if (FuseHoldsSwitchOn(rating, switch_on_i2t_A2s))
            return rating;
    }
    return carrying;
}

bool SoftStartAdvised(double rated_VA) {
    return rated_VA > standards::kSoftStartAdvisedAbove_VA;
}

// The resistor is reflected to the secondary by the turns ratio squared and charges both rails,
// hence the 2. The delay is the longer of kSoftStartPeriods mains periods and ln 10 x tau, the
// time for the cans to charge to 90 %.
SoftStart SoftStartOf(double ohm, const SoftStartNeed& need) {
    const double c = need.capacitance_per_rail_uF * 1e-6;
    const double ratio = need.no_load_secondary_V / need.mains_V;
    const double tau_s = 2 * ohm * ratio * ratio * c;
    const double delay_ms =
        std::max(kSoftStartPeriods * 1000 / need.mains_frequency_Hz, std::log(10.0) * tau_s * 1000);
    // Both rails: 2 x C V^2 / 2.
    return {ohm, delay_ms, c * need.cap_voltage_V * need.cap_voltage_V};
}

// The resistor is the E12 value at or above the crest at high mains divided by
// kSoftStartPeakMultiple times the rated primary current. For example, 500 VA on 230 V mains at
// +10 % gives about 2.17 A and a crest of about 357.8 V.
SoftStart PickSoftStart(const SoftStartNeed& need) {
    const double rated_A = need.rated_VA / need.mains_V;
    const double crest = std::numbers::sqrt2 * need.mains_V * (1 + need.mains_tolerance_pct / 100);
    return SoftStartOf(E12AtLeast(crest / (kSoftStartPeakMultiple * rated_A)), need);
}

} // namespace ampsupply
