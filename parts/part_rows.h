#pragma once

#include "catalog/source.h"
#include "part_kinds.h"
#include "parts_stage.h"
#include "sim/figure_rows.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The parts as every front end shows them: one row per kind of part (its
// value, how many, where its figures come from, and its verdict), the
// columns they stand in, the bill of materials as CSV, and the design's
// check beside the check with the parts. The parts window, the page (through
// its module), the printed page and the command line present these rows.
namespace ampsupply {

struct ShownPart {
    const PartKindRow* kind;
    std::string value;  // "80 VA, 2 x 25 V, primary 230 V"
    int quantity;       // 0: none (no soft start)
    std::string source; // "Sensitron KBPC15, 25, 35S(-G) (maker's sheet)"
    std::string verdict_en;
    std::string verdict_ru;
    bool warned; // a warning of the part: the verdict gives them
    bool chosen; // replaced by the user
};

std::vector<ShownPart> ShownParts(const PartsOutcome& outcome, char decimal_separator);

// "OK: covers 67.9 VA / норма: ..." or "⚠ <en> / <ru>".
std::string Verdict(const ShownPart& part);

struct PartColumn {
    std::string_view key; // the CSV's header
    std::string_view caption_en;
    std::string_view caption_ru;
};
// clang-format off
inline constexpr std::array<PartColumn, 6> PartColumns{{
    {"part", "Part", "Деталь"},
    {"designator", "Ref.", "Поз."},
    {"value", "Value", "Значение"},
    {"quantity", "Qty", "Кол."},
    {"source", "Source", "Источник"},
    {"verdict", "Verdict", "Оценка"},
}};
// clang-format on

// A row's cell by column, as the tables show it (the part's caption in both
// languages, the verdict as Verdict gives it).
std::string Cell(const ShownPart& part, const PartColumn& column);

// The bill of materials for a spreadsheet: a header of PartColumns' keys,
// then one line per part to buy (quantity above 0) with English texts, "."
// decimals, fields quoted where they hold a comma or a quote; CR LF after
// each line.
std::string PartsCsv(const PartsOutcome& outcome);

// "Sensitron KBPC15, 25, 35S(-G) (maker's sheet)"
std::string SourceText(const Source& source);

// Each figure of the check: the design's own and the one with the parts
// (the + arm's, or the whole supply's), the latter marked where it raised a
// warning.
struct ComparedFigure {
    const CheckFigureRow* row;
    std::string design;
    std::string parts;
    const CheckWarning* warning; // in the outcome's check; nullptr: none
};
std::vector<ComparedFigure> ComparedFigures(const PartsOutcome& outcome, char decimal_separator);

} // namespace ampsupply
