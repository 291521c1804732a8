/*
 * Maps a curve's place on a chart to a colour and a line pattern by cycling fixed tables, gives
 * each pattern's dash widths, writes colours as hex text and computes the WCAG contrast of two
 * colours from their relative luminance.
 */
#include "curve_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ampsupply {

const CurveColour& CurveColourOf(std::size_t slot) {
    // The colours wrap around: slot 9 of the seven-entry table takes slot 2's colour, since 9 % 7
    // = 2.
    return CurveColours[slot % CurveColours.size()];
}

CurvePattern CurvePatternOf(std::size_t nth_on_axis) {
    constexpr std::array<CurvePattern, 4> patterns{CurvePattern::Solid, CurvePattern::Dash,
                                                   CurvePattern::Dot, CurvePattern::DashDot};
    return patterns[nth_on_axis % patterns.size()];
}

std::span<const double> DashesOf(CurvePattern pattern) {
    static constexpr std::array<double, 2> dash{5, 3};
    static constexpr std::array<double, 2> dot{1.5, 2};
    static constexpr std::array<double, 4> dashDot{5, 2, 1.5, 2};
    switch (pattern) {
    case CurvePattern::Dash:
        return dash;
    case CurvePattern::Dot:
        return dot;
    case CurvePattern::DashDot:
        return dashDot;
    case CurvePattern::Solid:
        break;
    }
    // Solid gives an empty span, which callers read as no dashes.
    return {};
}

std::string_view HexOf(Rgb colour, std::array<char, 8>& buffer) {
    std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X", colour.r, colour.g, colour.b);
    // The buffer holds seven characters plus the terminator that snprintf writes, and the view
    // leaves the terminator out.
    return {buffer.data(), 7};
}

namespace {

// WCAG 2 relative luminance: sRGB channels linearised, weighted 0.2126,
// 0.7152, 0.0722.
double Luminance(Rgb c) {
    auto linear = [](std::uint8_t channel) {
        const double s = channel / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

} // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // Adding 0.05 to both luminances keeps the ratio finite for black: white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ampsupply
