// The parts window driven with keys and clicks: opened from the results
// window for the solved design, its bill of materials the core's rows, a
// pick replaced by typing (the transformer in the drawer, in no row of the
// table) and everything after it following, a refused choice, the CSV, the
// design file keeping the choices, and the parts on the printed page.

#include "window_test_support.h"

#include "design/design_file.h"
#include "error_guard.h"
#include "parts/part_rows.h"
#include "parts/parts_stage.h"
#include "parts_page.h"
#include "parts_plugin.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

using namespace ampsupply;

namespace {

constexpr int kRunTimeoutMs = 60000;

PartsWindowFactory& LinkedLibrary() {
    return PartsWindowLibraryFactory();
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestPartsWindow : public QObject {
    Q_OBJECT

    ProgramFixture program;
    QString chosenFile_;

    QWidget* Parts() { return program.PartPicks().Window(); }
    template <class Part> Part* Find(const char* name) {
        Part* part = Parts()->findChild<Part*>(QString::fromLatin1(name));
        if (!part)
            qWarning("no part %s", name);
        return part;
    }
    QString Cell(int row, int column) {
        const QTableWidgetItem* item = Find<QTableWidget>("parts")->item(row, column);
        return item ? item->text() : QString();
    }

    void Solve(const Design& design) {
        program.TypeAndApply(design);
        program.TypeAndCalculate(design);
        QVERIFY(program.Form2().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
    }

    // "Parts" in the results window by the mouse; returns when the parts of
    // the design are on screen.
    void OpenParts() {
        QTest::mouseClick(program.ResultButton("ButtonParts"), Qt::LeftButton);
        QVERIFY(Parts());
        QVERIFY(Parts()->isVisible());
        QSignalSpy presented(Parts(), SIGNAL(partsPresented()));
        QVERIFY(presented.wait(kRunTimeoutMs));
    }

    void Type(const char* name, const QString& text) {
        QLineEdit* field = Find<QLineEdit>(name);
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    // The window's rows are the core's, cell for cell.
    void ShowsTheCoresRows(const PartsOutcome& expected) {
        const std::vector<ShownPart> rows = ShownParts(expected, '.');
        QCOMPARE(Find<QTableWidget>("parts")->rowCount(), static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(PartColumns.size()); ++c)
                QCOMPARE(Cell(r, c), QString::fromStdString(ampsupply::Cell(
                                         rows[static_cast<std::size_t>(r)],
                                         PartColumns[static_cast<std::size_t>(c)])));
    }

private slots:
    void init() {
        program.Start();
        program.Provided().partsWindows = LinkedLibrary;
        program.Provided().dialogs.saveCheckFile = [this](QWidget*, const QString&, const QString&,
                                                          const QString&) { return chosenFile_; };
    }
    void cleanup() { program.Finish(); }

    void opensFromTheResultsWindowBesideTheDesign() {
        QPushButton* button = program.ResultButton("ButtonParts");
        QCOMPARE(button->geometry(), QRect(336, 292, 217, 30));
        QCOMPARE(button->text(), QString::fromUtf8("Parts / Детали"));
        // The results window's own controls stay where they were.
        QCOMPARE(program.ResultButton("Button2")->geometry(), QRect(336, 328, 217, 33));
        QCOMPARE(program.ResultButton("Button3")->geometry(), QRect(336, 368, 217, 33));
        QCOMPARE(program.ResultButton("Button1")->geometry(), QRect(336, 408, 217, 49));
        Solve(Example1());
        // By the keyboard after Close, Save and Check.
        QCOMPARE(QApplication::focusWidget(), program.ResultButton("Button1"));
        for (const char* next : {"Button2", "Button3", "ButtonParts"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), program.ResultButton(next));
        }
        const QString transformer = program.ResultLabel("Label29")->text();
        OpenParts();
        QCOMPARE(Parts()->windowTitle(), QString::fromUtf8("Parts / Детали"));
        ShowsTheCoresRows(PickParts(program.Solved(), CheckParameters{}, {}));
        QCOMPARE(Cell(0, 2), QStringLiteral("80 VA, 2 x 25 V, primary 230 V"));
        QCOMPARE(program.ResultLabel("Label29")->text(), transformer);
        QVERIFY(Find<QPushButton>("saveCsv")->isEnabled());
    }

    // The program's own way: the library loaded from beside the program.
    void loadsTheLibraryBesideTheProgram() {
        program.Provided().partsWindows = ProgramServices().partsWindows;
        Solve(Example1());
        OpenParts();
        QVERIFY(QFile::exists(PartsLibraryPath()));
        QCOMPARE(Cell(0, 3), QStringLiteral("1"));
    }

    // The transformer in the drawer, given as VA and secondary voltage: the
    // capacitors, bridge, fuse and the check follow it.
    void aReplacedPickIsFollowed() {
        Solve(Example1());
        OpenParts();
        QSignalSpy presented(Parts(), SIGNAL(partsPresented()));
        Type("transformer_va", "100");
        Type("transformer_secondary", "30");
        QTest::keyClick(Find<QLineEdit>("transformer_secondary"), Qt::Key_Return);
        QVERIFY(presented.wait(kRunTimeoutMs));
        const PartsOutcome expected =
            PickParts(program.Solved(), {}, {.transformer_VA = 100, .transformer_secondary_V = 30});
        ShowsTheCoresRows(expected);
        QCOMPARE(Cell(0, 2), QStringLiteral("100 VA, 2 x 30 V, primary 230 V"));
        QVERIFY(Cell(1, 2).contains(QStringLiteral(", 63 V,"))); // the class follows the rails
        const QTableWidget* figures = Find<QTableWidget>("figures");
        QCOMPARE(figures->item(0, 2)->text(),
                 QString::fromStdString(ComparedFigures(expected, '.')[0].parts));

        // Emptied again with the Pick button: the picks come back.
        Type("transformer_va", "");
        Type("transformer_secondary", "");
        QTest::mouseClick(Find<QPushButton>("pick"), Qt::LeftButton);
        QVERIFY(presented.wait(kRunTimeoutMs));
        QCOMPARE(Cell(0, 2), QStringLiteral("80 VA, 2 x 25 V, primary 230 V"));
    }

    void aRefusedChoiceNamesTheFieldAndPicksNothing() {
        Solve(Example1());
        OpenParts();
        QSignalSpy started(Parts(), SIGNAL(partsStarted()));
        Type("capacitor_count", "2.5");
        QTest::keyClick(Find<QLineEdit>("capacitor_count"), Qt::Key_Return);
        QVERIFY(Find<QLabel>("refused")->text().startsWith(
            QString::fromUtf8("Capacitors in parallel per rail / Конденсаторов параллельно на "
                              "плечо: 2.5 is out of range")));
        QCOMPARE(started.count(), 0);
        QCOMPARE(Cell(1, 2), QStringLiteral("10000 uF, 50 V, 1 per rail"));
    }

    void savesTheBillOfMaterials() {
        Solve(Example1());
        OpenParts();
        chosenFile_ = QDir(program.Folder()).filePath(QStringLiteral("bom.csv"));
        QTest::mouseClick(Find<QPushButton>("saveCsv"), Qt::LeftButton);
        const PartsOutcome expected = PickParts(program.Solved(), {}, {});
        QCOMPARE(FileBytes(chosenFile_), QByteArray::fromStdString(PartsCsv(expected)));

        chosenFile_ = QDir(program.Folder()).filePath(QStringLiteral("no/bom.csv"));
        QTest::mouseClick(Find<QPushButton>("saveCsv"), Qt::LeftButton);
        QCOMPARE(ShownErrorBoxes().size(), 1);
        QCOMPARE(ShownErrorBoxes().takeFirst().text,
                 chosenFile_ + QStringLiteral(": could not be saved (No such file or directory)"));
    }

    // A design file keeps the choices: the window opens with a file's, an
    // edit marks the design changed, and Save writes the window's.
    void designFileKeepsTheChoices() {
        Solve(Example1());
        DesignDocument file = program.Form1().TypedDesign();
        file.parts = {{"bridge", std::string("kbpc25xx")}, {"from_a_newer_program", 1.0}};
        const QString path = QDir(program.Folder()).filePath(QStringLiteral("amp.ampsupply"));
        SaveDesignFile(path.toStdString(), file);
        // The typed design was never saved: Open asks first.
        program.Provided().dialogs.dropChanges = [](QWidget*, const QString&) {
            return DropAnswer::Discard;
        };
        Guarded([&] { program.DesignFiles().OpenFile(path); });
        const auto changed = [this] { return program.Form1().windowTitle().endsWith(u'*'); };
        QVERIFY(!changed());
        OpenParts();
        QCOMPARE(Find<QLineEdit>("bridge")->text(), QStringLiteral("KBPC25xx"));
        QVERIFY(Cell(2, 2).startsWith(QStringLiteral("KBPC25xx, 25 A")));

        Type("fuse_a", "1");
        QVERIFY(changed());
        program.DesignFiles().Save();
        QVERIFY(!changed());
        const DesignDocument saved = LoadDesignFile(path.toStdString());
        QCOMPARE(std::get<double>(saved.parts.at("fuse_a")), 1.0);
        QCOMPARE(std::get<std::string>(saved.parts.at("bridge")), std::string("kbpc25xx"));
        QCOMPARE(std::get<double>(saved.parts.at("from_a_newer_program")), 1.0);
    }

    // The printed page carries the parts table from the same rows.
    void thePageCarriesTheParts() {
        Solve(Example1());
        OpenParts();
        ResultsPage page;
        program.PartPicks().AddParts(page);
        QCOMPARE(page.figures.size(), 1);
        QVERIFY(page.figures[0].caption.startsWith(QStringLiteral("Bill of materials")));
        QVERIFY(page.figures[0].heightMm > 0);

        ResultsPage failed;
        PartsOutcome refused;
        refused.error = "Mains fuse: 100 is out of range";
        AddPartsToPage(failed, refused, '.');
        QCOMPARE(failed.figures.size(), 0);
        QCOMPARE(failed.check.size(), 1);
        QCOMPARE(failed.check[0].rows[0].caption,
                 QStringLiteral("Mains fuse: 100 is out of range"));
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestPartsWindow)
#include "parts_window_test.moc"
