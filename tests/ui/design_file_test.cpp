// Design files from the main window: saving and opening with the keys and
// the File button, the caption, the question before a changed file's design
// goes, recent files, refused files, and files shared with ampsupply-cli.

#include "window_test_support.h"

#include "calc/number_text.h"
#include "design/design_file.h"
#include "design/design_json.h"
#include "design_file_controller.h"
#include "dialogs.h"
#include "error_guard.h"
#include "recent_designs.h"
#include "test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace ampsupply;

// DesignDocument and DropAnswer are registered as metatypes so that QTest::addColumn and QFETCH
// can carry them as data-table columns.
Q_DECLARE_METATYPE(DesignDocument)
Q_DECLARE_METATYPE(DropAnswer)

namespace {

// This is the main window's title while it has no file. Once a design is saved or opened, the
// tests expect " — name" after it, and a trailing "*" while the design differs from that file.
const QString Caption =
    QString::fromUtf8("Power suply for power amplifier / Расчет блока питания УМЗЧ");

// What the dialogs answer, in turn, and what they were asked.
struct Answers {
    QStringList open;       // files chosen in the open dialog
    QStringList save;       // files chosen in the save dialog
    QList<DropAnswer> drop; // answers to the question about a changed design
    // Records the folder the open dialog was started in, on every call, whether or not an answer
    // was queued.
    QStringList openFolders;
    // Records the file name the changed-design question was asked about, one entry per question. A
    // design that never had a file is asked about with the empty text.
    QStringList dropNames;
};

// Replaces the three dialogs with lambdas that take queued answers from the front of each list.
// When a list is empty, the lambda records the dialog in UnansweredDialogs and returns the empty
// text, or Cancel for the question, so a missing answer acts as a cancelled dialog. The lambdas
// hold answers by reference, so the Answers object must outlive the dialogs' use.
void Listen(Answers& answers, Dialogs& dialogs) {
    dialogs.openDesign = [&answers](QWidget*, const QString& folder) {
        answers.openFolders << folder;
        if (answers.open.isEmpty()) {
            UnansweredDialogs() << "open design";
            return QString();
        }
        return answers.open.takeFirst();
    };
    dialogs.saveDesign = [&answers](QWidget*, const QString&) {
        if (answers.save.isEmpty()) {
            UnansweredDialogs() << "save design";
            return QString();
        }
        return answers.save.takeFirst();
    };
    dialogs.dropChanges = [&answers](QWidget*, const QString& fileName) {
        answers.dropNames << fileName;
        if (answers.drop.isEmpty()) {
            UnansweredDialogs() << "drop changes";
            return DropAnswer::Cancel;
        }
        return answers.drop.takeFirst();
    };
}

// Builds the document the window should hold after the given Design is typed. Each of the eight
// field texts goes to its Field index, together with the two chosen list rows.
DesignDocument Typed(const Design& typed) {
    DesignDocument design;
    design.texts[IndexOf(Field::Pout)] = typed.Pout.toStdString();
    design.texts[IndexOf(Field::Channels)] = typed.Channels.toStdString();
    design.texts[IndexOf(Field::Zload)] = typed.Zload.toStdString();
    design.texts[IndexOf(Field::I0)] = typed.I0.toStdString();
    design.texts[IndexOf(Field::dUmin)] = typed.dUmin.toStdString();
    design.texts[IndexOf(Field::Ip)] = typed.Ip.toStdString();
    design.texts[IndexOf(Field::UsourceReal)] = typed.UsourceReal.toStdString();
    design.texts[IndexOf(Field::CfReal)] = typed.CfReal.toStdString();
    design.purposeRow = typed.purposeRow;
    design.signalRow = typed.signalRow;
    return design;
}

// Every text is empty and both rows are -1, meaning no row is chosen in either list. It serves
// both as a file to open and as bytes to round-trip.
DesignDocument EmptyDesign() {
    DesignDocument design;
    design.texts = {};
    design.purposeRow = -1;
    design.signalRow = -1;
    return design;
}

// A file that cannot be opened reads as an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed open is recorded by QVERIFY, which returns from this helper only. The calling test
    // then goes on with no bytes written.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Golden() {
    // These are the reference bytes of example 1, exactly as the window must write them.
    // GOLDEN_DIR is a macro naming their folder.
    return Bytes(QStringLiteral(GOLDEN_DIR "/example1.ampsupply"));
}

// Presses keys in the popup menus as they open: the first key in the first
// popup, the next in the popup that key opened, and so on.
void PressInPopups(const QList<Qt::Key>& keys) {
    // The list is shared because the timer's lambda copies its captures. Without sharing, each
    // tick would start from the full list again.
    auto pending = std::make_shared<QList<Qt::Key>>(keys);
    // Holds the popup that was last pressed, so the same menu is never pressed twice. The key it
    // sent opens a different popup, which then counts as new.
    auto last = std::make_shared<QPointer<QWidget>>();
    // The timer is parented to qApp so it outlives this function. It is removed with deleteLater
    // once the keys are spent or polling gives up.
    auto* poll = new QTimer(qApp);
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* popup = QApplication::activePopupWidget();
        // At 5 ms a tick, 1000 ticks is about five seconds of waiting for a menu.
        if (++*polls > 1000) { // a menu that never opened: give up, closing any
            if (popup)
                popup->close();
            poll->deleteLater();
            return;
        }
        // Waits while there is no popup, or while the one already pressed is still the active
        // popup.
        if (!popup || popup == *last)
            return;
        *last = popup;
        // The keys list must not be empty, since a key is taken on the first popup seen.
        QTest::keyClick(popup, pending->takeFirst());
        if (pending->isEmpty())
            poll->deleteLater();
    });
    // Polling has to start before the caller's click, because the click runs the menu and only
    // returns after the keys have acted.
    poll->start(5);
}

} // namespace

// Each test starts a fresh program in init and finishes it in cleanup. Dialog answers are queued
// before the key press that asks for them.
class TestDesignFiles : public QObject {
    Q_OBJECT

    ProgramFixture program;
    // Reset in every init. The dialog lambdas refer to this member, so it is assigned to rather
    // than replaced.
    Answers answers;

    QString InFolder(const QString& name) const { return QDir(program.Folder()).filePath(name); }

    // A key combination as the user presses it in the active window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // The key goes to the focused widget, so a shortcut acts in whichever window holds focus.
        // With the default modifier, Press(Qt::Key_S) is Ctrl+S.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Key presses follow the focus, so after other windows have opened this brings it back to the
    // main window before the next shortcut.
    void ActivateMainWindow() {
        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));
    }

    // Example 1 typed, applied and calculated, the main window active again.
    void TypeExample1() {
        program.TypeAndApply(Example1());
        program.TypeAndCalculate(Example1());
        // "2 x 182" in Label24 shows that the calculation for example 1 ran.
        QCOMPARE(program.ResultLabel("Label24")->text(), "2 x 182");
        ActivateMainWindow();
    }

    void OpenWithKeys(const QString& path) {
        // The path is queued as the open dialog's answer, then Ctrl+O asks for it.
        answers.open << path;
        Press(Qt::Key_O);
    }

    // Runs action in the event loop: 0 when it ended the program, 7 when
    // the program went on. Ending is immediate, so the loop's next turn
    // tells; the timer only ends a loop that nothing ended.
    int Ending(const std::function<void()>& action) {
        // When the action ends the program, exec returns 0 before this timer fires. Otherwise,
        // after 100 ms, the timer ends the loop with 7.
        QTimer goOn;
        goOn.setSingleShot(true);
        connect(&goOn, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        // The action runs on the loop's first turn, with Form1 as context. The timer is started
        // only after the action, so dialogs answered inside the action do not use up its 100 ms.
        QTimer::singleShot(0, &program.Form1(), [&] {
            action();
            goOn.start(100);
        });
        return QCoreApplication::exec();
    }

    std::function<void()> Action(const QString& name) {
        // "Exit" clicks the main window's Button3. Any other name closes the window, as its close
        // box does.
        if (name == "Exit")
            return [this] { QTest::mouseClick(program.MainButton("Button3"), Qt::LeftButton); };
        return [this] { program.Form1().close(); };
    }

    // Reads the design as the window's fields and lists hold it, for comparison with documents.
    DesignDocument InWindow() { return program.Form1().TypedDesign(); }

private slots:
    void init() {
        // Listen must come after Start, because it installs the dialogs into the program that was
        // just started.
        program.Start();
        answers = {};
        Listen(answers, program.Provided().dialogs);
    }
    void cleanup() { program.Finish(); }

    void typedDesignIsSavedInTheFileFormat() {
        TypeExample1();
        QCOMPARE(program.Form1().windowTitle(), Caption);
        // There is no file yet, so Ctrl+S asks the save dialog for a name.
        answers.save << InFolder("amp.ampsupply");
        Press(Qt::Key_S);
        QCOMPARE(Bytes(InFolder("amp.ampsupply")), Golden());
        QCOMPARE(program.Form1().windowTitle(), Caption + QString::fromUtf8(" — amp.ampsupply"));
    }

    void openRestoresTheFieldsAsTyped_data() {
        QTest::addColumn<DesignDocument>("design");
        QTest::addColumn<bool>("fromCommandLine");
        QTest::addColumn<bool>("applyEnabled");
        QTest::addColumn<bool>("calculateEnabled");
        QTest::newRow("example 2, Ctrl+O") << Typed(Example2()) << false << true << true;
        QTest::newRow("example 2, command line") << Typed(Example2()) << true << true << true;
        // Empty fields with no rows leave both Apply and Calculate disabled after opening.
        QTest::newRow("empty fields, no rows") << EmptyDesign() << false << false << false;
        // No row chosen takes the first rows' coefficients, as Apply does.
        DesignDocument same = Typed(Example1());
        same.purposeRow = same.signalRow = -1;
        QTest::newRow("the window's texts, no rows") << same << false << true << true;
    }
    void openRestoresTheFieldsAsTyped() {
        QFETCH(DesignDocument, design);
        QFETCH(bool, fromCommandLine);
        QFETCH(bool, applyEnabled);
        QFETCH(bool, calculateEnabled);
        TypeExample1();
        // Typing over the lists' texts leaves no row and Calculate as it was.
        for (const char* list : {"ComboBox1", "ComboBox2"})
            QTest::keyClicks(program.List(list)->lineEdit(), "x");
        // Calculate is still enabled here, so any disabled Calculate after opening comes from the
        // opened design.
        QVERIFY(program.MainButton("Button2")->isEnabled());
        const QString path = InFolder("d.ampsupply");
        // The file is written directly, not through the window, so the window has no file of its
        // own yet.
        SaveDesignFile(path.toStdString(), design);

        answers.drop << DropAnswer::Discard; // the typed example, never saved
        if (fromCommandLine)
            program.DesignFiles().OpenFromArguments({"ampsupply", path});
        else
            OpenWithKeys(path);

        QCOMPARE(InWindow(), design);
        QCOMPARE(program.MainButton("Button1")->isEnabled(), applyEnabled);
        QCOMPARE(program.MainButton("Button2")->isEnabled(), calculateEnabled);
        // Apply ran quietly where it accepts the design (example 2 is
        // recommended 63 V); Calculate did not: the results are example 1's.
        QCOMPARE(program.MainLabel("Label1")->text(), design == Typed(Example2()) ? "63" : "46");
        QCOMPARE(program.ResultLabel("Label24")->text(), "2 x 182");
        QCOMPARE(program.Form1().windowTitle(), Caption + QString::fromUtf8(" — d.ampsupply"));
        // The question is asked once, with the empty name, because the typed example never had a
        // file.
        QCOMPARE(answers.dropNames, QStringList{QString()});
    }

    // A design opened as it was saved calculates with its own voltage and
    // capacitance, not Apply's suggestion, and stays unchanged; one that
    // Apply refuses waits for the user's Apply, untouched and without the
    // banner.
    void openedDesignIsReadyToCalculate_data() {
        QTest::addColumn<QString>("pout");
        QTest::addColumn<bool>("ready");
        // The voltage in the file, 42, differs from the 46 that Apply recommends for example 1.
        QTest::newRow("example 1 saved with 42 V") << "100" << true;
        QTest::newRow("an output power out of range") << "501" << false;
    }
    void openedDesignIsReadyToCalculate() {
        QFETCH(QString, pout);
        QFETCH(bool, ready);
        QByteArray bytes = Golden();
        // Replaces the golden file's voltage text, and then its power with the row's value.
        bytes.replace("\"usource\": \"35\"", "\"usource\": \"42\"");
        bytes.replace("\"pout\": \"100\"", "\"pout\": \"" + pout.toUtf8() + "\"");
        Write(InFolder("amp.ampsupply"), bytes);
        program.DesignFiles().OpenFromArguments({"ampsupply", InFolder("amp.ampsupply")});

        QCOMPARE(program.Field("Edit2")->text(), pout);
        QCOMPARE(program.Field("Edit9")->text(), "42");
        QCOMPARE(program.MainButton("Button2")->isEnabled(), ready);
        // Label47 stays hidden in both rows, and opening leaves the design unchanged.
        QVERIFY(!program.MainLabel("Label47")->isVisible());
        QVERIFY(!program.DesignFiles().IsChanged());
        QCOMPARE(program.Form1().windowTitle(), Caption + QString::fromUtf8(" — amp.ampsupply"));
        // A design that Apply refuses stops here, with Calculate disabled.
        if (!ready)
            return;
        QCOMPARE(program.MainLabel("Label1")->text(), "46"); // the recommendation is shown
        // Space on the focused Button2 clicks it, running the calculation.
        QTest::keyClick(program.MainButton("Button2"), Qt::Key_Space);
        QVERIFY(program.Form2().isVisible());
        // The calculation used the file's 42 V, not the 46 V recommendation.
        QCOMPARE(program.Solved().UsourceReal, 42.0);
        QCOMPARE(program.Field("Edit9")->text(), "42");
        QVERIFY(!program.DesignFiles().IsChanged());
    }

    void saveOpenSaveGivesTheSameBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("example 1") << Golden();
        // The second row's bytes are produced by DesignJson from the empty design, so they
        // round-trip whatever the window itself would write.
        QTest::newRow("empty fields, no rows")
            << QByteArray::fromStdString(DesignJson(EmptyDesign(), "x"));
    }
    void saveOpenSaveGivesTheSameBytes() {
        QFETCH(QByteArray, bytes);
        Write(InFolder("a.ampsupply"), bytes);
        OpenWithKeys(InFolder("a.ampsupply"));
        answers.save << InFolder("b.ampsupply");
        // Ctrl+Shift+S asks the save dialog even though a file is open, so the copy gets a new
        // name.
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        // Identical bytes mean that opening kept every text and row and that saving them writes
        // the same bytes again.
        QCOMPARE(Bytes(InFolder("b.ampsupply")), bytes);
        QCOMPARE(program.Form1().windowTitle(), Caption + QString::fromUtf8(" — b.ampsupply"));
    }

    void refusedFileChangesNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fromCommandLine");
        QTest::addColumn<QString>("reason");
        // Each reason is expected right after the path in the error box.
        QTest::newRow("not JSON") << QByteArray("{\n\"format\": 1,\n  x") << false
                                  << ": not a design file (JSON error at line 3, column 3)";
        QTest::newRow("newer format, command line")
            << QByteArray(R"({"format": 2})") << true
            << " was written by a newer AmpSupply (format 2); this one reads format 1.";
        QTest::newRow("a number for a text")
            << QByteArray(R"({"format": 1, "fields": {"cf": 10000}})") << false
            << ": \"fields.cf\" must be a text.";
        // Empty bytes mean nothing is written, so the open meets a missing file.
        QTest::newRow("no file") << QByteArray() << false
                                 << ": cannot be read (No such file or directory)";
    }
    void refusedFileChangesNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fromCommandLine);
        QFETCH(QString, reason);
        TypeExample1();
        const QString path = InFolder("bad.ampsupply");
        if (!bytes.isEmpty())
            Write(path, bytes);
        answers.drop << DropAnswer::Discard; // the typed example, never saved

        if (fromCommandLine)
            Guarded([&] { program.DesignFiles().OpenFromArguments({"ampsupply", "--", path}); });
        else
            OpenWithKeys(path);

        // Exactly one error box is shown. The window keeps the typed example, its title and
        // Calculate, and the recent list stays empty.
        QCOMPARE(ShownErrorBoxes().size(), 1);
        QCOMPARE(ShownErrorBoxes().takeFirst().text, path + reason);
        QCOMPARE(InWindow(), Typed(Example1()));
        QVERIFY(program.MainButton("Button2")->isEnabled());
        QCOMPARE(program.Form1().windowTitle(), Caption);
        QVERIFY(recent_designs::Files().isEmpty());
    }

    void unwritableDesignIsNotSaved_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a pasted letter")
            << "1x"
            << "amp.ampsupply"
            << QString::fromUtf8(": the text of I0, mA / Ток покоя , мА (i0) cannot be kept: a "
                                 "design file keeps ") +
                   QString::fromUtf8(FieldTextRule.data(), FieldTextRule.size());
        // The folder "no" does not exist in the test folder, so the write fails.
        QTest::newRow("no such folder") << ""
                                        << "no/amp.ampsupply"
                                        << ": could not be saved (No such file or directory)";
    }
    void unwritableDesignIsNotSaved() {
        QFETCH(QString, pasted);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        TypeExample1();
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            // Selecting all first makes the paste replace Edit5's whole text with the clipboard's.
            program.Field("Edit5")->selectAll();
            program.Field("Edit5")->paste();
        }
        answers.save << InFolder(name);
        Press(Qt::Key_S);
        QCOMPARE(ShownErrorBoxes().size(), 1);
        QCOMPARE(ShownErrorBoxes().takeFirst().text, InFolder(name) + reason);
        // Neither failure leaves a file behind.
        QVERIFY(!QFile::exists(InFolder(name)));
        QCOMPARE(program.Form1().windowTitle(), Caption);
    }

    // Where a design file cannot go: the error box names the file and the
    // system's reason, and the window keeps its title.
    void blockedDesignSaveNamesTheReason() {
        TypeExample1();
        // SaveBlockedMismatch returns no value when this system cannot produce the blocked case.
        // It returns an empty text when the error box matched, and otherwise the mismatch, which
        // fails the test.
        for (const test::BlockedSave& blocked : test::BlockedSaves) {
            const std::optional<QString> wrong = SaveBlockedMismatch(
                blocked, program.Folder(), "amp.ampsupply", [this](const QString& path) {
                    // This is how the helper triggers a save to a path: queue the dialog's answer,
                    // then press Ctrl+S.
                    answers.save << path;
                    Press(Qt::Key_S);
                });
            if (!wrong)
                qInfo("%s: this system makes no read-only file system", blocked.name);
            else
                QVERIFY2(wrong->isEmpty(), qPrintable(QString(blocked.name) + ": " + *wrong));
            QCOMPARE(program.Form1().windowTitle(), Caption);
        }
    }

    void changedFileDesignIsAskedAbout_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<DropAnswer>("answer");
        QTest::addColumn<bool>("goes");
        QTest::addColumn<QByteArray>("fileAfter");
        QByteArray changed = Golden();
        // This is what Save must write after Edit2 is retyped to 150.
        changed.replace("\"pout\": \"100\"", "\"pout\": \"150\"");
        QTest::newRow("Exit, save") << "Exit" << DropAnswer::Save << true << changed;
        QTest::newRow("Exit, discard") << "Exit" << DropAnswer::Discard << true << Golden();
        QTest::newRow("Exit, cancel") << "Exit" << DropAnswer::Cancel << false << Golden();
        QTest::newRow("close box, discard") << "close" << DropAnswer::Discard << true << Golden();
        QTest::newRow("close box, cancel") << "close" << DropAnswer::Cancel << false << Golden();
        // In the Open rows that go, the open dialog is answered with other.ampsupply. In the
        // cancel row no answer is queued, so an open dialog shown anyway would be recorded as
        // unanswered.
        QTest::newRow("Open, discard") << "Open" << DropAnswer::Discard << true << Golden();
        QTest::newRow("Open, cancel") << "Open" << DropAnswer::Cancel << false << Golden();
    }
    void changedFileDesignIsAskedAbout() {
        QFETCH(QString, action);
        QFETCH(DropAnswer, answer);
        QFETCH(bool, goes);
        QFETCH(QByteArray, fileAfter);
        const QString path = InFolder("amp.ampsupply");
        Write(path, Golden());
        OpenWithKeys(path);
        program.Retype(program.Field("Edit2"), "150");
        // Retyping the opened design's power marks the title with "*".
        QCOMPARE(program.Form1().windowTitle(), Caption + QString::fromUtf8(" — amp.ampsupply*"));

        answers.drop << answer;
        if (action == "Open") {
            SaveDesignFile(InFolder("other.ampsupply").toStdString(), Typed(Example2()));
            if (goes)
                answers.open << InFolder("other.ampsupply");
            Press(Qt::Key_O);
            // Example 2's power is 200, so Edit2 tells whether the other file replaced the changed
            // design.
            QCOMPARE(program.Field("Edit2")->text(), goes ? "200" : "150");
        } else {
            // Ending returns 0 when the program ended and 7 when it went on.
            QCOMPARE(Ending(Action(action)), goes ? 0 : 7);
        }
        // The question is asked exactly once, and names the file without its folder.
        QCOMPARE(answers.dropNames, QStringList{"amp.ampsupply"});
        // The file on disk changes only when the answer is Save.
        QCOMPARE(Bytes(path), fileAfter);
        if (!goes) {
            QCOMPARE(program.Field("Edit2")->text(), "150");
            QVERIFY(program.Form1().windowTitle().endsWith("*"));
        }
    }

    void designOfNoFileOrUnchangedIsNotAskedAbout_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("never a file") << "typed";
        QTest::newRow("a file, unchanged") << "opened";
        QTest::newRow("a file, changed back") << "changed back";
        QTest::newRow("a file, changed and saved") << "saved";
    }
    // In the "saved" row Ctrl+S writes to the open file without a dialog. No save answer is
    // queued, so a dialog shown anyway would be recorded as unanswered.
    void designOfNoFileOrUnchangedIsNotAskedAbout() {
        QFETCH(QString, how);
        if (how == "typed") {
            TypeExample1();
        } else {
            Write(InFolder("amp.ampsupply"), Golden());
            OpenWithKeys(InFolder("amp.ampsupply"));
        }
        if (how == "changed back" || how == "saved")
            program.Retype(program.Field("Edit2"), "150");
        if (how == "changed back")
            program.Retype(program.Field("Edit2"), "100");
        if (how == "saved")
            Press(Qt::Key_S);
        QVERIFY(!program.Form1().windowTitle().endsWith("*"));
        // Exit ends the program at once, with no question asked in any row.
        QCOMPARE(Ending(Action("Exit")), 0);
        QVERIFY(answers.dropNames.isEmpty());
    }

    // Typed work that was never saved is not dropped by Open without a
    // question; Save saves it first (and a declined save keeps it).
    void unsavedWorkIsAskedAboutBeforeOpen_data() {
        QTest::addColumn<DropAnswer>("answer");
        QTest::addColumn<QString>("savedAs"); // the save dialog's answer
        QTest::addColumn<bool>("opens");
        QTest::newRow("save") << DropAnswer::Save << "typed.ampsupply" << true;
        // In the declined row, the Save answer is followed by a cancelled save dialog. The typed
        // design stays, and no open follows.
        QTest::newRow("save, declined") << DropAnswer::Save << "" << false;
        QTest::newRow("discard") << DropAnswer::Discard << "" << true;
        QTest::newRow("cancel") << DropAnswer::Cancel << "" << false;
    }
    void unsavedWorkIsAskedAboutBeforeOpen() {
        QFETCH(DropAnswer, answer);
        QFETCH(QString, savedAs);
        QFETCH(bool, opens);
        SaveDesignFile(InFolder("other.ampsupply").toStdString(), Typed(Example2()));
        program.Retype(program.Field("Edit2"), "150");
        answers.drop << answer;
        if (answer == DropAnswer::Save)
            answers.save << (savedAs.isEmpty() ? QString() : InFolder(savedAs));
        if (opens)
            answers.open << InFolder("other.ampsupply");
        Press(Qt::Key_O);

        // The design typed at start has no file, so it is asked about with the empty name.
        QCOMPARE(answers.dropNames, QStringList{QString()});
        QCOMPARE(program.Field("Edit2")->text(), opens ? "200" : "150");
        if (!savedAs.isEmpty())
            QCOMPARE(LoadDesignFile(InFolder(savedAs).toStdString()).texts[IndexOf(Field::Pout)],
                     "150");
        // An open answer is queued only when the open is expected, so an empty list shows the open
        // dialog was asked every time it should be.
        QVERIFY(answers.open.isEmpty());
    }

    void untouchedDesignIsNotAskedAboutBeforeOpen() {
        SaveDesignFile(InFolder("other.ampsupply").toStdString(), Typed(Example2()));
        // Typed and typed back: the design the window started with.
        program.Retype(program.Field("Edit2"), "150");
        // Typing back to the empty text returns the window to its starting design, so Open asks no
        // question.
        program.Retype(program.Field("Edit2"), "");
        OpenWithKeys(InFolder("other.ampsupply"));
        QCOMPARE(program.Field("Edit2")->text(), "200");
        QVERIFY(answers.dropNames.isEmpty());
    }

    // Open, Save and Save as from the keys in the results, help and check
    // windows, with the dialogs over the window they were asked from.
    void fileKeysWorkInEveryWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("results") << "Form2";
        QTest::newRow("help") << "Form3";
        QTest::newRow("check") << "check";
    }
    void fileKeysWorkInEveryWindow() {
        QFETCH(QString, window);
        TypeExample1();
        // Form2 shows the results of the calculation in TypeExample1, so it is the default target.
        QWidget* target = &program.Form2();
        if (window == "Form3") {
            QTest::mouseClick(program.MainButton("Button4"), Qt::LeftButton);
            target = &program.Form3();
        } else if (window == "check") {
            program.Form2().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&program.Form2()));
            // The check window is opened from Form2's Button3.
            QTest::mouseClick(program.ResultButton("Button3"), Qt::LeftButton);
            target = program.Check().Window();
        }
        target->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target));
        QList<QWidget*> parents;
        // These dialogs record the window they were asked over. They refer to the local parents
        // list, so they must not be called once this test returns.
        program.Provided().dialogs.saveDesign = [&](QWidget* parent, const QString&) {
            parents << parent;
            return answers.save.isEmpty() ? QString() : answers.save.takeFirst();
        };
        program.Provided().dialogs.openDesign = [&](QWidget* parent, const QString&) {
            parents << parent;
            return answers.open.isEmpty() ? QString() : answers.open.takeFirst();
        };

        answers.save << InFolder("amp.ampsupply");
        // The first Ctrl+S has no file and asks the save dialog, Ctrl+Shift+S asks again, and
        // Ctrl+O asks the open dialog. That makes three parents, each expected to be target.
        Press(Qt::Key_S);
        QCOMPARE(Bytes(InFolder("amp.ampsupply")), Golden());
        answers.save << InFolder("copy.ampsupply");
        Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Bytes(InFolder("copy.ampsupply")), Golden());
        // The file is written directly, so opening it must replace example 1 in the window.
        SaveDesignFile(InFolder("other.ampsupply").toStdString(), Typed(Example2()));
        answers.open << InFolder("other.ampsupply");
        Press(Qt::Key_O);
        QCOMPARE(InWindow(), Typed(Example2()));
        QCOMPARE(parents, (QList<QWidget*>{target, target, target}));
    }

    void recentFilesOpenFromTheFileButton() {
        // Nine designs saved in turn, each with its own power.
        for (int i = 1; i <= 9; ++i) {
            // Powers 101 to 109, so each saved file can be told apart by Edit2.
            program.Retype(program.Field("Edit2"), QString::number(100 + i));
            answers.save << InFolder(QStringLiteral("d%1.ampsupply").arg(i));
            Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QStringList newestFirst;
        // The list keeps the eight newest files, newest first. After nine saves it reads d9 down
        // to d2, and d1 has dropped off.
        for (int i = 9; i >= 2; --i)
            newestFirst << InFolder(QStringLiteral("d%1.ampsupply").arg(i));
        QCOMPARE(recent_designs::Files(), newestFirst);

        // File, Recent, the third: d7.
        PressInPopups({Qt::Key_R, Qt::Key_3});
        QTest::mouseClick(program.Form1().findChild<QToolButton*>("DesignFileButton"),
                          Qt::LeftButton);
        QCOMPARE(program.Field("Edit2")->text(), "107");
        QCOMPARE(program.Form1().windowTitle(), Caption + QString::fromUtf8(" — d7.ampsupply"));
        // The opened file moves to the front of the recent list.
        QCOMPARE(recent_designs::Files().first(), InFolder("d7.ampsupply"));

        // The open dialog starts in the folder of the last file.
        answers.open << QString(); // cancelled
        Press(Qt::Key_O);
        // d7 lies in the test folder, so the open dialog is started there.
        QCOMPARE(answers.openFolders, QStringList{program.Folder()});
    }

    void commandLineReadsWhatTheWindowWrote() {
        TypeExample1();
        answers.save << InFolder("amp.ampsupply");
        Press(Qt::Key_S);
        QProcess cli;
        // The command-line program reads the file the window saved. The test allows it 30 seconds.
        cli.start(AMPSUPPLY_CLI_PATH, {"--design", InFolder("amp.ampsupply")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QString out = QString::fromUtf8(cli.readAllStandardOutput());
        for (const char* label :
             {"Label29", "Label31", "Label15", "Label16", "Label17", "Label24", "Label27"})
            QVERIFY2(out.contains(" " + program.ResultLabel(label)->text() + "\n"), label);
    }

    void windowReadsWhatTheCommandLineWrote() {
        const QString path = InFolder("cli.ampsupply");
        QProcess cli;
        // These arguments describe example 2, as the comparison after opening confirms.
        cli.start(AMPSUPPLY_CLI_PATH, {"--pout", "200", "--channels", "1", "--zload", "4", "--i0",
                                       "100", "--purpose", "subwoofer", "--signal", "cinema",
                                       "--usource", "50", "--cf", "10000", "--save-design", path});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        OpenWithKeys(path);
        QCOMPARE(InWindow(), Typed(Example2()));
        // The opened design calculates; Apply writes its suggestion into
        // Edit9, as always, so the file's voltage is typed again.
        QTest::keyClick(program.MainButton("Button1"), Qt::Key_Space);
        program.Retype(program.Field("Edit9"), "50");
        QTest::keyClick(program.MainButton("Button2"), Qt::Key_Space);
        // "1 x 394" shows that the calculation ran with the retyped 50 V.
        QCOMPARE(program.ResultLabel("Label24")->text(), "1 x 394");
    }
};

// Q_OBJECT in this .cpp needs the moc output, which is included after the test's main.
AMPSUPPLY_WINDOW_TEST_MAIN(TestDesignFiles)
#include "design_file_test.moc"
