#include "figures_view.h"

#include "accessible_texts.h"
#include "check_look.h"
#include "sim/figure_rows.h"
#include "sim/shown_figures.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace ampsupply;

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

enum Column { kFigure, kPlus, kMinus, kUnit, kColumns };

// Always in sight, however long the warnings: enough figure rows to read
// the main ones, enough lines to see that there are warnings to scroll.
constexpr int kLeastFigureRows = 6;
constexpr int kLeastWarningLines = 3;
// How the height beyond those is shared: the table first.
constexpr int kTableStretch = 3;
constexpr int kWarningsStretch = 2;

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

FiguresView::FiguresView(QWidget* parent) : QWidget(parent) {
    const auto rows = CheckFigureRows();
    table_ = new QTableWidget(static_cast<int>(rows.size()), kColumns, this);
    table_->setObjectName(QStringLiteral("figures"));
    table_->setAccessibleName(QStringLiteral("Figures of the check / Показатели проверки"));
    table_->setAccessibleDescription(
        QStringLiteral("Per arm of the supply where each arm has its own; warnings marked %1 / "
                       "По плечам, где у каждого плеча свой; предупреждения отмечены %1")
            .arg(kWarningSign));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Figure / Показатель"), QStringLiteral("+ arm / Плечо +"),
         QStringLiteral("− arm / Плечо −"), QStringLiteral("Unit / Ед.")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    // Tab leaves the table; the arrows move within it.
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionResizeMode(kFigure, QHeaderView::Stretch);
    for (int column : {kPlus, kMinus, kUnit})
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const CheckFigureRow& row = rows[static_cast<std::size_t>(r)];
        QTableWidgetItem* caption =
            Cell(Utf8(row.caption_en) + QStringLiteral(" / ") + Utf8(row.caption_ru));
        // What the figure means, where a builder could mistake it for another.
        const FigureNote* note = NoteOf(row.key);
        caption->setToolTip(note ? caption->text() + QStringLiteral("\n") + Utf8(note->en) +
                                       QStringLiteral("\n") + Utf8(note->ru)
                                 : caption->text());
        table_->setItem(r, kFigure, caption);
        table_->setItem(r, kUnit, Cell(Utf8(row.unit)));
        if (!row.arm)
            table_->setSpan(r, kPlus, 1, 2);
    }
    table_->resizeRowsToContents();
    table_->setMinimumWidth(480);

    // Long warnings scroll in their own area, as wide as the table.
    warningsArea_ = new QScrollArea(this);
    warningsArea_->setObjectName(QStringLiteral("warningsScroll"));
    warningsArea_->setWidgetResizable(true);
    warningsArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    warningsArea_->setFrameShape(QFrame::NoFrame);
    // A stop on the Tab chain only while its text needs scrolling (the arrow
    // and page keys scroll it then), framed in the highlight colour when it
    // has the focus; otherwise none, as the window's other scrolled parts.
    warningsArea_->setFocusPolicy(Qt::NoFocus);
    warningsArea_->setAccessibleName(QStringLiteral("Warnings / Предупреждения"));
    warningsArea_->setStyleSheet(QStringLiteral(
        "QScrollArea#warningsScroll:focus { border: 2px solid palette(highlight); }"));
    connect(warningsArea_->verticalScrollBar(), &QScrollBar::rangeChanged, warningsArea_,
            [area = warningsArea_](int, int most) {
                area->setFocusPolicy(most > 0 ? Qt::StrongFocus : Qt::NoFocus);
            });
    warnings_ = new QLabel(warningsArea_);
    warnings_->setObjectName(QStringLiteral("warnings"));
    warnings_->setTextFormat(Qt::PlainText);
    warnings_->setWordWrap(true);
    warnings_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warnings_->setAutoFillBackground(true);
    ExposeText(*warnings_, QStringLiteral("Warnings / Предупреждения"));
    warningsArea_->setWidget(warnings_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table_, kTableStretch);
    column->addWidget(warningsArea_, kWarningsStretch);
    KeepBothInSight();
    Clear();
}

void FiguresView::KeepBothInSight() {
    int rowHeight = table_->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < table_->rowCount(); ++r)
        rowHeight = std::max(rowHeight, table_->rowHeight(r));
    // The header, the frame and a horizontal scroll bar that may show when
    // the columns are wider than the pane.
    table_->setMinimumHeight(
        kLeastFigureRows * rowHeight + table_->horizontalHeader()->sizeHint().height() +
        2 * table_->frameWidth() + table_->horizontalScrollBar()->sizeHint().height());
    const QMargins margins = warnings_->contentsMargins();
    warningsArea_->setMinimumHeight(kLeastWarningLines * warnings_->fontMetrics().lineSpacing() +
                                    margins.top() + margins.bottom() + 2 * warnings_->margin());
}

void FiguresView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (table_ && warnings_ &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        table_->resizeRowsToContents();
        KeepBothInSight();
    }
}

void FiguresView::Show(const CheckOutcome& outcome, char separator) {
    const WarningColours colours = WarningColoursFor(*this);
    const std::vector<ShownFigure> figures = ShownFigures(outcome, separator);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const ShownFigure& figure = figures[static_cast<std::size_t>(r)];
        table_->setRowHidden(r, !figure.applies);
        const CheckWarning* warning = figure.warning;
        std::vector<std::string> values{figure.plus};
        if (figure.minus)
            values.push_back(*figure.minus);
        for (std::size_t i = 0; i < values.size(); ++i) {
            QTableWidgetItem* cell = Cell(QString::fromStdString(Marked(figure, values[i])));
            if (warning) {
                const WarningText text = TextOf(*warning, separator);
                cell->setToolTip(QString::fromStdString(text.en + " / " + text.ru));
            }
            table_->setItem(r, kPlus + static_cast<int>(i), cell);
        }
        for (int c = 0; c < kColumns; ++c)
            if (QTableWidgetItem* cell = table_->item(r, c)) {
                cell->setBackground(warning ? QBrush(colours.background) : QBrush());
                cell->setForeground(warning ? QBrush(colours.text) : QBrush());
            }
    }

    QStringList lines;
    for (const CheckWarning& w : outcome.warnings)
        lines << QString::fromStdString(WarningLine(w, separator));
    QPalette palette = warnings_->palette();
    if (lines.isEmpty()) {
        ShowText(*warnings_, QString::fromStdString(NoWarningsLine()));
        palette = QPalette();
    } else {
        ShowText(*warnings_, lines.join(u'\n'));
        palette.setColor(QPalette::Window, colours.background);
        palette.setColor(QPalette::WindowText, colours.text);
    }
    warnings_->setPalette(palette);
    table_->setEnabled(true);
}

void FiguresView::Clear() {
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c : {kPlus, kMinus}) {
            delete table_->takeItem(r, c);
        }
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c : {kFigure, kUnit})
            if (QTableWidgetItem* cell = table_->item(r, c)) {
                cell->setBackground(QBrush());
                cell->setForeground(QBrush());
            }
    ShowText(*warnings_, QString());
    warnings_->setPalette(QPalette());
}
