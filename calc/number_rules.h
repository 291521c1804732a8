#pragma once

#include <string>

// How the check's, the sweeps' and the parts' numbers are written, one rule
// per kind of number. The check window, the printed page, the web page
// (through its modules) and the command line all take their numbers from here. (The design's own
// texts are calc/number_text.h's; a parameter as it is typed, check_parameters.h's.)
namespace ampsupply {

// A figure, a curve's value or a sweep's value as the front ends show it:
// about three significant digits, never in exponent form, with the given
// decimal separator ("52.3", "0.0471", "1250", "-34.1"; "?" when not finite).
std::string FigureText(double value, char decimal_separator);

// The rating of a standard part or a value of its series, exact as the
// series gives it: the shortest fixed-notation digits that read back as the
// same double ("63", "0.5", "4700", "1,25" with ","). Advice names the part
// to buy with it, never "63.0".
std::string PartText(double value, char decimal_separator);

// The time of a waveform's sample in seconds, to ten microseconds
// ("0.01234"): finer than the integrator's grid step shows as a curve.
std::string TimeText(double t_s, char decimal_separator);

// A part's catalogue value as a maker's list writes it: the shortest digits
// that read back as the same double, in fixed notation, with the given
// separator ("80", "10000", "3.15", "0.5").
std::string PartNumberText(double value, char decimal_separator);

// A number in a file for other programs (CSV): "." as the separator, the
// shortest fixed-notation digits that read back as the same double, never
// an exponent ("0.00001", "-34.1200000000001").
std::string FileNumber(double value);

} // namespace ampsupply
