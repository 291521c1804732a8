#pragma once

#include "check.h"
#include "figure_rows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The check's figures as every front end shows them: one row per row of
// CheckFigureRows, its values as texts (FigureText) and the warning it
// raised. The check window's table, the printed page, the web page (through
// its module) and the command line present these rows; none of them picks
// a figure, scales it or matches a warning itself.
namespace ampsupply {

// What marks a figure that raised a warning, and each warning.
inline constexpr std::string_view kWarningMark = "⚠";

struct ShownFigure {
    const CheckFigureRow* row;
    std::string plus;                 // the + arm's value, or the whole supply's
    std::optional<std::string> minus; // the - arm's; none for a figure of the whole supply
    const CheckWarning* warning;      // the warning it raised (in the outcome); nullptr: none
    // False for a figure of another load (figure_rows.h): its texts are a dash,
    // and the front ends leave it out (a table of fixed rows hides it).
    bool applies = true;
};

// What a figure of another load shows.
inline constexpr std::string_view kNotApplicable = "—";

// The rows of a completed check, in the table's order.
std::vector<ShownFigure> ShownFigures(const CheckOutcome& outcome, char decimal_separator);

// A value as its row shows it: "⚠ 64.3" when the figure raised a warning.
std::string Marked(const ShownFigure& figure, const std::string& text);

// What leads each warning in a list of them, and a whole line:
// "⚠ WARNING / ВНИМАНИЕ: <en> / <ru>" (TextOf, in the shown number format).
inline constexpr std::string_view kWarningLead = "⚠ WARNING / ВНИМАНИЕ: ";
std::string WarningLine(const CheckWarning& warning, char decimal_separator);
// Where room is short (the printed page, which has the check's heading
// above): "⚠ <en> / <ru>".
std::string ShortWarningLine(const CheckWarning& warning, char decimal_separator);

// What stands in place of the list when the check raised none, in each
// language and as one line ("No warnings / Предупреждений нет").
inline constexpr std::string_view kNoWarningsEn = "No warnings";
inline constexpr std::string_view kNoWarningsRu = "Предупреждений нет";
std::string NoWarningsLine();

// What stands in place of the results of a check or a sweep that was
// cancelled, in each language.
inline constexpr std::string_view kCancelledEn = "Cancelled: no results";
inline constexpr std::string_view kCancelledRu = "Прервано: результатов нет";

// How long a check or a sweep runs before its progress and Cancel show:
// a run quicker than this never flashes them.
inline constexpr int kShowProgressAfter_ms = 100;

} // namespace ampsupply
