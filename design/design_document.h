#pragma once

#include "calc/fields.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

// A design as the user keeps it between sessions: the main window's field
// texts exactly as typed and the selected rows of its two lists. A design
// file (design_json.h) holds one; the window, the command line and the tests
// fill and read it.
namespace ampsupply {

// A value of the supply check's parameters: a number, or a word such as a
// load kind ("music"). Stored as a JSON number or a JSON text.
using CheckValue = std::variant<double, std::string>;

struct DesignDocument {
    FieldTexts texts = InitialTexts(); // by Field
    int purposeRow = 0;                // row of PurposeRows, -1 for none selected
    int signalRow = 0;                 // row of SignalKindRows, -1 for none selected

    // The supply check's parameters by their JSON keys (the check's parameter
    // table), kept as read so that a file written by a program that knows them
    // loses nothing here. Only the form of keys and values is checked on
    // reading; the check validates their ranges.
    std::map<std::string, CheckValue> check;

    // The user's replacements of the picked parts by the keys of the parts'
    // choice table (parts/part_choices.h): numbers, and the bridge's series
    // by name. Read and written like the check's parameters; the parts
    // validate them.
    std::map<std::string, CheckValue> parts;

    friend bool operator==(const DesignDocument&, const DesignDocument&) = default;
};

// What a design file may hold, stated once: the reader refuses anything
// else, the writer refuses to write it, and the fuzz target checks it.
//
// A field text: at most 64 characters, each a digit, a blank, '.', ',', '+',
// '-', 'e' or 'E' (every character a number text of either decimal
// separator can have; the window's key filter lets through digits only).
inline constexpr std::size_t MaxFieldTextLength = 64;
inline constexpr std::string_view FieldTextCharacters = "0123456789 .,+-eE";
inline constexpr std::string_view FieldTextRule =
    "at most 64 characters, each a digit, a blank, '.', ',', '+', '-', 'e' or 'E'";
bool IsFieldText(std::string_view text);

// A key or a word of the check's parameters: 1 to 64 characters, each a
// lower-case letter, a digit, '_' or '-'. Data only: never a path or a command.
inline constexpr std::size_t MaxCheckNameLength = 64;
inline constexpr std::string_view CheckNameRule =
    "1 to 64 characters, each a lower-case letter, a digit, '_' or '-'";
bool IsCheckName(std::string_view name);

} // namespace ampsupply
