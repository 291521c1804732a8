// The page of results from the results window: Save as PDF and Print, both
// driven by their buttons and keys, checked in the PDF file they make (one
// A4 page whose text holds the window's results and the design's inputs).

#include "window_test_support.h"

#include "calc/number_text.h"
#include "check_page.h"
#include "design/design_file.h"
#include "design_file_controller.h"
#include "dialogs.h"
#include "error_guard.h"
#include "results_page.h"
#include "sim/check.h"
#include "sim/curve_palette.h"
#include "sim/figure_rows.h"
#include "sim/warnings.h"
#include "sim/waveform_curves.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace ampsupply;

namespace {

const char* const ResultLabels[] = {"Label24", "Label27", "Label15", "Label16",
                                    "Label17", "Label29", "Label31"};

// Runs a poppler tool on a file and returns its output.
QString Poppler(const char* tool, const QStringList& arguments) {
    QProcess process;
    process.start(QString::fromUtf8(tool), arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("(%1 failed: %2)")
            .arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A word of a PDF page as pdftotext -bbox places it, in points from the
// paper's top left corner.
struct PdfWord {
    QRectF box;
    QString text;
};

QList<PdfWord> PdfWords(const QString& bbox) {
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto match = word.globalMatch(bbox); match.hasNext();) {
        const auto m = match.next();
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
    }
    return words;
}

// The printable area's right edge: A4 (210 mm) less the 15 mm margin, in points.
constexpr double RightEdgePt = (210 - 15) / 25.4 * 72;

// Runs of blanks count as one, as a PDF's text extraction spaces words its own way.
QString Words(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

} // namespace

class TestResultsPage : public QObject {
    Q_OBJECT

    ProgramFixture program;

    QString InFolder(const QString& name) const { return QDir(program.Folder()).filePath(name); }

    void Solve(const Design& design) {
        program.TypeAndApply(design);
        program.TypeAndCalculate(design);
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
    }

    // What a reader of the PDF file finds: its pages and size, and its text.
    // pages 0: one or two (the results on the first; the parts' table and
    // check figures that do not fit there go on to the second).
    void CheckPage(const QString& path, const QStringList& expected, int pages = 0) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QVERIFY(file.read(5) == "%PDF-");
        const QString info = Poppler(AMPSUPPLY_PDFINFO, {path});
        const QString count = pages ? QString::number(pages) : QStringLiteral("[12]");
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(count))),
                 qPrintable(info));
        QVERIFY2(info.contains("(A4)"), qPrintable(info));
        const QString text = Words(Poppler(AMPSUPPLY_PDFTOTEXT, {"-layout", path, "-"}));
        for (const QString& piece : expected)
            QVERIFY2(text.contains(Words(piece)), qPrintable(piece + "\n---\n" + text));
    }

    // The window's seven results and the inputs they came from.
    QStringList ShownResults() {
        QStringList texts;
        for (const char* name : ResultLabels)
            texts << program.ResultLabel(name)->text();
        return texts;
    }

    void Press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

private slots:
    void init() { program.Start(); }
    void cleanup() { program.Finish(); }

    void savedPdfIsOnePageOfTheResults_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("second");
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("example 1, button")
            << '.' << false << false
            << QStringList{QString::fromUtf8("Pout, W / Рвых, Вт 100"), "I0, mA / ",
                           QString::fromUtf8("Wide range / Полный диапазон"),
                           "= Common = (PF=14 dB)", "Usource real, V / "};
        QTest::newRow("example 2, Ctrl+E, comma")
            << ',' << true << true
            << QStringList{QString::fromUtf8("Subwoofer / Сабвуфер"), "Home Cinema (PF=18 dB)",
                           QString::fromUtf8("Cf real, uF / Cфильтра реальн, мкФ 10000")};
    }
    void savedPdfIsOnePageOfTheResults() {
        QFETCH(char, separator);
        QFETCH(bool, second);
        QFETCH(bool, byKeys);
        QFETCH(QStringList, inputs);
        program.Provided().numberFormat = {separator};
        Solve(second ? Example2() : Example1());

        Dialogs& dialogs = program.Provided().dialogs;
        dialogs.savePdf = [this](QWidget*, const QString&) { return InFolder("page.pdf"); };
        if (byKeys)
            Press(Qt::Key_E);
        else
            QTest::mouseClick(program.ResultButton("ButtonPdf"), Qt::LeftButton);

        CheckPage(InFolder("page.pdf"),
                  ShownResults() + inputs +
                      QStringList{QString::fromUtf8("Results / Результаты"),
                                  QString::fromUtf8("Diodes / Параметры диодов"),
                                  QString::fromUtf8("Pmax pulse, W / Рмакс импульсн, Вт")});
    }

    // The circuit stands at the top left of the page, below the title, as
    // the results window's picture does beside its results.
    void pageShowsTheCircuit() {
        Solve(Example1());
        program.Provided().dialogs.savePdf = [this](QWidget*, const QString&) {
            return InFolder("page.pdf");
        };
        QTest::mouseClick(program.ResultButton("ButtonPdf"), Qt::LeftButton);
        // The first page at 1 dot per point (72 dpi).
        Poppler(AMPSUPPLY_PDFTOPPM, {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile",
                                     InFolder("page.pdf"), InFolder("page")});
        const QImage page(InFolder("page.png"));
        QVERIFY(!page.isNull());
        // Inside the circuit's place (86 mm wide, 54 mm high, from 15 mm
        // margins and below the title), clear of its edges.
        const double dotsPerMm = 72 / 25.4;
        const QRect circuit =
            QRectF(QPointF(15 + 5, 15 + 18) * dotsPerMm, QSizeF(86 - 10, 54 - 14) * dotsPerMm)
                .toRect();
        int inked = 0;
        for (int y = circuit.top(); y <= circuit.bottom(); ++y)
            for (int x = circuit.left(); x <= circuit.right(); ++x)
                inked += qGray(page.pixel(x, y)) < 160;
        QVERIFY2(inked > circuit.width() * circuit.height() / 50,
                 qPrintable(QString::number(inked)));
    }

    void pageShowsTheInputsOfTheResultsShown() {
        // Typed and applied after Calculate: the page keeps the inputs and
        // the results of the design the window shows.
        Solve(Example1());
        const QStringList results = ShownResults();
        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
        program.Retype(program.Field("Edit2"), "250");
        QTest::mouseClick(program.MainButton("Button1"), Qt::LeftButton);
        QVERIFY(program.MainButton("Button2")->isEnabled());
        program.Form2().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
        Dialogs& dialogs = program.Provided().dialogs;
        dialogs.savePdf = [this](QWidget*, const QString&) { return InFolder("page.pdf"); };
        Press(Qt::Key_E);
        CheckPage(InFolder("page.pdf"),
                  results + QStringList{QString::fromUtf8("Pout, W / Рвых, Вт 100")});
    }

    void printGoesToThePrinterChosen_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("button") << false;
        QTest::newRow("Ctrl+P") << true;
    }
    void printGoesToThePrinterChosen() {
        QFETCH(bool, byKeys);
        Solve(Example1());
        // The printer chosen prints into a PDF file.
        Dialogs& dialogs = program.Provided().dialogs;
        QString proposed;
        dialogs.choosePrinter = [&, this](QPagedPaintDevice& device, QWidget*) {
            auto& printer = dynamic_cast<QPrinter&>(device);
            // What the print dialog proposes for Print to File: the document's
            // name, less a last extension, with ".pdf", in the working folder.
            static const QRegularExpression extension(QStringLiteral("(.*)\\.\\S+"));
            const QRegularExpressionMatch match = extension.match(printer.docName());
            proposed = (match.hasMatch() ? match.captured(1) : printer.docName()) + ".pdf";
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(InFolder("printed.pdf"));
            return true;
        };
        if (byKeys)
            Press(Qt::Key_P);
        else
            QTest::mouseClick(program.ResultButton("ButtonPrint"), Qt::LeftButton);
        CheckPage(InFolder("printed.pdf"), ShownResults());
        // That name can be written as it stands.
        QVERIFY2(proposed.startsWith("AmpSupply") && !proposed.contains(u'/'),
                 qPrintable(proposed));
        QFile file(InFolder(proposed));
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(proposed));
    }

    void cancelledOrFailedPageLeavesNoFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancelled") << QString() << QString();
        QTest::newRow("no such folder") << "none/page.pdf"
                                        << ": could not be saved (No such file or directory)";
    }
    void cancelledOrFailedPageLeavesNoFile() {
        QFETCH(QString, name);
        QFETCH(QString, error);
        Solve(Example1());
        Dialogs& dialogs = program.Provided().dialogs;
        dialogs.savePdf = [&](QWidget*, const QString&) {
            return name.isEmpty() ? QString() : InFolder(name);
        };
        dialogs.choosePrinter = [](QPagedPaintDevice&, QWidget*) { return false; };
        QTest::mouseClick(program.ResultButton("ButtonPdf"), Qt::LeftButton);
        QTest::mouseClick(program.ResultButton("ButtonPrint"), Qt::LeftButton);
        if (!error.isEmpty()) {
            QCOMPARE(ShownErrorBoxes().size(), 1);
            QCOMPARE(ShownErrorBoxes().takeFirst().text, InFolder(name) + error);
        }
        QCOMPARE(QDir(program.Folder()).entryList({"*.pdf"}, QDir::Files), QStringList());
    }

    // Where the page cannot go: the error box names the file and the
    // system's reason.
    void blockedPdfNamesTheReason() {
        Solve(Example1());
        // The check window's check joins the page: no check runs on a thread
        // while saving, since a forked child (the read-only cases) has none.
        QTest::mouseClick(program.ResultButton("Button3"), Qt::LeftButton);
        QVERIFY(program.Check().Window());
        QSignalSpy presented(program.Check().Window(), SIGNAL(checkPresented()));
        QVERIFY(presented.wait(60000));
        // And the parts window's picks, for the same reason.
        QTest::mouseClick(program.ResultButton("ButtonParts"), Qt::LeftButton);
        QVERIFY(program.PartPicks().Window());
        QSignalSpy picked(program.PartPicks().Window(), SIGNAL(partsPresented()));
        QVERIFY(picked.wait(60000));
        QString chosen;
        program.Provided().dialogs.savePdf = [&](QWidget*, const QString&) { return chosen; };
        for (const test::BlockedSave& blocked : test::BlockedSaves) {
            const std::optional<QString> wrong = SaveBlockedMismatch(
                blocked, program.Folder(), "page.pdf", [&](const QString& path) {
                    chosen = path;
                    QTest::mouseClick(program.ResultButton("ButtonPdf"), Qt::LeftButton);
                });
            if (!wrong)
                qInfo("%s: this system makes no read-only file system", blocked.name);
            else
                QVERIFY2(wrong->isEmpty(), qPrintable(QString(blocked.name) + ": " + *wrong));
        }
    }

    // The supply check of the results shown joins the page, with the
    // parameters of the design file that is open.
    void checkJoinsThePage_data() {
        QTest::addColumn<double>("mains");
        QTest::newRow("defaults") << 230.0;
        QTest::newRow("design file's mains") << 240.0;
    }
    void checkJoinsThePage() {
        QFETCH(double, mains);
        Solve(Example1());
        CheckParameters params;
        if (mains != params.mains_voltage_V) {
            DesignDocument file = program.Form1().TypedDesign();
            file.check = {{"mains_voltage", mains}};
            SaveDesignFile(InFolder("amp.ampsupply").toStdString(), file);
            // The typed design was never saved: Open asks first.
            program.Provided().dialogs.dropChanges = [](QWidget*, const QString&) {
                return DropAnswer::Discard;
            };
            Guarded([&] { program.DesignFiles().OpenFile(InFolder("amp.ampsupply")); });
            QVERIFY(ShownErrorBoxes().isEmpty());
            params.mains_voltage_V = mains;
        }
        const CheckOutcome check = RunCheck(program.Solved(), params);
        const auto figure = [&](double value) {
            return QString::fromStdString(FigureText(value, '.'));
        };

        Dialogs& dialogs = program.Provided().dialogs;
        dialogs.savePdf = [this](QWidget*, const QString&) { return InFolder("page.pdf"); };
        QTest::mouseClick(program.ResultButton("ButtonPdf"), Qt::LeftButton);
        CheckPage(
            InFolder("page.pdf"),
            {QString::fromUtf8("Supply check / Проверка источника"),
             QString::fromUtf8("Mains / Сеть %1 V, 50 Hz, ±10 %").arg(mains),
             QString::fromUtf8("Rail voltage, mean / Напряжение плеча, среднее %1 %2 V")
                 .arg(figure(check.steady.plus.rail_mean_V),
                      figure(check.steady.minus.rail_mean_V)),
             QString::fromUtf8("Transformer load / Нагрузка трансформатора %1 VA")
                 .arg(figure(check.figures.transformer_VA)),
             // The switch-on's parameters by their captions (their values
             // stand beneath, at the right).
             QString::fromUtf8("Remanent flux, % of the knee / Остаточный поток, % от колена"),
             QString::fromUtf8("Soft-start bypass delay, ms / Задержка шунтирования плавного"),
             QString::fromUtf8("Bridge surge rating IFSM / Ударный ток моста IFSM %1 A")
                 .arg(figure(check.figures.bridge_ifsm_A)),
             QString::fromUtf8("Rails over the measured window")});

        const QList<PdfWord> words =
            PdfWords(Poppler(AMPSUPPLY_PDFTOTEXT, {"-bbox", InFolder("page.pdf"), "-"}));
        // The table's header whole: each word on the paper, inside the
        // printable area, and each cell's words clear of the next cell's
        // (1 mm at least; a cell too narrow for its text runs into the next).
        const QStringList header =
            QString::fromUtf8("Figure / Показатель + arm / Плечо + − arm / Плечо − Unit / Ед.")
                .split(' ');
        const qsizetype cellStarts[] = {0, 3, 8, 13};
        constexpr double mmPt = 72 / 25.4;
        qsizetype at = 0;
        while (at < words.size() && words[at].text != header.front())
            ++at;
        QVERIFY2(at < words.size(), "no header of the figures table");
        // The header's line by its place on the paper: a long table's unit
        // column is read after all its rows, not beside each.
        QList<PdfWord> line;
        for (const PdfWord& word : words)
            if (std::fabs(word.box.top() - words[at].box.top()) < 1)
                line.append(word);
        std::sort(line.begin(), line.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        QCOMPARE(line.size(), header.size());
        for (qsizetype i = 0; i < header.size(); ++i) {
            const PdfWord& word = line[i];
            QCOMPARE(word.text, header[i]);
            QVERIFY2(word.box.right() <= RightEdgePt - 0.5 * mmPt, qPrintable(word.text));
            const bool newCell =
                std::find(std::begin(cellStarts), std::end(cellStarts), i) != std::end(cellStarts);
            if (i > 0)
                QVERIFY2(word.box.left() - line[i - 1].box.right() >= (newCell ? 1 * mmPt : -0.1),
                         qPrintable(line[i - 1].text + " against " + word.text));
        }
        // The rails' labels, left of their panels below the caption, say the
        // table's figures: the measured lowest and highest of each rail.
        qsizetype rails = 0;
        while (rails < words.size() && words[rails].text != QStringLiteral("Rails"))
            ++rails;
        QVERIFY(rails < words.size());
        // Up to the next section (the bill of materials follows the check):
        // the first word at the left margin that is no label.
        QStringList labels;
        for (qsizetype i = rails + 1; i < words.size(); ++i) {
            if (words[i].box.top() <= words[rails].box.bottom() || words[i].box.left() >= 100 ||
                words[i].text == QStringLiteral("V"))
                continue;
            bool number = false;
            words[i].text.toDouble(&number);
            if (!number)
                break;
            labels << words[i].text;
        }
        QCOMPARE(labels.join(" "), (QStringList{figure(check.steady.plus.rail_max_V),
                                                figure(check.steady.plus.rail_min_V),
                                                figure(-check.steady.minus.rail_min_V),
                                                figure(-check.steady.minus.rail_max_V)})
                                       .join(" "));
    }

    // The rails' traces keep clear of their frames: a flat one does not run
    // along the frame's edge.
    void railTracesClearOfTheirFrames() {
        Solve(Example1());
        CheckOutcome check = RunCheck(program.Solved(), CheckParameters{});
        ResultsPage page;
        AddCheckToPage(page, check, '.');
        const PageFigure& rails = page.figures.back();
        QVERIFY(rails.caption.startsWith(QStringLiteral("Rails")));
        for (const bool flat : {false, true}) {
            if (flat)
                for (std::vector<double>* v :
                     {&check.waveforms.rail_plus_V, &check.waveforms.rail_minus_V})
                    std::fill(v->begin(), v->end(), v->front());
            page = {};
            AddCheckToPage(page, check, '.');
            QImage image(800, 400, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                page.figures.back().draw(painter, QRectF(0, 0, 800, 400));
            }
            // Rows of the + panel's frame, from its top line down: the rows
            // just inside the frame hold nothing but the frame's sides.
            int top = 0;
            while (top < 200 && image.pixel(400, top) == qRgb(255, 255, 255))
                ++top;
            QVERIFY(top < 200);
            for (int y = top + 2; y < top + 8; ++y) {
                int dark = 0;
                for (int x = 200; x < 600; ++x) // left of the name
                    dark += qGray(image.pixel(x, y)) < 128;
                QVERIFY2(dark == 0, qPrintable(QStringLiteral("flat %1, row %2: %3 dark")
                                                   .arg(flat)
                                                   .arg(y - top)
                                                   .arg(dark)));
            }
        }
    }

    // Each rail's trace in its curve's colour of the check window's light
    // chart: the + rail's in its panel, the − rail's in the one below.
    void railTracesInTheirCurvesColours() {
        Solve(Example1());
        const CheckOutcome check = RunCheck(program.Solved(), CheckParameters{});
        ResultsPage page;
        AddCheckToPage(page, check, '.');
        QImage image(800, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            page.figures.back().draw(painter, QRectF(0, 0, 800, 400));
        }
        const auto count = [&image](QRgb colour, int top, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixel(x, y) == colour;
            return n;
        };
        const auto colourOf = [](std::string_view key) {
            for (const WaveformCurve& curve : WaveformCurves)
                if (curve.key == key) {
                    const Rgb c = CurveColourOf(PlaceOf(curve).slot).light;
                    return qRgb(c.r, c.g, c.b);
                }
            return qRgb(255, 255, 255);
        };
        const QRgb plus = colourOf("rail_plus_V"), minus = colourOf("rail_minus_V");
        QVERIFY(plus != minus);
        QVERIFY2(count(plus, 0, 200) > 300, "the + rail's trace");
        QCOMPARE(count(plus, 200, 400), 0);
        QVERIFY2(count(minus, 200, 400) > 300, "the − rail's trace");
        QCOMPARE(count(minus, 0, 200), 0);
    }

    // Every warning of the check wraps to lines of its own beside the
    // inputs; the rails give up height so that nothing runs past the
    // printable area (15 mm margins: 282 mm from the paper's top).
    void checkWithEveryWarningFitsThePage() {
        Solve(Example1());
        QStringList warnings;
        program.Form2().SetPageExtension([this, &warnings](ResultsPage& page) {
            TSupplyDesign design = program.Solved();
            CheckOutcome check = RunCheck(design, CheckParameters{});
            CheckFigures figures = check.figures;
            design.Ucap = 1;
            design.CfReal = 1;
            design.PoutSine = 1e9;
            design.Ptrans = 1;
            figures.surge_peak_A = 1e6;
            check.warnings = CheckWarnings(figures, design);
            QCOMPARE(check.warnings.size(), std::size_t{6});
            for (const CheckWarning& warning : check.warnings) {
                const WarningText text = TextOf(warning, '.');
                warnings << QString::fromStdString(text.en) << QString::fromStdString(text.ru);
            }
            AddCheckToPage(page, check, '.');
        });
        Dialogs& dialogs = program.Provided().dialogs;
        dialogs.savePdf = [this](QWidget*, const QString&) { return InFolder("page.pdf"); };
        QTest::mouseClick(program.ResultButton("ButtonPdf"), Qt::LeftButton);
        // Every warning whole with what fixes it; the figures go on to a
        // second page rather than off the first.
        CheckPage(InFolder("page.pdf"),
                  warnings + QStringList{QString::fromUtf8("Figures of the check"),
                                         QString::fromUtf8("Rails over the measured window"),
                                         QString::fromUtf8("− rail / Плечо −")},
                  2);
        QVERIFY(!Poppler(AMPSUPPLY_PDFTOTEXT, {"-layout", InFolder("page.pdf"), "-"})
                     .contains(QStringLiteral("no room")));

        const QString boxes = Poppler(AMPSUPPLY_PDFTOTEXT, {"-bbox", InFolder("page.pdf"), "-"});
        const QRegularExpression word(QStringLiteral("yMax=\"([0-9.]+)\">([^<]*)<"));
        double lowest = 0;
        for (auto match = word.globalMatch(boxes); match.hasNext();)
            lowest = std::max(lowest, match.next().captured(1).toDouble());
        QVERIFY2(lowest > 0, qPrintable(boxes.left(500)));
        QVERIFY2(lowest / 72 * 25.4 <= 282, qPrintable(QString::number(lowest / 72 * 25.4)));
    }

    void laterFiguresJoinThePage() {
        // What the supply check will add: figures beside the inputs and a
        // drawing across the page.
        program.Form2().SetPageExtension([](ResultsPage& page) {
            page.check.append({QString::fromUtf8("Check / Проверка"), {{"Ripple, V", "1.25"}}});
            page.figures.append({"Rail voltage", 40, [](QPainter& painter, const QRectF& area) {
                                     painter.drawLine(area.bottomLeft(), area.topRight());
                                 }});
        });
        Solve(Example1());
        Dialogs& dialogs = program.Provided().dialogs;
        dialogs.savePdf = [this](QWidget*, const QString&) { return InFolder("page.pdf"); };
        Press(Qt::Key_E);
        CheckPage(InFolder("page.pdf"),
                  ShownResults() + QStringList{QString::fromUtf8("Check / Проверка"),
                                               "Ripple, V 1.25", "Rail voltage"});
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestResultsPage)
#include "results_page_test.moc"
