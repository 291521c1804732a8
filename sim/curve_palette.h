#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The colours and line patterns of the curves on every chart (the check
// window's, its saved pictures, the web page's): the n-th drawn row of a
// curve table takes slot n, so a new row gets its own colour without a
// change here, and a curve keeps its slot in both themes.
namespace ampsupply {

struct Rgb {
    std::uint8_t r, g, b;
};

struct CurveColour {
    Rgb light; // on kLightChartBackground
    Rgb dark;  // on kDarkChartBackground
};

// The backgrounds the charts are drawn on: the colours below keep a WCAG
// contrast of at least 3:1 (graphical objects) against them.
inline constexpr Rgb kLightChartBackground{0xFF, 0xFF, 0xFF};
inline constexpr Rgb kDarkChartBackground{0x2E, 0x30, 0x3A};

// The Okabe–Ito palette (M. Okabe, K. Ito, "Color Universal Design (CUD):
// How to make figures and presentations that are friendly to colorblind
// people", 2008), told apart with every common colour-vision deficiency.
// On white its orange, sky blue and yellow fall below 3:1, so the light
// theme takes the palette's black and darker shades of orange and sky blue
// there; on the dark background blue is too dark and takes sky blue.
// clang-format off
inline constexpr std::array<CurveColour, 7> CurveColours{{
    {{0x00, 0x72, 0xB2}, {0x56, 0xB4, 0xE9}}, // blue / sky blue
    {{0xD5, 0x5E, 0x00}, {0xD5, 0x5E, 0x00}}, // vermillion
    {{0x00, 0x9E, 0x73}, {0x00, 0x9E, 0x73}}, // bluish green
    {{0xCC, 0x79, 0xA7}, {0xCC, 0x79, 0xA7}}, // reddish purple
    {{0x00, 0x00, 0x00}, {0xF0, 0xE4, 0x42}}, // black / yellow
    {{0x9E, 0x6C, 0x00}, {0xE6, 0x9F, 0x00}}, // orange, darkened on white
    {{0x66, 0x66, 0x66}, {0xBB, 0xBB, 0xBB}}, // grey
}};
// clang-format on

// The line of the n-th curve drawn against one axis: the first solid, the
// next ones dashed or dotted, so that a curve drawn over another (a diode's
// current over the capacitor's while it charges) leaves both visible.
enum class CurvePattern : std::uint8_t { Solid, Dash, Dot, DashDot };

// Slot n's colour (past the table's end the colours repeat).
const CurveColour& CurveColourOf(std::size_t slot);
CurvePattern CurvePatternOf(std::size_t nth_on_axis);

// A pattern's dashes and gaps, alternately, in widths of the line (empty:
// solid): Qt's QPen::setDashPattern takes them so, the page's dygraphs
// (strokePattern, in pixels) times its line's width.
std::span<const double> DashesOf(CurvePattern pattern);

// Where a drawn curve stands on its chart: its colour's slot is its place
// among the chart's drawn curves, its pattern's its place among the drawn
// curves read against the same axis.
struct CurvePlace {
    std::size_t slot;
    std::size_t nth_on_axis;
};

// "#0072B2": a colour for SVG, HTML and JSON.
std::string_view HexOf(Rgb colour, std::array<char, 8>& buffer);

// WCAG 2 contrast ratio of two colours (1 to 21).
double ContrastRatio(Rgb a, Rgb b);

} // namespace ampsupply
