#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ampsupply {

// What the supply check drives its circuit with. Per-half-winding and
// per-rail values; units are in the names.
enum class LoadKind {
    Sine,      // the amplifier stage driven by a steady sine at PoutSine
    Music,     // the same stage driven by sine bursts at Pout, crest factor of the signal kind
    Resistive, // a resistor on each rail
    // The IHF / CEA-490 tone burst (catalog/standards.h): 1 kHz, 20 ms at the
    // test level and 480 ms 20 dB below, repeating; the test level is raised
    // to the output's clipping point (dynamic power).
    IhfBurst,
    // A steady 1 kHz sine at Pout / 8: the FTC amplifier rule's
    // preconditioning (16 CFR 432.3(c)), the heat of loud music.
    EighthPower,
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
    // The primary side at switch-on (primary_switch_on.h; defaults in circuit.h).
    double mains_impedance_ohm = 0.4;
    double no_load_current_pct = 2;
    double saturation_knee_pct = 120;
    double air_core_pct = 0.01;
    double remanence_pct = 60;
    std::optional<double> soft_start_resistance_ohm; // 0: none; empty: the suggested one
    std::optional<double> soft_start_delay_ms;       // empty: the suggested one

    friend bool operator==(const CheckParameters&, const CheckParameters&) = default;
};

// One enumerator per row of CheckParameterTable, in its order; Count is
// the number of rows, the size of every array kept per parameter.
enum class CheckParameter : std::uint8_t {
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
    MainsImpedance,
    NoLoadCurrent,
    SaturationKnee,
    AirCore,
    Remanence,
    SoftStartResistance,
    SoftStartDelay,
    Count,
};

inline constexpr std::size_t CheckParameterCount = static_cast<std::size_t>(CheckParameter::Count);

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

// Defaults and their sources:
//   mains 230 V 50 Hz +-10 %: IEC 60038 nominal voltage and its supply tolerance;
//   diode 0.8 V + 0.017 Ohm: a line through a 35 A bridge's (KBPC35xx / GBPC35xx)
//     maximum forward voltage at 17.5 A per element (the makers' sheets give
//     1.0 to 1.2 V; 1.1 V taken), with the knee of the typical forward
//     characteristic near 0.8 V;
//   signal 1 kHz: the usual rating frequency of amplifier power;
//   burst period 1 s: long against the mains period, short against the
//     thermal time of the transformer;
//   regulation, winding resistance, leakage, ESR, load resistance: derived (circuit.h);
//   mains impedance 0.4 Ohm (with 0.25 Ohm reactance at 50 Hz): the reference
//     impedance of IEC 60725 for 230 V single phase (phase plus neutral);
//   no-load current 2 % of the rated primary current, knee 120 % of the
//     working peak flux, air core 0.01 % of the unsaturated inductance,
//     remanence 60 % of the knee: typical values of toroids (circuit.h says
//     how each is reasoned), not a maker's figures;
//   soft-start resistor and delay: suggested by the check (check.h).
// clang-format off
inline constexpr std::array<CheckParameterRow, CheckParameterCount> CheckParameterTable{{
    {CheckParameter::MainsVoltage, "mains_voltage", "--mains-voltage", "Mains voltage, V",
     "Напряжение сети, В", "V", 100, 250, false, &CheckParameters::mains_voltage_V, nullptr},
    {CheckParameter::MainsFrequency, "mains_frequency", "--mains-frequency", "Mains frequency, Hz",
     "Частота сети, Гц", "Hz", 50, 60, true, &CheckParameters::mains_frequency_Hz, nullptr},
    {CheckParameter::MainsTolerance, "mains_tolerance", "--mains-tolerance", "Mains tolerance, %",
     "Допуск напряжения сети, %", "%", 0, 20, false, &CheckParameters::mains_tolerance_pct,
     nullptr},
    {CheckParameter::Regulation, "regulation", "--regulation", "Transformer regulation, %",
     "Изменение напряжения трансформатора под нагрузкой, %", "%", 0.5, 50, false, nullptr,
     &CheckParameters::regulation_pct},
    {CheckParameter::WindingResistance, "winding_resistance", "--winding-resistance",
     "Winding resistance, Ohm", "Сопротивление обмотки, Ом", "Ohm", 0.001, 1000, false, nullptr,
     &CheckParameters::winding_resistance_ohm},
    {CheckParameter::Leakage, "leakage", "--leakage", "Leakage inductance, uH",
     "Индуктивность рассеяния, мкГн", "uH", 0.1, 1e6, false, nullptr,
     &CheckParameters::leakage_uH},
    {CheckParameter::DiodeVf, "diode_vf", "--diode-vf", "Diode threshold voltage, V",
     "Пороговое напряжение диода, В", "V", 0.2, 2, false, &CheckParameters::diode_vf_V, nullptr},
    {CheckParameter::DiodeR, "diode_r", "--diode-r", "Diode resistance, Ohm",
     "Сопротивление диода, Ом", "Ohm", 0.001, 1, false, &CheckParameters::diode_r_ohm, nullptr},
    {CheckParameter::Esr, "esr", "--esr", "Capacitor ESR, Ohm", "ЭПС конденсатора, Ом", "Ohm", 0,
     10, false, nullptr, &CheckParameters::esr_ohm},
    {CheckParameter::CapTolerance, "cap_tolerance", "--cap-tolerance", "Capacitance tolerance, %",
     "Допуск емкости, %", "%", -50, 50, false, &CheckParameters::cap_tolerance_pct, nullptr},
    {CheckParameter::LoadResistance, "load_resistance", "--load-resistance",
     "Load resistance per rail, Ohm", "Сопротивление нагрузки плеча, Ом", "Ohm", 0.5, 1e6, false,
     nullptr, &CheckParameters::load_resistance_ohm},
    {CheckParameter::SignalFrequency, "signal_frequency", "--signal-frequency",
     "Signal frequency, Hz", "Частота сигнала, Гц", "Hz", 10, 20000, false,
     &CheckParameters::signal_frequency_Hz, nullptr},
    {CheckParameter::BurstPeriod, "burst_period", "--burst-period", "Burst period, s",
     "Период пачек, с", "s", 0.05, 10, false, &CheckParameters::burst_period_s, nullptr},
    {CheckParameter::MainsImpedance, "mains_impedance", "--mains-impedance",
     "Mains source resistance, Ohm", "Активное сопротивление сети, Ом", "Ohm", 0, 10, false,
     &CheckParameters::mains_impedance_ohm, nullptr},
    {CheckParameter::NoLoadCurrent, "no_load_current", "--no-load-current",
     "No-load current, % of rated primary current", "Ток холостого хода, % от номинального",
     "%", 0.1, 50, false, &CheckParameters::no_load_current_pct, nullptr},
    {CheckParameter::SaturationKnee, "saturation_knee", "--saturation-knee",
     "Core saturation knee, % of working peak flux",
     "Колено насыщения сердечника, % от рабочего потока", "%", 100, 300, false,
     &CheckParameters::saturation_knee_pct, nullptr},
    {CheckParameter::AirCore, "air_core", "--air-core",
     "Saturated inductance, % of unsaturated", "Индуктивность в насыщении, % от ненасыщенной",
     "%", 0.001, 10, false, &CheckParameters::air_core_pct, nullptr},
    {CheckParameter::Remanence, "remanence", "--remanence", "Remanent flux, % of the knee",
     "Остаточный поток, % от колена", "%", 0, 95, false, &CheckParameters::remanence_pct,
     nullptr},
    {CheckParameter::SoftStartResistance, "soft_start_resistance", "--soft-start-resistance",
     "Soft-start resistor, Ohm (0: none)", "Резистор плавного пуска, Ом (0: нет)", "Ohm", 0, 1000,
     false, nullptr, &CheckParameters::soft_start_resistance_ohm},
    {CheckParameter::SoftStartDelay, "soft_start_delay", "--soft-start-delay",
     "Soft-start bypass delay, ms", "Задержка шунтирования плавного пуска, мс", "ms", 10, 5000,
     false, nullptr, &CheckParameters::soft_start_delay_ms},
}};
// clang-format on

// Row i is the enumerator i's and points at one member: a row left out (a
// value-initialised one at the end) or out of order fails here, and a row
// more than the enumerators does not compile.
constexpr bool TableFollowsTheEnum() {
    for (std::size_t i = 0; i < CheckParameterCount; ++i) {
        const CheckParameterRow& row = CheckParameterTable[i];
        if (static_cast<std::size_t>(row.parameter) != i || row.json_key.empty() ||
            (row.value == nullptr) == (row.optional_value == nullptr))
            return false;
    }
    return true;
}
static_assert(TableFollowsTheEnum(), "one row per CheckParameter, in the enum's order");

std::span<const CheckParameterRow> CheckParameterRows();
const CheckParameterRow& RowOf(CheckParameter parameter);

// The value of a row in params; nullopt: left to the design.
std::optional<double> ValueOf(const CheckParameters& params, const CheckParameterRow& row);
// Sets the row's member; nullopt leaves a derived value to the design (a
// plain value keeps its own).
void SetValue(CheckParameters& params, const CheckParameterRow& row, std::optional<double> value);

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

// A number as the parameters' texts write it (the same syntax as
// ParseCheckParameter, no range): nullopt for anything else.
std::optional<double> ParseParameterNumber(std::string_view text, char decimal_separator);

// The range check alone, for a value that did not come from a text.
// Empty when the value is accepted.
std::string RangeError(CheckParameter parameter, double value, char decimal_separator = '.');

// The first parameter of params outside its range, as an error text; empty when all pass.
std::string CheckRanges(const CheckParameters& params);

// A row's refusal, in both languages, naming the field.
struct ParameterError {
    CheckParameter parameter;
    std::string text;
};

// Parameters read from the front ends' texts or a file's numbers, with
// every refusal; the parameters are complete only when errors is empty.
struct ParsedParameters {
    CheckParameters parameters;
    std::vector<ParameterError> errors; // in the table's order
};

// The texts of the numeric parameters, by CheckParameter; nullopt: not given.
using ParameterTexts = std::array<std::optional<std::string>, CheckParameterCount>;

// What a blank text of a parameter with a derived default says.
enum class BlankText {
    Derived, // leave it to the design: an emptied field
    Refused, // a slip: an option given without its value
};

// Each given text parsed (ParseCheckParameter) over base; a text not given
// keeps base's value. A blank text of a plain parameter is refused.
ParsedParameters ParametersFromTexts(const ParameterTexts& texts, char decimal_separator,
                                     const CheckParameters& base = {},
                                     BlankText blank = BlankText::Derived);

// The same for numbers (a design file's): each given value range-checked over base.
ParsedParameters
ParametersFromValues(const std::array<std::optional<double>, CheckParameterCount>& values,
                     const CheckParameters& base = {});

// The characters a parameter's text may hold: digits, the separator, a sign,
// an exponent's letter and blanks. A front end filters typing with them;
// whether they make a number is ParseCheckParameter's to say.
std::string ParameterCharacters(char decimal_separator);
bool IsParameterCharacter(char32_t c, char decimal_separator);

// How long typing must pause before a front end checks the design again.
inline constexpr int kRecheckPause_ms = 300;

// The load kind by its name ("sine", "music", "resistive", "ihf-burst",
// "eighth-power"), or the error text.
struct ParsedLoadKind {
    std::optional<LoadKind> kind;
    std::string error;
};
ParsedLoadKind ParseLoadKind(std::string_view name);

// A number as the error texts show it: shortest round-trip digits with the separator.
std::string ParameterNumberText(double value, char decimal_separator);

// The accepted range in words: {"100 to 250", "от 100 до 250"}, or for a
// parameter of two values {"50 or 60", "50 или 60"}.
struct RangeWords {
    std::string en;
    std::string ru;
};
RangeWords RangeWordsOf(const CheckParameterRow& row, char decimal_separator);

// What a parameter's field accepts, for its description in the front ends:
// "Accepted: 100 to 250 V / Допустимо: от 100 до 250 V", with a note where
// the field may stay empty.
std::string AcceptedValues(const CheckParameterRow& row, char decimal_separator);

} // namespace ampsupply
