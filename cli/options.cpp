#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <span>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// The option names of the list rows, in row order.
constexpr std::string_view PurposeNames[] = {"wide", "subwoofer"};
constexpr std::string_view SignalNames[] = {"common", "dj",    "pop",       "jazz",
                                            "rock",   "metal", "classical", "cinema"};
static_assert(std::size(PurposeNames) == PurposeRowCount);
static_assert(std::size(SignalNames) == SignalKindRowCount);

// A row by its name or its number; -1 is "no row selected" in the window.
std::optional<int> FindRow(std::span<const std::string_view> names, std::string_view text) {
    if (text == "-1")
        return -1;
    for (std::size_t row = 0; row < names.size(); ++row)
        if (SameName(names[row], text) || text == std::to_string(row))
            return static_cast<int>(row);
    return std::nullopt;
}

// Replaces a list name by its row number, so CLI11 stores an int and any
// other word is a usage error that lists the accepted names.
CLI::Validator RowNames(std::optional<int> (*lookup)(std::string_view), std::string accepted) {
    return CLI::Validator(
        [lookup, accepted](std::string& text) -> std::string {
            const std::optional<int> row = lookup(text);
            if (!row)
                return "'" + text + "' is not one of " + accepted;
            text = std::to_string(*row);
            return {};
        },
        "");
}

// Digits, signs, blanks and exponent letters already mean something in a
// number, so none of them can separate the fraction.
std::string CheckSeparator(const std::string& text) {
    if (text.size() != 1)
        return "the decimal separator is one character, such as . or ,";
    const char c = text[0];
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == ' ' ||
        !std::isprint(static_cast<unsigned char>(c)))
        return "'" + text + "' cannot separate the fraction of a number";
    return {};
}

} // namespace

std::string_view OptionFor(std::string_view control) {
    for (const FieldName& f : ApplyFieldNames)
        if (f.control == control)
            return f.option;
    if (control == "Edit9")
        return "--usource";
    if (control == "Edit7")
        return "--cf";
    return control;
}

const std::string& ApplyFieldText(const ApplyFields& fields, std::string_view control) {
    if (control == "Edit1")
        return fields.Edit1;
    if (control == "Edit2")
        return fields.Edit2;
    if (control == "Edit3")
        return fields.Edit3;
    if (control == "Edit4")
        return fields.Edit4;
    if (control == "Edit5")
        return fields.Edit5;
    return fields.Edit6;
}

std::optional<int> PurposeRow(std::string_view name) {
    return FindRow(PurposeNames, name);
}

std::optional<int> SignalRow(std::string_view name) {
    return FindRow(SignalNames, name);
}

void AddOptions(CLI::App& app, CliOptions& o) {
    const std::string amp = "Amplifier (checked first; gives the recommendations)";
    app.add_option("--pout", o.fields.Edit2, "Output power per channel, W (5..500)")
        ->type_name("W")
        ->group(amp);
    app.add_option("--channels", o.fields.Edit3, "Number of channels (1..7)")
        ->type_name("N")
        ->group(amp);
    app.add_option("--zload", o.fields.Edit1, "Load impedance, Ohm (2..32)")
        ->type_name("OHM")
        ->group(amp);
    app.add_option("--i0", o.fields.Edit5,
                   "Quiescent current of the whole amplifier, mA\n(1..10000)")
        ->type_name("MA")
        ->group(amp);
    app.add_option("--dumin", o.fields.Edit4,
                   "Minimal drop on the output transistors, V\n(1..12; default 4)")
        ->type_name("V")
        ->group(amp);
    app.add_option("--ip", o.fields.Edit6, "Preamplifier current, mA (0..1000; default 0)")
        ->type_name("MA")
        ->group(amp);
    app.add_option("--purpose", o.fields.ComboBox1,
                   "Purpose: wide (0) or subwoofer (1); -1 for no\n"
                   "row selected (default wide)")
        ->type_name("NAME")
        ->transform(RowNames(PurposeRow, "wide, subwoofer, 0, 1 or -1"))
        ->group(amp);
    app.add_option("--signal", o.fields.ComboBox2,
                   "Signal kind (peak factor): common (0, 14 dB),\n"
                   "dj (1, 8 dB), pop (2, 12 dB), jazz (3, 14 dB),\n"
                   "rock (4, 16 dB), metal (5, 10 dB),\n"
                   "classical (6, 18 dB), cinema (7, 18 dB);\n"
                   "-1 for no row selected (default common)")
        ->type_name("NAME")
        ->transform(RowNames(SignalRow, "common, dj, pop, jazz, rock, metal, classical, "
                                        "cinema, 0..7 or -1"))
        ->group(amp);

    const std::string supply = "Supply (calculated when --cf is given)";
    app.add_option("--usource", o.usource,
                   "No-load source voltage of one arm, V (6..120;\n"
                   "default: the suggested whole volts)")
        ->type_name("V")
        ->group(supply);
    app.add_option("--cf", o.cf, "Filter capacitance of one arm, uF (1000..100000)")
        ->type_name("UF")
        ->group(supply);

    const std::string output = "Output";
    app.add_option("--report", o.reportPath,
                   "Write the text report (Windows-1251, CR LF) to FILE\n"
                   "after a solved calculation")
        ->type_name("FILE")
        ->group(output);
    app.add_flag("--json", o.json, "Print one JSON object instead of text")->group(output);
    app.add_option("--decimal-separator", o.decimalSeparator,
                   "Decimal separator of the numbers read and\n"
                   "shown (default .)")
        ->type_name("C")
        ->check(CLI::Validator(CheckSeparator, ""))
        ->group(output);

    // The report holds the calculated supply, so without --cf there is none.
    app.callback([&o] {
        if (o.reportPath && !o.cf)
            throw CLI::ValidationError("--report",
                                       "needs --cf: the report holds the calculated supply");
    });
}
