#pragma once

#include "check.h"

#include <span>
#include <string_view>

namespace ampsupply {

// One row per figure of a check: its JSON key, its captions and unit as the
// windows and the command line show them, and where it lives in CheckFigures.
struct FigureRow {
    std::string_view key;        // "ripple_pp_V", as in the JSON output
    std::string_view caption_en; // "Ripple, peak to peak"
    std::string_view caption_ru; // "Пульсации, размах"
    std::string_view unit;       // "V"; empty for a ratio
    double CheckFigures::*value;
};

// In the order of the members of CheckFigures.
std::span<const FigureRow> FigureRows();

// Calls f(key, value) for every figure, in the table's order.
template <class F> void ForEachFigure(const CheckFigures& figures, F&& f) {
    for (const FigureRow& row : FigureRows())
        f(row.key.data(), figures.*row.value);
}

} // namespace ampsupply
