#pragma once

#include "check_parameters.h"
#include "loads.h"

#include <array>
#include <string>

namespace ampsupply {

struct TSupplyDesign;

// The supply as the check simulates it (plain data, SI units):
//
//   mains -> transformer with two equal half-windings in series, centre tap
//   to earth -> bridge of four diodes -> C1 from the + rail to earth, C2 from
//   earth to the - rail -> a load on each rail.
//
// Half-winding A drives node a with e_A = E sin(w t + phase), half-winding B
// drives node b with e_B = -e_A; each in series with its winding resistance
// and leakage inductance (the primary's share referred to the secondary is
// lumped into them). D1 a->+, D2 b->+, D3 -->a, D4 -->b, each a threshold
// voltage plus a resistance when conducting and no current in reverse.
// Each capacitor has an ESR in series. Magnetising current, core saturation
// and the mains' own impedance are not modelled.
struct Circuit {
    double mains_frequency_Hz = 50;
    double mains_voltage_V = 230;
    double secondary_no_load_V = 0;                 // U2 of the design, RMS, at nominal mains
    double source_amplitude_V = 0;                  // E = U2 * sqrt(2) * mains factor
    double start_phase_rad = 0;                     // mains phase at t = 0
    std::array<double, 2> winding_resistance_ohm{}; // half-windings A and B
    std::array<double, 2> leakage_H{};
    double diode_threshold_V = 0;
    double diode_resistance_ohm = 0;
    double capacitance_F = 0; // C1 = C2
    double esr_ohm = 0;
    LoadDescription load;
    double initial_rail_V = 0; // both capacitors at t = 0
};

// Typical regulation of toroidal mains transformers by rated VA (% rise from
// full load to no load), interpolated in log(VA) and held at the table's ends.
double TypicalToroidRegulationPct(double rated_VA);

// Resistance per half-winding that gives `regulation_pct` at the rated VA:
// the rated current per half-winding is I = VA / (2 U_fl) with U_fl = U2 / (1 + r),
// so R = (U2 - U_fl) / I = 2 r U2^2 / ((1 + r)^2 VA).
double WindingResistanceFromRegulation(double regulation_pct, double u2_V, double rated_VA);

// Default leakage inductance per half-winding: a short-circuit reactance of
// 1 % of the base impedance 2 U2^2 / VA at the mains frequency.
double DefaultLeakage_H(double u2_V, double rated_VA, double mains_frequency_Hz);

// Default ESR of a large aluminium electrolytic: tan(delta) / (2 pi 100 Hz C)
// with the dissipation factor 0.15 at 100 Hz of general-purpose snap-in series.
double DefaultEsr_ohm(double capacitance_F);

// Rated surge and fusing integral of a typical 35 A bridge (KBPC35xx):
// IFSM 400 A (8.3 ms half sine), I^2t 660 A^2 s.
inline constexpr double kBridgeSurgeRating_A = 400;
inline constexpr double kBridgeI2tRating_A2s = 660;

// Each capacitor as the check simulates it: CfReal (uF) with the tolerance.
double Capacitance_F(const TSupplyDesign& design, const CheckParameters& params);

// The burst period as the check runs it: rounded to whole mains periods, at
// least one, so that the steady state repeats exactly from burst to burst.
double BurstPeriod_s(const CheckParameters& params);

// The design values the check needs; empty text when the design is not a
// solved one (Calculate has not run or found no operating point).
std::string DesignError(const TSupplyDesign& design);

// Fills every empty parameter with its derived default for this design, held
// inside the parameter's accepted range (regulation stays empty when the
// winding resistance was given: it is not used).
CheckParameters WithDefaults(const TSupplyDesign& design, const CheckParameters& params);

// The circuit of a solved design, with complete parameters (WithDefaults),
// a mains factor (1 nominal, 1 + tolerance at high mains) and the load of one
// kind (or none).
// IhfBurst drives the tone burst at Pout's crest; the check raises its level
// to the clipping point (check.h).
enum class CircuitLoad { None, Sine, Music, Resistive, IhfBurst, EighthPower };
Circuit BuildCircuit(const TSupplyDesign& design, const CheckParameters& complete, CircuitLoad load,
                     double mains_factor);

// The circuit's load of a load kind the user chooses.
CircuitLoad CircuitLoadOf(LoadKind kind);

} // namespace ampsupply
