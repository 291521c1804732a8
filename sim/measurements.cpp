#include "measurements.h"

#include <algorithm>
#include <cmath>

namespace ampsupply {

WindowMeter::WindowMeter(const Circuit& circuit, double start, double end, long expected,
                         int maxPoints)
    : circuit_(circuit), start_(start), end_(end), period_(1 / circuit.mains_frequency_Hz),
      nextPeriodEnd_(start + period_), periodStart_(start) {
    stride_ = std::max(1L, (expected + maxPoints - 1) / maxPoints);
    // Room for the curves up front: growing them would copy them again and again.
    const auto room = static_cast<std::size_t>(std::max(0L, expected) / stride_ + 64);
    for (std::vector<double>* curve :
         {&waves_.t_s, &waves_.rail_plus_V, &waves_.rail_minus_V, &waves_.secondary_A,
          &waves_.diode_A, &waves_.capacitor_A, &waves_.load_A})
        curve->reserve(room);
}

namespace {

// Widens [low, high] by the extremes inside an interval of length dt of the
// cubic Hermite interpolant with values v0, v1 and rates r0, r1 at its ends
// (its error is of the fourth order in dt, as the integrals').
void HermiteExtremes(double v0, double v1, double r0, double r1, double dt, double& low,
                     double& high) {
    const double d0 = r0 * dt, d1 = r1 * dt;
    const double reach = (4.0 / 27) * (std::fabs(d0) + std::fabs(d1));
    if (std::max(v0, v1) + reach <= high && std::min(v0, v1) - reach >= low)
        return;
    // p(s) = ((a s + b) s + d0) s + v0; p'(s) = 3 a s^2 + 2 b s + d0.
    const double a = 2 * v0 + d0 - 2 * v1 + d1;
    const double b = -3 * v0 - 2 * d0 + 3 * v1 - d1;
    auto consider = [&](double s) {
        if (s > 0 && s < 1) {
            const double p = ((a * s + b) * s + d0) * s + v0;
            low = std::min(low, p);
            high = std::max(high, p);
        }
    };
    if (std::fabs(a) > 1e-300) {
        const double disc = 4 * b * b - 12 * a * d0;
        if (disc >= 0) {
            const double root = std::sqrt(disc);
            consider((-2 * b - root) / (6 * a));
            consider((-2 * b + root) / (6 * a));
        }
    } else if (std::fabs(b) > 1e-300) {
        consider(-d0 / (2 * b));
    }
}

} // namespace

void WindowMeter::IntegrandsOf(const Sample& s, Integrands& f, Integrands& df) {
    const Sample::Rates& d = s.rate;
    const double ia = s.current_a_A, ib = s.current_b_A;
    // The + arm reads half-winding A and D1; the - arm, its mirror, B and D4.
    // A diode's current rises from zero at its winding current's rate.
    auto arm = [&](int base, double rail, double dRail, double load, double dLoad, double i,
                   double di, double cap, double dCap, double diode, double dDiode) {
        f[base + kRail] = rail;
        df[base + kRail] = dRail;
        f[base + kLoad] = load;
        df[base + kLoad] = dLoad;
        f[base + kSecondary2] = i * i;
        df[base + kSecondary2] = 2 * i * di;
        f[base + kCapacitor2] = cap * cap;
        df[base + kCapacitor2] = 2 * cap * dCap;
        f[base + kDiode] = diode;
        df[base + kDiode] = dDiode;
        f[base + kDiode2] = diode * diode;
        df[base + kDiode2] = 2 * diode * dDiode;
    };
    const bool aOn = ia > 0 || (ia == 0 && d.current_a > 0);
    const bool bOn = ib < 0 || (ib == 0 && d.current_b < 0);
    arm(0, s.rail_plus_V, d.rail_plus, s.load_plus_A, d.load_plus, ia, d.current_a, s.cap_plus_A,
        d.cap_plus, std::max(0.0, ia), aOn ? d.current_a : 0);
    arm(kArmIntegrands, s.rail_minus_V, d.rail_minus, s.load_minus_A, d.load_minus, ib, d.current_b,
        s.cap_minus_A, d.cap_minus, std::max(0.0, -ib), bOn ? -d.current_b : 0);
    f[kOutput2] = s.output_plus_V * s.output_plus_V + s.output_minus_V * s.output_minus_V;
    df[kOutput2] = 2 * (s.output_plus_V * d.output_plus + s.output_minus_V * d.output_minus);
    f[kPrimary2] = (ia - ib) * (ia - ib);
    df[kPrimary2] = 2 * (ia - ib) * (d.current_a - d.current_b);
    f[kSourcePower] = s.source_power_W;
    df[kSourcePower] = d.source_power;
    f[kLossPower] = s.loss_power_W;
    df[kLossPower] = d.loss_power;
    f[kLoadPower] = s.load_power_W;
    df[kLoadPower] = d.load_power;
}

void WindowMeter::ClosePeriod() {
    const double length = nextPeriodEnd_ - periodStart_;
    for (std::size_t k = 0; k < periodSums_.size(); ++k) {
        periodMax_[k] = std::max(periodMax_[k], periodSums_[k] / length);
        periodSums_[k] = 0;
    }
    periodStart_ = nextPeriodEnd_;
    nextPeriodEnd_ += period_;
}

void WindowMeter::Add(const Sample& s) {
    Integrands f, df;
    IntegrandsOf(s, f, df);
    const double rails[2] = {s.rail_plus_V, s.rail_minus_V};
    const double diodes[2] = {f[kDiode], f[kArmIntegrands + kDiode]};
    const double outputs[2] = {s.output_plus_V, s.output_minus_V};
    const int halves[2] = {1, -1};
    if (first_) {
        first_ = false;
        for (int r = 0; r < 2; ++r) {
            arms_[r].railMin = arms_[r].railMax = rails[r];
            arms_[r].diodePeak = diodes[r];
            arms_[r].lastHalf = s.drive_half;
        }
        stored0_ = s.stored_energy_J;
    } else {
        // Corrected trapezoids over the interval from the last sample.
        const double dt = s.t - lastT_, half = 0.5 * dt, correction = dt * dt / 12;
        Integrands area;
        for (int k = 0; k < kIntegrands; ++k) {
            area[k] = half * (last_[k] + f[k]) + correction * (lastRate_[k] - df[k]);
            sums_[k] += area[k];
        }
        periodSums_[0] += area[kSecondary2];
        periodSums_[1] += area[kArmIntegrands + kSecondary2];
        periodSums_[2] += area[kPrimary2];
        // A rail's extremes between the samples.
        for (int r = 0; r < 2; ++r) {
            const int k = r * kArmIntegrands + kRail;
            HermiteExtremes(last_[k], f[k], lastRate_[k], df[k], dt, arms_[r].railMin,
                            arms_[r].railMax);
        }
        if (lastClipped_)
            clipped_ += dt;
        if (s.t >= nextPeriodEnd_ - 1e-9 * period_)
            ClosePeriod();
    }
    if (circuit_.load.kind == RailLoadKind::Amplifier) {
        const double margin = std::min(s.margin_plus_V, s.margin_minus_V);
        margin_ = marginSeen_ ? std::min(margin_, margin) : margin;
        marginSeen_ = true;
    }
    for (int r = 0; r < 2; ++r) {
        Extremes& m = arms_[r];
        m.railMin = std::min(m.railMin, rails[r]);
        m.railMax = std::max(m.railMax, rails[r]);
        m.diodePeak = std::max(m.diodePeak, diodes[r]);
        // Output crest of each full drive half-wave of this rail.
        if (m.lastHalf == halves[r])
            m.peakHalf = std::max(m.peakHalf, outputs[r]);
        if (m.lastHalf == halves[r] && s.drive_half != halves[r]) {
            heldPeak_ = heldPeak_ < 0 ? m.peakHalf : std::min(heldPeak_, m.peakHalf);
            m.peakHalf = 0;
        }
        m.lastHalf = s.drive_half;
    }
    last_ = f;
    lastRate_ = df;
    lastT_ = s.t;
    lastClipped_ = s.clipped_plus || s.clipped_minus;
    stored1_ = s.stored_energy_J;
    const bool kept = untilKept_ == 0;
    untilKept_ = kept ? stride_ - 1 : untilKept_ - 1;
    if (kept || s.t >= end_ - 1e-9 * period_) {
        waves_.t_s.push_back(s.t);
        waves_.rail_plus_V.push_back(s.rail_plus_V);
        waves_.rail_minus_V.push_back(-s.rail_minus_V);
        waves_.secondary_A.push_back(s.current_a_A);
        waves_.diode_A.push_back(std::max(0.0, s.current_a_A));
        waves_.capacitor_A.push_back(s.cap_plus_A);
        waves_.load_A.push_back(s.load_plus_A);
    }
}

WindowFigures WindowMeter::Figures() const {
    WindowFigures f;
    f.start_s = start_;
    f.end_s = end_;
    const double length = end_ - start_;
    ArmFigures* arms[2] = {&f.plus, &f.minus};
    for (int r = 0; r < 2; ++r) {
        const double* sum = sums_.data() + r * kArmIntegrands;
        const Extremes& m = arms_[r];
        ArmFigures& a = *arms[r];
        a.rail_mean_V = sum[kRail] / length;
        a.rail_min_V = m.railMin;
        a.rail_max_V = m.railMax;
        a.ripple_pp_V = m.railMax - m.railMin;
        a.load_mean_A = sum[kLoad] / length;
        a.secondary_rms_A = std::sqrt(sum[kSecondary2] / length);
        a.secondary_peak_period_rms_A =
            std::sqrt(std::max(periodMax_[r], sum[kSecondary2] / length));
        a.capacitor_rms_A = std::sqrt(sum[kCapacitor2] / length);
        a.diode_mean_A = sum[kDiode] / length;
        a.diode_rms_A = std::sqrt(sum[kDiode2] / length);
        a.diode_peak_A = m.diodePeak;
    }
    const double ratio = circuit_.secondary_no_load_V / circuit_.mains_voltage_V;
    f.primary_rms_A = ratio * std::sqrt(sums_[kPrimary2] / length);
    f.primary_peak_period_rms_A =
        ratio * std::sqrt(std::max(periodMax_[2], sums_[kPrimary2] / length));
    f.clipping_share = clipped_ / length;
    const double zload = circuit_.load.zload_ohm;
    f.output_power_W = zload > 0 ? sums_[kOutput2] / length / zload : 0;
    f.held_peak_output_V = std::max(0.0, heldPeak_);
    f.drive_margin_V = margin_;
    f.source_energy_J = sums_[kSourcePower];
    f.loss_energy_J = sums_[kLossPower];
    f.load_energy_J = sums_[kLoadPower];
    f.stored_energy_change_J = stored1_ - stored0_;
    return f;
}

} // namespace ampsupply
