#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ampsupply {

// What the supply check drives its circuit with. Per-half-winding and
// per-rail values; units are in the names.
enum class LoadKind {
    Sine,      // the amplifier stage driven by a steady sine at PoutSine
    Music,     // the same stage driven by sine bursts at Pout, crest factor of the signal kind
    Resistive, // a resistor on each rail
};

// Winding resistance and leakage: when winding_resistance_ohm is given, it is
// used and regulation_pct is ignored; otherwise the resistance follows from
// regulation_pct, and without that from the typical regulation of a toroid of
// the design's rated VA (circuit.h). The leakage, the ESR and the resistive
// load have derived defaults in the same way when left empty.
struct CheckParameters {
    double mains_voltage_V = 230;
    double mains_frequency_Hz = 50;
    double mains_tolerance_pct = 10;
    std::optional<double> regulation_pct;
    std::optional<double> winding_resistance_ohm;
    std::optional<double> leakage_uH;
    double diode_vf_V = 0.8;
    double diode_r_ohm = 0.017;
    std::optional<double> esr_ohm;
    double cap_tolerance_pct = 0;
    LoadKind load = LoadKind::Music;
    std::optional<double> load_resistance_ohm;
    double signal_frequency_Hz = 1000;
    double burst_period_s = 1;

    friend bool operator==(const CheckParameters&, const CheckParameters&) = default;
};

enum class CheckParameter {
    MainsVoltage,
    MainsFrequency,
    MainsTolerance,
    Regulation,
    WindingResistance,
    Leakage,
    DiodeVf,
    DiodeR,
    Esr,
    CapTolerance,
    LoadResistance,
    SignalFrequency,
    BurstPeriod,
};

// One row per numeric parameter: its names, captions, unit, accepted range
// (both ends included) and default. A row points at exactly one member of
// CheckParameters: a plain value, or an optional one whose default is derived.
struct CheckParameterRow {
    CheckParameter parameter;
    std::string_view json_key;   // "mains_voltage"
    std::string_view option;     // "--mains-voltage"
    std::string_view caption_en; // "Mains voltage, V"
    std::string_view caption_ru; // "Напряжение сети, В"
    std::string_view unit;       // "V"
    double min;
    double max;
    bool ends_only; // only min or max is accepted (the mains frequency)
    double CheckParameters::*value;
    std::optional<double> CheckParameters::*optional_value;
};

std::span<const CheckParameterRow> CheckParameterRows();
const CheckParameterRow& RowOf(CheckParameter parameter);

// The load kinds as the user chooses them.
struct LoadKindRow {
    LoadKind kind;
    std::string_view name; // the option's and the JSON's word: "music"
    std::string_view caption_en;
    std::string_view caption_ru;
};

std::span<const LoadKindRow> LoadKindRows();
const LoadKindRow& RowOf(LoadKind kind);

// A parsed value, or the error text that names the field in both languages
// and says what is accepted.
struct ParsedValue {
    std::optional<double> value;
    std::string error; // empty when value holds
};

// Parses a parameter's text: blanks around, an optional sign, digits with
// decimal_separator as the only separator, an optional exponent; then checks
// the range. An empty text is an error too (a caller that allows "derived"
// tests for it first).
ParsedValue ParseCheckParameter(CheckParameter parameter, std::string_view text,
                                char decimal_separator);

// The range check alone, for a value that did not come from a text.
// Empty when the value is accepted.
std::string RangeError(CheckParameter parameter, double value, char decimal_separator = '.');

// The first parameter of params outside its range, as an error text; empty when all pass.
std::string CheckRanges(const CheckParameters& params);

// The load kind by its name ("sine", "music", "resistive"), or the error text.
struct ParsedLoadKind {
    std::optional<LoadKind> kind;
    std::string error;
};
ParsedLoadKind ParseLoadKind(std::string_view name);

// A number as the error texts show it: shortest round-trip digits with the separator.
std::string ParameterNumberText(double value, char decimal_separator);

// What a parameter's field accepts, for its description in the front ends:
// "Accepted: 100 to 250 V / Допустимо: от 100 до 250 V", with a note where
// the field may stay empty.
std::string AcceptedValues(const CheckParameterRow& row, char decimal_separator);

} // namespace ampsupply
