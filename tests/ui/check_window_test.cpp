// The supply check window driven with keys and clicks: opened from the
// results window for the solved design and following it, a parameter
// change that runs the check again, refused values, warnings, curves,
// sweeps against the stages, a point's value taken into the main window,
// the saves and their failures, cancel, and the accessible names.

#include "window_test_support.h"

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/number_text.h"
#include "check_plugin.h"
#include "design/design_file.h"
#include "design_file_controller.h"
#include "error_guard.h"
#include "sim/check.h"
#include "sim/curve_palette.h"
#include "sim/figure_rows.h"
#include "sim/primary_curves.h"
#include "sim/shown_figures.h"
#include "sim/waveform_curves.h"
#include "test_support.h"

#include <QAccessible>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QValueAxis>
#include <QWheelEvent>

#include <charconv>

using namespace ampsupply;

namespace {

// Thirty seconds bounds every wait for a run to be presented, and also the wait for a Cancel
// button to appear. A check or sweep finishes asynchronously, so each wait ends on the window's
// signal, or fails at this limit.
constexpr int kRunTimeoutMs = 30000;

// The check window's library as these tests link it, instead of loading it.
CheckWindowFactory& LinkedLibrary() {
    // Handing the tests the factory compiled into this binary means the check window comes from
    // the same code as RunCheck and the other calls these tests use for expected values.
    // loadsTheLibraryBesideTheProgram swaps this back for the program's own services to cover the
    // loading path.
    return CheckWindowLibraryFactory();
}

// Maps a figure key to its row in the figures table. The table's rows follow CheckFigureRows() in
// order, so the index into that list is the row index. Returns -1 for an unknown key;
// Figures()->item(-1, …) then gives null, and CellNumber turns that into NaN.
int FigureRow(std::string_view key) {
    const auto rows = CheckFigureRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key)
            return static_cast<int>(i);
    return -1;
}

// Finds the parameter row whose json_key equals the field's object name. The key is converted with
// its explicit size because it is a string_view. When no row matches, the first row is returned,
// so the caller always gets a reference.
const CheckParameterRow& ParameterRow(const QString& key) {
    for (const CheckParameterRow& row : CheckParameterRows())
        if (QString::fromUtf8(row.json_key.data(), static_cast<qsizetype>(row.json_key.size())) ==
            key)
            return row;
    return CheckParameterRows().front();
}

// The number a cell shows, its warning mark left out ("." separator).
double CellNumber(const QTableWidgetItem* cell) {
    // A missing cell yields NaN. Every comparison with NaN is false, so a row that was never
    // filled makes AsShown fail instead of passing.
    if (!cell)
        return NAN;
    QString text = cell->text();
    text.remove(QStringLiteral("⚠")).remove(u' ');
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that still fails to parse after the mark is stripped also gives NaN.
    return ok ? value : NAN;
}

// Equal to about three significant digits, as the table shows figures.
bool AsShown(double shown, double value) {
    // Relative tolerance of 0.6 %. The added 1e-9 keeps an exact zero comparable. For value 35,
    // |shown − 35| may be up to 0.21, so 35.2 passes and 35.3 fails.
    return std::fabs(shown - value) <= 0.006 * std::fabs(value) + 1e-9;
}

// Every point of the curves with an object name (a curve may be in pieces).
QList<QPointF> CurvePoints(QChartView* view, const QString& name) {
    // Series are visited in chart order, and the points of every series with this object name are
    // appended. A curve broken into pieces therefore comes back as one list, in the order its
    // pieces were added to the chart.
    QList<QPointF> points;
    for (QAbstractSeries* series : view->chart()->series())
        if (series->objectName() == name)
            points += static_cast<QXYSeries*>(series)->points();
    return points;
}

// Unlike CurvePoints, this stops at the first matching piece. Callers use it for properties shared
// by the pieces, such as the pen, the name, the axes and the legend marker.
QXYSeries* FirstSeries(QChartView* view, const QString& name) {
    for (QAbstractSeries* series : view->chart()->series())
        if (series->objectName() == name)
            return static_cast<QXYSeries*>(series);
    return nullptr;
}

// Where a point of a series is, in the coordinates of the view's viewport.
QPoint PointInView(QChartView* view, QXYSeries* series, QPointF point) {
    // Two steps: QChart::mapToPosition gives the point in the chart item's coordinates, measured
    // against the series' own axes. The chart then maps it to the scene, and the view maps the
    // scene to its viewport, where the mouse click is sent.
    const QPointF inChart = view->chart()->mapToPosition(point, series);
    return view->mapFromScene(view->chart()->mapToScene(inChart));
}

QValueAxis* TimeAxis(QChartView* view) {
    // The waveform chart's time axis is taken as its first horizontal axis and treated as a
    // QValueAxis for the tick and range queries.
    return static_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).front());
}

// An unreadable or absent file gives the bytes "(missing)" instead of an empty array. A comparison
// with the expected content then fails and prints something recognisable.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Builds the QString from the view's pointer and size, since a string_view need not be
// null-terminated.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A dark palette: near-black window and base with white text. The *_data rows with dark=true
// install it before the window opens, and cleanup restores the palette saved in initTestCase.
QPalette NightPalette() {
    QPalette night;
    night.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    night.setColor(QPalette::WindowText, Qt::white);
    night.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
    night.setColor(QPalette::Text, Qt::white);
    return night;
}

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// in the C locale. The first data row of the CSV is compared against this text.
QString NumberText(double value) {
    char text[32];
    // The returned pointer marks the end of the written characters, so its distance from the
    // buffer start is the length. The buffer is not null-terminated.
    return QString::fromLatin1(text, std::to_chars(text, text + sizeof text, value).ptr - text);
}

} // namespace

// Each test starts the whole program in init and drives it through the keyboard and mouse. It then
// compares what the check window shows with the calc and sim functions called directly on the same
// design.
class TestCheckWindow : public QObject {
    Q_OBJECT

    ProgramFixture program;
    // The init hook for the save-file question returns this value. A test sets it before clicking
    // a save button, and that decides where the file goes without a dialog.
    QString chosenFile_; // the answer to the save-file question
    // The application palette as it was before any test. Dark-palette rows replace it, and cleanup
    // puts it back.
    QPalette palette_;

    // The check window as the program holds it. It is null until the results window's Check button
    // has been pressed, which is why OpenCheck verifies it.
    QWidget* Check() { return program.Check().Window(); }
    // Looks a part up by object name anywhere under the check window. A missing part logs its name
    // before the null pointer reaches the test, so a failure points at the name.
    template <class Part> Part* Find(const char* name) {
        Part* part = Check()->findChild<Part*>(QString::fromLatin1(name));
        if (!part)
            qWarning("no part %s", name);
        return part;
    }
    QChartView* Chart(const char* name) { return Find<QChartView>(name); }
    // The table of figures. Rows come from CheckFigureRows(); column 1 is read as the main figure,
    // and column 2 as the minus rail's value where a row has one.
    QTableWidget* Figures() { return Find<QTableWidget>("figures"); }

    // Apply and Calculate on the main window, then waits until the results window is active.
    // OpenCheck relies on that active window to tab from its Button1.
    void Solve(const Design& design) {
        program.TypeAndApply(design);
        program.TypeAndCalculate(design);
        QVERIFY(program.Form2().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
    }

    // Check in the results window by the keyboard, after Close and Save;
    // returns when the check of the design is on screen.
    void OpenCheck() {
        // The Tab order is fixed: from Button1 the second Tab reaches Button3. The first compare
        // ensures counting starts from the expected button.
        QCOMPARE(QApplication::focusWidget(), program.ResultButton("Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), program.ResultButton("Button3"));
        // Space presses the focused push button, as a keyboard user would. The window opens at
        // once, but its first run is presented later through the checkPresented signal.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(Check());
        QVERIFY(Check()->isVisible());
        // The spy can only be created once Check() returns the window. The test then waits for the
        // first run to be shown before reading any figure.
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        QVERIFY(presented.wait(kRunTimeoutMs));
    }

    // Brings the sweep tab up with the check-rails box in the state asked for. The box is clicked
    // only when its state differs, 5 px from its left edge so the click lands on the indicator.
    void ShowSweeps(bool withCheck) {
        QCheckBox* rails = Find<QCheckBox>("sweepWithCheck");
        if (rails->isChecked() != withCheck)
            QTest::mouseClick(rails, Qt::LeftButton, {}, QPoint(5, rails->height() / 2));
        QTabBar* bar = Find<QTabWidget>("tabs")->tabBar();
        // The spy is made before the tab click, so a sweep presented as soon as the tab shows is
        // still counted.
        QSignalSpy presented(Check(), SIGNAL(sweepPresented()));
        // Tab 1 is the sweep page; tab 0 holds the check.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QVERIFY(presented.wait(kRunTimeoutMs));
    }

    void Type(QLineEdit* field, const QString& text) {
        // selectAll before typing makes the keys replace the old text. keyClicks sends one key
        // event per character, so the field sees textEdited and the typing pause starts as it
        // would for a user.
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    double Shown(const char* key, int column = 1) {
        // A figure from the table by key. Column 1 by default, column 2 for the minus rail. An
        // unknown key or an empty cell gives NaN.
        return CellNumber(Figures()->item(FigureRow(key), column));
    }

private slots:
    // Runs once before all tests, so the palette saved here is the application's own, untouched by
    // any dark row.
    void initTestCase() { palette_ = QApplication::palette(); }
    void init() {
        // Every test gets a fresh program. The services changed below are those the program's
        // windows read once it is started.
        program.Start();
        // The check window comes from the linked factory, unless a test puts the program's own
        // services back.
        program.Provided().checkWindows = LinkedLibrary;
        // Saving a check file asks this hook instead of showing a dialog. It returns whatever the
        // test put in chosenFile_.
        program.Provided().dialogs.saveCheckFile = [this](QWidget*, const QString&, const QString&,
                                                          const QString&) { return chosenFile_; };
    }
    void cleanup() {
        // Finish comes before the palette is restored, so the program's windows are gone before
        // the palette changes back.
        program.Finish();
        QApplication::setPalette(palette_);
    }

    void opensForTheSolvedDesignAndFollowsIt() {
        QPushButton* check = program.ResultButton("Button3");
        // The results window's fixed layout: Button2 and Button3 are stacked 40 px apart above a
        // taller Button1 at the bottom. Tests that tab between them rely on this order.
        QCOMPARE(check->geometry(), QRect(336, 368, 217, 33));
        QCOMPARE(check->text(), QString::fromUtf8("Check / Проверка"));
        QCOMPARE(program.ResultButton("Button2")->geometry(), QRect(336, 328, 217, 33));
        QCOMPARE(program.ResultButton("Button1")->geometry(), QRect(336, 408, 217, 49));
        Solve(Example1());
        OpenCheck();
        QCOMPARE(Check()->windowTitle(), QString::fromUtf8("Supply check / Проверка источника"));
        // The expected outcome is computed independently, from the solved design and default
        // parameters. The window must show the same figures within AsShown's 0.6 %, both for a
        // single figure and for the minus-rail column.
        const CheckOutcome expected = RunCheck(program.Solved(), CheckParameters{});
        QVERIFY(AsShown(Shown("rail_mean_V"), expected.figures.rail_mean_V));
        QVERIFY(AsShown(Shown("rail_mean_V", 2), expected.steady.minus.rail_mean_V));
        QVERIFY(AsShown(Shown("transformer_VA"), expected.figures.transformer_VA));

        // Calculate again with another capacitance: the open window follows.
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        // Back in the main window, a new capacitance and Calculate (Button2). The open check
        // window is expected to re-run on its own and emit checkPresented again.
        program.Form1().activateWindow();
        program.Retype(program.Field("Edit7"), "22000");
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        QVERIFY(presented.wait(kRunTimeoutMs));
        // Calculate must have taken the typed capacitance before the check is recomputed from the
        // newly solved design.
        QCOMPARE(program.Solved().CfReal, 22000);
        const CheckOutcome followed = RunCheck(program.Solved(), CheckParameters{});
        QVERIFY(AsShown(Shown("ripple_pp_V"), followed.figures.ripple_pp_V));
        // Requiring the ripple to differ from the first run's ripple shows the table was
        // refreshed, and not just matching by coincidence.
        QVERIFY(!AsShown(Shown("ripple_pp_V"), expected.figures.ripple_pp_V));
    }

    // The main window's inputs changed after Calculate: the check says so
    // and stays the check of the results shown until the next solved Calculate.
    void saysWhenTheInputsChanged() {
        // The reference outcome is fixed at this first Calculate. Every check below must keep
        // showing it until a later Calculate solves.
        Solve(Example1());
        const CheckOutcome shown = RunCheck(program.Solved(), CheckParameters{});
        // Reactivating the main window and waiting for it makes the retyped fields receive the key
        // events.
        const auto toMainWindow = [this] {
            program.Form1().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
        };
        toMainWindow();
        // The power is changed after Calculate, so when the check opens, the main window's inputs
        // no longer match the solved design.
        program.Retype(program.Field("Edit2"), "200");
        program.Form2().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
        // OpenCheck starts its Tab count from Button1, so focus is put back there after the round
        // trip through the main window.
        program.ResultButton("Button1")->setFocus();
        OpenCheck();
        QLabel* note = Find<QLabel>("outdated");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().startsWith("Inputs changed since this result — press Calculate"));
        // The note is shown, but the figures stay those of the design that was calculated.
        QVERIFY(AsShown(Shown("rail_mean_V"), shown.figures.rail_mean_V));

        // Typed back: the inputs are the results' again.
        toMainWindow();
        // Typing the power back to its solved value removes the note at once. The comparison is
        // with the solved inputs, not with whether a key was typed.
        program.Retype(program.Field("Edit2"), "100");
        QVERIFY(!note->isVisible());
        program.Retype(program.Field("Edit3"), "4");
        QVERIFY(note->isVisible());
        // Apply (Button1) alone does not solve, so the note stays and the figures stay the old
        // ones.
        QTest::mouseClick(program.MainButton("Button1"), Qt::LeftButton);
        QVERIFY(note->isVisible());
        QVERIFY(AsShown(Shown("rail_mean_V"), shown.figures.rail_mean_V));

        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        // Calculate hides the note before the new run is presented. The spy then waits for the
        // re-run of the four-channel design.
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        QVERIFY(!note->isVisible());
        QVERIFY(presented.wait(kRunTimeoutMs));
        QCOMPARE(program.Solved().Channels, 4);
        const CheckOutcome followed = RunCheck(program.Solved(), CheckParameters{});
        QVERIFY(AsShown(Shown("transformer_VA"), followed.figures.transformer_VA));
    }

    // The program's own way: the library loaded from beside the program.
    void loadsTheLibraryBesideTheProgram() {
        // The services the program uses when run normally. Its checkWindows loads the library from
        // the file CheckLibraryPath names instead of using the linked factory.
        program.Provided().checkWindows = ProgramServices().checkWindows;
        Solve(Example1());
        OpenCheck();
        QVERIFY(QFile::exists(CheckLibraryPath()));
        QVERIFY(Figures()->item(FigureRow("rail_mean_V"), 1));
    }

    // Keys typed fast are one change, "1" then "15": one run after the
    // typing pauses, with the capacitance 15 % above its value.
    void parameterChangeRunsTheCheckAgain() {
        Solve(Example1());
        OpenCheck();
        // The ripple before the change. A 15 % larger capacitance must lower it.
        const double before = Shown("ripple_pp_V");
        QSignalSpy started(Check(), SIGNAL(checkStarted()));
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        // Two keys typed without a pause, "1" then "15". Only one checkStarted may follow, so the
        // first character alone never starts a run.
        Type(Find<QLineEdit>("cap_tolerance"), "15");
        QVERIFY(presented.wait(kRunTimeoutMs));
        QCOMPARE(started.count(), 1);
        CheckParameters p;
        p.cap_tolerance_pct = 15;
        const CheckOutcome expected = RunCheck(program.Solved(), p);
        QVERIFY(AsShown(Shown("ripple_pp_V"), expected.figures.ripple_pp_V));
        QVERIFY(Shown("ripple_pp_V") < before);
    }

    // A design file keeps the check's parameters: the window opens with a
    // file's, an edit marks the design changed, Save writes the window's and
    // keeps what a newer program wrote, a refused file changes nothing and
    // a file without them brings the defaults back.
    void designFileKeepsTheParameters() {
        Solve(Example1());
        DesignDocument file = program.Form1().TypedDesign();
        // Each call overwrites the document's check map and writes the whole document, including
        // its texts, under a new name in the test folder. Changes made to the document's texts
        // therefore reach every later write too.
        const auto write = [&](const char* name, std::map<std::string, CheckValue> check) {
            file.check = std::move(check);
            const QString path = QDir(program.Folder()).filePath(QString::fromLatin1(name));
            SaveDesignFile(path.toStdString(), file);
            return path;
        };
        // Opening goes through the file controller under Guarded, so an error box is collected by
        // the test harness instead of blocking.
        const auto open = [this](const QString& path) {
            Guarded([&] { program.DesignFiles().OpenFile(path); });
        };
        // The main window's title ends in "*" while the design differs from its file.
        const auto changed = [this] { return program.Form1().windowTitle().endsWith(u'*'); };
        // Two known parameters and one key this program does not know. The unknown key must
        // survive a Save untouched.
        const QString path = write("amp.ampsupply", {{"mains_voltage", 240.0},
                                                     {"load", std::string("sine")},
                                                     {"from_a_newer_program", 1.0}});
        // The typed design was never saved: Open asks first.
        program.Provided().dialogs.dropChanges = [](QWidget*, const QString&) {
            return DropAnswer::Discard;
        };
        // With dropChanges answering Discard, opening replaces the typed design without a
        // question.
        open(path);
        QTest::mouseClick(program.ResultButton("Button3"), Qt::LeftButton);
        QVERIFY(Check());
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        QVERIFY(presented.wait(kRunTimeoutMs));
        QLineEdit* mains = Find<QLineEdit>("mains_voltage");
        // The window opens with the file's parameters and not the defaults. Load index 0 is sine.
        QCOMPARE(mains->text(), QStringLiteral("240"));
        QCOMPARE(Find<QComboBox>("load")->currentIndex(), 0); // sine
        // Opening a file leaves the design unchanged relative to it.
        QVERIFY(!changed());

        // Editing a check parameter counts as a change to the design, and Save clears the mark.
        Type(mains, "245");
        QVERIFY(changed());
        program.DesignFiles().Save();
        QVERIFY(!changed());
        const DesignDocument saved = LoadDesignFile(path.toStdString());
        QCOMPARE(std::get<double>(saved.check.at("mains_voltage")), 245.0);
        QCOMPARE(std::get<std::string>(saved.check.at("load")), std::string("sine"));
        // Save writes the window's current values and keeps the unknown key with its value.
        QCOMPARE(std::get<double>(saved.check.at("from_a_newer_program")), 1.0);

        // A refused parameter is an edit the file lacks, and no Save writes
        // the file without it.
        QLineEdit* frequency = Find<QLineEdit>("mains_frequency");
        // A frequency of 55 is refused (see refusedValue's data). The field differs from the file,
        // yet the refused value cannot be written.
        Type(frequency, "55");
        QVERIFY(changed());
        Guarded([this] { program.DesignFiles().Save(); });
        // The failed Save shows exactly one error box, naming the file and the reason. It is taken
        // off the list so later checks start from an empty one.
        QCOMPARE(ShownErrorBoxes().size(), 1);
        QVERIFY(ShownErrorBoxes().takeFirst().text.startsWith(
            path + QStringLiteral(": the supply check's parameters cannot be kept: ")));
        // The file on disk is byte-for-byte the document saved before, so a refused value never
        // reaches it.
        QCOMPARE(LoadDesignFile(path.toStdString()), saved);
        // Typing the file's value back clears the mark, because the comparison is with the file's
        // content.
        Type(frequency, "50");
        QVERIFY(!changed());

        // The refused file also carries a changed capacitance, since write uses the same document.
        // Edit7 keeping its text shows that no part of a refused file is taken.
        const QString cfText = program.Field("Edit7")->text();
        file.texts[IndexOf(Field::CfReal)] = "22000";
        const QString refused = write("refused.ampsupply", {{"mains_voltage", 300.0}});
        open(refused);
        QCOMPARE(ShownErrorBoxes().size(), 1);
        QVERIFY(ShownErrorBoxes().takeFirst().text.startsWith(refused + QStringLiteral(": ")));
        // After the refused open, the window still holds 245 and the title still names the first
        // file.
        QCOMPARE(mains->text(), QStringLiteral("245"));
        QCOMPARE(program.Field("Edit7")->text(), cfText);
        QVERIFY(program.Form1().windowTitle().endsWith(QStringLiteral("amp.ampsupply")));

        // A file without check parameters resets them to the defaults: mains 230 and load index 1
        // (music). It opens without an error box.
        open(write("plain.ampsupply", {}));
        QVERIFY(ShownErrorBoxes().isEmpty());
        QCOMPARE(mains->text(), QStringLiteral("230"));
        QCOMPARE(Find<QComboBox>("load")->currentIndex(), 1); // music
        QVERIFY(!changed());
    }

    // Each row names a check parameter field, the text typed into it, and the program's decimal
    // separator for that run. The "-50,5" row uses "," so the text parses as a number and is
    // refused only for its range.
    void refusedValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<char>("separator");
        QTest::newRow("mains above its range") << "mains_voltage"
                                               << "300" << '.';
        QTest::newRow("frequency between 50 and 60") << "mains_frequency"
                                                     << "55" << '.';
        QTest::newRow("tolerance below -50, comma") << "cap_tolerance"
                                                    << "-50,5" << ',';
        QTest::newRow("exponent without digits") << "diode_vf"
                                                 << "1e" << '.';
        QTest::newRow("derived value cleared and mistyped") << "esr"
                                                            << "-1" << '.';
        QTest::newRow("remanence above 95 %") << "remanence"
                                              << "96" << '.';
        QTest::newRow("soft-start delay below 10 ms") << "soft_start_delay"
                                                      << "5" << '.';
    }
    void refusedValue() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(char, separator);
        // The separator is set before Solve so the program and the check window start with it.
        program.Provided().numberFormat = {separator};
        Solve(Example1());
        OpenCheck();
        QSignalSpy started(Check(), SIGNAL(checkStarted()));
        QLineEdit* edit = Find<QLineEdit>(field.toLatin1().constData());
        Type(edit, typed);
        // A refused value stays in the field exactly as typed, so it can be corrected.
        QCOMPARE(edit->text(), typed);
        // 600 ms is longer than the typing pause. A run that had been accepted would have started
        // by now, so zero starts means the value was refused.
        QTest::qWait(600); // past the typing pause
        QCOMPARE(started.count(), 0);
        // The expected message comes from ParseCheckParameter with the same row, text and
        // separator. The note must contain that very text.
        const std::string error =
            ParseCheckParameter(ParameterRow(field).parameter, typed.toStdString(), separator)
                .error;
        QVERIFY(!error.empty());
        QLabel* note = Find<QLabel>("parameterNote");
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QString::fromStdString(error)), qPrintable(note->text()));
        // The field is marked three ways: a "⚠" at the start of its accessible description, a base
        // colour different from the application's, and a disabled figures table.
        QVERIFY(edit->accessibleDescription().startsWith(QStringLiteral("⚠")));
        QVERIFY(edit->palette().color(QPalette::Base) !=
                QApplication::palette().color(QPalette::Base));
        QVERIFY(!Figures()->isEnabled());

        // Typed right, the mark goes and the check runs.
        Type(edit, QString::fromStdString(ParameterNumberText(ParameterRow(field).min, separator)));
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        QVERIFY(presented.wait(kRunTimeoutMs));
        QVERIFY(!note->isVisible());
        QVERIFY(Figures()->isEnabled());
    }

    // "." and "," both type the decimal separator; the field shows the
    // program's own, as a Russian locale has it or not.
    void eitherDecimalSeparatorTyped_data() {
        // Rows cover both characters typed under a "," separator, and a "," typed under a "."
        // separator. The field must always show the program's own separator.
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point typed, comma separator") << ',' << "0.9"
                                                      << "0,9";
        QTest::newRow("comma typed, comma separator") << ',' << "0,9"
                                                      << "0,9";
        QTest::newRow("comma typed, point separator") << '.' << "0,9"
                                                      << "0.9";
    }
    void eitherDecimalSeparatorTyped() {
        QFETCH(char, separator);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        program.Provided().numberFormat = {separator};
        Solve(Example1());
        OpenCheck();
        QLineEdit* edit = Find<QLineEdit>("diode_vf");
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        Type(edit, typed);
        // The typed character is replaced in the field itself, before any run.
        QCOMPARE(edit->text(), shown);
        QVERIFY(!Find<QLabel>("parameterNote")->isVisible());
        QVERIFY(presented.wait(kRunTimeoutMs));
        // The status begins with "Checked" once the accepted value has been run.
        QCOMPARE(Find<QLabel>("checkStatus")->text().left(7), QStringLiteral("Checked"));
        const auto values = program.Check().CheckValues();
        QVERIFY(values.contains("diode_vf"));
        // The stored parameter is 0.9 whichever separator was typed or shown.
        QCOMPARE(std::get<double>(values.at("diode_vf")), 0.9);
    }

    void warningsMarked_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    // Run once with the default palette and once with NightPalette. The same cells must be marked
    // in both, with colours that follow the palette.
    void warningsMarked() {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(NightPalette());
        Solve(Example1());
        OpenCheck();
        const CheckOutcome expected = RunCheck(program.Solved(), CheckParameters{});
        // The default check of example 1 must raise warnings, or the marking checks below would
        // test nothing.
        QVERIFY(!expected.warnings.empty());
        const QString warnings = Find<QLabel>("warnings")->text();
        // Each warning appears as the line WarningLine builds for it, with the program's
        // separator.
        for (const CheckWarning& warning : expected.warnings)
            QVERIFY2(warnings.contains(QString::fromStdString(
                         WarningLine(warning, program.Provided().numberFormat.decimal_separator))),
                     qPrintable(warnings));
        const QColor window = Check()->palette().color(QPalette::Window);
        // A cell in column 1 carries "⚠" exactly when some warning's code equals its row's
        // warning. The loop ORs over all warnings.
        for (const CheckFigureRow& row : CheckFigureRows()) {
            const QTableWidgetItem* cell = Figures()->item(FigureRow(row.key), 1);
            bool raised = false;
            for (const CheckWarning& warning : expected.warnings)
                raised = raised || warning.code == row.warning;
            QCOMPARE(cell->text().startsWith(QStringLiteral("⚠")), raised);
            if (!raised)
                continue;
            // Marked in colour too, readable, and in the palette's own lightness.
            const QColor background = cell->background().color();
            const QColor text = cell->foreground().color();
            // Lightness runs from 0 to 255, so a difference over 100 keeps the marked text
            // readable on its background.
            QVERIFY(std::abs(background.lightness() - text.lightness()) > 100);
            // A dark window gets a dark warning background and a light window a light one. 128 is
            // the midpoint of the lightness range.
            QCOMPARE(background.lightness() < 128, window.lightness() < 128);
        }
    }

    // Each curve says the axis it is read against, in its own colour from
    // the palette of the theme, readable on the chart, and an axis is drawn
    // in the colour of its first curve; no two curves share a line.
    // Long warnings in a narrow window: the table keeps six rows in sight
    // and every line of the warnings can be scrolled to.
    void figuresAndWarningsShareThePane_data() {
        // An invalid QSize stands for the least size the window allows. The test resizes to that.
        QTest::addColumn<QSize>("size"); // none: the window's least size
        QTest::newRow("least size") << QSize();
        QTest::newRow("1000 wide") << QSize(1000, 800);
    }
    void figuresAndWarningsShareThePane() {
        QFETCH(QSize, size);
        Solve(Example1());
        OpenCheck();
        const CheckOutcome expected = RunCheck(program.Solved(), CheckParameters{});
        // At least three warnings, so the warnings label is long enough to need its space or a
        // scroll.
        QVERIFY(expected.warnings.size() >= 3);
        QWidget* window = Check();
        // The least size is the larger of the size hint and any set minimum in each dimension,
        // which is what Qt would allow for the window.
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        window->resize(size.isValid() ? size : least);
        // The resize reaches the window through the window system, so the size is polled until it
        // lands. The pending layout events are then run.
        QTRY_COMPARE(window->size(), size.isValid() ? size : least);
        QCoreApplication::processEvents();

        QTableWidget* table = Figures();
        // The tallest visible row sets the unit. Six of them must fit in the table's viewport.
        int rowHeight = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            if (!table->isRowHidden(r))
                rowHeight = std::max(rowHeight, table->rowHeight(r));
        QVERIFY(rowHeight > 0);
        QVERIFY2(table->viewport()->height() >= 6 * rowHeight,
                 qPrintable(QStringLiteral("%1 px for rows of %2 px")
                                .arg(table->viewport()->height())
                                .arg(rowHeight)));

        QLabel* warnings = Find<QLabel>("warnings");
        QVERIFY(warnings->isVisible());
        // heightForWidth gives the height the wrapped text needs at the label's width. The label
        // must be at least that tall, so no line is cut off inside it.
        QVERIFY2(warnings->height() >= warnings->heightForWidth(warnings->width()),
                 qPrintable(QStringLiteral("%1 px of %2 px")
                                .arg(warnings->height())
                                .arg(warnings->heightForWidth(warnings->width()))));
        QScrollArea* area = nullptr;
        // Walks up the parents to the nearest QScrollArea that holds the warnings.
        for (QWidget* up = warnings->parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea*>(up);
        QVERIFY(area);
        const QRect inArea(warnings->mapTo(area->widget(), QPoint(0, 0)), warnings->size());
        // The label must lie inside the scrolled widget and be no wider than the viewport, so
        // nothing is lost sideways.
        QVERIFY(area->widget()->rect().contains(inArea));
        QVERIFY(inArea.width() <= area->viewport()->width());
        // Scroll range plus visible height must cover the widget's height, so the last line can be
        // scrolled into view.
        QVERIFY(area->verticalScrollBar()->maximum() + area->viewport()->height() >=
                area->widget()->height());
        // At least three lines of warnings show at once.
        QVERIFY(area->viewport()->height() >= 3 * warnings->fontMetrics().lineSpacing());

        // Where it scrolls, the keyboard reaches and scrolls it too.
        if (area->verticalScrollBar()->maximum() > 0) {
            // Only checked when there is something to scroll. The area must take Tab focus, have
            // an accessible name, and move on Page Down.
            QVERIFY(area->focusPolicy() & Qt::TabFocus);
            QVERIFY(
                !QAccessible::queryAccessibleInterface(area)->text(QAccessible::Name).isEmpty());
            area->setFocus();
            QTest::keyClick(area, Qt::Key_PageDown);
            QVERIFY(area->verticalScrollBar()->value() > 0);
        }
    }

    // A legend short of room names the curves shortly, each with its unit;
    // one with room, in full.
    void legendKeepsEachCurvesUnit_data() {
        // Each row gives a window size and whether the legend should show full names at it. At the
        // least size short names are expected; at 2400×1000, full ones.
        QTest::addColumn<QSize>("size"); // none: the window's least size
        QTest::addColumn<bool>("full");
        QTest::newRow("least size") << QSize() << false;
        QTest::newRow("wide") << QSize(2400, 1000) << true;
    }
    void legendKeepsEachCurvesUnit() {
        QFETCH(QSize, size);
        QFETCH(bool, full);
        Solve(Example1());
        OpenCheck();
        QWidget* window = Check();
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        window->resize(size.isValid() ? size : least);
        QTRY_COMPARE(window->size(), size.isValid() ? size : least);
        QCoreApplication::processEvents();
        QChartView* view = Chart("waveforms");
        const QFontMetricsF metrics(view->chart()->legend()->font());
        double width = 0;
        // Only drawn curves have a series and a legend marker. Each drawn curve has exactly one
        // marker, even when the curve is split into pieces.
        for (const WaveformCurve& curve : WaveformCurves) {
            if (!curve.drawn)
                continue;
            auto* series = static_cast<QLineSeries*>(FirstSeries(view, Utf8(curve.key)));
            const QList<QLegendMarker*> markers = view->chart()->legend()->markers(series);
            QCOMPARE(markers.size(), 1);
            const QString label = markers.front()->label();
            QCOMPARE(label, full ? QString::fromStdString(Legend(curve))
                                 : QString::fromStdString(ShortLegend(curve)));
            // Short or full, the label keeps the unit of the axis the curve is read against.
            QVERIFY(label.contains(curve.axis == WaveAxis::Amperes ? "(A)" : "(V)"));
            // Width estimate for the legend: each label's text advance plus 2.5 font heights for
            // its marker and spacing. The sum must fit in the chart's width.
            width += metrics.horizontalAdvance(label) + 2.5 * metrics.height();
        }
        QVERIFY2(width <= view->chart()->size().width(),
                 qPrintable(QStringLiteral("%1 px of names in %2 px")
                                .arg(width)
                                .arg(view->chart()->size().width())));
    }

    void curvesReadOnTheirAxes_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void curvesReadOnTheirAxes() {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(NightPalette());
        Solve(Example1());
        OpenCheck();
        QChartView* view = Chart("waveforms");
        // The chart background comes from the fixed light or dark colour, picked by the palette in
        // use. Contrast below is measured against it.
        const Rgb background = dark ? kDarkChartBackground : kLightChartBackground;
        QCOMPARE(view->chart()->backgroundBrush().color(),
                 QColor(background.r, background.g, background.b));
        QSet<QString> lines;
        // Colour slots count only drawn curves, in WaveformCurves order, so the n-th drawn curve
        // gets CurveColourOf(n).
        std::size_t slot = 0;
        for (const WaveformCurve& curve : WaveformCurves) {
            if (!curve.drawn)
                continue;
            auto* series = static_cast<QLineSeries*>(FirstSeries(view, Utf8(curve.key)));
            QVERIFY(series);
            const bool amperes = curve.axis == WaveAxis::Amperes;
            // The unit right after the English name, where a cut legend keeps it.
            QVERIFY2(series->name().startsWith(
                         Utf8(curve.captionEn) +
                         (amperes ? QStringLiteral(" (A)") : QStringLiteral(" (V)"))),
                     qPrintable(series->name()));
            // The last axis attached to a series is its value axis. Amperes are read on the right
            // and volts on the left.
            QAbstractAxis* axis = series->attachedAxes().back();
            QCOMPARE(axis->alignment(), amperes ? Qt::AlignRight : Qt::AlignLeft);
            QVERIFY(axis->titleText().startsWith(amperes ? "A" : "V"));
            const QColor colour = series->pen().color();
            const CurveColour& expected = CurveColourOf(slot++);
            const Rgb rgb = dark ? expected.dark : expected.light;
            QCOMPARE(colour, QColor(rgb.r, rgb.g, rgb.b));
            // A contrast ratio of at least 3 against the chart background for every curve colour.
            QVERIFY(ContrastRatio({static_cast<std::uint8_t>(colour.red()),
                                   static_cast<std::uint8_t>(colour.green()),
                                   static_cast<std::uint8_t>(colour.blue())},
                                  background) >= 3);
            // A curve's line is its colour, pen style and dash-pattern length together. Two curves
            // may share a colour only if they differ in style or dashes.
            const QString line = colour.name() + QString::number(series->pen().style()) +
                                 QString::number(series->pen().dashPattern().size());
            QVERIFY2(!lines.contains(line), qPrintable(series->name()));
            lines.insert(line);
        }
        // Each value axis wears its first curve's colour.
        for (QAbstractAxis* axis : view->chart()->axes(Qt::Vertical)) {
            // The first series in chart order attached to the axis decides its colour, for both
            // the labels and the title.
            QXYSeries* first = nullptr;
            for (QAbstractSeries* series : view->chart()->series())
                if (!first && series->attachedAxes().contains(axis))
                    first = static_cast<QXYSeries*>(series);
            QVERIFY(first);
            QCOMPARE(axis->labelsColor(), first->pen().color());
            QCOMPARE(axis->titleBrush().color(), first->pen().color());
        }
    }

    // Zoomed by keys or the wheel, the time axis keeps ticks every 1, 2 or 5 × 10ⁿ s.
    void zoomedTimeTicksAreRound() {
        Solve(Example1());
        OpenCheck();
        QChartView* view = Chart("waveforms");
        QValueAxis* time = TimeAxis(view);
        view->setFocus();
        // A tick step is round when step / 10^floor(log10 step) is 1, 2 or 5, for example 0.002 →
        // 2. The 1e-9 nudge keeps an exact power such as 0.001, whose log10 may come out just
        // under −3, from giving a mantissa of 10. Between 3 and 10 ticks must also span the range,
        // anchored at 0.
        const auto round = [time] {
            const double step = time->tickInterval();
            const double mantissa = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
            const double ticks = (time->max() - time->min()) / step;
            return time->tickType() == QValueAxis::TicksDynamic && time->tickAnchor() == 0 &&
                   ticks >= 3 && ticks <= 10 &&
                   (std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 5) < 1e-6);
        };
        QVERIFY(round());
        // Three rounds of zoom by key, zoom by one wheel notch (120 units up) at the centre, and
        // pan right. The ticks must stay round after each step.
        const QPoint centre = view->viewport()->rect().center();
        for (int turn = 0; turn < 3; ++turn) {
            QTest::keyClick(view, Qt::Key_Plus);
            QVERIFY2(round(), qPrintable(QString::number(time->tickInterval())));
            // The wheel is sent to the viewport directly, so it reaches the chart even if the
            // centre lies off-screen.
            QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), {}, {0, 120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
            QVERIFY2(round(), qPrintable(QString::number(time->tickInterval())));
            QTest::keyClick(view, Qt::Key_Right);
            QVERIFY(round());
        }
    }

    // The readout at the cursor gives the new run's values after a re-run.
    void readoutFollowsARerun() {
        Solve(Example1());
        OpenCheck();
        QChartView* view = Chart("waveforms");
        QLabel* readout = Find<QLabel>("readout");
        view->setFocus();
        // Shift+Right moves the readout cursor by keyboard, and the readout then shows "t = …".
        // Polling allows for the readout's update after the key.
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QTRY_VERIFY(readout->text().startsWith(QStringLiteral("t = ")));
        const QString before = readout->text();
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        // A new regulation starts a re-run while the cursor stays where it was.
        Type(Find<QLineEdit>("regulation"), "25");
        QVERIFY(presented.wait(kRunTimeoutMs));
        CheckParameters p;
        p.regulation_pct = 25;
        const CheckOutcome expected = RunCheck(program.Solved(), p);
        // The third space-separated field of the readout is the time shown. The sample nearest
        // that time, found by a linear search, is where the expected readout is taken.
        const QString time = readout->text().section(u' ', 2, 2);
        const std::vector<double>& t = expected.waveforms.t_s;
        std::size_t k = 0;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (std::fabs(t[i] - time.toDouble()) < std::fabs(t[k] - time.toDouble()))
                k = i;
        QCOMPARE(readout->text(),
                 QString::fromStdString(WaveformReadout(
                     expected.waveforms, k, program.Provided().numberFormat.decimal_separator)));
        // The re-run's readout differs from the old one at the same cursor, so it really was
        // refreshed.
        QVERIFY(readout->text() != before);
    }

    void curvesZoomPanAndReadout() {
        Solve(Example1());
        OpenCheck();
        const CheckOutcome expected = RunCheck(program.Solved(), CheckParameters{});
        QChartView* view = Chart("waveforms");
        // No more points than samples, every peak and dip kept.
        for (const WaveformCurve& curve : WaveformCurves)
            if (curve.drawn) {
                // A drawn curve may hold fewer points than the samples, but its lowest and highest
                // values must be exactly the samples' minimum and maximum.
                const QList<QPointF> points = CurvePoints(view, std::string(curve.key).c_str());
                QVERIFY(points.size() <= static_cast<qsizetype>(expected.waveforms.t_s.size()));
                const std::vector<double>& values = expected.waveforms.*curve.values;
                const auto [low, high] = std::minmax_element(values.begin(), values.end());
                const auto [shownLow, shownHigh] = std::minmax_element(
                    points.begin(), points.end(),
                    [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
                QCOMPARE(shownLow->y(), *low);
                QCOMPARE(shownHigh->y(), *high);
            }
        // The minus rail starts at the first sample's value, so thinning keeps the opening point.
        QCOMPARE(CurvePoints(view, "rail_minus_V").front().y(), expected.waveforms.rail_minus_V[0]);

        QValueAxis* time = TimeAxis(view);
        const double whole = time->max() - time->min();
        view->setFocus();
        // Plus halves the visible span, Right pans it later, and Home returns to the whole span,
        // each within a millionth of it.
        QTest::keyClick(view, Qt::Key_Plus);
        QVERIFY(std::fabs(time->max() - time->min() - whole / 2) < 1e-6 * whole);
        const double left = time->min();
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY(time->min() > left);
        QTest::keyClick(view, Qt::Key_Home);
        QVERIFY(std::fabs(time->max() - time->min() - whole) < 1e-6 * whole);
        const QPoint centre = view->viewport()->rect().center();
        QWheelEvent wheel(centre, view->viewport()->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // One wheel notch up zooms in below 90 % of the whole span.
        QApplication::sendEvent(view->viewport(), &wheel);
        QVERIFY(time->max() - time->min() < 0.9 * whole);

        QLabel* readout = Find<QLabel>("readout");
        // Sent to the chart as the wheel is: the page may be scrolled so that
        // the chart's middle lies past the window's edge on a small screen.
        QMouseEvent move(QEvent::MouseMove, centre, view->viewport()->mapToGlobal(centre),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTRY_VERIFY(readout->text().startsWith(QStringLiteral("t = ")));
        const QString there = readout->text();
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(readout->text() != there);

        // The switch-on from empty capacitors.
        QComboBox* span = Find<QComboBox>("span");
        span->setFocus();
        // Down in the span list chooses its second entry, the switch-on. Its curves start at (0,
        // 0) and are thinned to no more than the switch-on samples.
        QTest::keyClick(span, Qt::Key_Down);
        QVERIFY(CurvePoints(view, "rail_plus_V").size() <=
                static_cast<qsizetype>(expected.switch_on.t_s.size()));
        QCOMPARE(CurvePoints(view, "rail_plus_V").front(), QPointF(0, 0));
    }

    // A range typed for the swept value: its points and the design's own
    // value, which the selection starts at; a refused field is named.
    void sweepOverATypedRange() {
        Solve(Example1()); // Usource 35 V
        OpenCheck();
        // Check rails off, so only the stages' sweep curves are drawn.
        ShowSweeps(false);
        QComboBox* overList = Find<QComboBox>("sweepOver");
        {
            QSignalSpy presented(Check(), SIGNAL(sweepPresented()));
            overList->setFocus();
            // Down in the "sweep over" list moves from capacitance to the source voltage.
            QTest::keyClick(overList, Qt::Key_Down);
            QVERIFY(presented.wait(kRunTimeoutMs));
        }
        // The standard series has the design's own value too.
        QList<double> xs;
        for (const QPointF& p : CurvePoints(Chart("sweep"), "PoutSine"))
            xs << p.x();
        // The standard source-voltage series covers 6 to 120 V and includes the design's 35 V.
        QVERIFY(xs.contains(35));
        QVERIFY(xs.contains(6) && xs.contains(120));

        QSignalSpy presented(Check(), SIGNAL(sweepPresented()));
        Type(Find<QLineEdit>("sweepFrom"), "30");
        Type(Find<QLineEdit>("sweepTo"), "45");
        // From 30 to 45 in 6 points gives steps of 3: 30, 33, 36, 39, 42, 45. The design's 35 is
        // added, making the seven values compared. Return applies the range.
        Type(Find<QLineEdit>("sweepPoints"), "6");
        QTest::keyClick(Find<QLineEdit>("sweepPoints"), Qt::Key_Return);
        QVERIFY(presented.wait(kRunTimeoutMs));
        xs.clear();
        for (const QPointF& p : CurvePoints(Chart("sweep"), "PoutSine"))
            xs << p.x();
        QCOMPARE(xs, (QList<double>{30, 33, 35, 36, 39, 42, 45}));
        // The selection starts at the design's value, so the readout shows 35.0 V.
        QVERIFY2(Find<QLabel>("sweepReadout")->text().contains(QStringLiteral("= 35.0 V")),
                 qPrintable(Find<QLabel>("sweepReadout")->text()));

        // A single point is refused, and the range note names the Points field.
        Type(Find<QLineEdit>("sweepPoints"), "1");
        QTest::keyClick(Find<QLineEdit>("sweepPoints"), Qt::Key_Return);
        QTRY_VERIFY(Find<QLabel>("sweepRangeNote")->text().contains(QStringLiteral("Points")));
    }

    // The switch-on seen from the mains: both primary curves of the check,
    // the figures of the whole supply across both arm columns, and a typed
    // soft-start resistor in the run.
    void primarySwitchOnShown() {
        Solve(Example1());
        OpenCheck();
        const CheckOutcome expected = RunCheck(program.Solved(), CheckParameters{});
        QComboBox* span = Find<QComboBox>("span");
        // Two Downs select the third span entry, which shows the primary chart in place of the
        // waveform chart.
        span->setFocus();
        QTest::keyClick(span, Qt::Key_Down);
        QTest::keyClick(span, Qt::Key_Down);
        QChartView* view = Chart("primaryWaveforms");
        QVERIFY(view->isVisible());
        QVERIFY(!Chart("waveforms")->isVisible());
        // Primary curves keep every sample: the point count equals the sample count, and the last
        // point is the last sample.
        for (const PrimaryCurve& curve : PrimaryCurves) {
            const QString key = QString::fromUtf8(curve.key.data(), curve.key.size());
            const QList<QPointF> points = CurvePoints(view, key);
            const std::vector<double>& values = expected.*curve.values;
            QVERIFY(!values.empty());
            QCOMPARE(points.size(), static_cast<qsizetype>(values.size()));
            QCOMPARE(points.back(), QPointF((expected.*curve.t_s).back(), values.back()));
            QVERIFY(FirstSeries(view, key)->name().contains(QStringLiteral("(A)")));
        }
        // The largest absolute current drawn on primary_A matches the inrush peak figure within
        // 0.6 %.
        double peak = 0;
        for (const QPointF& p : CurvePoints(view, QStringLiteral("primary_A")))
            peak = std::max(peak, std::fabs(p.y()));
        QVERIFY(AsShown(peak, expected.figures.inrush_primary_peak_A));

        // These whole-supply figures span both value columns and leave no item in column 2.
        for (const char* key : {"inrush_primary_peak_A", "inrush_primary_i2t_soft_A2s",
                                "soft_start_ohm", "fuse_melting_i2t_A2s", "bridge_ifsm_A"}) {
            const int row = FigureRow(key);
            QVERIFY2(row >= 0, key);
            QCOMPARE(Figures()->columnSpan(row, 1), 2);
            QVERIFY2(!Figures()->item(row, 2), key);
        }
        QVERIFY(AsShown(Shown("inrush_primary_peak_A"), expected.figures.inrush_primary_peak_A));
        QVERIFY(AsShown(Shown("soft_start_ohm"), expected.figures.soft_start_ohm));

        // A resistor typed in holds the soft start's peak under the mains
        // crest at high mains over it.
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        Type(Find<QLineEdit>("soft_start_resistance"), QStringLiteral("47"));
        QVERIFY(presented.wait(kRunTimeoutMs));
        // The crest limit for a 47 Ω resistor at mains 10 % over 230 V: √2 × 230 × 1.1 / 47 ≈
        // 357.8 / 47 ≈ 7.61 A. The soft-start current's peak must stay at or below it.
        const double crest = std::sqrt(2.0) * 230 * 1.1 / 47;
        double softPeak = 0;
        for (const QPointF& p : CurvePoints(view, QStringLiteral("primary_soft_A")))
            softPeak = std::max(softPeak, std::fabs(p.y()));
        QVERIFY(softPeak > 0);
        QVERIFY2(softPeak <= crest, qPrintable(QString::number(softPeak)));
    }

    // Sweep points are the stages' results for the same texts; where a
    // stage finds no operating point the curves have no point at all.
    void sweepPointsAreTheStages_data() {
        // Rows: a capacitance sweep of example 1, and a source-voltage sweep with dUmin 12, where
        // the lower voltages find no operating point.
        QTest::addColumn<QString>("dUmin");
        QTest::addColumn<int>("over");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("capacitance, example 1") << "4" << 0 << QList<double>{1000, 10000, 100000};
        QTest::newRow("source voltage, dUmin 12") << "12" << 1 << QList<double>{6, 60, 120};
    }
    void sweepPointsAreTheStages() {
        QFETCH(QString, dUmin);
        QFETCH(int, over);
        QFETCH(QList<double>, values);
        Design design = Example1();
        design.dUmin = dUmin;
        Solve(design);
        OpenCheck();
        // Only the stages' curves; the check-rail curves must be empty.
        ShowSweeps(false);
        if (over == 1) {
            QSignalSpy presented(Check(), SIGNAL(sweepPresented()));
            QComboBox* overList = Find<QComboBox>("sweepOver");
            overList->setFocus();
            QTest::keyClick(overList, Qt::Key_Down);
            QVERIFY(presented.wait(kRunTimeoutMs));
        }
        QChartView* view = Chart("sweep");
        const Field field = over == 0 ? Field::CfReal : Field::UsourceReal;
        const QList<QPointF> missing = CurvePoints(view, "no_operating_point");
        // The no-point marks are empty for the capacitance row and present for the source-voltage
        // row.
        QCOMPARE(missing.isEmpty(), over == 0);
        for (const char* curve : {"ripple_pp_V", "rail_min_V"})
            QVERIFY(CurvePoints(view, curve).isEmpty());
        // For each value the stages run again on their own. Apply uses example 1 with the row's
        // dUmin, then Calculate gets the swept field set to the value's text.
        for (const double value : values) {
            TSupplyDesign single{};
            const test::ExampleDesign example = test::Example1();
            ApplyFields amplifier = example.amplifier;
            amplifier.texts[IndexOf(Field::dUmin)] = dUmin.toStdString();
            QCOMPARE(Apply(amplifier, single, test::Point).status, StageStatus::Accepted);
            // The value goes through the same text the stages read, with the point separator.
            const std::string text = FloatToStr(value, test::Point);
            const CalculateOutcome outcome = Calculate(
                field == Field::UsourceReal ? text : design.UsourceReal.toStdString(),
                field == Field::CfReal ? text : design.CfReal.toStdString(), single, test::Point);
            const struct {
                const char* curve;
                double expected;
            } checks[] = {{"PoutPulse", single.PoutPulse},
                          {"PoutSine", single.PoutSine},
                          {"Ptrans", single.Ptrans}};
            for (const auto& check : checks) {
                const QList<QPointF> points = CurvePoints(view, check.curve);
                const auto at = std::find_if(points.begin(), points.end(),
                                             [value](QPointF p) { return p.x() == value; });
                // Solved: each curve has a point at exactly that x with exactly the stage's
                // result. Not solved: no point at that x, and a no-point mark there.
                if (outcome.status == StageStatus::Solved) {
                    QVERIFY2(at != points.end(), check.curve);
                    QCOMPARE(at->y(), check.expected);
                } else {
                    QVERIFY2(at == points.end(), check.curve);
                }
            }
            const bool marked = std::any_of(missing.begin(), missing.end(),
                                            [value](QPointF p) { return p.x() == value; });
            QCOMPARE(marked, outcome.status != StageStatus::Solved);
        }
    }

    void sweepWithTheCheckRails() {
        Solve(Example1());
        OpenCheck();
        // With the check rails on, the music ripple and least-rail curves are drawn as well.
        ShowSweeps(true);
        QChartView* view = Chart("sweep");
        const QList<QPointF> ripple = CurvePoints(view, "ripple_pp_V");
        // Twenty-five points on the ripple curve. It falls from the first capacitance to the last.
        QCOMPARE(ripple.size(), 25);
        // Ripple under music falls as the capacitance rises.
        QVERIFY(ripple.front().y() > ripple.back().y());
        const QList<QPointF> rail = CurvePoints(view, "rail_min_V");
        const MusicRails expected = RunMusicRails(program.Solved(), CheckParameters{});
        // At 10000 µF the least rail equals RunMusicRails' own result for the solved design.
        const auto at =
            std::find_if(rail.begin(), rail.end(), [](QPointF p) { return p.x() == 10000; });
        QVERIFY(at != rail.end());
        QCOMPARE(at->y(), expected.rail_min_V);
    }

    void pointValueTakenIntoTheMainWindow_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("click on the point") << true;
        QTest::newRow("keys") << false;
    }
    void pointValueTakenIntoTheMainWindow() {
        QFETCH(bool, byMouse);
        Solve(Example1());
        OpenCheck();
        ShowSweeps(false);
        QChartView* view = Chart("sweep");
        QLineEdit* edit7 = program.Field("Edit7");
        // Counts user-style edits of Edit7. Taking a point must emit exactly one, as a single
        // typed change would.
        QSignalSpy edited(edit7, &QLineEdit::textEdited);
        if (byMouse) {
            QXYSeries* pulse = FirstSeries(view, "PoutPulse");
            const QList<QPointF> points = CurvePoints(view, "PoutPulse");
            const auto at = std::find_if(points.begin(), points.end(),
                                         [](QPointF p) { return p.x() == 22000; });
            QVERIFY(at != points.end());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PointInView(view, pulse, *at));
        } else {
            view->setFocus();
            // From the point of the design, 10000, four standard values up.
            for (int step = 0; step < 4; ++step)
                QTest::keyClick(view, Qt::Key_Right);
            QVERIFY(Find<QLabel>("sweepReadout")->text().contains(QStringLiteral("= 22000")));
            QTest::keyClick(view, Qt::Key_Return);
        }
        // Either way an offer menu opens with its active action naming 22000. Return accepts it.
        QMenu* offer = Find<QMenu>("adoptOffer");
        QTRY_VERIFY(offer->isVisible());
        QVERIFY(offer->activeAction()->text().contains(QStringLiteral("22000")));
        QTest::keyClick(offer, Qt::Key_Return);
        QCOMPARE(edit7->text(), "22000");
        QCOMPARE(edited.count(), 1);

        // Calculate in the main window checks the value taken.
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        // Calculate then solves with the taken capacitance, and the open check follows.
        QTest::mouseClick(program.MainButton("Button2"), Qt::LeftButton);
        QCOMPARE(program.Solved().CfReal, 22000);
        QVERIFY(presented.wait(kRunTimeoutMs));
    }

    // A chart saved as SVG after a zoom: every curve inside the plot, the
    // window's font, and a size in proportion to what is drawn.
    void savedSvgAfterZoom() {
        Solve(Example1());
        OpenCheck();
        QChartView* view = Chart("waveforms");
        view->setFocus();
        // Zoomed twice and panned, so parts of curves lie outside the visible time range, yet none
        // may be drawn outside the plot.
        QTest::keyClick(view, Qt::Key_Plus);
        QTest::keyClick(view, Qt::Key_Plus);
        QTest::keyClick(view, Qt::Key_Right);
        chosenFile_ = QDir(program.Folder()).filePath(QStringLiteral("zoomed.svg"));
        QTest::mouseClick(Find<QPushButton>("saveSvg"), Qt::LeftButton);
        const QByteArray bytes = FileBytes(chosenFile_);
        QVERIFY(QSvgRenderer(bytes).isValid());
        // Under 200 000 bytes, so the saved picture keeps only what is drawn.
        QVERIFY2(bytes.size() < 200'000, qPrintable(QString::number(bytes.size())));
        const QString svg = QString::fromUtf8(bytes);

        // Title and legend whole, though the window may elide them: the
        // texts in order, each script's run its own text element.
        const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
        QString texts;
        // Every text element is whole, ending in neither "..." nor "…". Joined in order, the texts
        // must contain the chart title and each series name.
        for (const auto& match : text.globalMatch(svg)) {
            QVERIFY2(!match.captured(1).endsWith(QStringLiteral("...")) &&
                         !match.captured(1).endsWith(QChar(0x2026)),
                     qPrintable(match.captured(1)));
            texts += match.captured(1);
        }
        QVERIFY2(texts.contains(view->chart()->title()), qPrintable(texts));
        for (QAbstractSeries* series : view->chart()->series())
            QVERIFY2(texts.contains(series->name()), qPrintable(series->name()));

        const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
        int fonts = 0;
        // Every font-family in the file is the view's font family, and at least one is present.
        for (const auto& match : family.globalMatch(svg)) {
            QCOMPARE(match.captured(1), view->font().family());
            ++fonts;
        }
        QVERIFY(fonts > 0);

        // The plot in the picture's coordinates (the view at the picture's
        // size, as it was saved), a pixel's slack for the pen.
        const QRegularExpression size(
            QStringLiteral("<svg[^>]*viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\""));
        const QRegularExpressionMatch picture = size.match(svg);
        QVERIFY(picture.hasMatch());
        const QSize shown = view->size();
        // The view is resized to the picture's viewBox to get the plot area in the picture's
        // coordinates. It is resized back right after. Two pixels of slack allow for the pen.
        view->resize(qRound(picture.captured(1).toDouble()),
                     qRound(picture.captured(2).toDouble()));
        const QRectF plot = view->mapFromScene(view->chart()->mapToScene(view->chart()->plotArea()))
                                .boundingRect()
                                .adjusted(-2, -2, 2, 2);
        view->resize(shown);
        // The curves' stroke colours pick out their groups in the SVG. Groups of other colours,
        // such as axes or grid, are skipped.
        QSet<QString> colours;
        for (QAbstractSeries* series : view->chart()->series())
            colours << static_cast<QXYSeries*>(series)->pen().color().name();
        const QRegularExpression group(
            QStringLiteral(
                "<g "
                "[^>]*stroke=\"(#[0-9a-f]{6})\"[^>]*transform=\"matrix\\(([^)]*)\\)\"[^>]*"
                ">(.*?)</g>"),
            QRegularExpression::DotMatchesEverythingOption);
        // A polyline's points or a path's M and L points.
        const QRegularExpression shape(
            QStringLiteral("<(?:polyline[^>]*points|path[^>]*d)=\"([^\"]*)\""));
        const QRegularExpression pair(QStringLiteral("(-?[0-9.]+),(-?[0-9.]+)"));
        QSet<QString> drawn;
        for (const auto& g : group.globalMatch(svg)) {
            if (!colours.contains(g.captured(1)))
                continue;
            // The group's matrix(a,b,c,d,e,f) maps the shape's points into picture coordinates.
            // Each mapped point must fall inside the plot.
            const QStringList m = g.captured(2).split(u',');
            QCOMPARE(m.size(), 6);
            const QTransform transform(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(),
                                       m[3].toDouble(), m[4].toDouble(), m[5].toDouble());
            for (const auto& line : shape.globalMatch(g.captured(3)))
                for (const auto& point : pair.globalMatch(line.captured(1))) {
                    drawn << g.captured(1);
                    const QPointF at = transform.map(
                        QPointF(point.captured(1).toDouble(), point.captured(2).toDouble()));
                    QVERIFY2(plot.contains(at), qPrintable(point.captured(0)));
                }
        }
        // Every curve colour is found in some drawn group, so no curve went missing from the file.
        QCOMPARE(drawn, colours);
    }

    void saves_data() {
        // Each row names a save button and the file name the save hook returns.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "saveCsv"
                             << "curves.csv";
        QTest::newRow("PNG") << "savePng"
                             << "chart.png";
        QTest::newRow("SVG") << "saveSvg"
                             << "chart.svg";
        QTest::newRow("netlist") << "saveNetlist"
                                 << "check.cir";
    }
    void saves() {
        QFETCH(QString, button);
        QFETCH(QString, file);
        Solve(Example1());
        OpenCheck();
        const CheckOutcome expected = RunCheck(program.Solved(), CheckParameters{});
        QPushButton* save = Find<QPushButton>(button.toLatin1().constData());
        chosenFile_ = QDir(program.Folder()).filePath(file);
        QTest::mouseClick(save, Qt::LeftButton);
        const QByteArray bytes = FileBytes(chosenFile_);
        if (button == "saveCsv") {
            // CSV lines end in CRLF, so the header carries a trailing "\r" after the split on
            // "\n". The final newline leaves one empty piece, hence samples + 2 lines with the
            // header.
            const QList<QByteArray> lines = bytes.split('\n');
            QCOMPARE(lines.front(), "t_s,rail_plus_V,rail_minus_V,secondary_A,diode_A,capacitor_A,"
                                    "load_A\r");
            QCOMPARE(lines.size(), static_cast<qsizetype>(expected.waveforms.t_s.size()) + 2);
            // The first data row starts with the first time and plus-rail value, written as
            // NumberText writes them.
            QVERIFY(lines[1].startsWith((NumberText(expected.waveforms.t_s[0]) + u',' +
                                         NumberText(expected.waveforms.rail_plus_V[0]) + u',')
                                            .toLatin1()));
            // The very bytes the command line writes for the same check.
            const QString theirs = QDir(program.Folder()).filePath(QStringLiteral("cli.csv"));
            QProcess cli;
            // The command line given the same design runs the check and writes its own CSV. The
            // two files must be identical.
            cli.start(AMPSUPPLY_CLI_PATH,
                      {"--pout", "100", "--channels", "2", "--zload", "4", "--i0", "100",
                       "--usource", "35", "--cf", "10000", "check", "--csv", theirs});
            QVERIFY(cli.waitForFinished(60000));
            QCOMPARE(cli.exitCode(), 0);
            QCOMPARE(bytes, FileBytes(theirs));
        } else if (button == "savePng") {
            // A PNG signature, and a picture no smaller than the chart view in either dimension.
            QVERIFY(bytes.startsWith("\x89PNG"));
            // At least the chart's size: larger where its title or legend
            // needs it to be whole.
            const QSize picture = QImage::fromData(bytes).size();
            const QSize chart = Chart("waveforms")->size();
            QVERIFY(picture.width() >= chart.width() && picture.height() >= chart.height());
        } else if (button == "saveSvg") {
            QVERIFY(bytes.contains("<svg"));
            QVERIFY(QSvgRenderer(bytes).isValid());
        } else {
            // The netlist is exactly CheckNetlist of the default outcome.
            QCOMPARE(bytes, QByteArray::fromStdString(CheckNetlist(expected)));
        }

        // Where it cannot go: the error box names the file and the reason.
        for (const test::BlockedSave& blocked : test::BlockedSaves) {
            // For each blocked case, the helper points the save at an unwritable place and clicks
            // the button. It returns nothing when the system cannot set the case up, and an empty
            // text when the error box matched.
            const std::optional<QString> wrong =
                SaveBlockedMismatch(blocked, program.Folder(), file, [&](const QString& path) {
                    chosenFile_ = path;
                    QTest::mouseClick(save, Qt::LeftButton);
                });
            if (!wrong)
                qInfo("%s: this system makes no read-only file system", blocked.name);
            else
                QVERIFY2(wrong->isEmpty(), qPrintable(QString(blocked.name) + ": " + *wrong));
        }
    }

    void cancelLeavesNoResult_data() {
        QTest::addColumn<bool>("sweep");
        QTest::newRow("check") << false;
        QTest::newRow("sweep") << true;
    }
    void cancelLeavesNoResult() {
        QFETCH(bool, sweep);
        Solve(Example1());
        OpenCheck();
        // A long burst period of a 20 kHz signal makes a long run (seconds).
        QSignalSpy started(Check(), SIGNAL(checkStarted()));
        // A 20 kHz signal with a 10 s burst period makes the check run for seconds, long enough to
        // cancel.
        Type(Find<QLineEdit>("signal_frequency"), "20000");
        Type(Find<QLineEdit>("burst_period"), "10");
        // Waiting for checkStarted shows the typing pause is over and the long run has begun.
        QVERIFY(started.wait(kRunTimeoutMs)); // the typing pause is over
        const char* name = sweep ? "sweep" : "check";
        if (sweep) {
            // A quick sweep on screen first, then a long one with the check's rails.
            ShowSweeps(false);
            QVERIFY(!Chart("sweep")->chart()->series().isEmpty());
            QCheckBox* rails = Find<QCheckBox>("sweepWithCheck");
            QTest::mouseClick(rails, Qt::LeftButton, {}, QPoint(5, rails->height() / 2));
        }
        QSignalSpy presented(Check(), sweep ? SIGNAL(sweepPresented()) : SIGNAL(checkPresented()));
        QPushButton* cancel = Find<QPushButton>(sweep ? "sweepCancel" : "checkCancel");
        // Cancel appears while a run is going. It may take a moment to show.
        QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), kRunTimeoutMs);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!cancel->isVisible());
        // After a cancel, the status begins with "Cancelled" and nothing from a run remains. For a
        // check: no figures, no rail curve, no warnings and CSV save disabled. For a sweep: no
        // series and PNG save disabled.
        const auto nothingShown = [&] {
            QVERIFY(Find<QLabel>((QByteArray(name) + "Status").constData())
                        ->text()
                        .startsWith(QStringLiteral("Cancelled")));
            if (sweep) {
                QVERIFY(Chart("sweep")->chart()->series().isEmpty());
                QVERIFY(!Find<QPushButton>("sweepSavePng")->isEnabled());
            } else {
                for (int r = 0; r < Figures()->rowCount(); ++r)
                    QVERIFY(!Figures()->item(r, 1) && !Figures()->item(r, 2));
                QVERIFY(CurvePoints(Chart("waveforms"), "rail_plus_V").isEmpty());
                QVERIFY(Find<QLabel>("warnings")->text().isEmpty());
                QVERIFY(!Find<QPushButton>("saveCsv")->isEnabled());
            }
        };
        nothingShown();
        // The stopped run's result, when it comes, is dropped.
        QVERIFY(!presented.wait(3000));
        nothingShown();

        // Run again, with the keyboard where Cancel was, starts it once more.
        QPushButton* again = Find<QPushButton>(sweep ? "sweepRunAgain" : "checkRunAgain");
        QVERIFY(again->isVisible());
        QSignalSpy restarted(Check(), sweep ? SIGNAL(sweepStarted()) : SIGNAL(checkStarted()));
        again->setFocus();
        QTest::keyClick(again, Qt::Key_Space);
        QCOMPARE(restarted.count(), 1);
        QVERIFY(!again->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), kRunTimeoutMs);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(again->isVisible());
    }

    // F1 shows the help page of what the window shows: the check, the
    // sweeps, the results' page; each page in both languages, its links to
    // pages that are there, and the method page links to each.
    void f1ShowsTheHelpPage() {
        Solve(Example1());
        // F1 in the results window opens its page. Escape on the help page closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        HelpPages& pages = program.Pages();
        QVERIFY(pages.isVisible());
        QCOMPARE(pages.Page(), QString::fromLatin1(kPdfHelpPage));
        pages.close();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
        OpenCheck();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(pages.Page(), QString::fromLatin1(kCheckHelpPage));
        auto* shown = pages.findChild<QTextBrowser*>("helpPage");
        QVERIFY(shown->toPlainText().contains("The supply check"));
        QVERIFY(shown->toPlainText().contains(QStringLiteral("Проверка источника")));
        QVERIFY(QTest::qWaitForWindowActive(&pages));
        QCOMPARE(QApplication::focusWidget(), shown);
        QTest::keyClick(shown, Qt::Key_Escape);
        QVERIFY(!pages.isVisible());
        Check()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Check()));
        ShowSweeps(false);
        // F1 on the sweep tab opens the sweep page.
        QTest::keyClick(Find<QTabWidget>("tabs"), Qt::Key_F1);
        QCOMPARE(pages.Page(), QString::fromLatin1(kSweepHelpPage));

        // Pages are read from the resources. A missing one reads as empty text.
        const auto read = [](const QString& name) {
            QFile file(":/pages/" + name);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const QString method = read("method.html");
        // Group 1 is the page linked to and group 3 its anchor. Each link must reach a page that
        // exists, and an anchor must be an id in that page.
        static const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)(#([^\"]*))?\""));
        // Each page has an English and a Russian section. The method page links to it at least
        // twice, once from each.
        for (const char* page : {kCheckHelpPage, kSweepHelpPage, kFilesHelpPage, kPdfHelpPage}) {
            const QString text = read(QString::fromLatin1(page));
            QVERIFY2(text.contains("<section id=\"en\" lang=\"en\">") &&
                         text.contains("<section id=\"ru\" lang=\"ru\">"),
                     page);
            // From both the English and the Russian part.
            QVERIFY2(method.count(QStringLiteral("href=\"%1\"").arg(page)) >= 2, page);
            for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
                const QString target = read(m.captured(1));
                QVERIFY2(!target.isEmpty(), qPrintable(m.captured(0)));
                if (!m.captured(3).isEmpty())
                    QVERIFY2(target.contains("id=\"" + m.captured(3) + "\""),
                             qPrintable(m.captured(0)));
            }
        }
    }

    // What a screen reader hears, from the accessibility events and
    // interfaces a reader receives: the changing texts under their captions,
    // one announcement of a finished check, only the typed field's
    // description updated, lists named by their captions.
    void screenReaderHearsTheTexts() {
        QList<QPair<QObject*, QAccessible::Event>> events;
        // Records every accessibility event with its object and type. The scope guard removes the
        // listener when the test ends, even on failure.
        QVERIFY(ListenToAccessibility([&events](QAccessibleEvent& event) {
            events.append({event.object(), event.type()});
        }));
        const auto stopListening = qScopeGuard([] { ListenToAccessibility({}); });
        // Counts recorded events of one type on one object.
        const auto count = [&events](QObject* object, QAccessible::Event type) {
            return std::count(events.cbegin(), events.cend(), qMakePair(object, type));
        };
        Solve(Example1());
        OpenCheck();
        QLabel* status = Find<QLabel>("checkStatus");
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(status);
        // The status label is heard under its caption as name, with its text as value. The summary
        // is its description, and it raised exactly one alert when the first check was presented.
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("State / Состояние"));
        QVERIFY(heard->text(QAccessible::Description).startsWith("Checked, warnings: "));
        QCOMPARE(heard->text(QAccessible::Value), status->text());
        QCOMPARE(count(status, QAccessible::Alert), 1);
        QLabel* warnings = Find<QLabel>("warnings");
        QCOMPARE(QAccessible::queryAccessibleInterface(warnings)->text(QAccessible::Name),
                 QStringLiteral("Warnings / Предупреждения"));
        QVERIFY(!warnings->text().isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(warnings)->text(QAccessible::Description),
                 warnings->text());
        // The readouts are named, and their changing text is their description.
        for (const char* name : {"readout", "sweepReadout"}) {
            QAccessibleInterface* readout =
                QAccessible::queryAccessibleInterface(Find<QLabel>(name));
            QVERIFY(!readout->text(QAccessible::Name).isEmpty());
            QCOMPARE(readout->text(QAccessible::Description), Find<QLabel>(name)->text());
        }
        // Lists are named by their accessible name and valued by their current row. They have a
        // single child holding the rows.
        for (const char* name : {"load", "span", "sweepOver"}) {
            QComboBox* list = Find<QComboBox>(name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
            QCOMPARE(accessible->text(QAccessible::Name), list->accessibleName());
            QCOMPARE(accessible->text(QAccessible::Value), list->currentText());
            QCOMPARE(accessible->childCount(), 1); // its rows
        }

        // Three characters typed: descriptions change only in the field typed in.
        events.clear();
        QLineEdit* mains = Find<QLineEdit>("mains_voltage");
        Type(mains, "240");
        // While typing "240", descriptions change only on the typed field and on the status label.
        for (const auto& [object, type] : events)
            if (type == QAccessible::DescriptionChanged)
                QVERIFY2(object == mains || object == Find<QLabel>("checkStatus"),
                         qPrintable(object->objectName()));
        // At least one description change on the field: the value is refused while incomplete and
        // accepted when complete.
        QVERIFY(count(mains, QAccessible::DescriptionChanged) >= 1); // refused, then accepted

        // The check of the new value is announced once when it is over.
        QSignalSpy presented(Check(), SIGNAL(checkPresented()));
        QVERIFY(presented.wait(kRunTimeoutMs));
        // The record was cleared before typing, so this counts only the new run's alert.
        QCOMPARE(count(status, QAccessible::Alert), 1);
    }

    // Every control a keyboard reaches has a name to be announced by; the
    // parameters by both their captions, with their range as description.
    void everyControlNamedAndReachable() {
        Solve(Example1());
        OpenCheck();
        // The sweep page must be on screen before its saves can be enabled, and so reached by Tab.
        ShowSweeps(false); // its saves are available once it is on screen
        // Names of fields and lists must be unique across all tabs, so the set is kept outside the
        // tab loop.
        QSet<QString> names;
        QTabBar* bar = Find<QTabWidget>("tabs")->tabBar();
        for (int tab = 0; tab < bar->count(); ++tab) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            QSet<QWidget*> reached;
            // Eighty Tabs per page are taken to go round the whole focus chain, and every focused
            // widget is recorded.
            for (int key = 0; key < 80; ++key) {
                reached.insert(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            for (QWidget* control : Check()->findChildren<QWidget*>()) {
                // Only visible widgets taking Tab focus count. Those with a focus proxy are
                // skipped, as is a list's inner field, which the list stands for.
                if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible() ||
                    control->focusProxy() || qobject_cast<QComboBox*>(control->parentWidget()))
                    continue;
                QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
                const QString name =
                    QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
                QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
                if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
                    QVERIFY2(!names.contains(name), qPrintable(name));
                    names.insert(name);
                }
            }
        }
        // Each parameter field is named "English caption / Russian caption", and its description
        // starts "Accepted: ".
        for (const CheckParameterRow& row : CheckParameterRows()) {
            QLineEdit* edit = Find<QLineEdit>(std::string(row.json_key).c_str());
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
            QCOMPARE(accessible->text(QAccessible::Name),
                     QString::fromUtf8(std::string(row.caption_en) + " / " +
                                       std::string(row.caption_ru)));
            QVERIFY(accessible->text(QAccessible::Description).startsWith("Accepted: "));
        }
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestCheckWindow)

#include "check_window_test.moc"
