#include "part_choices.h"

#include "calc/number_rules.h"
#include "catalog/bridges.h"
#include "sim/check_parameters.h"

#include <cctype>
#include <cmath>

namespace ampsupply {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string SeriesNames() {
    std::string names;
    for (const BridgeSeries& series : kBridgeSeries)
        names += (names.empty() ? "" : ", ") + std::string(series.name);
    return names;
}

std::string RangeText(const PartChoiceRow& row, char separator) {
    const std::string lo = PartNumberText(row.min, separator);
    const std::string hi = PartNumberText(row.max, separator);
    const std::string unit = row.unit.empty() ? "" : " " + std::string(row.unit);
    std::string text = "accepted: " + lo + " to " + hi + unit;
    if (row.whole)
        text += ", whole";
    text += " / допустимо: от " + lo + " до " + hi + unit;
    if (row.whole)
        text += ", целое";
    return text;
}

} // namespace

std::span<const PartChoiceRow> PartChoiceRows() {
    return PartChoiceTable;
}

const PartChoiceRow& RowOf(PartChoice choice) {
    const auto index = static_cast<std::size_t>(choice);
    return PartChoiceTable[index < PartChoiceCount ? index : 0];
}

std::string ChoiceName(const PartChoiceRow& row) {
    return std::string(row.caption_en) + " / " + std::string(row.caption_ru);
}

std::string AcceptedChoice(const PartChoiceRow& row, char separator) {
    if (!row.number)
        return "Accepted: " + SeriesNames() + "; empty: picked / Допустимо: " + SeriesNames() +
               "; пусто: подбор";
    std::string range = RangeText(row, separator);
    range[0] = 'A';
    return range + "; empty: picked / пусто: подбор";
}

std::string ChoiceError(PartChoice choice, double value, char separator) {
    const PartChoiceRow& row = RowOf(choice);
    const bool inside = std::isfinite(value) && value >= row.min && value <= row.max &&
                        (!row.whole || value == std::floor(value));
    if (inside)
        return {};
    const std::string shown = std::isfinite(value) ? PartNumberText(value, separator) : "?";
    return ChoiceName(row) + ": " + shown + " is out of range / вне диапазона; " +
           RangeText(row, separator);
}

const BridgeSeries* BridgeSeriesNamed(std::string_view name) {
    for (const BridgeSeries& series : kBridgeSeries)
        if (Lower(series.name) == Lower(name))
            return &series;
    return nullptr;
}

std::string BridgeNameError(std::string_view name) {
    if (BridgeSeriesNamed(name))
        return {};
    return ChoiceName(RowOf(PartChoice::Bridge)) + ": '" + std::string(name) +
           "' is not a series of the table / не серия из таблицы; accepted / допустимо: " +
           SeriesNames();
}

ParsedChoices ChoicesFromTexts(const PartChoiceTexts& texts, char separator,
                               const PartChoices& base) {
    ParsedChoices parsed{base, {}};
    for (const PartChoiceRow& row : PartChoiceTable) {
        const std::optional<std::string>& text = texts[static_cast<std::size_t>(row.choice)];
        if (!text)
            continue;
        const std::size_t first = text->find_first_not_of(" \t");
        if (first == std::string::npos) { // blank: picked
            if (row.number)
                parsed.choices.*row.number = std::nullopt;
            else
                parsed.choices.bridge = std::nullopt;
            continue;
        }
        if (!row.number) {
            const std::string name = text->substr(first, text->find_last_not_of(" \t") + 1 - first);
            if (std::string error = BridgeNameError(name); !error.empty())
                parsed.errors.push_back({row.choice, std::move(error)});
            else
                parsed.choices.bridge = std::string(BridgeSeriesNamed(name)->name);
            continue;
        }
        const std::optional<double> value = ParseParameterNumber(*text, separator);
        if (!value) {
            parsed.errors.push_back({row.choice, ChoiceName(row) + ": '" + *text +
                                                     "' is not a number / не число; " +
                                                     RangeText(row, separator)});
            continue;
        }
        if (std::string error = ChoiceError(row.choice, *value, separator); !error.empty())
            parsed.errors.push_back({row.choice, std::move(error)});
        else
            parsed.choices.*row.number = value;
    }
    return parsed;
}

std::string ChoiceText(const PartChoices& choices, PartChoice choice, char separator) {
    const PartChoiceRow& row = RowOf(choice);
    if (!row.number)
        return choices.bridge.value_or("");
    const std::optional<double>& value = choices.*row.number;
    return value ? PartNumberText(*value, separator) : std::string();
}

std::string ChoicesError(const PartChoices& choices) {
    for (const PartChoiceRow& row : PartChoiceTable) {
        if (!row.number) {
            if (choices.bridge)
                if (std::string error = BridgeNameError(*choices.bridge); !error.empty())
                    return error;
            continue;
        }
        if (const std::optional<double>& value = choices.*row.number)
            if (std::string error = ChoiceError(row.choice, *value); !error.empty())
                return error;
    }
    return {};
}

std::map<std::string, PartValue> PartValuesOf(const PartChoices& choices) {
    std::map<std::string, PartValue> values;
    for (const PartChoiceRow& row : PartChoiceTable) {
        if (!row.number) {
            if (choices.bridge)
                values[std::string(row.key)] = Lower(*choices.bridge);
        } else if (const std::optional<double>& value = choices.*row.number) {
            values[std::string(row.key)] = *value;
        }
    }
    return values;
}

ChoicesFromFile PartChoicesOf(const std::map<std::string, PartValue>& values) {
    ChoicesFromFile read;
    for (const PartChoiceRow& row : PartChoiceTable) {
        const auto found = values.find(std::string(row.key));
        if (found == values.end())
            continue;
        const std::string where = "\"parts." + std::string(row.key) + "\": ";
        const auto* number = std::get_if<double>(&found->second);
        const auto* word = std::get_if<std::string>(&found->second);
        if (!row.number) {
            std::string error = word ? BridgeNameError(*word) : BridgeNameError("");
            if (!error.empty())
                return {{}, where + error};
            read.choices.bridge = std::string(BridgeSeriesNamed(*word)->name);
            continue;
        }
        if (!number)
            return {{}, where + ChoiceName(row) + " must be a number; " + RangeText(row, '.')};
        if (std::string error = ChoiceError(row.choice, *number); !error.empty())
            return {{}, where + error};
        read.choices.*row.number = *number;
    }
    return read;
}

} // namespace ampsupply
