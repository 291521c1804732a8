#include "check_files.h"

#include "check_window_interface.h"
#include "report/file_messages.h"
#include "report/safe_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgGenerator>
#include <QWidget>

using namespace ampsupply;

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
        host.ShowErrorBox(QString::fromStdString(NotSavedMessage(path.toStdString(), e.error())));
    }
}
