#pragma once

#include "run.h"

#include <nlohmann/json.hpp>

#include <iosfwd>

namespace ampsupply::cli {

// The outcome words: incomplete, rejected, accepted, no_operating_point, solved.
const char* OutcomeName(StageStatus status);

// The seven texts of the results window under their control names.
nlohmann::ordered_json ResultTextsJson(const ResultTexts& texts);

// {"apply": {...}, "calculate": {...}, "record": {...}}, each stage with only
// the keys its outcome has, and "calculate" only when Calculate ran. The
// record keeps the declaration order of its fields.
nlohmann::ordered_json ToJson(const Run& run);

// The object, indented, on one stream; texts that are not UTF-8 (a field
// text quoted in a message) are printed with replacement characters.
void PrintJson(const Run& run, std::ostream& out);

} // namespace ampsupply::cli
