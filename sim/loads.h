#pragma once

namespace ampsupply {

// What one rail feeds. Both rails carry the same load, mirrored.
enum class RailLoadKind {
    None,
    Resistor,        // i = v / resistance_ohm
    ConstantCurrent, // i = current_A
    Amplifier,       // class-AB output stages, see below
};

// The amplifier load of one rail: `channels` class-AB outputs, each taking
// its quiescent share (I0 + Ip, the stages' draw per channel and arm) all the
// time, plus the rail's half of the output current:
//
//   i_rail = channels * (quiescent_A + max(0, min(vs, v_rail - drop_V)) / zload_ohm)
//
// where vs is the drive's half that the rail serves (the positive half of
// the drive for the + rail, the negative half, as a magnitude, for the - rail)
// and drop_V is dUmin. The output is clipped where the sagging rail cannot
// follow the drive. All channels are driven alike.
//
// The drive is vs(t) = drive_amplitude_V * sin(2 pi f t). With bursts it is
// at that level only for burst_on_s at the start of every burst period,
// restarting at phase 0, and at pause_level times it for the rest (0: off,
// the music bursts; 0.1: the IHF tone burst's -20 dB); burst_on_s is a whole
// number of signal periods, so the drive and the load current are continuous
// at the burst edges of an off pause, and the drive's phase runs on through
// a pause at a lower level.
struct LoadDescription {
    RailLoadKind kind = RailLoadKind::None;
    double resistance_ohm = 0;
    double current_A = 0;
    int channels = 0;
    double quiescent_A = 0;
    double zload_ohm = 0;
    double drop_V = 0;
    double drive_amplitude_V = 0;
    double signal_frequency_Hz = 0;
    bool bursts = false;
    double burst_period_s = 0;
    double burst_on_s = 0;
    double pause_level = 0; // drive amplitude in the pause, of drive_amplitude_V
};

// How the amplifier load of one rail currently draws.
enum class LoadState : signed char {
    Inactive, // the drive is off or on the other rail's half: quiescent current only
    Idle,     // drive on this rail's half, but the rail is below dUmin: quiescent only
    Follow,   // the output follows the drive
    Clipped,  // the output is held at v_rail - dUmin
};

// The load current of a rail in a state as i = g * v_rail + j0 + js * s, where
// s = sin of the drive's phase (the integrator's signal state).
struct LoadLinear {
    double g = 0;
    double j0 = 0;
    double js = 0;
};

// rail: +1 for the + rail, -1 for the - rail (its voltage taken as a magnitude).
LoadLinear LinearLoad(const LoadDescription& load, int rail, LoadState state);

// The drive's level at the open interval after t, of drive_amplitude_V:
// 1, or within the pause of bursts with a running pause (pause_level > 0),
// pause_level (an off pause is DriveHalf's 0, the level staying 1).
double DriveLevel(const LoadDescription& load, double t);

// Which half of the drive is on in the open interval after t: +1, -1, or 0 (off).
int DriveHalf(const LoadDescription& load, double t);

// Time from which the drive's phase counts at t (0, or the start of the burst period).
double DrivePhaseOrigin(const LoadDescription& load, double t);

// The first time after t at which the drive changes half, reaches a crest, or
// a burst starts or ends; +infinity when there is none.
double NextDriveEvent(const LoadDescription& load, double t);

// A steady drive repeats with the mains when a whole number of its periods
// fills a whole number of mains periods. The check looks for that within the
// mains periods that hold 50 drive periods (at least one).
int DriveRepeatBound(double signal_Hz, double mains_Hz);
// The fewest mains periods, within that bound, that hold a whole number of
// drive periods; 0 when none do.
int DriveRepeatPeriods(double signal_Hz, double mains_Hz);
// The drive frequency that repeats within the bound nearest to signal_Hz:
// signal_Hz itself when it repeats, else k / (bound mains periods), which
// moves it by at most 1 % (half a period in 50).
double RepeatingDriveFrequency(double signal_Hz, double mains_Hz);

} // namespace ampsupply
