#include "check_parameters.h"

#include "calc/float_chars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace ampsupply {

namespace {

using P = CheckParameters;

// Defaults and their sources:
//   mains 230 V 50 Hz +-10 %: IEC 60038 nominal voltage and its supply tolerance;
//   diode 0.8 V + 0.017 Ohm: a line through a 35 A bridge's (KBPC35xx / GBPC35xx)
//     maximum forward voltage at 17.5 A per element (the makers' sheets give
//     1.0 to 1.2 V; 1.1 V taken), with the knee of the typical forward
//     characteristic near 0.8 V;
//   signal 1 kHz: the usual rating frequency of amplifier power;
//   burst period 1 s: long against the mains period, short against the
//     thermal time of the transformer;
//   regulation, winding resistance, leakage, ESR, load resistance: derived (circuit.h).
constexpr std::array kRows{
    CheckParameterRow{CheckParameter::MainsVoltage, "mains_voltage", "--mains-voltage",
                      "Mains voltage, V", "Напряжение сети, В", "V", 100, 250, false,
                      &P::mains_voltage_V, nullptr},
    CheckParameterRow{CheckParameter::MainsFrequency, "mains_frequency", "--mains-frequency",
                      "Mains frequency, Hz", "Частота сети, Гц", "Hz", 50, 60, true,
                      &P::mains_frequency_Hz, nullptr},
    CheckParameterRow{CheckParameter::MainsTolerance, "mains_tolerance", "--mains-tolerance",
                      "Mains tolerance, %", "Допуск напряжения сети, %", "%", 0, 20, false,
                      &P::mains_tolerance_pct, nullptr},
    CheckParameterRow{CheckParameter::Regulation, "regulation", "--regulation",
                      "Transformer regulation, %",
                      "Изменение напряжения трансформатора под нагрузкой, %", "%", 0.5, 50, false,
                      nullptr, &P::regulation_pct},
    CheckParameterRow{CheckParameter::WindingResistance, "winding_resistance",
                      "--winding-resistance", "Winding resistance, Ohm",
                      "Сопротивление обмотки, Ом", "Ohm", 0.001, 1000, false, nullptr,
                      &P::winding_resistance_ohm},
    CheckParameterRow{CheckParameter::Leakage, "leakage", "--leakage", "Leakage inductance, uH",
                      "Индуктивность рассеяния, мкГн", "uH", 0.1, 1e6, false, nullptr,
                      &P::leakage_uH},
    CheckParameterRow{CheckParameter::DiodeVf, "diode_vf", "--diode-vf",
                      "Diode threshold voltage, V", "Пороговое напряжение диода, В", "V", 0.2, 2,
                      false, &P::diode_vf_V, nullptr},
    CheckParameterRow{CheckParameter::DiodeR, "diode_r", "--diode-r", "Diode resistance, Ohm",
                      "Сопротивление диода, Ом", "Ohm", 0.001, 1, false, &P::diode_r_ohm, nullptr},
    CheckParameterRow{CheckParameter::Esr, "esr", "--esr", "Capacitor ESR, Ohm",
                      "ЭПС конденсатора, Ом", "Ohm", 0, 10, false, nullptr, &P::esr_ohm},
    CheckParameterRow{CheckParameter::CapTolerance, "cap_tolerance", "--cap-tolerance",
                      "Capacitance tolerance, %", "Допуск емкости, %", "%", -50, 50, false,
                      &P::cap_tolerance_pct, nullptr},
    CheckParameterRow{CheckParameter::LoadResistance, "load_resistance", "--load-resistance",
                      "Load resistance per rail, Ohm", "Сопротивление нагрузки плеча, Ом", "Ohm",
                      0.5, 1e6, false, nullptr, &P::load_resistance_ohm},
    CheckParameterRow{CheckParameter::SignalFrequency, "signal_frequency", "--signal-frequency",
                      "Signal frequency, Hz", "Частота сигнала, Гц", "Hz", 10, 20000, false,
                      &P::signal_frequency_Hz, nullptr},
    CheckParameterRow{CheckParameter::BurstPeriod, "burst_period", "--burst-period",
                      "Burst period, s", "Период пачек, с", "s", 0.05, 10, false,
                      &P::burst_period_s, nullptr},
};

constexpr std::array kLoadRows{
    LoadKindRow{LoadKind::Sine, "sine", "Amplifier with a sine at PoutSine",
                "Усилитель с синусом при PoutSine"},
    LoadKindRow{LoadKind::Music, "music", "Amplifier with music bursts",
                "Усилитель с музыкальными пачками"},
    LoadKindRow{LoadKind::Resistive, "resistive", "Resistor on each rail",
                "Резистор на каждом плече"},
};

std::string FieldName(const CheckParameterRow& row) {
    return std::string(row.caption_en) + " / " + std::string(row.caption_ru);
}

std::string AcceptedText(const CheckParameterRow& row, char separator) {
    const std::string lo = ParameterNumberText(row.min, separator);
    const std::string hi = ParameterNumberText(row.max, separator);
    if (row.ends_only)
        return "accepted: " + lo + " or " + hi + " / допустимо: " + lo + " или " + hi;
    return "accepted: " + lo + " to " + hi + " / допустимо: от " + lo + " до " + hi;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strict number syntax; nullopt for anything else (no hex, no "inf", no "nan").
std::optional<double> ParseNumber(std::string_view text, char separator) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    std::string normal;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            (exponent ? exponentDigits : digits) = true;
            normal.push_back(c);
        } else if (c == separator && !point && !exponent) {
            point = true;
            normal.push_back('.');
        } else if ((c == '+' || c == '-') &&
                   (i == begin || (exponent && (text[i - 1] == 'e' || text[i - 1] == 'E')))) {
            if (c == '-')
                normal.push_back(c);
        } else if ((c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            normal.push_back('e');
        } else {
            return std::nullopt;
        }
    }
    if (!digits || (exponent && !exponentDigits))
        return std::nullopt;
    double value = 0;
    const auto result = DoubleFromChars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::span<const CheckParameterRow> CheckParameterRows() {
    return kRows;
}

const CheckParameterRow& RowOf(CheckParameter parameter) {
    for (const CheckParameterRow& row : kRows)
        if (row.parameter == parameter)
            return row;
    return kRows.front(); // every enumerator has a row
}

std::span<const LoadKindRow> LoadKindRows() {
    return kLoadRows;
}

const LoadKindRow& RowOf(LoadKind kind) {
    for (const LoadKindRow& row : kLoadRows)
        if (row.kind == kind)
            return row;
    return kLoadRows.front();
}

std::string ParameterNumberText(double value, char separator) {
    char buffer[64];
    const auto result = DoubleToChars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

std::string AcceptedValues(const CheckParameterRow& row, char separator) {
    const std::string lo = ParameterNumberText(row.min, separator);
    const std::string hi = ParameterNumberText(row.max, separator);
    const std::string unit = row.unit.empty() ? "" : " " + std::string(row.unit);
    std::string text = row.ends_only ? "Accepted: " + lo + " or " + hi + unit +
                                           " / Допустимо: " + lo + " или " + hi + unit
                                     : "Accepted: " + lo + " to " + hi + unit +
                                           " / Допустимо: от " + lo + " до " + hi + unit;
    if (row.optional_value)
        text += "; empty: derived from the design / пусто: по расчету";
    return text;
}

std::string RangeError(CheckParameter parameter, double value, char separator) {
    const CheckParameterRow& row = RowOf(parameter);
    const bool inside = row.ends_only ? (value == row.min || value == row.max)
                                      : (value >= row.min && value <= row.max);
    if (inside && std::isfinite(value))
        return {};
    const std::string shown = std::isfinite(value) ? ParameterNumberText(value, separator) : "?";
    return FieldName(row) + ": " + shown + " is out of range / вне диапазона; " +
           AcceptedText(row, separator);
}

ParsedValue ParseCheckParameter(CheckParameter parameter, std::string_view text, char separator) {
    const CheckParameterRow& row = RowOf(parameter);
    const std::optional<double> value = ParseNumber(text, separator);
    if (!value)
        return {std::nullopt, FieldName(row) + ": '" + std::string(text) +
                                  "' is not a number / не число; " + AcceptedText(row, separator)};
    std::string error = RangeError(parameter, *value, separator);
    if (!error.empty())
        return {std::nullopt, std::move(error)};
    return {value, {}};
}

std::string CheckRanges(const CheckParameters& params) {
    for (const CheckParameterRow& row : kRows) {
        if (row.value) {
            std::string error = RangeError(row.parameter, params.*row.value);
            if (!error.empty())
                return error;
        } else if (const std::optional<double>& given = params.*row.optional_value; given) {
            std::string error = RangeError(row.parameter, *given);
            if (!error.empty())
                return error;
        }
    }
    return {};
}

ParsedLoadKind ParseLoadKind(std::string_view name) {
    std::string names;
    for (const LoadKindRow& row : kLoadRows) {
        if (row.name == name)
            return {row.kind, {}};
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    }
    return {std::nullopt,
            "Load / Нагрузка: '" + std::string(name) +
                "' is not a load kind / не вид нагрузки; accepted / допустимо: " + names};
}

} // namespace ampsupply
