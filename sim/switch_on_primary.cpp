#include "switch_on_primary.h"

#include "calc/supply_design.h"
#include "catalog/bridges.h"
#include "catalog/eseries.h"
#include "catalog/fuses.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace ampsupply {

namespace {

constexpr double kFigurePeriods = 10;
constexpr double kAfterBypassPeriods = 3;
constexpr double kMinDelayPeriods = 5;
constexpr double kLongestDelay_s = 5; // the delay parameter's range
constexpr int kCurvePoints = 2000;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The E12 values of the decade below top, rising, ending at top.
std::vector<double> E12Below(double top) {
    std::vector<double> values;
    const double decade = std::pow(10.0, std::floor(std::log10(top)) - 1);
    for (double scale : {decade, 10 * decade})
        for (double m : kE12) {
            const double v = m * scale;
            if (v >= top / 10 * (1 - 1e-9) && v <= top * (1 + 1e-9))
                values.push_back(v);
        }
    if (values.empty() || values.back() < top * (1 - 1e-9))
        values.push_back(top);
    return values;
}

// A thinned copy of a run's primary current (every sample kept where few).
struct Curve {
    std::vector<double> t, i;
    double every = 0;
    double last = -1;
    void Add(const PrimarySample& s) {
        if (t.empty() || s.t - last >= every) {
            t.push_back(s.t);
            i.push_back(s.primary_A);
            last = s.t;
        }
    }
};

} // namespace

bool BridgeCarries(const BridgeSeries& bridge, double diodeMean_A) {
    return bridge.average_A >= 2 * 2 * diodeMean_A;
}

double FuseForSwitchOn_A(double i2t) {
    for (double rating : kFuseRatings_A)
        if (kFuseSwitchOnShare * FuseNominalMeltingI2t(rating).i2t_A2s >= i2t)
            return rating;
    return 0;
}

PrimaryCheck RunPrimarySwitchOns(const TSupplyDesign& d, const CheckParameters& p,
                                 const StopRequest& stop) {
    PrimaryCheck out;
    const double high = 1 + p.mains_tolerance_pct / 100;
    const double period = 1 / p.mains_frequency_Hz;
    const double curveSpan = kFigurePeriods * period;

    // Without the soft start.
    const PrimaryCircuit bare = BuildPrimaryCircuit(d, p, high, 0, 0);
    const PrimarySwitchOn worst = SweepPrimarySwitchOn(bare, stop);
    Curve plainCurve{{}, {}, curveSpan / kCurvePoints};
    out.plain = RunPrimarySwitchOn(bare, Radians(worst.phase_deg), curveSpan, kPrimaryFigureSteps,
                                   [&plainCurve](const PrimarySample& s) { plainCurve.Add(s); });
    out.plain.phase_deg = worst.phase_deg;

    // The worst phase of each resistor's 12-phase scan, kept: the scan does
    // not see the bypass (at least five periods on, the scan's runs last 1.25),
    // so the resistor's search, its delay and its figures share one scan.
    std::map<double, double> scannedPhase_deg;
    auto worstPhaseWith = [&](double r) {
        const auto known = scannedPhase_deg.find(r);
        if (known != scannedPhase_deg.end())
            return known->second;
        const PrimaryCircuit c = BuildPrimaryCircuit(d, p, high, r, 1e9);
        return scannedPhase_deg[r] = SweepPrimarySwitchOn(c, stop, true).phase_deg;
    };

    // The suggested resistor.
    const double limit = kSoftStartMultiple * FullLoadPrimary_A(d, p);
    if (out.plain.peak_A > limit) {
        const std::vector<double> values = E12Below(E12AtLeast(bare.mains_amplitude_V / limit));
        // A scan that ends early has found a peak above the limit; a whole
        // scan leaves its worst phase for the delay and the figures.
        auto holds = [&](double r) {
            const PrimaryCircuit c = BuildPrimaryCircuit(d, p, high, r, 1e9);
            const PrimarySwitchOn w = SweepPrimarySwitchOn(c, stop, true, limit);
            if (w.peak_A > limit)
                return false;
            scannedPhase_deg[r] = w.phase_deg;
            return true;
        };
        size_t lo = 0, hi = values.size() - 1; // values[hi] holds
        if (holds(values[lo]))
            hi = lo;
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            (holds(values[mid]) ? hi : lo) = mid;
        }
        out.suggested_ohm = values[hi];
    }
    out.soft_ohm = p.soft_start_resistance_ohm ? *p.soft_start_resistance_ohm : out.suggested_ohm;

    // The delay: rails at 90 % with the resistor in use, at least five periods.
    auto delayFor = [&](double r) {
        double rails = 0;
        if (r > 0) {
            const PrimaryCircuit c = BuildPrimaryCircuit(d, p, high, r, 1e9);
            const PrimarySwitchOn run =
                RunPrimarySwitchOn(c, Radians(worstPhaseWith(r)), kLongestDelay_s,
                                   kPrimarySweepSteps, {}, /*stop_at_rails_90=*/true);
            rails = run.rails_90_s < 0 ? kLongestDelay_s : run.rails_90_s;
        }
        return std::ceil(1e3 * std::max(kMinDelayPeriods * period, rails) - 1e-9);
    };
    // Without a given delay the soft start's figures run decides its own
    // delay as it goes (the same run with the resistor left in until then).
    const bool delayFromFigures = !p.soft_start_delay_ms && out.soft_ohm > 0;
    if (!delayFromFigures || out.soft_ohm != out.suggested_ohm)
        out.suggested_delay_ms = delayFor(out.suggested_ohm);
    if (p.soft_start_delay_ms)
        out.soft_delay_ms = *p.soft_start_delay_ms;
    else if (out.soft_ohm == 0)
        out.soft_delay_ms = out.suggested_delay_ms;

    // With the soft start in use.
    Curve softCurve{{}, {}, curveSpan / kCurvePoints};
    if (out.soft_ohm > 0) {
        const double scanSpan = 1.25 * period; // SweepPrimarySwitchOn's runs
        double bypass = delayFromFigures ? kLongestDelay_s : out.soft_delay_ms / 1e3;
        PrimaryCircuit c = BuildPrimaryCircuit(d, p, high, out.soft_ohm, bypass);
        const double phase_deg = bypass >= scanSpan ? worstPhaseWith(out.soft_ohm)
                                                    : SweepPrimarySwitchOn(c, stop, true).phase_deg;
        if (delayFromFigures) {
            // Decided on the scan's phase, as the delay of the suggestion is.
            if (stop && stop())
                throw RunCancelled{};
            Curve curve{{}, {}, curveSpan / kCurvePoints};
            out.soft = RunPrimarySwitchOnBypassAtRails90(
                c, Radians(phase_deg), kMinDelayPeriods * period, kAfterBypassPeriods * period,
                curveSpan, kPrimaryFigureSteps,
                [&curve, curveSpan](const PrimarySample& s) {
                    if (s.t <= curveSpan)
                        curve.Add(s);
                },
                bypass);
            out.soft.phase_deg = phase_deg;
            softCurve = std::move(curve);
            out.in_use_phase_deg = phase_deg;
            out.soft_delay_ms = std::round(bypass * 1e3);
            if (out.soft_ohm == out.suggested_ohm)
                out.suggested_delay_ms = out.soft_delay_ms;
            c = BuildPrimaryCircuit(d, p, high, out.soft_ohm, out.soft_delay_ms / 1e3);
            bypass = out.soft_delay_ms / 1e3;
        }
        const double span = std::max(curveSpan, bypass + kAfterBypassPeriods * period);
        // Where the resistor keeps the core below its knee, the phase half a
        // period on ties the scan's peak exactly (the capacitors' surge is the
        // same for either sign of the mains) and stands for the other sign of
        // the remanence (primary_switch_on.h), which shows at the bypass: both
        // are run and the larger peak kept.
        for (double shift : {0.0, 180.0}) {
            if (shift == 0 && delayFromFigures)
                continue; // run above
            if (stop && stop())
                throw RunCancelled{};
            const double at = std::fmod(phase_deg + shift, 360);
            Curve curve{{}, {}, curveSpan / kCurvePoints};
            PrimarySwitchOn run = RunPrimarySwitchOn(c, Radians(at), span, kPrimaryFigureSteps,
                                                     [&curve, curveSpan](const PrimarySample& s) {
                                                         if (s.t <= curveSpan)
                                                             curve.Add(s);
                                                     });
            if ((shift == 0 && !delayFromFigures) || run.peak_A > out.soft.peak_A) {
                run.phase_deg = at;
                out.soft = run;
                softCurve = std::move(curve);
                out.in_use_phase_deg = at;
            }
        }
        out.in_use = c;
        out.in_use_span_s = span;
    } else {
        out.in_use = bare;
        out.in_use_phase_deg = worst.phase_deg;
        out.in_use_span_s = curveSpan;
        out.soft = out.plain;
        softCurve = plainCurve;
    }

    out.t_s = std::move(plainCurve.t);
    out.primary_A = std::move(plainCurve.i);
    out.t_soft_s = std::move(softCurve.t);
    out.primary_soft_A = std::move(softCurve.i);
    return out;
}

void RatePrimaryParts(PrimaryCheck& out, double fuse_A, double diodeMean_A) {
    out.fuse_melting_A2s = FuseNominalMeltingI2t(fuse_A).i2t_A2s;
    out.fuse_withstand_A2s = kFuseSwitchOnShare * out.fuse_melting_A2s;
    const BridgeSeries* bridge = &kBridgeSeries.back();
    for (const BridgeSeries& b : kBridgeSeries)
        if (BridgeCarries(b, diodeMean_A)) {
            bridge = &b;
            break;
        }
    out.bridge_ifsm_A = bridge->surge_A;
    out.bridge_name = bridge->name;
}

} // namespace ampsupply
