/*
 * Helpers that give the check window's charts and lists a look that reads on light and dark
 * palettes. The palette's window lightness decides the warning colours, the chart theme and the
 * chart background. Curve pens come from the core's colour and dash tables. Axis ticks get round
 * steps, and legend width is measured for picture saving. Each function acts only on the widget it
 * is given, with no shared state.
 */
#include "check_look.h"

#include "sim/curve_palette.h"

#include <QAbstractItemView>
#include <QAbstractSeries>
#include <QChartView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QPalette>
#include <QStyle>
#include <QValueAxis>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// Converts the core's Rgb to an opaque QColor.
QColor ToQColor(ampsupply::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

bool DarkPalette(const QWidget& widget) {
    // QColor lightness runs from 0 to 255, so a window background below the midpoint counts as
    // dark.
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

WarningColours WarningColoursFor(const QWidget& widget) {
    // Gives one of two fixed pairs, chosen only by the widget's palette, so a warning keeps its
    // contrast when the palette is dark.
    if (DarkPalette(widget))
        return {QColor(0x6B, 0x12, 0x12), QColor(0xFF, 0xD6, 0xD6)};
    return {QColor(0xFF, 0xD9, 0xD9), QColor(0x8B, 0x00, 0x00)};
}

void SetUpChartView(QChartView& view) {
    view.setFocusPolicy(Qt::StrongFocus);
    // The unfocused border is transparent but just as wide as the focus border, so the chart does
    // not shift when focus arrives.
    view.setStyleSheet(
        QStringLiteral("QGraphicsView { border: 2px solid transparent; }"
                       "QGraphicsView:focus { border: 2px solid palette(highlight); }"));
    const bool dark = DarkPalette(view);
    view.chart()->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    // A plain background of the palette's known colour: the curves' contrast
    // is computed against it.
    const QColor background =
        ToQColor(dark ? ampsupply::kDarkChartBackground : ampsupply::kLightChartBackground);
    // Set after the theme, which brings its own background.
    view.chart()->setBackgroundBrush(background);
    // With the plot area unpainted, the curves lie directly on the known background their contrast
    // was computed for.
    view.chart()->setPlotAreaBackgroundVisible(false);
    // Axis numbers use the locale's decimal separator.
    view.chart()->setLocalizeNumbers(true);
}

QPen CurvePen(std::size_t slot, std::size_t nth, bool dark, double width) {
    // The slot picks the colour and nth picks the dash pattern, so two curves sharing an axis also
    // differ by dash.
    const ampsupply::CurveColour& colour = ampsupply::CurveColourOf(slot);
    QPen pen(ToQColor(dark ? colour.dark : colour.light), width);
    const std::span<const double> dashes = ampsupply::DashesOf(ampsupply::CurvePatternOf(nth));
    // An empty pattern leaves the pen solid.
    if (!dashes.empty())
        pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return pen;
}

void ColourAxis(QAbstractAxis& axis, const QColor& colour) {
    axis.setLabelsColor(colour);
    axis.setTitleBrush(colour);
}

void SetNiceTicks(QValueAxis& axis, int target) {
    const double span = axis.max() - axis.min();
    // A zero, negative, NaN or infinite span leaves the axis's existing ticks untouched.
    if (!(span > 0) || !std::isfinite(span))
        return;
    // The smallest step of 1, 2 or 5 × 10ⁿ that gives at most `target` intervals.
    const double raw = span / target;
    // Example with the range 0 to 37 and a target of 8: raw is 4.625 and decade is 1. The
    // mantissas 1 and 2 fall short and 5 does not, so the step is 5. A raw of 7 passes every
    // mantissa and keeps the step of 10.
    const double decade = std::pow(10, std::floor(std::log10(raw)));
    double step = 10 * decade;
    for (const double mantissa : {1.0, 2.0, 5.0})
        if (mantissa * decade >= raw) {
            step = mantissa * decade;
            break;
        }
    // A step of 5 gives 0 decimals and 0.05 gives 2. The small nudge keeps a power of ten whose
    // logarithm lands just below an integer from taking one decimal too many.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    axis.setTickType(QValueAxis::TicksDynamic);
    // Anchoring at zero puts the ticks on multiples of the step, such as -10, -5, 0, 5.
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

double LegendRowWidth(const QChart& chart) {
    const QFontMetricsF metrics(chart.legend()->font());
    double width = 0;
    for (QLegendMarker* marker : chart.legend()->markers())
        if (marker->isVisible())
            width += metrics.horizontalAdvance(marker->series()->name()) + 2.5 * metrics.height();
    return width;
}

void UseWindowFont(QChartView& view) {
    QChart& chart = *view.chart();
    const QFont font = view.font();
    QFont bold = font;
    bold.setBold(true);
    chart.setTitleFont(bold);
    chart.legend()->setFont(font);
    // Only axes already attached get the font, so this is called after the chart's axes are added.
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
}

void NarrowList(QComboBox& list) {
    constexpr int kShownCharacters = 24;
    list.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list.setMinimumContentsLength(kShownCharacters);
    QAbstractItemView* view = list.view();
    // The open list's width is the widest entry plus the frame on both sides and a scroll bar's
    // width.
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The whole entry for a pointer resting on the elided one.
    const auto tip = [&list] { list.setToolTip(list.currentText()); };
    tip();
    // The tip follows each new choice; the list is the connection's context, so the connection
    // ends with it.
    QObject::connect(&list, &QComboBox::currentIndexChanged, &list, tip);
}
