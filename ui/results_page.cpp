#include "results_page.h"

#include "look.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// A4 portrait with 15 mm margins: 180 x 267 mm to paint on.
constexpr double PageWidthMm = 180;
constexpr double PageHeightMm = 267;

// Lengths on the page are in millimetres; Mm turns them into device units.
// Fonts are in points, which the painter maps on any device by itself.
class Page {
public:
    Page(QPainter& painter, double dotsPerMm) : painter_(painter), dotsPerMm_(dotsPerMm) {}

    double Mm(double mm) const { return mm * dotsPerMm_; }

    QFont Font(double points, bool bold = false) const {
        QFont font = SansFont(11, bold);
        font.setPointSizeF(points);
        return font;
    }

    // Height in millimetres of a line in font.
    double LineMm(const QFont& font) const {
        return QFontMetricsF(font, painter_.device()).lineSpacing() / dotsPerMm_;
    }
    double WidthMm(const QFont& font, const QString& text) const {
        return QFontMetricsF(font, painter_.device()).horizontalAdvance(text) / dotsPerMm_;
    }

    void Text(double xMm, double yMm, double widthMm, const QFont& font, const QString& text,
              Qt::Alignment align = Qt::AlignLeft) {
        painter_.setFont(font);
        painter_.drawText(QRectF(Mm(xMm), Mm(yMm), Mm(widthMm), Mm(LineMm(font))),
                          align | Qt::AlignTop | Qt::TextSingleLine, text);
    }

    // Text broken into lines at blanks to fit the width; returns its height.
    double Wrapped(double xMm, double yMm, double widthMm, const QFont& font, const QString& text) {
        const QRectF area(Mm(xMm), Mm(yMm), Mm(widthMm), Mm(PageHeightMm));
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        painter_.setFont(font);
        const QRectF used = QFontMetricsF(font, painter_.device()).boundingRect(area, flags, text);
        painter_.drawText(area, flags, text);
        return used.height() / dotsPerMm_;
    }

    // A section at x, y in a column of width; returns its bottom. A row's
    // value stands at the column's right edge, or on a line of its own when
    // it would meet the caption; a row without a value is a note, wrapped.
    double Section(double x, double y, double width, const PageSection& section,
                   double bodyPoints = 9) {
        const QFont heading = Font(10.5, true);
        const QFont body = Font(bodyPoints);
        y += Wrapped(x, y, width, heading, section.heading) + 0.8;
        for (const PageRow& row : section.rows) {
            if (row.value.isEmpty()) {
                y += Wrapped(x + 2, y, width - 2, body, row.caption) + 0.6;
                continue;
            }
            Text(x + 2, y, width - 2, body, row.caption);
            if (WidthMm(body, row.caption) + 4 + WidthMm(body, row.value) > width - 2)
                y += LineMm(body);
            Text(x, y, width, body, row.value, Qt::AlignRight);
            y += LineMm(body) + 0.6;
        }
        return y + 3;
    }

    double Sections(double x, double y, double width, const QList<PageSection>& sections,
                    double bodyPoints = 9) {
        for (const PageSection& section : sections)
            y = Section(x, y, width, section, bodyPoints);
        return y;
    }

private:
    QPainter& painter_;
    double dotsPerMm_;
};

constexpr double ColumnMm = 86;
constexpr double RightColumnMm = PageWidthMm - ColumnMm - 8;
constexpr double CircuitHeightMm = ColumnMm * 176 / 279; // the picture's proportions

void Paint(QPainter& painter, double dotsPerMm, const ResultsPage& content,
           const std::function<bool()>& newPage) {
    Page page(painter, dotsPerMm);
    const QFont title = page.Font(15, true);
    page.Text(0, 0, PageWidthMm, title, content.title);
    double y = page.LineMm(title) + 1.5;
    painter.setPen(QPen(Qt::black, page.Mm(0.3)));
    painter.drawLine(QPointF(0, page.Mm(y)), QPointF(page.Mm(PageWidthMm), page.Mm(y)));
    y += 5;

    if (content.circuit)
        content.circuit(painter,
                        QRectF(0, page.Mm(y), page.Mm(ColumnMm), page.Mm(CircuitHeightMm)));
    const double resultsEnd = page.Sections(ColumnMm + 8, y, RightColumnMm, content.results);

    y = std::max(y + CircuitHeightMm + 6, resultsEnd + 2);
    const double inputsEnd = page.Sections(0, y, ColumnMm, content.inputs);
    const double checkEnd = page.Sections(ColumnMm + 8, y, RightColumnMm, content.check);

    // The notes are long sentences across the page, in a smaller type so
    // that the figures below keep their room.
    y = page.Sections(0, std::max(inputsEnd, checkEnd), PageWidthMm, content.notes, 8) + 2;
    const QFont caption = page.Font(10.5, true);
    const double captionMm = page.LineMm(caption) + 1;
    // Heights that fit what is left of the page, the shrinkable figures
    // giving up height in turn.
    QList<double> heights;
    double excess = y - PageHeightMm;
    for (const PageFigure& figure : content.figures) {
        heights.append(figure.heightMm);
        excess += captionMm + figure.heightMm + 4;
    }
    for (qsizetype i = 0; i < heights.size() && excess > 0; ++i) {
        const double cut = std::min(excess, heights[i] - content.figures[i].leastHeightMm);
        if (cut > 0) {
            heights[i] -= cut;
            excess -= cut;
        }
    }
    for (qsizetype i = 0; i < content.figures.size(); ++i) {
        const PageFigure& figure = content.figures[i];
        if (y + captionMm + heights[i] > PageHeightMm) {
            // Continued on a page of its own rather than cut off at the
            // paper's edge (long warnings can take the first page's room).
            if (!newPage())
                break;
            y = 0;
            heights[i] = std::min(figure.heightMm, PageHeightMm - captionMm);
        }
        page.Text(0, y, PageWidthMm, caption, figure.caption);
        y += captionMm;
        if (figure.draw)
            figure.draw(painter, QRectF(0, page.Mm(y), page.Mm(PageWidthMm), page.Mm(heights[i])));
        y += heights[i] + 4;
    }
}

} // namespace

bool PaintResultsPage(QPagedPaintDevice& device, const ResultsPage& page) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter's origin is the corner of the printable area, inside the
    // margins. Smaller paper than A4, or wider margins, shrink the whole page.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const double scale = std::min({1.0, device.width() / dotsPerMm / PageWidthMm,
                                   device.height() / dotsPerMm / PageHeightMm});
    painter.scale(scale, scale);
    Paint(painter, dotsPerMm, page, [&device] { return device.newPage(); });
    return painter.end();
}

QByteArray ResultsPdf(const ResultsPage& page) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        pdf.setResolution(600);
        pdf.setTitle(page.title);
        pdf.setCreator(QStringLiteral("AmpSupply"));
        PaintResultsPage(pdf, page);
    }
    return bytes;
}
