#include "check_look.h"

#include <QChartView>
#include <QPalette>
#include <QWidget>

bool DarkPalette(const QWidget& widget) {
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

WarningColours WarningColoursFor(const QWidget& widget) {
    if (DarkPalette(widget))
        return {QColor(0x6B, 0x12, 0x12), QColor(0xFF, 0xD6, 0xD6)};
    return {QColor(0xFF, 0xD9, 0xD9), QColor(0x8B, 0x00, 0x00)};
}

void SetUpChartView(QChartView& view) {
    view.setFocusPolicy(Qt::StrongFocus);
    view.setStyleSheet(
        QStringLiteral("QGraphicsView { border: 2px solid transparent; }"
                       "QGraphicsView:focus { border: 2px solid palette(highlight); }"));
    view.chart()->setTheme(DarkPalette(view) ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    view.chart()->setLocalizeNumbers(true);
}
