#pragma once

#include "catalog/bridges.h"

#include <optional>
#include <vector>

// The rules by which a part is picked from its table: each takes what the
// part must cover (a need, worked out by the parts stage from the design and
// its checks) and returns the smallest row that covers it. The margins are
// stated here once; the parts stage, the method page and the tests read them.
namespace ampsupply {

// --- Transformer ---------------------------------------------------------------
//
// Size: the smallest rated VA of the toroid table that covers both the
// design's VA (Ptrans) and the check's thermal VA under the chosen load
// (U2 times the RMS current of both half-windings): a transformer's rating is
// a thermal one, and the calculator's Ptrans assumes music, which the load
// chosen for the check may exceed.
//
// Secondary: a maker rates the secondary at full load; with regulation r
// (catalog/transformers.h) its no-load voltage is V (1 + r), and on mains of
// U_mains fed to a primary rated U_primary it scales by U_mains / U_primary.
// The calculator's U2 is the no-load voltage of a half-winding, so the table's
// secondaries are held against U2 by their no-load voltage: the nearest from
// below and the nearest from above are offered, the one whose no-load rail
// (1.414 U_no-load - 2.6, the inverse of the calculator's U2 = (2.6 +
// Usource) / 1.414) is nearer the recommended UsourceRef first.
struct TransformerNeed {
    double design_VA;     // Ptrans
    double thermal_VA;    // the check's transformer_thermal_VA
    double u2_V;          // U2, no load
    double usource_ref_V; // UsourceRef
    double mains_V;       // the check's mains voltage
};

// The primary a dual-primary toroid is wired for on these mains: both
// windings in series (230 V) from 163 V up, the geometric middle of 115 and
// 230 V, else in parallel (115 V).
double PrimaryFor_V(double mains_V);

// The no-load voltage of a half-winding rated `secondary_V` at full load.
double NoLoadSecondary_V(double secondary_V, double regulation_pct, double mains_V);

// The no-load rail a half-winding of that no-load voltage gives, as the
// calculator relates U2 and Usource.
double NoLoadRail_V(double no_load_secondary_V);

// The smallest rated VA of the table covering the need; nullopt when even the
// largest does not.
std::optional<double> PickTransformerVA(const TransformerNeed& need);

// The secondaries of the table offered for a transformer of rated_VA (its
// regulation from the table, interpolated off the rows): the nearest below
// U2 and the nearest above, the one nearer UsourceRef first; one when U2
// lies beyond an end of the table.
std::vector<double> OfferedSecondaries_V(double rated_VA, const TransformerNeed& need);

// --- Capacitors ----------------------------------------------------------------
//
// Per rail: the smallest voltage class at least kCapacitorVoltageMargin times
// the highest voltage the capacitor sees (high mains, no load: the check's
// cap_voltage_high_mains_V), then the fewest equal cans of one E6 value whose
// sum covers CfReal and whose summed rated ripple current (100 Hz, +85 C)
// covers the check's capacitor RMS current, each can no larger than the
// class's largest (catalog/capacitors.h); of those, the smallest value.
//
// The 10 % over the worst case of the tolerance covers mains excursions
// beyond it and keeps the leakage current and the ageing of the capacitor
// low; the ripple rating is taken at +85 C without margin, since the cans in
// an amplifier run cooler than that.
inline constexpr double kCapacitorVoltageMargin = 1.1;
inline constexpr int kMostCansPerRail = 32;

struct CapacitorNeed {
    double total_uF;  // CfReal
    double voltage_V; // cap_voltage_high_mains_V
    double ripple_A;  // capacitor_rms_A
};

// The class the need asks for; nullopt above the highest.
std::optional<double> PickCapacitorClass_V(double voltage_V);

struct CanSet {
    double uF;
    int count;
    double ripple_each_A;
};

// The cans of a class (given or picked) covering the need; a value or a count
// given stands as given, the rest is picked. nullopt when no count up to
// kMostCansPerRail covers it.
std::optional<CanSet> PickCans(double class_V, const CapacitorNeed& need,
                               std::optional<double> given_uF = std::nullopt,
                               std::optional<int> given_count = std::nullopt);

// The rated ripple current of one can: the table's (SnapInRipple_A) for a
// class of the table, else the check's typical rating for its capacitance.
double CanRipple_A(double class_V, double uF);

// --- Bridge --------------------------------------------------------------------
//
// The smallest series of catalog/bridges.h (by its average current) whose
//   IF(AV) >= the calculator's diode current rating IdiodeMean and
//            >= kBridgeCurrentMargin x the mean current of an arm in the check
//            (2 x diode_mean_A: two diodes share an arm's current), since a
//            capacitor-input rectifier draws its current in narrow pulses (RMS
//            about 2 to 3 x mean) and the sheets' IF(AV) holds at a case of
//            50 to 60 C, on a heatsink;
//   VRRM  >= the calculator's UdiodeMax and >= kBridgeReverseMargin x the peak
//            reverse voltage a diode sees at high mains without load (the
//            capacitor's voltage plus the opposite half-winding's crest), for
//            transients from the mains;
//   IFSM  >= kBridgeSurgeMargin x the switch-on diode peak of the check at high
//            mains: the sheets' IFSM is a non-repetitive rating, the switch-on
//            repeats at every power-up.
// The reverse-voltage step is the smallest of the series covering VRRM.
inline constexpr double kBridgeCurrentMargin = 2;
inline constexpr double kBridgeReverseMargin = 1.5;
inline constexpr double kBridgeSurgeMargin = 1.5;

struct BridgeNeed {
    double average_A; // margins included
    double reverse_V;
    double surge_A;
};

struct BridgePick {
    const BridgeSeries* series;
    double vrrm_V;
};

// nullopt when no series covers the need.
std::optional<BridgePick> PickBridge(const BridgeNeed& need);

// The smallest step of the series at or above reverse_V; nullopt above its last.
std::optional<double> BridgeStep_V(const BridgeSeries& series, double reverse_V);

// The check's diode model for a bridge: the knee of the check's default
// (0.8 V) and the resistance that reaches the sheet's forward voltage at the
// sheet's current (half the average rating where the sheet names none, the
// current per element the other sheets give it at).
inline constexpr double kDiodeKnee_V = 0.8;
double BridgeDiodeResistance_ohm(const BridgeSeries& series);

// --- Fuse ----------------------------------------------------------------------
//
// The smallest slow-blow (T) rating of the IEC 60127 series at least
// kFuseMargin times the check's primary RMS current, as the check suggests it,
// that also holds the switch-on's I^2 t over a life of switch-ons: the share
// kFuseSwitchOnShare of its nominal melting I^2 t (catalog/fuses.h) at least
// the I^2 t. Where no rating of the series holds it, the smallest carrying
// the current (a soft start is then the remedy, and a warning says so).
inline constexpr double kFuseMargin = 1.5;
std::optional<double> PickFuse_A(double primary_rms_A, double switch_on_i2t_A2s = 0);
// Whether a fuse of this rating holds a switch-on of this I^2 t.
bool FuseHoldsSwitchOn(double rating_A, double switch_on_i2t_A2s);

// --- Soft start ----------------------------------------------------------------
//
// Above kSoftStartAdvisedAbove_VA (catalog/standards.h: ESP, Powertronix) a
// series resistor in the primary, bypassed by a relay once the capacitors
// have charged. Its value: the smallest E12 value that holds the primary's
// switch-on peak to kSoftStartPeakMultiple times the rated primary current
// VA / U_mains (with the resistor alone the peak cannot pass sqrt 2 U_mains,high
// / R). The bypass delay: until the rails have reached 90 % of their
// no-load voltage, at least kSoftStartPeriods mains periods. Both
// half-windings conduct at once (one into each rail), so the resistor R in
// the primary stands as 2 R (U2 / U_mains)^2 in series with each rail's
// capacitor C, and 90 % takes ln 10 times that time constant (the windings'
// own resistance, left out, shortens it). The energy the resistor takes:
// about what the filter capacitors store at high mains (a resistor that
// limits a capacitor's charge takes as much as the capacitor stores; the
// transformer's own resistance takes a share of it, so this is the upper
// end). Estimates until the supply check models the primary side.
inline constexpr double kSoftStartPeakMultiple = 3;
inline constexpr double kSoftStartPeriods = 5;

struct SoftStartNeed {
    double rated_VA;
    double mains_V;
    double mains_tolerance_pct;
    double mains_frequency_Hz;
    double capacitance_per_rail_uF;
    double cap_voltage_V;       // high mains, no load
    double no_load_secondary_V; // each half-winding, nominal mains
};

struct SoftStart {
    double ohm;
    double delay_ms;
    double energy_J;
};

bool SoftStartAdvised(double rated_VA);
SoftStart PickSoftStart(const SoftStartNeed& need);
// The delay and the energy for a resistor given by the user.
SoftStart SoftStartOf(double ohm, const SoftStartNeed& need);

} // namespace ampsupply
