#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

class CheckWindowHost;
class QWidget;

// The files the check window writes, each through the program's safe save.

// A widget's picture as PNG, and as SVG with a title.
QByteArray PngOf(QWidget& widget);
QByteArray SvgOf(QWidget& widget, const QString& title);

// A save as the user asks for it: the host asks for the file (with the
// suggested name in the working folder), then the bytes are made and
// written by the safe save, which keeps an earlier file whole on failure.
// A failure shows the error box with the file's name and the system's
// reason, as every save but the report's and the help file's says it.
struct SaveRequest {
    QString caption;       // of the file question
    QString suggestedName; // "waveforms.csv"
    QString filter;        // "CSV (*.csv)"
};
void SaveAs(CheckWindowHost& host, QWidget* parent, const SaveRequest& request,
            const std::function<std::string()>& bytes);
