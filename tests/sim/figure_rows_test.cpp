// The figures' rows: every figure once, each arm's value from the
// arm, each warning shown beside the figure that raises it.

#include "sim/figure_rows.h"
#include "sim/shown_figures.h"
#include "sim/waveform_curves.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ampsupply {
namespace {

// Each member of CheckFigures has exactly one row: a figure added without
// a row would be missing from every front end and from the JSON.
TEST(CheckFigureRows, EveryFigureOnce) {
    std::vector<double CheckFigures::*> members;
    std::set<std::string_view> keys;
    for (const CheckFigureRow& row : CheckFigureRows()) {
        EXPECT_EQ(std::find(members.begin(), members.end(), row.figure), members.end()) << row.key;
        members.push_back(row.figure);
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
    }
    EXPECT_EQ(members.size(), sizeof(CheckFigures) / sizeof(double));
}

// Three checks that raise every warning between them.
std::vector<CheckOutcome> WarnedChecks() {
    CheckParameters stiff;
    stiff.winding_resistance_ohm = 0.01;
    stiff.leakage_uH = 1;
    stiff.soft_start_resistance_ohm = 4.7; // too small to spare the fuse
    CheckParameters firm;
    firm.winding_resistance_ohm = 0.02;
    const ApplyFields amplifier({"100", "2", "4", "100", "4", "0"}, 0, 0);
    return {RunCheck(Example1(), CheckParameters{}), RunCheck(Example1(), stiff),
            RunCheck(SolvedDesign(amplifier, "1000", "35"), firm)};
}

TEST(CheckFigureRows, MembersAndWarningsMatchTheCheck) {
    std::set<std::string_view> raised;
    for (const CheckOutcome& out : WarnedChecks()) {
        ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
        for (const CheckFigureRow& row : CheckFigureRows()) {
            // Each figure read through its row is the one ForEachFigure names.
            ForEachFigure(out.figures, [&](const char* key, double value) {
                if (row.key == key) {
                    EXPECT_EQ(out.figures.*row.figure, value) << key;
                }
            });
            if (row.arm) {
                EXPECT_EQ(out.steady.plus.*row.arm, out.figures.*row.figure) << row.key;
            }
        }
        for (const CheckWarning& warning : out.warnings) {
            int rows = 0;
            for (const CheckFigureRow& row : CheckFigureRows())
                if (row.warning == warning.code) {
                    ++rows;
                    raised.insert(row.warning);
                    EXPECT_EQ(out.figures.*row.figure, warning.value) << warning.code;
                }
            EXPECT_EQ(rows, 1) << warning.code;
        }
    }
    for (const CheckFigureRow& row : CheckFigureRows())
        EXPECT_TRUE(row.warning.empty() || raised.count(row.warning)) << row.warning;
}

// About three significant digits, never an exponent, and no "-0".
TEST(FigureText, AboutThreeDigits) {
    const struct {
        double value;
        char separator;
        const char* shown;
    } cases[] = {
        {52.349, '.', "52.3"},  {0.047149, '.', "0.0471"}, {1250.4, '.', "1250"},
        {-34.06, ',', "-34,1"}, {0.00000012, '.', "0"},    {-0.0000001, '.', "0"},
        {0, '.', "0"},          {std::nan(""), '.', "?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FigureText(c.value, c.separator), c.shown) << c.value;
}

// The shown rows: both arms where each has its own, one value across the
// supply otherwise, scaled, and marked exactly where the row's warning was
// raised.
TEST(ShownFigures, ArmsScaleAndMarks) {
    CheckOutcome outcome;
    outcome.steady.plus.capacitor_rms_A = 4.567;
    outcome.steady.minus.capacitor_rms_A = 4.501;
    outcome.figures.clipping_share = 0.0386;
    outcome.figures.fuse_A = 2.5;
    outcome.warnings = {{"cap_ripple", 4.567, 3, {}, {}}};
    const std::vector<ShownFigure> shown = ShownFigures(outcome, ',');
    ASSERT_EQ(shown.size(), CheckFigureRows().size());
    for (const ShownFigure& figure : shown) {
        EXPECT_EQ(figure.minus.has_value(), figure.row->arm != nullptr) << figure.row->key;
        EXPECT_EQ(figure.warning != nullptr, figure.row->warning == "cap_ripple")
            << figure.row->key;
        if (figure.row->key == "capacitor_rms_A") {
            EXPECT_EQ(Marked(figure, figure.plus), "⚠ 4,57");
            EXPECT_EQ(Marked(figure, *figure.minus), "⚠ 4,50");
        } else if (figure.row->key == "clipping_share") {
            EXPECT_EQ(Marked(figure, figure.plus), "3,86"); // a share shown in %
        } else if (figure.row->key == "fuse_A") {
            EXPECT_EQ(figure.plus, "2,50");
        }
    }
}

// A file's numbers read back exactly and never take an exponent, which a
// spreadsheet of another locale might misread.
TEST(WaveformsCsv, KeysThenExactNumbersWithoutExponent) {
    Waveforms w;
    w.t_s = {0.00001};
    for (const WaveformCurve& curve : WaveformCurves)
        (w.*curve.values) = {-1.0 / 3};
    w.load_A = {1e21};
    EXPECT_EQ(WaveformsCsv(w),
              "t_s,rail_plus_V,rail_minus_V,secondary_A,diode_A,capacitor_A,load_A\r\n"
              "0.00001,-0.3333333333333333,-0.3333333333333333,-0.3333333333333333,"
              "-0.3333333333333333,-0.3333333333333333,1000000000000000000000\r\n");
    EXPECT_EQ(WaveformReadout(w, 0, ',', WaveAxis::Volts),
              "t = 0,00001 s · U+ -0,333 V · U− -0,333 V");
}

// The transformer figures a builder meets, each said in one sentence on the
// method page as in the figures' tooltips; no caption names an internal name.
TEST(FigureNotes, TransformerFiguresOnTheMethodPage) {
    std::ifstream file(METHOD_PAGE_PATH);
    ASSERT_TRUE(file) << METHOD_PAGE_PATH;
    std::stringstream page;
    page << file.rdbuf();
    ASSERT_EQ(TransformerFigureNotes().size(), 4u);
    for (const FigureNote& note : TransformerFigureNotes()) {
        EXPECT_NE(page.str().find(note.en), std::string::npos) << note.key;
        EXPECT_NE(page.str().find(note.ru), std::string::npos) << note.key;
    }
    EXPECT_NE(NoteOf("transformer_VA"), nullptr);
    EXPECT_NE(NoteOf("transformer_thermal_VA"), nullptr);
    EXPECT_EQ(NoteOf("rail_mean_V"), nullptr);
    for (const CheckFigureRow& row : CheckFigureRows()) {
        EXPECT_EQ(row.caption_en.find("PoutSine"), std::string_view::npos) << row.key;
        EXPECT_EQ(row.caption_ru.find("PoutSine"), std::string_view::npos) << row.key;
    }
}

} // namespace
} // namespace ampsupply
