#pragma once

#include "sweep.h"

namespace ampsupply {

// The values a sweep view steps through, over the swept field's whole range:
// the capacitance over the E12 series of standard capacitor values
// (1.0, 1.2, ... 8.2 per decade), the source voltage every 3 V. Sets
// request.over and either request.values or from, to and points.
void SetStandardSeries(SweepRequest& request, Field over);

} // namespace ampsupply
