#include "results_page_actions.h"

#include "Unit2.h"
#include "calc/fields.h"
#include "calc/number_text.h"
#include "dialogs.h"
#include "error_guard.h"
#include "look.h"
#include "print_request.h"
#include "recent_designs.h"
#include "report/safe_file.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>

#include <cstring>
#include <stdexcept>

using namespace ampsupply;

namespace {

// Between the amplifier's results and Save, so that no control of the design moves.
constexpr QRect PdfButtonPlace{336, 256, 105, 33};
constexpr QRect PrintButtonPlace{448, 256, 105, 33};

// The results window's results as it shows them: a frame's caption, then
// each value label with the caption labels before it.
struct ShownResult {
    const char* frame;
    const char* captions[2];
    const char* value;
};

constexpr ShownResult ShownResults[] = {
    {"GroupBox1", {"Label6", nullptr}, "Label29"},
    {"GroupBox1", {"Label8", nullptr}, "Label31"},
    {"GroupBox3", {"Label10", nullptr}, "Label15"},
    {"GroupBox3", {"Label11", nullptr}, "Label16"},
    {"GroupBox3", {"Label13", "Label14"}, "Label17"},
    {"GroupBox5", {"Label22", "Label23"}, "Label24"},
    {"GroupBox5", {"Label25", "Label26"}, "Label27"},
};

QString Value(const FieldInfo& info, const TSupplyDesign& design) {
    if (info.whole)
        return QString::fromStdString(IntToStr(design.*info.whole));
    // The typed unit: a current typed in mA is stored in A.
    return QString::fromStdString(
        FloatToStr(static_cast<long double>(design.*info.real) * info.scale));
}

// The purpose row whose coefficients Apply took; none when they are no row's.
QString PurposeOf(const TSupplyDesign& design) {
    for (const PurposeRow& row : PurposeRows)
        if (row.capCoef == design.PurposeCapCoef && row.currentCoef == design.PurposeCurrentCoef)
            return Text(row.text);
    return QStringLiteral("-");
}

PrintFunction LoadPrintModule() {
    static PrintFunction print = nullptr;
    if (!print) {
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" AMPSUPPLY_PRINT_MODULE));
        if (!module.load())
            throw std::runtime_error("Printing is not available: " +
                                     module.errorString().toStdString());
        print = reinterpret_cast<PrintFunction>(module.resolve(PrintFunctionName));
        if (!print)
            throw std::runtime_error("Printing is not available: " +
                                     module.errorString().toStdString());
    }
    return print;
}

QPushButton* AddPageButton(TForm2& window, const char* name, const QRect& place,
                           const char* caption, const char* tip) {
    QPushButton* button = AddButton(&window, name, place, caption, SansFont(13));
    button->setToolTip(Text(tip));
    // After the window's own buttons in the keyboard order (Close, Save,
    // Check); Ctrl+E and Ctrl+P reach them too.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

ResultsPageActions::ResultsPageActions(TForm2& window, const TSupplyDesign& design,
                                       SignalKindText signalKind)
    : QObject(&window), window_(window), design_(design), signalKind_(std::move(signalKind)) {
    QPushButton* pdf = AddPageButton(window, "ButtonPdf", PdfButtonPlace, "Save as PDF",
                                     "Save the page of results as PDF / Сохранить страницу "
                                     "результатов в PDF (Ctrl+E)");
    QPushButton* print = AddPageButton(window, "ButtonPrint", PrintButtonPlace, "Print",
                                       "Print the page of results / Напечатать страницу "
                                       "результатов (Ctrl+P)");
    QWidget* last = window.findChild<QWidget*>(QStringLiteral("Button3"));
    if (last == nullptr)
        last = window.findChild<QWidget*>(QStringLiteral("Button2"));
    QWidget::setTabOrder(last, pdf);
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

void ResultsPageActions::RememberInputs() {
    shown_ = design_;
    shownSignalKind_ = signalKind_();
}

QList<PageSection> ResultsPageActions::Inputs() const {
    PageSection amplifier{Text("Amplifier / Усилитель"), {}};
    PageSection supply{Text("Power supply / Источник питания (на одно плечо)"), {}};
    for (const FieldInfo& info : Fields) {
        PageSection& section = info.stage == Stage::Apply ? amplifier : supply;
        section.rows.append({Text(BilingualCaption(info.field)), Value(info, shown_)});
        if (info.field == Field::Ip) {
            amplifier.rows.append({Text("Purpose / Назначение"), PurposeOf(shown_)});
            amplifier.rows.append({Text("Signal / Тип сигнала"), shownSignalKind_.isEmpty()
                                                                     ? QStringLiteral("-")
                                                                     : shownSignalKind_});
        }
    }
    return {amplifier, supply};
}

QList<PageSection> ResultsPageActions::Results() const {
    QList<PageSection> sections;
    const auto label = [this](const char* name) {
        return window_.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    const char* frame = "";
    for (const ShownResult& shown : ShownResults) {
        if (std::strcmp(shown.frame, frame) != 0) {
            frame = shown.frame;
            sections.append(
                {window_.findChild<QGroupBox*>(QString::fromLatin1(frame))->title(), {}});
        }
        QString caption = label(shown.captions[0]);
        if (shown.captions[1])
            caption += QStringLiteral(" / ") + label(shown.captions[1]);
        sections.last().rows.append({caption, label(shown.value)});
    }
    return sections;
}

ResultsPage ResultsPageActions::Page() const {
    ResultsPage page{
        QStringLiteral("AmpSupply — ") + window_.windowTitle(), Results(), Inputs(), {}, {}};
    ExtendPage(page);
    return page;
}

void ResultsPageActions::SavePdf() {
    const QString path = AskSavePdf(
        &window_, QDir(recent_designs::Folder()).filePath(QStringLiteral("results.pdf")));
    if (path.isEmpty())
        return;
    const QByteArray pdf = ResultsPdf(Page());
    try {
        ReplaceFile(QFile::encodeName(path).toStdString(), pdf.toStdString());
    } catch (const SafeFileError& e) {
        throw std::runtime_error(path.toStdString() + ": could not be saved (" +
                                 std::strerror(e.error()) + ")");
    }
}

void ResultsPageActions::Print() {
    const PrintFunction print = LoadPrintModule();
    const ResultsPage page = Page();
    PrintRequest request;
    request.parent = &window_;
    request.documentName = page.title;
    request.paint = [&page](QPagedPaintDevice& printer) { return PaintResultsPage(printer, page); };
    request.choosePrinter = PrinterChooser();
    QString error;
    if (print(&request, &error) == PrintFailed)
        throw std::runtime_error(error.toStdString());
}
