/*
 * Turns the numeric check parameters, given as texts or as numbers, into a CheckParameters value,
 * and writes the refusals as error texts in English and Russian. A text goes through
 * ParseCheckParameter: ParseNumber reads it strictly, RangeError checks it against its row in
 * CheckParameterTable, and then SetValue writes it into the row's member. A number skips the
 * parsing step and is only range-checked. Rows are found by RowOf, which uses the enumerator as
 * the table index. Every number in a message is written with the caller's decimal separator, so a
 * refusal reads the way the user types.
 */
#include "check_parameters.h"

#include "calc/float_chars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace ampsupply {

namespace {

// The order of these rows is the order that LoadKindRows returns and that ParseLoadKind lists as
// accepted; RowOf(LoadKind) falls back to the first row for a kind it does not find.
constexpr std::array kLoadRows{
    LoadKindRow{LoadKind::Sine, "sine", "Amplifier with a steady sine at its maximal sine power",
                "Усилитель с непрерывным синусом максимальной мощности"},
    LoadKindRow{LoadKind::Music, "music", "Amplifier with music bursts",
                "Усилитель с музыкальными пачками"},
    LoadKindRow{LoadKind::Resistive, "resistive", "Resistor on each rail",
                "Резистор на каждом плече"},
    LoadKindRow{LoadKind::IhfBurst, "ihf-burst", "Amplifier with the IHF tone burst",
                "Усилитель с тональной пачкой IHF"},
    LoadKindRow{LoadKind::EighthPower, "eighth-power", "Amplifier with a sine at Pout / 8",
                "Усилитель с синусом при Pout / 8"},
};

std::string FieldName(const CheckParameterRow& row) {
    return std::string(row.caption_en) + " / " + std::string(row.caption_ru);
}

// This is the tail of the error texts; unlike AcceptedValues, it has no unit and no note about
// derived values.
std::string AcceptedText(const CheckParameterRow& row, char separator) {
    const RangeWords words = RangeWordsOf(row, separator);
    return "accepted: " + words.en + " / допустимо: " + words.ru;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strict number syntax; nullopt for anything else (no hex, no "inf", no "nan").
std::optional<double> ParseNumber(std::string_view text, char separator) {
    // Surrounding blanks are trimmed first. The rest is copied into normal in the form that
    // DoubleFromChars reads: the separator becomes '.', '+' is dropped and 'E' becomes 'e'. With
    // ',' as the separator, " +1,5E3 " becomes "1.5e3", which is 1500.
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
    // This refuses a text with no mantissa digit and an exponent with no digits, such as "-", ","
    // or "1e+".
    if (!digits || (exponent && !exponentDigits))
        return std::nullopt;
    double value = 0;
    const auto result = DoubleFromChars(normal.data(), normal.data() + normal.size(), value);
    // The whole of normal must be consumed, and a value that is not finite is refused, so the
    // range checks never see inf or NaN.
    if (result.ec != std::errc() || result.ptr != normal.data() + normal.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ParseParameterNumber(std::string_view text, char separator) {
    return ParseNumber(text, separator);
}

std::span<const CheckParameterRow> CheckParameterRows() {
    return CheckParameterTable;
}

const CheckParameterRow& RowOf(CheckParameter parameter) {
    const auto index = static_cast<std::size_t>(parameter);
    // Count is no parameter; every other enumerator is its row's index.
    return CheckParameterTable[index < CheckParameterCount ? index : 0];
}

std::optional<double> ValueOf(const CheckParameters& params, const CheckParameterRow& row) {
    // The static_assert in the header ensures each row sets exactly one of the two member
    // pointers, so the one chosen here is set.
    return row.value ? std::optional<double>(params.*row.value) : params.*row.optional_value;
}

void SetValue(CheckParameters& params, const CheckParameterRow& row, std::optional<double> value) {
    // A plain row ignores nullopt and keeps its current value; only an optional row can be emptied
    // back to "derived".
    if (row.optional_value)
        params.*row.optional_value = value;
    else if (value)
        params.*row.value = *value;
}

ParsedParameters ParametersFromTexts(const ParameterTexts& texts, char separator,
                                     const CheckParameters& base, BlankText blank) {
    // The result starts as a copy of base, so a refused or missing text leaves base's value in
    // place, and errors follow the table's order.
    ParsedParameters parsed{base, {}};
    for (const CheckParameterRow& row : CheckParameterTable) {
        const std::optional<std::string>& text = texts[static_cast<std::size_t>(row.parameter)];
        if (!text)
            continue;
        // A blank is "derived" only for an optional row in Derived mode. Everywhere else the blank
        // goes to ParseCheckParameter, which refuses it as not a number.
        if (row.optional_value && blank == BlankText::Derived &&
            text->find_first_not_of(" \t") == std::string::npos) {
            SetValue(parsed.parameters, row, std::nullopt);
            continue;
        }
        ParsedValue value = ParseCheckParameter(row.parameter, *text, separator);
        if (value.value)
            SetValue(parsed.parameters, row, value.value);
        else
            parsed.errors.push_back({row.parameter, std::move(value.error)});
    }
    return parsed;
}

ParsedParameters
ParametersFromValues(const std::array<std::optional<double>, CheckParameterCount>& values,
                     const CheckParameters& base) {
    ParsedParameters parsed{base, {}};
    for (const CheckParameterRow& row : CheckParameterTable) {
        const std::optional<double>& value = values[static_cast<std::size_t>(row.parameter)];
        if (!value)
            continue;
        // Numbers from a file carry no text, so the range check runs with its default '.'
        // separator.
        if (std::string error = RangeError(row.parameter, *value); !error.empty())
            parsed.errors.push_back({row.parameter, std::move(error)});
        else
            SetValue(parsed.parameters, row, value);
    }
    return parsed;
}

std::string ParameterCharacters(char separator) {
    return std::string("0123456789+-eE ") + separator;
}

bool IsParameterCharacter(char32_t c, char separator) {
    // Checking c < 0x80 first keeps a wide character from matching an ASCII character once the
    // cast truncates it.
    return c < 0x80 &&
           ParameterCharacters(separator).find(static_cast<char>(c)) != std::string::npos;
}

RangeWords RangeWordsOf(const CheckParameterRow& row, char separator) {
    const std::string lo = ParameterNumberText(row.min, separator);
    const std::string hi = ParameterNumberText(row.max, separator);
    // Only the mains frequency is ends_only; its words are "50 or 60".
    if (row.ends_only)
        return {lo + " or " + hi, lo + " или " + hi};
    return {lo + " to " + hi, "от " + lo + " до " + hi};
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
    // The '.' written by DoubleToChars is swapped for the separator: 0.017 with ',' becomes
    // "0,017".
    for (char& c : text)
        if (c == '.')
            c = separator;
    return text;
}

std::string AcceptedValues(const CheckParameterRow& row, char separator) {
    const RangeWords words = RangeWordsOf(row, separator);
    const std::string unit = row.unit.empty() ? "" : " " + std::string(row.unit);
    std::string text = "Accepted: " + words.en + unit + " / Допустимо: " + words.ru + unit;
    // The note is added only for optional rows, since only they accept an empty field.
    if (row.optional_value)
        text += "; empty: derived from the design / пусто: по расчету";
    return text;
}

std::string RangeError(CheckParameter parameter, double value, char separator) {
    const CheckParameterRow& row = RowOf(parameter);
    // An ends_only row needs an exact match, so 55 Hz is refused. NaN fails both tests, and a
    // non-finite value is shown as "?".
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
    // This returns only the first failure, in table order. An optional member left empty yields
    // nullopt from ValueOf and is skipped.
    for (const CheckParameterRow& row : CheckParameterTable)
        if (const std::optional<double> value = ValueOf(params, row))
            if (std::string error = RangeError(row.parameter, *value); !error.empty())
                return error;
    return {};
}

ParsedLoadKind ParseLoadKind(std::string_view name) {
    std::string names;
    for (const LoadKindRow& row : kLoadRows) {
        if (row.name == name)
            return {row.kind, {}};
        // The names are collected as the rows are tried, so a failed lookup lists all five. The
        // match is exact and case-sensitive, so "Sine" is refused.
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    }
    return {std::nullopt,
            "Load / Нагрузка: '" + std::string(name) +
                "' is not a load kind / не вид нагрузки; accepted / допустимо: " + names};
}

} // namespace ampsupply
