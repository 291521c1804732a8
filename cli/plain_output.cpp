#include "plain_output.h"

#include "calc/number_text.h"
#include "calc/result_rows.h"

#include <ostream>
#include <string>
#include <string_view>

namespace ampsupply::cli {

namespace {

// The same banner the main window raises when a stage clamps a field.
constexpr std::string_view OutOfRangeBanner = "Datas out of range / Значения выходят из диапазона";

constexpr std::size_t CaptionWidth = 30;

// "  caption:   value", the values in one column so a list of them scans easily.
void Line(std::ostream& out, std::string_view caption, std::string_view value) {
    // "C1 = C2 =" already ends in its sign, as in the results window.
    std::string padded = "  " + std::string(caption) + (caption.ends_with('=') ? "" : ":");
    if (padded.size() < CaptionWidth)
        padded.resize(CaptionWidth, ' ');
    else
        padded += ' ';
    out << padded << value << '\n';
}

std::string RowText(std::string_view text) {
    return text.empty() ? "(no row selected)" : std::string(text);
}

void PrintRecommendations(const Run& run, const CliOptions& o, std::ostream& out) {
    const ApplyOutcome& a = *run.apply.outcome;
    out << "Amplifier\n";
    // Without a row the purpose takes the first row's coefficients.
    const int purpose = o.purposeRow;
    Line(out, "Purpose",
         purpose == -1 ? "(no row selected, as " + std::string(PurposeRows[0].text) + ")"
                       : RowText(PurposeText(purpose)));
    Line(out, "Signal", RowText(SignalKindText(o.signalRow)));
    out << "Recommendations\n";
    Line(out, "Usource ref, V", a.Label1);
    Line(out, "Suggested Usource real, V", a.Edit9);
    Line(out, "Cf ref, uF", a.Label10);
}

// Grouped as the results window groups them, the supply's voltage first.
void PrintResults(const Run& run, const CliOptions& o, std::ostream& out) {
    const ResultTexts& t = run.calculate->outcome->texts;
    for (const ResultGroupRow& group : ResultGroupRows) {
        out << group.titleEn << '\n';
        if (group.group == ResultGroup::Supply)
            Line(out, InfoOf(Field::UsourceReal).captionEn,
                 FloatToStr(run.design.UsourceReal, o.Format()) +
                     (run.usourceSuggested ? " (suggested)" : ""));
        for (const ResultRow& row : ResultRows)
            if (row.group == group.group)
                Line(out, CaptionWithUnit(row), t.*row.text);
    }
}

// Says why a stage stopped; returns false when it did not stop. An error a
// field's text raised names where that text came from, before the error
// box's text.
template <class Outcome>
bool PrintStop(const StageRun<Outcome>& stage, const Run& run, const CliOptions& o,
               std::ostream& err) {
    if (!stage.outcome) {
        if (run.errorField)
            err << TextOrigin(*run.errorField, o) << ": ";
        err << stage.error << '\n';
        return true;
    }
    switch (stage.outcome->status) {
    case StageStatus::Incomplete:
        err << (run.emptyFields.size() == 1 ? "Incomplete: empty field: "
                                            : "Incomplete: empty fields: ");
        for (std::size_t i = 0; i < run.emptyFields.size(); ++i)
            err << (i ? ", " : "") << Named(run.emptyFields[i]);
        err << '\n';
        return true;
    case StageStatus::Rejected: {
        const FieldClamp& c = stage.outcome->clamp;
        err << OutOfRangeBanner << '\n'
            << TextOrigin(c.field, o)
            << ": the value is out of range; the nearest accepted value is " << c.text << '\n';
        return true;
    }
    case StageStatus::NoOperatingPoint:
        err << "No operating point: the supply has no working point for this design, "
               "so nothing was calculated\n";
        return true;
    case StageStatus::Accepted:
    case StageStatus::Solved:
        break;
    }
    return false;
}

} // namespace

void PrintPlain(const Run& run, const CliOptions& o, std::ostream& out, std::ostream& err) {
    if (PrintStop(run.apply, run, o, err)) {
        // Most often a first try without the amplifier's options.
        if (run.apply.outcome && run.apply.outcome->status == StageStatus::Incomplete)
            err << "Run with --help for more information.\n";
        return;
    }
    PrintRecommendations(run, o, out);
    if (!run.calculate) {
        err << "Note: give --cf (and --usource for another voltage) to calculate the supply\n";
        return;
    }
    if (!PrintStop(*run.calculate, run, o, err))
        PrintResults(run, o, out);
}

} // namespace ampsupply::cli
