#pragma once

#include "calc/apply_stage.h"
#include "calc/fields.h"
#include "design/design_document.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace ampsupply::cli {

// What the user asked for. The field texts stay exactly as typed: the stages
// parse them, so the command line accepts and refuses what the window does.
struct CliOptions {
    // Each field's option as given, by Field; absent when not given. An
    // absent amplifier field has the window's initial text (empty for the
    // required ones, which Apply then reports as incomplete); an absent
    // source voltage is the text Apply suggests; without a capacitance only
    // Apply runs.
    std::array<std::optional<std::string>, FieldCount> given;
    // Which of them --design gave rather than an option, by Field.
    std::array<bool, FieldCount> fromDesignFile{};
    int purposeRow = 0;                    // ComboBox1; -1 for no row
    int signalRow = 0;                     // ComboBox2; -1 for no row
    std::optional<std::string> reportPath; // written once a solved Calculate succeeded
    bool json = false;
    char decimalSeparator = '.';
    std::optional<std::string> designPath;     // --design: read beneath the options
    std::optional<std::string> saveDesignPath; // --save-design
    // The check's parameters of the --design file, written again by --save-design.
    std::map<std::string, CheckValue> designCheck;
    // The parts' choices of the --design file, written again by --save-design.
    std::map<std::string, CheckValue> designParts;

    // The texts and rows Apply reads.
    ApplyFields Amplifier() const;
    // The number format of the texts read and written.
    NumberFormat Format() const { return {decimalSeparator}; }
};

// "Edit2 (--pout)": a field as the user meets it twice, by its control name
// in messages and JSON, and by the option that fills it.
std::string Named(Field field);

// Where the text of a field came from, for a message about it: Named(field),
// or for a text of the --design file 'amp.ampsupply: "fields.pout" (Edit2)'.
std::string TextOrigin(Field field, const CliOptions& options);

// List rows by the names the options take (any case), by their numbers, or
// -1 for no row selected; nullopt for anything else.
std::optional<int> PurposeRowOf(std::string_view name);
std::optional<int> SignalRowOf(std::string_view name);

// Declares every option of the program on app, bound to options.
void AddOptions(CLI::App& app, CliOptions& options);

// The arguments as CLI11 should see them. "--opt=" with nothing after the
// "=" is the option with an empty value, like --opt "": CLI11 would take the
// next argument as its value instead.
std::vector<std::string> WithEmptyValuesSplit(const CLI::App& app,
                                              const std::vector<std::string>& args);

} // namespace ampsupply::cli
