#include "loads.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ampsupply {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Half-periods of the drive counted from its phase origin, for the open
// interval after t. The small lead keeps a time that sits on a boundary in
// the interval that follows it.
double HalfPeriods(const LoadDescription& load, double sinceOrigin) {
    return 2 * load.signal_frequency_Hz * sinceOrigin;
}

bool AmplifierDrive(const LoadDescription& load) {
    return load.kind == RailLoadKind::Amplifier && load.signal_frequency_Hz > 0 &&
           load.drive_amplitude_V > 0;
}

// Relative size of the lead that decides on which side of a boundary t lies.
constexpr double kLead = 1e-9;

} // namespace

LoadLinear LinearLoad(const LoadDescription& load, int rail, LoadState state) {
    switch (load.kind) {
    case RailLoadKind::None:
        return {};
    case RailLoadKind::Resistor:
        return {1 / load.resistance_ohm, 0, 0};
    case RailLoadKind::ConstantCurrent:
        return {0, load.current_A, 0};
    case RailLoadKind::Amplifier:
        break;
    }
    const double n = load.channels;
    const double quiescent = n * load.quiescent_A;
    switch (state) {
    case LoadState::Inactive:
    case LoadState::Idle:
        return {0, quiescent, 0};
    case LoadState::Follow:
        // The + rail serves s > 0, the - rail s < 0, whose magnitude is -s.
        return {0, quiescent, rail * n * load.drive_amplitude_V / load.zload_ohm};
    case LoadState::Clipped:
        return {n / load.zload_ohm, quiescent - n * load.drop_V / load.zload_ohm, 0};
    }
    return {};
}

double DrivePhaseOrigin(const LoadDescription& load, double t) {
    if (!load.bursts)
        return 0;
    const double period = load.burst_period_s;
    return std::floor(t / period + kLead) * period;
}

double DriveLevel(const LoadDescription& load, double t) {
    if (!load.bursts || !(load.pause_level > 0))
        return 1; // an off pause is told by DriveHalf
    const double since = t - DrivePhaseOrigin(load, t);
    return since >= load.burst_on_s * (1 - kLead) ? load.pause_level : 1;
}

int DriveHalf(const LoadDescription& load, double t) {
    if (!AmplifierDrive(load))
        return 0;
    const double origin = DrivePhaseOrigin(load, t);
    const double since = t - origin;
    if (load.bursts && !(load.pause_level > 0) && since >= load.burst_on_s * (1 - kLead))
        return 0;
    const double halves = std::floor(HalfPeriods(load, since) + kLead);
    return std::fmod(halves, 2.0) == 0 ? 1 : -1;
}

int DriveRepeatBound(double signal, double mains) {
    return std::max(1, static_cast<int>(std::ceil(50 * mains / signal - 1e-9)));
}

int DriveRepeatPeriods(double signal, double mains) {
    const int bound = DriveRepeatBound(signal, mains);
    for (int q = 1; q <= bound; ++q) {
        const double drives = q * signal / mains;
        if (std::fabs(drives - std::round(drives)) <= 1e-9 * std::max(1.0, drives))
            return q;
    }
    return 0;
}

double RepeatingDriveFrequency(double signal, double mains) {
    if (DriveRepeatPeriods(signal, mains) > 0)
        return signal;
    const double span = DriveRepeatBound(signal, mains) / mains;
    return std::max(1.0, std::round(signal * span)) / span;
}

double NextDriveEvent(const LoadDescription& load, double t) {
    if (!AmplifierDrive(load))
        return kInfinity;
    const double origin = DrivePhaseOrigin(load, t);
    const double since = t - origin;
    // Quarter periods: the drive's zeros and crests, so that a sample falls
    // on every crest and the output's peak is taken exactly.
    const double quarterPeriod = 0.25 / load.signal_frequency_Hz;
    const bool inPause = load.bursts && since >= load.burst_on_s * (1 - kLead);
    if (inPause && !(load.pause_level > 0))
        return origin + load.burst_period_s; // the next burst starts
    const double next = (std::floor(2 * HalfPeriods(load, since) + kLead) + 1) * quarterPeriod;
    if (inPause) // a drive running on at the pause's level, until the next burst
        return origin + std::min(next, load.burst_period_s);
    if (load.bursts && next >= load.burst_on_s * (1 - kLead))
        return origin + load.burst_on_s;
    return origin + next;
}

} // namespace ampsupply
