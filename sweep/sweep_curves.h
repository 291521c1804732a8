#pragma once

#include "calc/fields.h"
#include "calc/result_rows.h"
#include "sim/curve_palette.h"
#include "sweep.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// What a sweep reports of each point, each value described once: the check
// window's sweep chart, the web page's (through its module), the command
// line's table, JSON and CSV read these rows.
namespace ampsupply {

struct SweepCurve {
    std::string_view key;       // the JSON's and the CSV's name: "PoutPulse", "ripple_pp_V"
    std::string_view captionEn; // "Pmax pulse"
    std::string_view captionRu; // "Рмакс импульсн"
    std::string_view shortEn;   // in a readout and a table's head: "Ripple"
    std::string_view unit;      // "W"
    // The point's value; none for a point without one (no operating point,
    // or no rails), which is never drawn or written as zero.
    std::optional<double> (*value)(const SweepPoint& point);
    bool rails; // the check's rails: only in a sweep that carries them
    bool drawn; // a curve of the charts; the others go into the CSV file only
};

std::optional<double> PulsePower(const SweepPoint& point);
std::optional<double> SinePower(const SweepPoint& point);
std::optional<double> TransformerPower(const SweepPoint& point);
std::optional<double> SecondaryVoltage(const SweepPoint& point);
std::optional<double> CapacitorVoltage(const SweepPoint& point);
std::optional<double> DiodeVoltage(const SweepPoint& point);
std::optional<double> DiodeMean(const SweepPoint& point);
std::optional<double> DiodePulse(const SweepPoint& point);
std::optional<double> RippleUnderMusic(const SweepPoint& point);
std::optional<double> LowestRailUnderMusic(const SweepPoint& point);

// The output powers take the results window's captions.
inline constexpr const ResultRow& kPulseRow = ResultRowNamed("Label24");
inline constexpr const ResultRow& kSineRow = ResultRowNamed("Label27");

// In the order of the legend, the readout and the files.
// clang-format off
inline constexpr std::array<SweepCurve, 10> SweepCurves{{
    {"PoutPulse", kPulseRow.captionEn, kPulseRow.captionRu, kPulseRow.captionEn, kPulseRow.unit,
     &PulsePower, false, true},
    {"PoutSine", kSineRow.captionEn, kSineRow.captionRu, kSineRow.captionEn, kSineRow.unit,
     &SinePower, false, true},
    {"Ptrans", "Transformer", "Трансформатор", "Transformer", "VA", &TransformerPower, false, true},
    // For the files only: no captions.
    {"U2", "", "", "", "V", &SecondaryVoltage, false, false},
    {"Ucap", "", "", "", "V", &CapacitorVoltage, false, false},
    {"UdiodeMax", "", "", "", "V", &DiodeVoltage, false, false},
    {"IdiodeMean", "", "", "", "A", &DiodeMean, false, false},
    {"IdiodePulse", "", "", "", "A", &DiodePulse, false, false},
    {"ripple_pp_V", "Ripple under music", "Пульсации при музыке", "Ripple", "V",
     &RippleUnderMusic, true, true},
    {"rail_min_V", "Lowest rail under music", "Минимум плеча при музыке", "Rail min", "V",
     &LowestRailUnderMusic, true, true},
}};
// clang-format on

// A drawn curve's place on the sweep charts (curve_palette.h), the rails'
// on their own axis: the check window's chart and the web page's plot take
// its colour from it, whether or not the rails are shown.
CurvePlace PlaceOf(const SweepCurve& curve);

// "Pmax pulse / Рмакс импульсн, W": a curve's name in a legend.
std::string Legend(const SweepCurve& curve);

// Its column in a CSV file: the record's values with their unit
// ("PoutPulse_W"), the check's figures as they are named ("ripple_pp_V").
std::string CsvColumn(const SweepCurve& curve);

// A point as the readout beside a chart says it: "Cf real / Cфильтра
// реальн = 4700 uF · Pmax pulse 182 W · ... · Rail min 40.6 V", each drawn
// curve that has a value there (FigureText); the value alone where none has.
std::string SweepReadout(const SweepPoint& point, Field over, char decimal_separator);

} // namespace ampsupply
