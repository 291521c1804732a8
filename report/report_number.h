#pragma once

#include <cstdint>
#include <string>

namespace ampsupply {

// Number forms of the text report: always "." and fixed decimals, halves
// rounded away from zero, right-aligned to a minimum width (never cut).
std::string ReportNumber(long double value, int width, int decimals);
std::string ReportInteger(int64_t value, int width);

inline constexpr const char* ReportLineEnd = "\r\n";

} // namespace ampsupply
