#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Colours and marks of the check window that must read on light and dark
// palettes alike: a warning is a colour and a text mark together.

inline const QString kWarningMark = QStringLiteral("⚠");

struct WarningColours {
    QColor background;
    QColor text;
};

// For the widget's palette: dark red on pale red, or pale on dark red.
WarningColours WarningColoursFor(const QWidget& widget);

// True when the widget's window background is dark.
bool DarkPalette(const QWidget& widget);

// A visible frame around a focused chart, in the palette's highlight colour.
void ShowFocusFrame(QWidget& chartView);
