#include "number_rules.h"

#include "calc/float_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ampsupply {

namespace {

// Room for any double in fixed notation.
constexpr std::size_t kFixedRoom = 400;

std::string WithSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

} // namespace

std::string FigureText(double value, char decimal_separator) {
    if (!std::isfinite(value))
        return "?";
    const int magnitude =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(2 - magnitude, 0, 6);
    // What rounds to zero shows as zero, without a sign or decimals.
    if (std::round(std::fabs(value) * std::pow(10.0, decimals)) == 0)
        return "0";
    char text[kFixedRoom];
    const auto end =
        DoubleToChars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return WithSeparator(std::string(text, end), decimal_separator);
}

std::string PartText(double value, char decimal_separator) {
    if (!std::isfinite(value))
        return "?";
    return WithSeparator(FileNumber(value), decimal_separator);
}

std::string TimeText(double t_s, char decimal_separator) {
    char text[kFixedRoom];
    const auto end = DoubleToChars(text, text + sizeof text, t_s, std::chars_format::fixed, 5).ptr;
    return WithSeparator(std::string(text, end), decimal_separator);
}

std::string PartNumberText(double value, char decimal_separator) {
    if (!std::isfinite(value))
        return "?";
    return WithSeparator(FileNumber(value), decimal_separator);
}

std::string FileNumber(double value) {
    char text[kFixedRoom];
    const auto end = DoubleToChars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return std::string(text, end);
}

} // namespace ampsupply
