#include "parts_page.h"

#include "parts/part_rows.h"
#include "parts/parts_stage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <vector>

using namespace ampsupply;

namespace {

const QString Heading = QStringLiteral("Parts / Детали");

// The columns: designator, value, quantity, verdict (the part's caption is
// told by its designator and value; the verdict ends in "…" where long).
constexpr double RowMm = 3.4;
constexpr double LeastRowMm = 3.0;
constexpr double ColumnShares[] = {0.08, 0.36, 0.05, 0.51};

} // namespace

void AddPartsToPage(ResultsPage& page, const PartsOutcome& outcome, char separator) {
    if (outcome.status != CheckStatus::Completed) {
        AddNoPartsToPage(page, QString::fromStdString(outcome.error));
        return;
    }
    struct Line {
        QString cells[4];
        bool warned;
    };
    std::vector<Line> lines{{{QStringLiteral("Ref. / Поз."), QStringLiteral("Value / Значение"),
                              QStringLiteral("Qty / Кол."), QStringLiteral("Verdict / Оценка")},
                             false}};
    for (const ShownPart& part : ShownParts(outcome, separator))
        lines.push_back({{QString::fromUtf8(part.kind->designator.data(),
                                            static_cast<qsizetype>(part.kind->designator.size())),
                          QString::fromStdString(part.value), QString::number(part.quantity),
                          QString::fromStdString(Verdict(part))},
                         part.warned});
    const double height = RowMm * static_cast<double>(lines.size());
    page.figures.append(
        {QStringLiteral("Bill of materials, checked with the supply check / Перечень деталей, "
                        "проверенный проверкой источника"),
         height,
         [lines](QPainter& painter, const QRectF& area) {
             const double row = area.height() / static_cast<double>(lines.size());
             QFont font = painter.font();
             font.setPointSizeF(7.5);
             for (std::size_t i = 0; i < lines.size(); ++i) {
                 font.setBold(i == 0 || lines[i].warned);
                 painter.setFont(font);
                 double x = area.left();
                 const double y = area.top() + row * static_cast<double>(i);
                 for (int c = 0; c < 4; ++c) {
                     const double width = area.width() * ColumnShares[c];
                     const QRectF cell(x + row * 0.3, y, width - row * 0.6, row);
                     const QString text =
                         QFontMetricsF(font, painter.device())
                             .elidedText(lines[i].cells[c], Qt::ElideRight, cell.width());
                     painter.drawText(cell,
                                      (c == 2 ? Qt::AlignHCenter : Qt::AlignLeft) |
                                          Qt::AlignVCenter | Qt::TextSingleLine,
                                      text);
                     x += width;
                 }
                 if (i <= 1)
                     painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
             }
             painter.drawLine(area.bottomLeft(), area.bottomRight());
         },
         LeastRowMm * static_cast<double>(lines.size())});
}

void AddNoPartsToPage(ResultsPage& page, const QString& reason) {
    page.check.append({Heading, {{reason, {}}}});
}
