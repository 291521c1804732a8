#pragma once

#include "sweep.h"

#include <array>
#include <string_view>

namespace ampsupply {

// The fields a sweep runs over, in the order the views offer them.
inline constexpr std::array<Field, 2> SweptFields{Field::CfReal, Field::UsourceReal};

// The field a view or the command line names by its option ("cf",
// "usource"), when a sweep can run over it.
std::optional<Field> SweptFieldOf(std::string_view option);

// Whether a chart's axis of the field is logarithmic, as its series steps.
bool LogarithmicAxis(Field over);

// What follows the field's caption where a view offers its series:
// ": standard values (E12) / стандартные значения (E12)".
std::string_view SeriesCaption(Field over);

// The values a sweep view steps through, over the swept field's whole range:
// the capacitance over the E12 series of standard capacitor values
// (1.0, 1.2, ... 8.2 per decade), the source voltage every 3 V. Sets
// request.over and either request.values or from, to and points.
void SetStandardSeries(SweepRequest& request, Field over);

// Puts a design's own value among the request's points (its values, or
// from .. to in its points, then become the values), in order, unless one
// of them already is that value: the sweep then reads the design's own
// figures at its value, whatever its series or range.
void IncludeValue(SweepRequest& request, double value);

} // namespace ampsupply
