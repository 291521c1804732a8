#pragma once

#include "check_parameters.h"
#include "primary_switch_on.h"
#include "runs.h"

#include <string_view>
#include <vector>

namespace ampsupply {

struct TSupplyDesign;
struct BridgeSeries;

// The switch-on figures seen from the mains, with the soft-start suggestion
// and what the fuse and the bridge are held against.
//
// Both switch-ons run at high mains (1 + tolerance) with empty capacitors
// and no load, at the phase of the largest primary peak (SweepPrimarySwitchOn;
// the remanence's sign is covered by the symmetry of primary_switch_on.h):
// 22 short runs for the phase, then one run of ten mains periods for the
// peak and the I^2 t (with the soft start: until three periods after the
// bypass, at least ten).
//
// Soft start: the suggested resistor is the smallest E12 value whose worst
// primary peak (bypass left out) stays at or below kSoftStartMultiple times
// the full-load primary current (Ptrans / U_mains); none when the switch-on
// already does. A resistor R holds the peak below sqrt2 U / R, so the search
// runs over the E12 values of the decade below E_m / limit, by bisection (the
// peak falls as R grows), each value judged on a 12-phase scan that ends at
// the first peak above the limit. The delay: until both rails reach 90 % of
// E_sec - V_f in the worst switch-on with the resistor, at least five mains
// periods, in whole milliseconds; without a given delay it is decided within
// the soft start's figures run (the same run up to the bypass). The energy:
// what the resistor takes until the bypass. The soft start's figures are the
// worse of its worst phase and the phase half a period on (the other sign of
// the remanence, which the scan cannot tell apart while the resistor keeps
// the core below its knee). The resistor's scan is run once and shared by the
// search, the delay and the figures. Makers' and builders' advice:
// a soft start above about 300 VA (ESP, "Soft Start Circuits For High Inrush
// Loads", https://sound-au.com/articles/soft-start.htm); the limit of 2..5 x
// the full-load current and the ~100 ms delay are builders' practice
// (Neurochrome, "The Ultimate Guide to Soft Start Design"), 3 x taken.
//
// Fuse: the suggested T fuse (SuggestedFuse_A) against its maker's nominal
// melting I^2 t (catalog/fuses.h, Littelfuse 215SP) derated to the 29 % a
// fuse withstands as a pulse repeated 10,000 times (Littelfuse pulse cycle
// withstand chart: a supply switched on a few times a day for years).
//
// Bridge: the smallest series of catalog/bridges.h whose rated average
// current is at least twice the current it carries (2 x the diode mean: the
// usual derating for a bridge on a heat sink of modest size), its IFSM
// (8.3 ms half sine) against the largest diode current at switch-on without
// the soft start. A switch-on pulse is shorter than the rating's half sine,
// so holding its peak to IFSM is on the safe side.
inline constexpr double kSoftStartMultiple = 3;

struct PrimaryCheck {
    PrimarySwitchOn plain;    // no soft start
    PrimarySwitchOn soft;     // with the soft start in use (= plain when none)
    double suggested_ohm = 0; // 0: none needed
    double suggested_delay_ms = 0;
    double soft_ohm = 0;           // in use: given, else suggested
    double soft_delay_ms = 0;      // in use: given, else suggested
    double fuse_melting_A2s = 0;   // of the suggested fuse
    double fuse_withstand_A2s = 0; // derated for repeated switch-ons
    double bridge_ifsm_A = 0;
    std::string_view bridge_name;
    // The switch-on with the soft start in use (the bare one when none), its
    // worst phase and the span of its figures' run: what the netlist replays.
    PrimaryCircuit in_use;
    double in_use_phase_deg = 0;
    double in_use_span_s = 0;
    // The primary current of both switch-ons over their first ten mains periods.
    std::vector<double> t_s, primary_A;
    std::vector<double> t_soft_s, primary_soft_A;
};

// The primary's check in two parts: the switch-on runs, which need nothing
// of the steady runs (so they may run beside them), and the fuse and the
// bridge held against them, which need the steady run's primary and diode
// currents. complete: WithDefaults' parameters; the two soft-start ones may
// be empty.
PrimaryCheck RunPrimarySwitchOns(const TSupplyDesign& design, const CheckParameters& complete,
                                 const StopRequest& stop);
void RatePrimaryParts(PrimaryCheck& check, double fuse_A, double diode_mean_A);

// Whether a bridge series carries a diode mean current with the derating
// above (rated average at least twice the bridge's mean, 2 x diode_mean_A).
bool BridgeCarries(const BridgeSeries& bridge, double diode_mean_A);

// The smallest T fuse of the catalogue whose derated melting I^2 t holds i2t;
// 0 when none does.
double FuseForSwitchOn_A(double i2t_A2s);

} // namespace ampsupply
