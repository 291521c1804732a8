#pragma once

// What the check's module reads from a request, for the check's functions
// and the parts panel's alike.

#include "calc/supply_design.h"
#include "sim/check_parameters.h"

#include <nlohmann/json.hpp>

namespace ampsupply::web {

// The decimal separator of the request's texts, "." when it names none.
char SeparatorOf(const nlohmann::json& request);

// The parameters as typed: {"parameters": {key: text}, "load": name}. A key
// left out takes its default; an empty text leaves a derived value to the
// design. Every refusal goes into errors, under its key.
CheckParameters ReadParameters(const nlohmann::json& request, char separator,
                               nlohmann::ordered_json& errors);

// The page's solved record, as its bytes; another layout is a fault.
TSupplyDesign RecordOf(const unsigned char* bytes, int size);

} // namespace ampsupply::web
