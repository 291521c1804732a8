#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>

namespace ampsupply::cli {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A row by its name or its number; -1 is "no row selected" in the window.
template <class Rows> std::optional<int> FindRow(const Rows& rows, std::string_view text) {
    if (text == "-1")
        return -1;
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (SameName(rows[row].option, text) || text == std::to_string(row))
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

// A blank that Wrapped does not break at, to keep "dj (1, 8 dB)" together.
constexpr char Glue = '\x01';

std::string Glued(std::string text) {
    std::replace(text.begin(), text.end(), ' ', Glue);
    return text;
}

// Breaks a help text into lines of about width characters at blanks.
std::string Wrapped(const std::string& text, std::size_t width = 48) {
    std::string out;
    std::size_t lineStart = 0;
    std::size_t lastBlank = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == ' ')
            lastBlank = out.size() - 1;
        if (out.size() - lineStart > width && lastBlank != std::string::npos &&
            lastBlank > lineStart) {
            out[lastBlank] = '\n';
            lineStart = lastBlank + 1;
            lastBlank = std::string::npos;
        }
    }
    std::replace(out.begin(), out.end(), Glue, ' ');
    return out;
}

// "Output power per channel, W (5..500)", with the default where the field
// starts with a text.
std::string FieldHelp(const FieldInfo& info) {
    std::string help(info.description);
    if (!info.unit.empty())
        help += ", " + std::string(info.unit);
    help += " (" + std::string(info.lowText) + ".." + std::string(info.highText);
    if (!info.initialText.empty())
        help += "; default " + std::string(info.initialText);
    else if (info.field == Field::UsourceReal)
        help += "; default: the suggested whole volts";
    return Wrapped(help + ")");
}

std::string TypeName(const FieldInfo& info) {
    if (info.unit.empty())
        return "N";
    std::string name(info.unit);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

std::string PurposeHelp() {
    std::string help = "Purpose: ";
    for (std::size_t row = 0; row < PurposeRows.size(); ++row)
        help += std::string(row == 0                        ? ""
                            : row + 1 == PurposeRows.size() ? " or "
                                                            : ", ") +
                Glued(std::string(PurposeRows[row].option) + " (" + std::to_string(row) + ")");
    return Wrapped(help + "; -1 for no row selected (default " +
                   std::string(PurposeRows[0].option) + ")");
}

std::string SignalHelp() {
    std::string help = "Signal kind (peak factor): ";
    for (std::size_t row = 0; row < SignalKindRows.size(); ++row)
        help += std::string(row == 0 ? "" : ", ") +
                Glued(std::string(SignalKindRows[row].option) + " (" + std::to_string(row) + ", " +
                      std::to_string(SignalKindRows[row].peakFactorDb) + " dB)");
    return Wrapped(help + "; -1 for no row selected (default " +
                   std::string(SignalKindRows[0].option) + ")");
}

template <class Rows> std::string AcceptedRows(const Rows& rows) {
    std::string names;
    for (const auto& row : rows)
        names += std::string(row.option) + ", ";
    return names + (rows.size() == 2 ? "0, 1" : "0.." + std::to_string(rows.size() - 1)) + " or -1";
}

// An option of the program or of one of its subcommands that takes a value.
bool TakesValue(const CLI::App& app, const std::string& name) {
    if (const CLI::Option* option = app.get_option_no_throw(name))
        return option->get_expected_min() > 0;
    const auto all = app.get_subcommands([](const CLI::App*) { return true; });
    return std::any_of(all.begin(), all.end(),
                       [&](const CLI::App* sub) { return TakesValue(*sub, name); });
}

} // namespace

ApplyFields CliOptions::Amplifier() const {
    ApplyFields fields;
    fields.texts = InitialTexts();
    for (const FieldInfo& info : Fields)
        if (given[IndexOf(info.field)])
            fields.texts[IndexOf(info.field)] = *given[IndexOf(info.field)];
    fields.ComboBox1 = purposeRow;
    fields.ComboBox2 = signalRow;
    return fields;
}

std::string Named(Field field) {
    const FieldInfo& info = InfoOf(field);
    return std::string(info.control) + " (--" + std::string(info.option) + ")";
}

std::string TextOrigin(Field field, const CliOptions& options) {
    if (!options.fromDesignFile[IndexOf(field)] || !options.designPath)
        return Named(field);
    const FieldInfo& info = InfoOf(field);
    return *options.designPath + ": \"fields." + std::string(info.option) + "\" (" +
           std::string(info.control) + ")";
}

std::optional<int> PurposeRowOf(std::string_view name) {
    return FindRow(PurposeRows, name);
}

std::optional<int> SignalRowOf(std::string_view name) {
    return FindRow(SignalKindRows, name);
}

void AddOptions(CLI::App& app, CliOptions& o) {
    const std::string amp = "Amplifier (checked first; gives the recommendations)";
    const std::string supply = "Supply (calculated when --cf is given)";
    for (const FieldInfo& info : Fields) {
        app.add_option("--" + std::string(info.option), o.given[IndexOf(info.field)],
                       FieldHelp(info))
            ->type_name(TypeName(info))
            ->group(info.stage == Stage::Apply ? amp : supply);
        // The lists stand between the amplifier's fields and the supply's.
        if (info.field == Field::Ip) {
            app.add_option("--purpose", o.purposeRow, PurposeHelp())
                ->type_name("NAME")
                ->transform(RowNames(PurposeRowOf, AcceptedRows(PurposeRows)))
                ->group(amp);
            app.add_option("--signal", o.signalRow, SignalHelp())
                ->type_name("NAME")
                ->transform(RowNames(SignalRowOf, AcceptedRows(SignalKindRows)))
                ->group(amp);
        }
    }

    const std::string output = "Output";
    app.add_option("--report", o.reportPath,
                   "Write the text report (Windows-1251, CR LF) to FILE\n"
                   "after a solved calculation (not with sweep)")
        ->type_name("FILE")
        ->group(output);
    app.add_flag("--json", o.json, "Print one JSON object instead of text")->group(output);
    app.add_option("--decimal-separator", o.decimalSeparator,
                   "Decimal separator of the numbers read and\n"
                   "shown (default .)")
        ->type_name("C")
        ->check(CLI::Validator(CheckSeparator, ""))
        ->group(output);

    const std::string design = "Design file";
    app.add_option("--design", o.designPath,
                   Wrapped("Read the fields and list rows from a design file (.ampsupply, as "
                           "the window saves it); options given as well override it"))
        ->type_name("FILE")
        ->group(design);
    app.add_option("--save-design", o.saveDesignPath,
                   Wrapped("Write the design the command line describes to a design file "
                           "once the command has succeeded"))
        ->type_name("FILE")
        ->group(design);
}

std::vector<std::string> WithEmptyValuesSplit(const CLI::App& app,
                                              const std::vector<std::string>& args) {
    std::vector<std::string> out;
    out.reserve(args.size() + 4);
    bool optionsEnded = false; // after "--" every word is a plain argument
    for (const std::string& arg : args) {
        optionsEnded = optionsEnded || arg == "--";
        if (!optionsEnded && arg.size() > 3 && arg.starts_with("--") && arg.ends_with('=')) {
            const std::string name = arg.substr(0, arg.size() - 1);
            if (TakesValue(app, name)) {
                out.push_back(name);
                out.emplace_back();
                continue;
            }
        }
        out.push_back(arg);
    }
    return out;
}

} // namespace ampsupply::cli
