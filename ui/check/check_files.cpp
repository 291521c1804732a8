#include "check_files.h"

#include "check_window_interface.h"
#include "report/file_errors.h"
#include "report/safe_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QWidget>

#include <charconv>
#include <utility>
#include <vector>

using namespace ampsupply;

namespace {

// Shortest text that reads back as the same double, always with ".".
void AppendNumber(std::string& out, double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

} // namespace

std::string WaveformsCsv(const Waveforms& w) {
    const std::pair<const char*, const std::vector<double>*> columns[] = {
        {"t_s", &w.t_s},
        {"rail_plus_V", &w.rail_plus_V},
        {"rail_minus_V", &w.rail_minus_V},
        {"secondary_A", &w.secondary_A},
        {"diode_A", &w.diode_A},
        {"capacitor_A", &w.capacitor_A},
        {"load_A", &w.load_A},
    };
    std::string csv;
    csv.reserve(w.t_s.size() * 7 * 20 + 100);
    for (const auto& [name, values] : columns) {
        if (values != &w.t_s)
            csv += ',';
        csv += name;
    }
    csv += "\r\n";
    for (std::size_t i = 0; i < w.t_s.size(); ++i) {
        for (const auto& [name, values] : columns) {
            if (values != &w.t_s)
                csv += ',';
            AppendNumber(csv, (*values)[i]);
        }
        csv += "\r\n";
    }
    return csv;
}

QByteArray PngOf(QWidget& widget) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    widget.grab().toImage().save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgOf(QWidget& widget, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(widget.size());
    svg.setViewBox(QRect(QPoint(0, 0), widget.size()));
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("AmpSupply"));
    QPainter painter(&svg);
    widget.render(&painter);
    painter.end();
    return bytes;
}

void SaveAs(CheckWindowHost& host, QWidget* parent, const SaveRequest& request,
            const std::function<std::string()>& bytes) {
    const QString path =
        host.ChooseSaveFile(parent, request.caption, request.suggestedName, request.filter);
    if (path.isEmpty())
        return;
    try {
        ReplaceFile(QFile::encodeName(path).toStdString(), bytes());
    } catch (const SafeFileError& e) {
        host.ShowErrorBox(QStringLiteral("Cannot save file \"%1\". %2")
                              .arg(QFileInfo(path).absoluteFilePath(),
                                   QString::fromStdString(ReportIoError(e.error()).what())));
    }
}
