#pragma once

#include "calc/number_rules.h"
#include "check.h"
#include "measurements.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ampsupply {

// The check's figures: one row per figure of CheckFigures, in the order of
// its members; a new figure is a new member and a new row. A figure that
// each arm has on its own names its member of ArmFigures (arm), so that both
// arms are shown (the + arm's value is the figure itself); arm nullptr marks
// a figure of the whole supply, shown once across both. The front ends show
// these rows through shown_figures.h.
struct CheckFigureRow {
    std::string_view key; // as ForEachFigure and the JSON name it
    std::string_view caption_en;
    std::string_view caption_ru;
    std::string_view unit; // of the shown value
    double scale;          // shown value = figure * scale
    double CheckFigures::*figure;
    double ArmFigures::*arm;  // nullptr: a figure of the whole supply
    std::string_view warning; // code of the warning this figure raises; empty: none
    // The load a figure belongs to (the check computes it under that load
    // alone); none: every load's.
    std::optional<LoadKind> load = std::nullopt;
};

// Whether the row has a figure under the check's load.
inline bool FigureApplies(const CheckFigureRow& row, LoadKind load) {
    return !row.load || *row.load == load;
}

std::span<const CheckFigureRow> CheckFigureRows();

// The figure table's columns, as every front end heads them: the figure,
// the value of each arm (one value across both for a figure of the whole
// supply) and the unit.
struct FigureColumn {
    std::string_view en, ru;
};
inline constexpr std::array<FigureColumn, 4> kFigureColumns{{
    {"Figure", "Показатель"},
    {"+ arm", "Плечо +"},
    {"− arm", "Плечо −"},
    {"Unit", "Ед."},
}};

// The four transformer figures a builder meets, one sentence each on what it
// means and which one sizes the transformer: the check's load and thermal
// load (keys of CheckFigureRows), the rating the design chose ("rating") and
// the results window's VA ("results_VA"). Read by the figures' tooltips and
// written on the method page.
struct FigureNote {
    std::string_view key;
    std::string_view en;
    std::string_view ru;
};
std::span<const FigureNote> TransformerFigureNotes();
// The note of a figure; nullptr when it has none.
const FigureNote* NoteOf(std::string_view key);

// Calls f(key, value) for every figure in the table's order, with the
// figure itself (not scaled for showing), as the JSON output names them.
template <class F> void ForEachFigure(const CheckFigures& figures, F&& f) {
    for (const CheckFigureRow& row : CheckFigureRows())
        f(row.key.data(), figures.*row.figure);
}

} // namespace ampsupply
