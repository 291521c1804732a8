#pragma once

#include "design_document.h"
#include "sim/check_parameters.h"

#include <map>
#include <string>

// The supply check's parameters as a design file keeps them: by the JSON
// keys of the check's parameter table, numbers in the table's units and the
// load kind by its name.
namespace ampsupply {

// The parameters a file holds, over the check's defaults. A known key must
// hold a number within its range (the load kind: one of its names); unknown
// keys are ignored, as a newer program's parameters. Raises DesignError,
// naming fileName, the parameter and what it accepts.
CheckParameters CheckParametersOf(const std::map<std::string, CheckValue>& values,
                                  const std::string& fileName);

// What a file keeps of the parameters: every one that has a value (one
// derived from the design and left empty is left out) and the load kind.
std::map<std::string, CheckValue> CheckValuesOf(const CheckParameters& params);

} // namespace ampsupply
