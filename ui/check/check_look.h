#pragma once

#include "sim/shown_figures.h"

#include <QColor>
#include <QPen>
#include <QString>

#include <cstddef>

class QAbstractAxis;
class QChart;
class QChartView;
class QComboBox;
class QValueAxis;
class QWidget;

// Colours and marks of the check window that must read on light and dark
// palettes alike: a warning is a colour and a text mark together.

// The core's mark (shown_figures.h), for the window's own texts.
inline const QString kWarningSign =
    QString::fromUtf8(ampsupply::kWarningMark.data(), ampsupply::kWarningMark.size());

struct WarningColours {
    QColor background;
    QColor text;
};

// For the widget's palette: dark red on pale red, or pale on dark red.
WarningColours WarningColoursFor(const QWidget& widget);

// True when the widget's window background is dark.
bool DarkPalette(const QWidget& widget);

// What both charts share: reached by Tab and the mouse, a visible frame in
// the palette's highlight colour while focused, the chart theme of the
// palette (light or dark) and numbers in the locale's form.
void SetUpChartView(QChartView& view);

// The pen of a curve from the core's palette (sim/curve_palette.h): slot is
// its place among its chart's drawn curves, nth its place among the curves
// read against the same axis.
QPen CurvePen(std::size_t slot, std::size_t nth, bool dark, double width = 1.5);

// An axis's numbers and title in the colour of the first curve read against
// it, so that they are read as that curve's (its line stays the theme's).
void ColourAxis(QAbstractAxis& axis, const QColor& colour);

// Ticks every 1, 2 or 5 × 10ⁿ over the axis's range, about `target` of them,
// anchored at zero; the labels with as many decimals as the step needs.
void SetNiceTicks(QValueAxis& axis, int target = 8);

// The chart's title, legend and axes in the window's font (a saved SVG names
// it, not the chart theme's own), the title in bold.
void UseWindowFont(QChartView& view);

// The width a chart's legend needs to give its visible entries' full names
// (their series' names) in one row: each entry its marker, the gaps beside
// it and its text. A legend shorter than this cuts them.
double LegendRowWidth(const QChart& chart);
// The share of a chart's width its legend's row may take (the rest: the
// chart's margins).
inline constexpr double kLegendShare = 0.9;

// A list whose bilingual entries are long: the closed list as wide as about
// 24 characters (the entry elided), the open list as wide as its longest
// entry, so that one long entry does not widen the window past a small
// screen.
void NarrowList(QComboBox& list);
