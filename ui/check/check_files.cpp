#include "check_files.h"

#include "check_look.h"
#include "check_window_interface.h"
#include "report/file_messages.h"
#include "report/safe_file.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QWidget>

#include <algorithm>
#include <cmath>

using namespace ampsupply;

namespace {

// A chart is saved at a size where its title and every legend entry are
// whole: the window may show it narrower, eliding them. Other widgets as
// they are.
QSize PictureSize(const QWidget& widget) {
    const auto* view = qobject_cast<const QChartView*>(&widget);
    if (!view)
        return widget.size();
    const QChart* chart = view->chart();
    constexpr int kMargins = 80; // the chart's margins and the axes' labels
    int width = QFontMetrics(chart->titleFont()).horizontalAdvance(chart->title()) + kMargins;
    // Wide enough for the legend's full names (a chart short of room shows
    // short ones).
    const int entries =
        static_cast<int>(std::ceil(LegendRowWidth(*chart) / kLegendShare)) + kMargins;
    width = std::max({widget.width(), width, entries});
    constexpr int kLeastHeight = 480;
    return {width, std::max(widget.height(), kLeastHeight)};
}

// Renders the widget at its picture size, and gives it back its own.
template <typename Paint> void AtPictureSize(QWidget& widget, Paint paint) {
    const QSize shown = widget.size();
    const QSize picture = PictureSize(widget);
    if (picture != shown)
        widget.resize(picture);
    paint(picture);
    if (picture != shown)
        widget.resize(shown);
}

} // namespace

QByteArray PngOf(QWidget& widget) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    AtPictureSize(widget, [&](QSize) { widget.grab().toImage().save(&buffer, "PNG"); });
    return bytes;
}

QByteArray SvgOf(QWidget& widget, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    AtPictureSize(widget, [&](QSize size) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        svg.setDescription(QStringLiteral("AmpSupply"));
        QPainter painter(&svg);
        widget.render(&painter);
        painter.end();
    });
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
        host.ShowErrorBox(QString::fromStdString(NotSavedMessage(path.toStdString(), e.error())));
    }
}
