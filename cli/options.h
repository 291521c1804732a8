#pragma once

#include "calc/apply_stage.h"

#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

// What the user asked for. The field texts stay exactly as typed: the stages
// parse them, so the command line accepts and refuses what the window does.
struct CliOptions {
    // Edit1..Edit6 and the two list rows. A required field that was not given
    // stays empty, which Apply reports as incomplete.
    ApplyFields fields{.Edit2 = "",
                       .Edit3 = "",
                       .Edit1 = "",
                       .Edit5 = "",
                       .Edit4 = "4",
                       .Edit6 = "0",
                       .ComboBox1 = 0,
                       .ComboBox2 = 0};
    std::optional<std::string> usource;    // Edit9; none: the text Apply suggests
    std::optional<std::string> cf;         // Edit7; none: Apply only
    std::optional<std::string> reportPath; // written after a solved Calculate
    bool json = false;
    char decimalSeparator = '.';
};

// A field as the user meets it twice: by its control name in messages and
// JSON, and by the option that fills it.
struct FieldName {
    std::string_view control; // "Edit2"
    std::string_view option;  // "--pout"
};

// The option that fills a control ("Edit9" -> "--usource"); the control name
// itself when no option does.
std::string_view OptionFor(std::string_view control);

// The six amplifier fields in the order Apply checks them.
inline constexpr FieldName ApplyFieldNames[] = {
    {"Edit2", "--pout"}, {"Edit3", "--channels"}, {"Edit1", "--zload"},
    {"Edit5", "--i0"},   {"Edit4", "--dumin"},    {"Edit6", "--ip"},
};

// The text of a field of ApplyFields by its control name.
const std::string& ApplyFieldText(const ApplyFields& fields, std::string_view control);

// List rows by the names the options take; nullopt for anything else.
std::optional<int> PurposeRow(std::string_view name);
std::optional<int> SignalRow(std::string_view name);

// Declares every option of the program on app, bound to options.
void AddOptions(CLI::App& app, CliOptions& options);
