#include "circuit.h"

#include "calc/design_values.h"
#include "calc/supply_design.h"
#include "catalog/standards.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ampsupply {

namespace {

struct RegulationRow {
    double va;
    double pct;
};

// Typical regulation of standard toroidal transformers as makers list it per
// core size (ILP and Multicomp toroidal ranges, 230 V primaries, 50 Hz). A
// given transformer's own sheet or a measured winding resistance is better.
constexpr RegulationRow kToroidRegulation[] = {
    {15, 18}, {30, 15}, {50, 13}, {80, 11}, {120, 10}, {160, 9},  {225, 8},
    {300, 7}, {400, 6}, {500, 5}, {625, 5}, {800, 4},  {1000, 4},
};

// Dissipation factor of general-purpose snap-in electrolytics at 100 Hz,
// 40..63 V ratings (makers' series tables list 0.12..0.20).
constexpr double kDissipationFactor = 0.15;

// Short-circuit reactance of a toroid as a share of its base impedance:
// toroids have the least leakage of the usual transformer forms.
constexpr double kLeakageReactanceShare = 0.01;

// A derived value is held inside the range a user could give (an extreme
// design would otherwise fail on a default it never chose).
double Held(CheckParameter parameter, double value) {
    const CheckParameterRow& row = RowOf(parameter);
    return std::clamp(value, row.min, row.max);
}

bool Positive(double value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

double TypicalToroidRegulationPct(double va) {
    const auto& t = kToroidRegulation;
    const size_t n = std::size(t);
    if (!(va > t[0].va))
        return t[0].pct;
    if (va >= t[n - 1].va)
        return t[n - 1].pct;
    size_t i = 1;
    while (t[i].va < va)
        ++i;
    const double f = std::log(va / t[i - 1].va) / std::log(t[i].va / t[i - 1].va);
    return t[i - 1].pct + f * (t[i].pct - t[i - 1].pct);
}

double WindingResistanceFromRegulation(double pct, double u2, double va) {
    const double r = pct / 100;
    return 2 * r * u2 * u2 / ((1 + r) * (1 + r) * va);
}

double DefaultLeakage_H(double u2, double va, double f) {
    return kLeakageReactanceShare * (2 * u2 * u2 / va) / (2 * std::numbers::pi * f);
}

double DefaultEsr_ohm(double c) {
    return kDissipationFactor / (2 * std::numbers::pi * 100 * c);
}

double Capacitance_F(const TSupplyDesign& d, const CheckParameters& p) {
    return d.CfReal * 1e-6 * (1 + p.cap_tolerance_pct / 100);
}

double BurstPeriod_s(const CheckParameters& p) {
    return std::max(1.0, std::round(p.burst_period_s * p.mains_frequency_Hz)) /
           p.mains_frequency_Hz;
}

std::string DesignError(const TSupplyDesign& d) {
    const bool solved =
        Positive(d.U2) && Positive(d.Ptrans) && Positive(d.CfReal) && Positive(d.UsourceReal) &&
        Positive(d.UsourceAvg) && Positive(d.Pout) && Positive(d.PoutSine) && Positive(d.Zload) &&
        Positive(d.PeakFactorRatio) && Positive(d.Ucap) && Positive(d.dUmin) &&
        Positive(static_cast<double>(MeanSupplyCurrent(d))) && d.Channels >= 1 && d.Channels <= 7 &&
        std::isfinite(d.I0) && std::isfinite(d.Ip) && d.I0 >= 0 && d.Ip >= 0;
    if (solved)
        return {};
    return "The design is not calculated: run Apply and Calculate first / Расчет не выполнен: "
           "сначала Apply и Calculate";
}

CheckParameters WithDefaults(const TSupplyDesign& d, const CheckParameters& given) {
    CheckParameters p = given;
    if (!p.winding_resistance_ohm) {
        if (!p.regulation_pct)
            p.regulation_pct = TypicalToroidRegulationPct(d.Ptrans);
        p.winding_resistance_ohm =
            WindingResistanceFromRegulation(*p.regulation_pct, d.U2, d.Ptrans);
    } else {
        p.regulation_pct.reset(); // not used when the resistance is given
    }
    if (!p.leakage_uH)
        p.leakage_uH = Held(CheckParameter::Leakage,
                            DefaultLeakage_H(d.U2, d.Ptrans, p.mains_frequency_Hz) * 1e6);
    if (!p.esr_ohm)
        p.esr_ohm = Held(CheckParameter::Esr, DefaultEsr_ohm(Capacitance_F(d, p)));
    // The mean load the design was sized for: UsourceAvg at the mean current.
    if (!p.load_resistance_ohm)
        p.load_resistance_ohm = Held(CheckParameter::LoadResistance,
                                     d.UsourceAvg / static_cast<double>(MeanSupplyCurrent(d)));
    return p;
}

Circuit BuildCircuit(const TSupplyDesign& d, const CheckParameters& p, CircuitLoad load,
                     double mainsFactor) {
    Circuit c;
    c.mains_frequency_Hz = p.mains_frequency_Hz;
    c.mains_voltage_V = p.mains_voltage_V;
    c.secondary_no_load_V = d.U2;
    c.source_amplitude_V = d.U2 * std::numbers::sqrt2 * mainsFactor;
    c.winding_resistance_ohm = {*p.winding_resistance_ohm, *p.winding_resistance_ohm};
    c.leakage_H = {*p.leakage_uH * 1e-6, *p.leakage_uH * 1e-6};
    c.diode_threshold_V = p.diode_vf_V;
    c.diode_resistance_ohm = p.diode_r_ohm;
    c.capacitance_F = Capacitance_F(d, p);
    c.esr_ohm = *p.esr_ohm;
    c.initial_rail_V = std::max(0.0, c.source_amplitude_V - c.diode_threshold_V);

    LoadDescription& l = c.load;
    switch (load) {
    case CircuitLoad::None:
        break;
    case CircuitLoad::Resistive:
        l.kind = RailLoadKind::Resistor;
        l.resistance_ohm = *p.load_resistance_ohm;
        break;
    case CircuitLoad::Sine:
    case CircuitLoad::Music:
    case CircuitLoad::IhfBurst:
    case CircuitLoad::EighthPower: {
        l.kind = RailLoadKind::Amplifier;
        l.channels = d.Channels;
        l.quiescent_A = d.I0 + d.Ip;
        l.zload_ohm = d.Zload;
        l.drop_V = d.dUmin;
        l.signal_frequency_Hz = p.signal_frequency_Hz;
        if (load == CircuitLoad::EighthPower) {
            // The FTC rule's preconditioning: every channel at one eighth of
            // the rated power (Pout, the power the amplifier is made for),
            // a 1 kHz sine (catalog/standards.h).
            l.drive_amplitude_V =
                std::sqrt(2 * standards::kFtcPreconditionPowerShare * d.Pout * d.Zload);
            l.signal_frequency_Hz = RepeatingDriveFrequency(standards::kFtcPreconditionFrequency_Hz,
                                                            c.mains_frequency_Hz);
            break;
        }
        if (load == CircuitLoad::IhfBurst) {
            // The IHF tone burst (catalog/standards.h): 1 kHz, on for 20 ms
            // at the test level, then 480 ms at -20 dB, from Pout's crest.
            // 0.5 s holds whole periods of 50 and 60 Hz mains, 20 ms whole
            // periods of 1 kHz.
            l.drive_amplitude_V = std::sqrt(2 * d.Pout * d.Zload);
            l.signal_frequency_Hz = standards::kIhfBurstFrequency_Hz;
            l.bursts = true;
            l.burst_period_s = standards::kIhfBurstOn_s + standards::kIhfBurstOff_s;
            l.burst_on_s = standards::kIhfBurstOn_s;
            l.pause_level = std::pow(10.0, standards::kIhfBurstOffLevel_dB / 20);
            break;
        }
        if (load == CircuitLoad::Sine) {
            // The sine the design promises: PoutSine into Zload, at a
            // frequency that repeats with the mains (loads.h), so that the
            // steady state is periodic.
            l.drive_amplitude_V = std::sqrt(2 * d.PoutSine * d.Zload);
            l.signal_frequency_Hz =
                RepeatingDriveFrequency(p.signal_frequency_Hz, c.mains_frequency_Hz);
            break;
        }
        // Bursts of the rated sine (Pout into Zload) whose crest factor is the
        // signal kind's: a sine burst of duty D has crest sqrt(2 / D), so
        // D = 2 / PF^2. The burst period is rounded to whole mains periods
        // (the steady state then repeats exactly) and the burst to whole
        // signal periods, at least one.
        l.drive_amplitude_V = std::sqrt(2 * d.Pout * d.Zload);
        l.bursts = true;
        l.burst_period_s = BurstPeriod_s(p);
        const double duty = 2 / (d.PeakFactorRatio * d.PeakFactorRatio);
        const double fit = std::floor(l.burst_period_s * l.signal_frequency_Hz);
        const double periods =
            std::clamp(std::round(duty * l.burst_period_s * l.signal_frequency_Hz), 1.0,
                       std::max(1.0, fit - 1));
        l.burst_on_s = periods / l.signal_frequency_Hz;
        break;
    }
    }
    return c;
}

CircuitLoad CircuitLoadOf(LoadKind kind) {
    switch (kind) {
    case LoadKind::Sine:
        return CircuitLoad::Sine;
    case LoadKind::Music:
        return CircuitLoad::Music;
    case LoadKind::Resistive:
        return CircuitLoad::Resistive;
    case LoadKind::IhfBurst:
        return CircuitLoad::IhfBurst;
    case LoadKind::EighthPower:
        return CircuitLoad::EighthPower;
    }
    return CircuitLoad::None;
}

} // namespace ampsupply
