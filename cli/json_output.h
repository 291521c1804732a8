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
// the keys its outcome has, and "calculate" only when Calculate ran; a stage
// that ended with an error a field's text raised names that "field". The
// record keeps the declaration order of its fields.
nlohmann::ordered_json ToJson(const Run& run);

// One stage's object: "outcome", then "field" and "text" when rejected,
// "message" on error, "texts" (by control name) when accepted or solved.
nlohmann::ordered_json ApplyJson(const StageRun<ApplyOutcome>& stage);
nlohmann::ordered_json CalculateJson(const StageRun<CalculateOutcome>& stage);

// Every field of the record by name, in declaration order.
nlohmann::ordered_json RecordJson(const TSupplyDesign& design);

// The object, indented, on one stream; texts that are not UTF-8 (a field
// text quoted in a message) are printed with replacement characters.
void PrintJson(const Run& run, std::ostream& out);

} // namespace ampsupply::cli
