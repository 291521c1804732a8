#pragma once

#include "design_document.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// The design file: JSON in UTF-8, one object with a format number.
//
//   {
//     "format": 1,
//     "fields": {"pout": "100", "channels": "2", ...},   every field by its option name
//     "purpose": "wide",                                  a row's option name, or null
//     "signal": "common",                                 a row's option name, or null
//     "check": {"mains_voltage": 230.0, "load": "music"}, only when there are any
//     "parts": {"transformer_va": 100, "bridge": "kbpc25xx"} only when there are any
//   }
//
// Written with the keys in this order, the fields in the order of the field
// table, two blanks of indent and a final newline, so that writing what was
// read gives the same bytes.
//
// Reading is forgiving where it can be and strict where it must: unknown keys
// are ignored, and a missing field, list, "check" or "parts" takes what a
// fresh main window holds (the field's initial text, row 0, no parameters,
// every part picked). Everything
// else that is not as above is refused with a DesignError.
namespace ampsupply {

inline constexpr int DesignFormat = 1;
inline constexpr std::size_t MaxDesignFileBytes = 1024 * 1024;
inline constexpr const char* DesignFileSuffix = ".ampsupply";

// Why a design could not be read or written. what() names the file first:
// "amp.ampsupply: not a design file (JSON error at line 3, column 7)".
class DesignError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes. Raises DesignError, naming fileName, when a field text
// breaks FieldTextRule or a list row or check entry cannot be written.
std::string DesignJson(const DesignDocument& design, const std::string& fileName);

// Reads a design from a file's bytes; fileName is only for the messages.
DesignDocument ParseDesign(std::string_view bytes, const std::string& fileName);

} // namespace ampsupply
