#include "results_page_actions.h"

#include "calc/apply_stage.h"
#include "calc/fields.h"
#include "calc/number_text.h"
#include "calc/result_rows.h"
#include "circuit_picture_interface.h"
#include "error_guard.h"
#include "look.h"
#include "print_module_interface.h"
#include "recent_designs.h"
#include "report/file_messages.h"
#include "report/safe_file.h"
#include "services.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QWidget>

#include <stdexcept>

using namespace ampsupply;

namespace {

// Between the amplifier's results and Save, so that no control of the design moves.
constexpr QRect PdfButtonPlace{336, 256, 105, 33};
constexpr QRect PrintButtonPlace{448, 256, 105, 33};

// A field's value as the record holds it, in the typed unit (a current typed
// in mA is stored in A).
QString Value(const FieldInfo& info, const TSupplyDesign& design, NumberFormat format) {
    if (info.whole)
        return QString::fromStdString(IntToStr(design.*info.whole));
    return QString::fromStdString(
        FloatToStr(static_cast<long double>(design.*info.real) * info.scale, format));
}

QList<PageSection> Inputs(const SolvedDesign& solved) {
    PageSection amplifier{Text("Amplifier / Усилитель"), {}};
    PageSection supply{Text("Power supply / Источник питания (на одно плечо)"), {}};
    for (const FieldInfo& info : Fields) {
        PageSection& section = info.stage == Stage::Apply ? amplifier : supply;
        section.rows.append(
            {Text(BilingualCaption(info.field)), Value(info, solved.record, solved.format)});
        if (info.field == Field::Ip) {
            // The rows of the Apply the record came from.
            amplifier.rows.append({Text("Purpose / Назначение"),
                                   Text(PurposeOfRow(solved.amplifier.ComboBox1).text)});
            amplifier.rows.append({Text("Signal / Тип сигнала"), solved.signalKind.empty()
                                                                     ? QStringLiteral("-")
                                                                     : Text(solved.signalKind)});
        }
    }
    return {amplifier, supply};
}

// The results as the results window frames and captions them.
QList<PageSection> Results(const SolvedDesign& solved) {
    QList<PageSection> sections;
    for (const ResultGroupRow& group : ResultGroupRows) {
        sections.append({Text(BilingualTitle(group.group)), {}});
        for (const ResultRow& row : ResultRows)
            if (row.group == group.group)
                sections.last().rows.append(
                    {Text(WindowCaption(row)), Text(solved.texts.*row.text)});
    }
    return sections;
}

QPushButton* AddPageButton(QWidget& window, const char* name, const QRect& place,
                           const char* caption, const char* tip) {
    QPushButton* button = AddButton(&window, name, place, caption, SansFont(13));
    button->setToolTip(Text(tip));
    // After the window's own buttons in the keyboard order (Close, Save,
    // Check); Ctrl+E and Ctrl+P reach them too.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

ResultsPageActions::ResultsPageActions(QWidget& window, QWidget& after, const Services& services)
    : QObject(&window), window_(window), services_(services) {
    QPushButton* pdf = AddPageButton(window, "ButtonPdf", PdfButtonPlace, "Save as PDF",
                                     "Save the page of results as PDF / Сохранить страницу "
                                     "результатов в PDF (Ctrl+E)");
    QPushButton* print = AddPageButton(window, "ButtonPrint", PrintButtonPlace, "Print",
                                       "Print the page of results / Напечатать страницу "
                                       "результатов (Ctrl+P)");
    QWidget::setTabOrder(&after, pdf);
    QWidget::setTabOrder(pdf, print);
    auto* pdfKeys = new QAction(&window);
    pdfKeys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* printKeys = new QAction(&window);
    printKeys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    window.addActions({pdfKeys, printKeys});

    ConnectGuarded(pdf, &QPushButton::clicked, this, [this] { SavePdf(); });
    ConnectGuarded(pdfKeys, &QAction::triggered, this, [this] { SavePdf(); });
    ConnectGuarded(print, &QPushButton::clicked, this, [this] { Print(); });
    ConnectGuarded(printKeys, &QAction::triggered, this, [this] { Print(); });
}

void ResultsPageActions::Show(const SolvedDesign& solved) {
    shown_ = solved;
}

ResultsPage ResultsPageActions::Page() const {
    if (!shown_)
        throw std::logic_error("no results to put on a page yet");
    ResultsPage page;
    page.title = QStringLiteral("AmpSupply — ") + window_.windowTitle();
    page.results = Results(*shown_);
    page.inputs = Inputs(*shown_);
    // Loaded here, before anything is painted or saved, so that a missing
    // module ends in its error box with no half-written file.
    CircuitPicture& circuit = services_.circuit();
    page.circuit = [&circuit](QPainter& painter, const QRectF& area) {
        circuit.Draw(painter, area);
    };
    if (extension_)
        extension_(page);
    return page;
}

void ResultsPageActions::SavePdf() {
    const QString path = services_.dialogs.savePdf(
        &window_, QDir(recent_designs::Folder()).filePath(QStringLiteral("results.pdf")));
    if (path.isEmpty())
        return;
    const QByteArray pdf = ResultsPdf(Page());
    try {
        ReplaceFile(QFile::encodeName(path).toStdString(), pdf.toStdString());
    } catch (const SafeFileError& e) {
        throw std::runtime_error(NotSavedMessage(path.toStdString(), e.error()));
    }
}

void ResultsPageActions::Print() {
    PrintModule& printing = services_.printing();
    const ResultsPage page = Page();
    PrintRequest request;
    request.parent = &window_;
    request.documentName = page.title;
    request.paint = [&page](QPagedPaintDevice& printer) { return PaintResultsPage(printer, page); };
    request.choosePrinter = services_.dialogs.choosePrinter;
    QString error;
    if (printing.Print(request, error) == PrintOutcome::Failed)
        throw std::runtime_error(error.toStdString());
}
