// The results window: the two complete examples under both decimal
// separators, Save, Close and the close box, and the end of the program.

#include "window_test_support.h"

#include "calc/number_text.h"
#include "report/cp1251.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ampsupply;

namespace {

// The report's lines, as bytes without their CR LF.
QList<QByteArray> ReportLines(const QString& path) {
    // On a failed open the list is empty, so callers check its size before indexing; splitting
    // only on '\n' leaves each line's '\r' in place, and a file that ends with CR LF adds one
    // empty element after the last line.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

// Turns a UTF-8 literal into the report's code-page bytes, so expected lines can be written
// readably and still compared byte for byte.
QByteArray Cp1251(const char* utf8) {
    return QByteArray::fromStdString(Utf8ToCp1251(utf8));
}

// Whether a shared library whose file name starts with name is mapped into
// this process.
bool ProcessHasLoaded(const char* name) {
    // Linux lists each mapped file of the process here, one per line, with its full path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // The leading slash makes the name match only at the start of a path component, so a library
    // whose file name merely contains it elsewhere does not count.
    return maps.readAll().contains(QByteArray("/") + name);
}

// In the order the data rows list their texts: Label24 gives the first ("2 x 182" in example 1),
// Label29 the transformer line and Label31 the capacitor line last.
const char* const ResultLabels[] = {"Label24", "Label27", "Label15", "Label16",
                                    "Label17", "Label29", "Label31"};

} // namespace

// init starts a fresh program before each slot and cleanup finishes it, so no slot sees another's
// windows or inputs; only loaded libraries outlive a slot, as they belong to the process.
class TestResultsWindow : public QObject {
    Q_OBJECT

    ProgramFixture program;

    QStringList ResultTexts() {
        QStringList texts;
        for (const char* name : ResultLabels)
            texts << program.ResultLabel(name)->text();
        return texts;
    }

    // Apply, then Calculate; the wait for activation matters because later clicks and Tab presses
    // go to whichever widget holds focus.
    void Solve(const Design& design) {
        program.TypeAndApply(design);
        program.TypeAndCalculate(design);
        QVERIFY(program.Form2().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
    }

private slots:
    void init() { program.Start(); }
    void cleanup() { program.Finish(); }

    // First of all, while no window of this run has drawn the circuit: the
    // program starts without the circuit's module (the one part that links
    // Qt SVG), and the results window's first show loads it and draws the
    // picture.
    void circuitDrawnByItsModuleAtFirstShow() {
        // Without the map, whether the module is loaded cannot be told, so the slot is skipped
        // rather than failed.
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("No /proc/self/maps to read the loaded libraries from");
        // QtTest runs slots in declaration order, so this check comes before any other slot's
        // Solve could have loaded the module into the process.
        QVERIFY(!ProcessHasLoaded("ampsupply-circuit"));
        Solve(Example1());
        QVERIFY(ProcessHasLoaded("ampsupply-circuit"));
        const QImage picture = program.ResultLabel("Image1")->pixmap().toImage();
        // Lines and captions in the colours of the drawing on white.
        int inked = 0;
        // Counts dark pixels; over 1 % of the area must be inked, e.g. for a 279 × 176 picture
        // that is more than 491 pixels.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                inked += qGray(picture.pixel(x, y)) < 128;
        QVERIFY2(inked > picture.width() * picture.height() / 100,
                 qPrintable(QString::number(inked)));
    }

    // Each example gives the same seven texts under both separators; only the decimals of the
    // transformer line change, e.g. "26.5" against "26,5".
    void examples_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("example 1, point")
            << '.' << false << QStringList{"2 x 182",
                                           "2 x 50",
                                           "52",
                                           "6",
                                           "33",
                                           "2 x 26.5 V   1.2 A     63  VA (W)",
                                           "10000 uF   x  50 V"};
        QTest::newRow("example 1, comma")
            << ',' << false << QStringList{"2 x 182",
                                           "2 x 50",
                                           "52",
                                           "6",
                                           "33",
                                           "2 x 26,5 V   1,2 A     63  VA (W)",
                                           "10000 uF   x  50 V"};
        QTest::newRow("example 2, point")
            << '.' << true << QStringList{"1 x 394",
                                          "1 x 110",
                                          "72",
                                          "5",
                                          "50",
                                          "2 x 37 V   0.9 A     71  VA (W)",
                                          "10000 uF   x  63 V"};
        QTest::newRow("example 2, comma")
            << ',' << true << QStringList{"1 x 394",
                                          "1 x 110",
                                          "72",
                                          "5",
                                          "50",
                                          "2 x 37 V   0,9 A     71  VA (W)",
                                          "10000 uF   x  63 V"};
    }
    void examples() {
        QFETCH(char, separator);
        QFETCH(bool, second);
        QFETCH(QStringList, texts);
        // Set before Solve, so the window formats its results with this separator.
        program.Provided().numberFormat = {separator};
        Solve(second ? Example2() : Example1());
        QCOMPARE(ResultTexts(), texts);
    }

    void layoutAndCaption() {
        TForm2& form2 = program.Form2();
        // Checked before Solve: the window exists but stays hidden until a solved Calculate shows
        // it.
        QVERIFY(!form2.isVisible());
        QCOMPARE(form2.windowTitle(), QString::fromUtf8("Results / Результаты"));
        QCOMPARE(form2.size(), QSize(575, 470));
        // Equal minimum and maximum sizes keep the window at exactly 575 × 470.
        QCOMPARE(form2.minimumSize(), form2.maximumSize());
        Solve(Example1());
        // The device-independent size holds whatever the screen's scale factor.
        QCOMPARE(program.ResultLabel("Image1")->pixmap().deviceIndependentSize(), QSizeF(279, 176));
        // Fixed-size labels keep their size: a long text is cut, not wrapped.
        QCOMPARE(program.ResultLabel("Label29")->size(), QSize(185, 13));
        QVERIFY(!program.ResultLabel("Label29")->wordWrap());
        // The keyboard goes from Close to Save.
        QCOMPARE(QApplication::focusWidget(), program.ResultButton("Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), program.ResultButton("Button2"));
    }

    void saveWritesTheReport() {
        Solve(Example1());
        QTest::mouseClick(program.ResultButton("Button2"), Qt::LeftButton);
        const QList<QByteArray> lines =
            ReportLines(QDir(program.Folder()).filePath("Tarnovel.txt"));
        // 38 elements because the split leaves an empty element after the final CR LF.
        QCOMPARE(lines.size(), 38); // 37 lines, each ended by CR LF
        QCOMPARE(lines[13], Cp1251("Signal Kind / Тип сигнала:   = Common =   (PF=14 dB)\r"));
        // The same kind of comparison, with the Cyrillic part given directly as the report's
        // bytes.
        QCOMPARE(lines[22],
                 QByteArray("Transformator / \xD2\xF0\xE0\xF1\xF4\xEE\xF0\xEC\xE0\xF2\xEE\xF0 :   "
                            "2 x 26.5 V  1.2 A   63 VA (W)\r"));
        // Save writes the file without hiding the results window.
        QVERIFY(program.Form2().isVisible());
    }

    void saveWithoutASelectedSignalRow() {
        // The list's text typed over between Apply and Calculate (which stays
        // available): the design is solved with no row selected.
        program.TypeAndApply(Example1());
        QLineEdit* signalText = program.List("ComboBox2")->lineEdit();
        // Editing the list's text between Apply and Calculate leaves the design solved with no
        // signal row chosen.
        QTest::keyClick(signalText, Qt::Key_Backspace);
        program.Retype(program.Field("Edit9"), "35");
        program.Retype(program.Field("Edit7"), "10000");
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
        QTest::mouseClick(program.ResultButton("Button2"), Qt::LeftButton);
        const QList<QByteArray> lines =
            ReportLines(QDir(program.Folder()).filePath("Tarnovel.txt"));
        // Guards lines[13], which an empty or short report would not have.
        QVERIFY(lines.size() > 14);
        QCOMPARE(lines[13], Cp1251("Signal Kind / Тип сигнала:   \r"));
    }

    // After Calculate the main window's inputs change: the results window
    // says so, and Save still writes the report of the design it shows, byte
    // for byte, until the next solved Calculate.
    void saveWritesTheDesignShown_data() {
        QTest::addColumn<bool>("applied");
        QTest::newRow("Pout 200 W, 4 channels, Apply") << true;
        QTest::newRow("Calculate refused for Cf 500") << false;
    }
    void saveWritesTheDesignShown() {
        QFETCH(bool, applied);
        // GOLDEN_DIR joins the literal at compile time; the file holds the report Save should
        // write for example 1.
        QFile golden(GOLDEN_DIR "/example1_Tarnovel.txt");
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QByteArray example1 = golden.readAll();
        const QString saved = QDir(program.Folder()).filePath("Tarnovel.txt");
        // Clicks Save and reads back the file; an unreadable file gives an empty array, which no
        // comparison below accepts.
        const auto save = [&] {
            QTest::mouseClick(program.ResultButton("Button2"), Qt::LeftButton);
            QFile file(saved);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto noteShown = [this] {
            return program.Form2().findChild<QLabel*>("LabelOutdated")->isVisible();
        };

        Solve(Example1());
        const QStringList texts = ResultTexts();
        QVERIFY(!noteShown());
        QCOMPARE(save(), example1);

        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
        if (applied) {
            program.Retype(program.Field("Edit2"), "200");
            program.Retype(program.Field("Edit3"), "4");
            QTest::mouseClick(program.MainButton("Button1"), Qt::LeftButton);
            QVERIFY(program.MainButton("Button2")->isEnabled());
        } else {
            program.Retype(program.Field("Edit7"), "500");
            QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
            // 500 is raised to 1000 and this Calculate is refused, yet the note still appears
            // since the inputs differ from those shown.
            QCOMPARE(program.Field("Edit7")->text(), "1000"); // clamped
        }
        QVERIFY(noteShown());
        QCOMPARE(program.Form2().findChild<QLabel*>("LabelOutdated")->text(),
                 QString::fromUtf8("Inputs changed since this result — press Calculate\n"
                                   "Данные изменены после расчета — нажмите Вычислить"));
        // Neither case changes the texts shown or the report Save writes.
        QCOMPARE(ResultTexts(), texts);
        QCOMPARE(save(), example1);

        // The next solved Calculate: the results of what the window holds.
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        QVERIFY(!noteShown());
        QVERIFY(ResultTexts() != texts);
        const QByteArray next = save();
        QVERIFY(next != example1);
        QVERIFY(next.contains(applied ? "Pout = 4 x 200 W" : "2 x  1000 uF"));
    }

    void saveErrorGoesToTheErrorBox() {
        Solve(Example1());
        // A folder in the way fails for every user, root included.
        QVERIFY(QDir(program.Folder()).mkdir("Tarnovel.txt"));
        QTest::mouseClick(program.ResultButton("Button2"), Qt::LeftButton);
        QCOMPARE(ShownErrorBoxes().size(), 1);
        const ErrorBox box = ShownErrorBoxes().takeFirst();
        QCOMPARE(box.caption, "ui_results_window_tests");
        QVERIFY(!box.text.isEmpty());
        QVERIFY(program.Form2().isVisible());
    }

    void closeAndCloseBoxHideAndCalculateShowsAgain() {
        Solve(Example1());
        TForm2& form2 = program.Form2();
        // Close only hides the window; the program and its main window go on.
        QTest::mouseClick(program.ResultButton("Button1"), Qt::LeftButton);
        QVERIFY(!form2.isVisible());

        // Again with the same values: the same texts, in front.
        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
        // Calculating the unchanged inputs brings the window back in front with the same texts.
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowActive(&form2));
        QCOMPARE(ResultTexts()[0], "2 x 182");

        // The close box only hides it too; the next design shows fresh texts.
        form2.close();
        QVERIFY(!form2.isVisible());
        QVERIFY(program.Form1().isVisible());
        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
        program.List("ComboBox1")->setFocus();
        // One step down in the first list and seven in the second pick other rows, so the next
        // results differ from example 1's.
        QTest::keyClick(program.List("ComboBox1"), Qt::Key_Down);
        for (int row = 0; row < 7; ++row)
            QTest::keyClick(program.List("ComboBox2"), Qt::Key_Down);
        program.Retype(program.Field("Edit2"), "200");
        program.Retype(program.Field("Edit3"), "1");
        QTest::mouseClick(program.MainButton("Button1"), Qt::LeftButton);
        program.TypeAndCalculate({"", "", "", "", "", "", 0, 0, "50", "10000"});
        QVERIFY(form2.isVisible());
        // The fresh first and last texts match those of example 2's rows in examples_data.
        QCOMPARE(ResultTexts()[0], "1 x 394");
        QCOMPARE(ResultTexts()[6], "10000 uF   x  63 V");
    }

    void noOperatingPointKeepsTheOpenWindowAsItWas() {
        Solve(Example1());
        const QStringList texts = ResultTexts();
        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
        // A source voltage below dUmin has no pulse operating point.
        program.Retype(program.Field("Edit4"), "12");
        QTest::mouseClick(program.MainButton("Button1"), Qt::LeftButton);
        program.Retype(program.Field("Edit9"), "10");
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        // The window that was open stays visible with the previous design's texts.
        QVERIFY(program.Form2().isVisible());
        QCOMPARE(ResultTexts(), texts);
    }

    void endOfTheProgram_data() {
        QTest::addColumn<bool>("exitButton");
        QTest::newRow("Exit") << true;
        QTest::newRow("main window's close box") << false;
    }
    void endOfTheProgram() {
        QFETCH(bool, exitButton);
        Solve(Example1());
        QTest::mouseClick(program.MainButton("Button4"), Qt::LeftButton);
        // Button4 brings up the third window, so ending must also close it.
        QVERIFY(program.Form3().isVisible());

        // Should the program not end, this ends the loop with a failure code.
        QTimer watchdog;
        // If exec has not returned within 30 s, it ends with 1 and the comparison below fails
        // instead of hanging.
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(30000);
        // Queued with a zero delay, so the click or close runs only once exec's event loop has
        // started and can be ended by it.
        QTimer::singleShot(0, &program.Form1(), [this, exitButton] {
            if (exitButton)
                QTest::mouseClick(program.MainButton("Button3"), Qt::LeftButton);
            else
                program.Form1().close();
        });
        // A normal end leaves the loop with 0.
        QCOMPARE(QCoreApplication::exec(), 0);
        // Ending shows no error and writes no report.
        QVERIFY(ShownErrorBoxes().isEmpty());
        QVERIFY(!QFile::exists(QDir(program.Folder()).filePath("Tarnovel.txt")));
    }
};

// The Q_OBJECT class lives in this .cpp file, so its generated moc output is included here.
AMPSUPPLY_WINDOW_TEST_MAIN(TestResultsWindow)
#include "results_window_test.moc"
