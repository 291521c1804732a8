#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ampsupply {

struct TSupplyDesign;

struct CheckFigures;

struct CheckWarning {
    std::string code; // stable for scripts: "cap_voltage"
    std::string en;
    std::string ru;
    double value = 0; // the figure that raised it
    double limit = 0; // what it was held against
};

// Typical rated ripple current of a general-purpose aluminium electrolytic
// (100 Hz, 85 C) of the given capacitance: 0.045 A * sqrt(C / 1 uF), a fit to
// snap-in and screw-terminal series tables (about 1.4 A at 1000 uF, 4.5 A at
// 10000 uF, 14 A at 100000 uF).
double TypicalRippleRating_A(double capacitance_uF);

// The warnings of a completed check, in a fixed order:
//   cap_voltage   cap_voltage_high_mains_V above the rated voltage the design chose (Ucap);
//   cap_ripple    capacitor_rms_A above TypicalRippleRating_A(CfReal);
//   surge_peak    surge_peak_A above a 35 A bridge's IFSM (400 A, KBPC35xx);
//   sine_clipping pout_sine_W more than 0.1 % below PoutSine: the sag clips the sine;
//   thermal_va    transformer_thermal_VA above the rated Ptrans.
std::vector<CheckWarning> CheckWarnings(const CheckFigures& figures, const TSupplyDesign& design);

// The switch-on's warnings, added after those (switch_on_primary.h):
//   fuse_inrush      inrush_primary_i2t_A2s above what the suggested T fuse
//                    withstands as a repeated pulse (29 % of fuse_melting_i2t_A2s):
//                    a soft start or the fuse that holds it;
//   fuse_inrush_soft the same with the soft start in use: the fuse that holds it;
//   bridge_surge     the largest diode current at switch-on above bridge_ifsm_A:
//                    a bridge of a larger surge rating, or a soft start.
void AddSwitchOnWarnings(std::vector<CheckWarning>& warnings, const CheckFigures& figures,
                         double diode_peak_A, std::string_view bridge, double soft_ohm,
                         double soft_delay_ms);

} // namespace ampsupply
