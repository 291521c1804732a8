// The help window driven with keys and clicks: its layout, the text as
// loaded and the input ranges it states against the stages' real checks,
// Save to text file with its exact bytes and its failures, Close and the
// close box, and the link to the article.

#include "window_test_support.h"

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "links.h"
#include "look.h"
#include "test_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

using namespace ampsupply;

namespace {

const QString HelpFile = QStringLiteral("Power_Help.txt");

// "Исходные данные для расчета." in Windows-1251.
const QByteArray Heading21("\xC8\xF1\xF5\xEE\xE4\xED\xFB\xE5 \xE4\xE0\xED\xED\xFB\xE5 "
                           "\xE4\xEB\xFF \xF0\xE0\xF1\xF7\xE5\xF2\xE0.");

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

// A text's lines without their "\n"; the last line is complete, so it has none after it.
QStringList Lines(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Types a text key by key, as a keyboard with its letters does; QTest's
// own keyClicks knows Latin-1 only.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(character.toUpper().unicode()),
                            QString(character), Qt::NoModifier);
}

// The first whole number at the start of a piece of text, blanks between
// digit groups allowed ("100 000 мкФ" gives 100000).
qlonglong LeadingNumber(const QString& text) {
    QString digits;
    for (const QChar character : text) {
        if (character.isDigit())
            digits += character;
        else if (character != u' ' || digits.isEmpty())
            break;
    }
    return digits.toLongLong();
}

// The two bounds of a range as the help text writes it: "5…500 Вт", "1000...100 000".
std::pair<qlonglong, qlonglong> StatedBounds(const QString& range) {
    const QString separator = range.contains(u'…') ? QStringLiteral("…") : QStringLiteral("...");
    const qsizetype at = range.indexOf(separator);
    return {LeadingNumber(range.left(at)), LeadingNumber(range.mid(at + separator.size()))};
}

// A field of either stage set to a text, the others at values that pass:
// the outcome of the stage that checks the field.
struct StageResult {
    StageStatus status;
    FieldClamp clamp;
};

StageResult RunStage(const QString& control, const QString& text) {
    ApplyFields amplifier = test::Amplifier("100", "2", "4", "100", "1", "0");
    const Field field = FieldOfControl(control.toStdString()).value();
    TSupplyDesign design{};
    if (InfoOf(field).stage == Stage::Apply) {
        amplifier.texts[IndexOf(field)] = text.toStdString();
        const ApplyOutcome outcome = Apply(amplifier, design, test::Point);
        return {outcome.status, outcome.clamp};
    }
    Apply(amplifier, design, test::Point);
    const std::string usource = field == Field::UsourceReal ? text.toStdString() : "35";
    const std::string capacitance = field == Field::CfReal ? text.toStdString() : "10000";
    const CalculateOutcome outcome = Calculate(usource, capacitance, design, test::Point);
    return {outcome.status, outcome.clamp};
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

    ProgramFixture program;

    QPlainTextEdit* Memo1() { return program.Form3().findChild<QPlainTextEdit*>("Memo1"); }
    QPushButton* Button(const char* name) { return program.Form3().findChild<QPushButton*>(name); }
    QString SavedPath() const { return QDir(program.Folder()).filePath(HelpFile); }

    // Help in the main window, as the user presses it.
    void OpenHelp() {
        QTest::mouseClick(program.MainButton("Button4"), Qt::LeftButton);
        QVERIFY(program.Form3().isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&program.Form3()));
    }
    // Into the text by the keyboard: Tab from Close, where the window
    // opens, or Shift+Tab from Save, pressed last.
    void TabIntoTheText() {
        QWidget* button = QApplication::focusWidget();
        if (button == Button("Button2"))
            QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(button, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Memo1());
    }
    void Save() { QTest::mouseClick(Button("Button2"), Qt::LeftButton); }

private slots:
    void init() { program.Start(); }
    void cleanup() { program.Finish(); }

    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Memo1") << "Memo1" << QRect(16, 16, 657, 401) << "" << 11 << false;
        QTest::newRow("Button2") << "Button2" << QRect(16, 424, 145, 33) << "Save to text file"
                                 << 11 << false;
        QTest::newRow("Label1") << "Label1" << QRect(296, 432, 99, 13)
                                << QString::fromUtf8("Подробнее об этом") << 11 << false;
        QTest::newRow("Button1") << "Button1" << QRect(520, 424, 145, 33) << "Close" << 16 << true;
        QTest::newRow("LanguageButton")
            << "LanguageButton" << QRect(176, 424, 105, 33) << "English" << 11 << false;
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, fontHeight);
        QFETCH(bool, bold);
        TForm3& form3 = program.Form3();
        QVERIFY(!form3.isVisible()); // hidden until Help is pressed
        QWidget* control = form3.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->font().pixelSize(), fontHeight);
        QCOMPARE(control->font().bold(), bold);
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), text);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            // A fixed-size label: its text has to fit, or the end is cut.
            QVERIFY(label->fontMetrics().horizontalAdvance(text) <= geometry.width());
        }
    }

    void windowAndTabOrder() {
        TForm3& form3 = program.Form3();
        QCOMPARE(form3.windowTitle(), "Help");
        QCOMPARE(form3.pos(), QPoint(232, 168));
        QCOMPARE(form3.size(), QSize(688, 469));
        QCOMPARE(form3.minimumSize(), form3.maximumSize());
        QVERIFY(form3.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!form3.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!form3.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!form3.windowIcon().isNull());

        QPlainTextEdit* memo = Memo1();
        QVERIFY(!memo->isReadOnly());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);

        // Close, the text, Save, the language, and round again.
        OpenHelp();
        TabIntoTheText();
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Button("Button2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Button("LanguageButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Button("Button1"));
    }

    void textAsLoaded() {
        const QString text = Memo1()->toPlainText();
        QVERIFY(text.endsWith(u'\n'));
        const QStringList lines = Lines(text);
        QCOMPARE(lines.size(), 89);
        QCOMPARE(lines[21 - 1], QString::fromUtf8("Исходные данные для расчета."));
        QCOMPARE(lines[75 - 1], QString::fromUtf8("Результаты расчета."));
        // The last line is the address that the link opens.
        QCOMPARE(QUrl::fromUserInput(lines[89 - 1]), ArticleAddress());
        QCOMPARE(program.Form3().findChild<QLabel*>("Label1")->toolTip(), lines[89 - 1]);
    }

    // Each range the text states, taken from the text, against the check of
    // its field: both bounds pass, one step beyond either is clamped to it.
    // Scale: the field's unit per unit of the stated bound.
    void statedRangesAreTheChecks_data() {
        QTest::addColumn<QString>("stated");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("lowScale");
        QTest::addColumn<int>("highScale");
        QTest::newRow("output power, W") << QString::fromUtf8("5…500 Вт") << "Edit2" << 1 << 1;
        QTest::newRow("channels") << QString::fromUtf8("1…7") << "Edit3" << 1 << 1;
        QTest::newRow("load, Ohm") << QString::fromUtf8("2…32 Ом") << "Edit1" << 1 << 1;
        QTest::newRow("quiescent current, mA to A")
            << QString::fromUtf8("1мА…10А") << "Edit5" << 1 << 1000;
        QTest::newRow("residual voltage, V")
            << QString::fromUtf8("1…12 вольт") << "Edit4" << 1 << 1;
        QTest::newRow("preamplifier current, A")
            << QString::fromUtf8("0…1 А") << "Edit6" << 1000 << 1000;
        QTest::newRow("source voltage, V") << QString::fromUtf8("6…120 В") << "Edit9" << 1 << 1;
        QTest::newRow("capacitance, uF") << "1000...100 000"
                                         << "Edit7" << 1 << 1;
    }
    void statedRangesAreTheChecks() {
        QFETCH(QString, stated);
        QFETCH(QString, field);
        QFETCH(int, lowScale);
        QFETCH(int, highScale);
        QCOMPARE(Memo1()->toPlainText().count(stated), 1);
        const auto [low, high] = StatedBounds(stated);
        QVERIFY(low < high);
        const struct {
            qlonglong bound;
            qlonglong outside;
        } ends[] = {{low * lowScale, low * lowScale - 1}, {high * highScale, high * highScale + 1}};
        for (const auto& end : ends) {
            const QString bound = QString::number(end.bound);
            QVERIFY2(RunStage(field, bound).status != StageStatus::Rejected, qPrintable(bound));
            const StageResult outside = RunStage(field, QString::number(end.outside));
            QCOMPARE(outside.status, StageStatus::Rejected);
            QCOMPARE(Text(InfoOf(outside.clamp.field).control), field);
            QCOMPARE(QString::fromStdString(outside.clamp.text), bound);
        }
    }

    // The switch shows the English text (the page's file) in the Russian
    // one's place and back, by the keyboard; Save still writes the Russian.
    void englishBesideTheRussian() {
        OpenHelp();
        auto* english = program.Form3().findChild<QPlainTextEdit*>("MemoEnglish");
        QVERIFY(english);
        QVERIFY(!english->isVisible());
        QPushButton* language = Button("LanguageButton");
        language->setFocus();
        QTest::keyClick(language, Qt::Key_Space);
        QVERIFY(english->isVisible());
        QVERIFY(!Memo1()->isVisible());
        QVERIFY(english->isReadOnly());
        QCOMPARE(language->text(), QString::fromUtf8("Русский"));
        QFile shipped(QStringLiteral(HELP_TEXT_EN_PATH));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QStringList lines = Lines(english->toPlainText());
        QCOMPARE(english->toPlainText(),
                 QString::fromUtf8(shipped.readAll()) + lines.last() + u'\n');
        QCOMPARE(QUrl::fromUserInput(lines.last()), ArticleAddress());

        const QString russian = Memo1()->toPlainText();
        Save();
        QCOMPARE(FileBytes(SavedPath()).size(), russian.size() + 89);
        QTest::keyClick(language, Qt::Key_Space);
        QVERIFY(Memo1()->isVisible());
        QVERIFY(!english->isVisible());
        QCOMPARE(language->text(), "English");
    }

    void saveUnedited() {
        OpenHelp();
        const QString text = Memo1()->toPlainText();
        Save();
        const QByteArray bytes = FileBytes(SavedPath());
        // One byte per character, CR LF after each of the 89 lines, nothing else.
        QCOMPARE(bytes.size(), text.size() + 89);
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), 89);
        QCOMPARE(bytes.count('\n'), 89);
        QCOMPARE(bytes.count('\r'), 89);
        QCOMPARE(bytes.count('?'), 0);                     // every character is in the code page
        const QList<QByteArray> lines = bytes.split('\n'); // each with its CR
        QCOMPARE(lines[21 - 1], Heading21 + '\r');
        QCOMPARE(lines[89 - 1], Lines(text).last().toUtf8() + '\r');
        QVERIFY(program.Form3().isVisible());
        QCOMPARE(Memo1()->toPlainText(), text);
    }

    // Keys typed into the text from the start of it, and the saved file
    // against the unedited one.
    void saveEdited_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<int>("cutAtTheEnd");
        QTest::newRow("words typed at the start")
            << QKeySequence() << QString::fromUtf8("Да, ") << QByteArray("\xC4\xE0, ") << 0;
        QTest::newRow("Enter at the start")
            << QKeySequence(Qt::Key_Return) << "" << QByteArray("\r\n") << 0;
        QTest::newRow("no-break space kept")
            << QKeySequence() << QString(QChar(0xA0)) << QByteArray("\xA0") << 0;
        QTest::newRow("last line break, Backspace at the end")
            << QKeySequence(Qt::CTRL | Qt::Key_End, QKeyCombination(Qt::Key_Backspace)) << ""
            << QByteArray() << 2;
        QTest::newRow("last line break, Delete before it")
            << QKeySequence(Qt::CTRL | Qt::Key_End, QKeyCombination(Qt::Key_Left),
                            QKeyCombination(Qt::Key_Delete))
            << "" << QByteArray() << 2;
    }
    void saveEdited() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, typed);
        QFETCH(QByteArray, prefix);
        QFETCH(int, cutAtTheEnd);
        OpenHelp();
        Save();
        const QByteArray unedited = FileBytes(SavedPath());

        TabIntoTheText();
        QTest::keySequence(Memo1(), keys);
        TypeText(Memo1(), typed);
        Save();
        QCOMPARE(FileBytes(SavedPath()), prefix + unedited.chopped(cutAtTheEnd));
        QVERIFY(ShownErrorBoxes().isEmpty());
    }

    void savingAgainReplacesTheWholeFile() {
        OpenHelp();
        Save();
        TabIntoTheText();
        QTest::keyClick(Memo1(), Qt::Key_A, Qt::ControlModifier);
        TypeText(Memo1(), QString::fromUtf8("Коротко"));
        Save();
        QCOMPARE(FileBytes(SavedPath()), QByteArray("\xCA\xEE\xF0\xEE\xF2\xEA\xEE"));
        QCOMPARE(QDir(program.Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{HelpFile});
    }

    void saveIntoAFolderOfThatName() {
        // A folder in the way fails for every user, root included.
        QVERIFY(QDir(program.Folder()).mkdir(HelpFile));
        OpenHelp();
        const QString text = Memo1()->toPlainText();
        Save();
        QCOMPARE(ShownErrorBoxes().size(), 1);
        const ErrorBox box = ShownErrorBoxes().takeFirst();
        QCOMPARE(box.caption, "ui_help_window_tests");
        QCOMPARE(box.text, "Cannot create file \"" + QDir::current().absoluteFilePath(HelpFile) +
                               "\". Is a directory.");
        QVERIFY(program.Form3().isVisible());
        QCOMPARE(Memo1()->toPlainText(), text);
    }

    void saveOverAReadOnlyFileKeepsIt() {
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // Only the file's own protection may stop the save, not its folder's.
        QVERIFY(QFile::setPermissions(program.Folder(), everyone));
        {
            QFile old(SavedPath());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old help\r\n");
        }
        QVERIFY(QFile::setPermissions(SavedPath(),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        OpenHelp();

        const QByteArray shown = QByteArray::fromStdString(test::RunUnprivileged([this] {
            // Painting may hand work to threads, and the forked child has
            // only the one thread that forked, so the press is not painted.
            program.Form3().setUpdatesEnabled(false);
            Save();
            QByteArray texts;
            for (const ErrorBox& box : ShownErrorBoxes())
                texts += box.text.toUtf8() + '\n';
            return texts.toStdString();
        }));
        const QString prefix =
            "Cannot create file \"" + QDir::current().absoluteFilePath(HelpFile) + "\". ";
        QVERIFY2(shown.startsWith(prefix.toUtf8()), shown.constData());
        QVERIFY2(shown.endsWith(".\n") && shown.count('\n') == 1, shown.constData());
        QCOMPARE(FileBytes(SavedPath()), QByteArray("old help\r\n"));
        QCOMPARE(QDir(program.Folder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{HelpFile});
    }

    // However the window went or stayed, Help brings it to the front with
    // the text and its scroll position as the user left them.
    void helpShowsItAsItWasLeft_data() {
        QTest::addColumn<QString>("leftBy");
        QTest::newRow("Close") << "Close";
        QTest::newRow("close box") << "close box";
        QTest::newRow("left open behind the main window") << "main window";
    }
    void helpShowsItAsItWasLeft() {
        QFETCH(QString, leftBy);
        TForm3& form3 = program.Form3();
        OpenHelp();
        TabIntoTheText();
        TypeText(Memo1(), QString::fromUtf8("Правка "));
        // Page down the text by clicks on the scroll bar, below its slider,
        // which leaves the text cursor where it is.
        QScrollBar* scrollBar = Memo1()->verticalScrollBar();
        for (int page = 0; page < 3; ++page)
            QTest::mouseClick(scrollBar, Qt::LeftButton, {},
                              QPoint(scrollBar->width() / 2, scrollBar->height() - 20));
        const int scrolled = scrollBar->value();
        QVERIFY(scrolled > 0);
        const QString text = Memo1()->toPlainText();
        QVERIFY(text.startsWith(QString::fromUtf8("Правка ")));

        if (leftBy == "Close")
            QTest::mouseClick(Button("Button1"), Qt::LeftButton);
        else if (leftBy == "close box")
            QVERIFY(form3.close());
        if (leftBy != "main window")
            QVERIFY(!form3.isVisible());
        program.Form1().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.Form1()));

        OpenHelp();
        QCOMPARE(Memo1()->toPlainText(), text);
        QCOMPARE(scrollBar->value(), scrolled);
        QVERIFY(program.Form1().isVisible());
    }

    void linkOpensTheArticle() {
        OpenHelp();
        const QUrl article = ArticleAddress();
        auto* link = program.Form3().findChild<QLabel*>("Label1");
        QCOMPARE(AddressesOpenedByClicking(link, article), QList<QUrl>{article});
        QCOMPARE(link->palette().color(QPalette::WindowText), clBlue);
        QVERIFY(link->font().underline());
        QVERIFY(program.Form3().isVisible());
    }
};

AMPSUPPLY_WINDOW_TEST_MAIN(TestHelpWindow)
#include "help_window_test.moc"
