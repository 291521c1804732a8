/*
 * Supports the window tests by making the program with test services inside a temporary working
 * folder, collecting error boxes and unanswered dialogs into two process-wide lists, and typing
 * designs into the main window through key clicks. ProgramFixture::Start must come before any
 * other fixture call; Finish tears the program down, restores the working folder and the cache
 * variable, and fails the test for anything left in either list. Other helpers check saves that
 * meet a blocked path while painting is suppressed, collect the addresses a label opens, and
 * switch on Qt's accessibility events.
 */
#include "window_test_support.h"

#include "dialogs.h"
#include "error_guard.h"
#include "test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

// A function-local static, so the list exists on first use and is shared by the capturing
// presenter, the fixture and the save checks.
QList<ErrorBox>& ShownErrorBoxes() {
    static QList<ErrorBox> boxes;
    return boxes;
}

QStringList& UnansweredDialogs() {
    static QStringList dialogs;
    return dialogs;
}

namespace {

// The lambdas are brace-initialised into Dialogs, so they match its members by position; each
// records its name and gives the cancelling answer: an empty path, DropAnswer::Cancel, or false
// for the printer.
Dialogs Unanswered() {
    const auto asked = [](const char* dialog) { UnansweredDialogs() << dialog; };
    return {[asked](QWidget*, const QString&) {
                asked("open design");
                return QString();
            },
            [asked](QWidget*, const QString&) {
                asked("save design");
                return QString();
            },
            [asked](QWidget*, const QString&) {
                asked("drop changes");
                return DropAnswer::Cancel;
            },
            [asked](QWidget*, const QString&) {
                asked("save PDF");
                return QString();
            },
            [asked](QPagedPaintDevice&, QWidget*) {
                asked("printer");
                return false;
            },
            [asked](QWidget*, const QString&, const QString&, const QString&) {
                asked("save check file");
                return QString();
            }};
}

} // namespace
void CaptureErrorBoxes() {
    // From now on no modal box blocks a test: each box becomes a caption and text pair appended to
    // ShownErrorBoxes.
    SetErrorBoxPresenter([](const QString& caption, const QString& text) {
        ShownErrorBoxes().append({caption, text});
    });
}

RealErrorBoxes::RealErrorBoxes() {
    // A null presenter stands for the real box; the destructor switches back to capturing, so the
    // object's scope bounds where real boxes appear.
    SetErrorBoxPresenter(nullptr);
}

RealErrorBoxes::~RealErrorBoxes() {
    CaptureErrorBoxes();
}

namespace {

// A worked design of the core's tests as the user types it.
Design Typed(const ampsupply::test::ExampleDesign& example) {
    using ampsupply::Field;
    // Reads each field's typed text by its index, so the six strings below follow Design's member
    // order Pout to Ip.
    const auto text = [&](Field field) {
        return QString::fromStdString(example.amplifier.texts[ampsupply::IndexOf(field)]);
    };
    // ComboBox1 and ComboBox2 of the example fill purposeRow and signalRow, the number of Down
    // presses from row 0.
    return {text(Field::Pout),
            text(Field::Channels),
            text(Field::Zload),
            text(Field::I0),
            text(Field::dUmin),
            text(Field::Ip),
            example.amplifier.ComboBox1,
            example.amplifier.ComboBox2,
            QString::fromUtf8(example.usource),
            QString::fromUtf8(example.cf)};
}

} // namespace

Design Example1() {
    return Typed(ampsupply::test::Example1());
}

Design Example2() {
    // Subwoofer, Home Cinema.
    return Typed(ampsupply::test::Example2());
}

void ProgramFixture::Start() {
    // Clears boxes left by an earlier test, so only this test's boxes are checked in Finish.
    ShownErrorBoxes().clear();
    // Saved before the switch, so Finish can return to the previous folder.
    previousFolder_ = QDir::currentPath();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
    // Recent files and folders go here, never into the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder_->filePath("settings"));
    UnansweredDialogs().clear();
    // Starts from the program's own services and overrides only the separator and the dialogs.
    services_ = ProgramServices();
    services_.numberFormat = {'.'};
    services_.dialogs = Unanswered();
    // A null QByteArray here means the variable was unset, which Finish uses to unset it again.
    previousCache_ = qgetenv("XDG_CACHE_HOME");
    // Set before the Program is made, so everything the program caches lands in the temporary
    // folder.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(CacheFolder()));
    program_ = std::make_unique<Program>(services_);
    // The key helpers type into whatever has focus, so the main window must be active first.
    QVERIFY(QTest::qWaitForWindowActive(&program_->Form1()));
}

// On a missing design a failure is recorded but an empty record is still returned, because qFail
// does not leave this function.
ampsupply::TSupplyDesign ProgramFixture::Solved() {
    const SolvedDesign* shown = Form2().Shown();
    if (!shown)
        QTest::qFail("no design has been solved", __FILE__, __LINE__);
    return shown ? shown->record : ampsupply::TSupplyDesign{};
}

void ProgramFixture::Finish() {
    // Reset before the program is destroyed, so any dialog shown during teardown is recorded as
    // unanswered rather than answered by a test's own replacement.
    services_.dialogs = Unanswered();
    // The program is destroyed before the environment and working folder are restored and the
    // temporary folder is removed.
    program_.reset();
    if (previousCache_.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", previousCache_);
    QDir::setCurrent(previousFolder_);
    folder_.reset();
    // Both lists are copied and cleared before checking, because QVERIFY2 returns on failure and
    // the next test must still start empty.
    QStringList unexpected;
    for (const ErrorBox& box : ShownErrorBoxes())
        unexpected << box.caption + ": " + box.text;
    ShownErrorBoxes().clear();
    QVERIFY2(unexpected.isEmpty(), qPrintable("Unexpected error box: " + unexpected.join("; ")));
    const QStringList dialogs = UnansweredDialogs();
    UnansweredDialogs().clear();
    QVERIFY2(dialogs.isEmpty(), qPrintable("Unexpected dialog: " + dialogs.join("; ")));
}

QLineEdit* ProgramFixture::Field(const char* name) {
    return Form1().findChild<QLineEdit*>(name);
}

QPushButton* ProgramFixture::MainButton(const char* name) {
    return Form1().findChild<QPushButton*>(name);
}

QComboBox* ProgramFixture::List(const char* name) {
    return Form1().findChild<QComboBox*>(name);
}

QLabel* ProgramFixture::MainLabel(const char* name) {
    return Form1().findChild<QLabel*>(name);
}

QLabel* ProgramFixture::ResultLabel(const char* name) {
    return Form2().findChild<QLabel*>(name);
}

QPushButton* ProgramFixture::ResultButton(const char* name) {
    return Form2().findChild<QPushButton*>(name);
}

QWidget* ProgramFixture::Focused() const {
    QWidget* focused = QApplication::focusWidget();
    // An editable list gives focus to its inner line edit; mapping that to its parent lets tests
    // compare against List().
    if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
        return focused->parentWidget();
    return focused;
}

void ProgramFixture::TypeAndApply(const Design& design) {
    // Each QCOMPARE checks one stop of the tab order Edit2, the six fields, ComboBox1, ComboBox2,
    // Button1, so a changed order is reported at the first wrong stop.
    QCOMPARE(Focused(), Field("Edit2"));
    for (const QString& value :
         {design.Pout, design.Channels, design.Zload, design.I0, design.dUmin, design.Ip}) {
        // A field reached by Tab has its text selected: typing replaces it.
        QTest::keyClicks(Focused(), value);
        QTest::keyClick(Focused(), Qt::Key_Tab);
    }
    QCOMPARE(Focused(), List("ComboBox1"));
    // With purposeRow 2, Down is pressed twice, moving from row 0 to row 2.
    for (int row = 0; row < design.purposeRow; ++row)
        QTest::keyClick(Focused(), Qt::Key_Down);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCOMPARE(Focused(), List("ComboBox2"));
    for (int row = 0; row < design.signalRow; ++row)
        QTest::keyClick(Focused(), Qt::Key_Down);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCOMPARE(Focused(), MainButton("Button1"));
    QTest::keyClick(Focused(), Qt::Key_Space);
}

void ProgramFixture::TypeAndCalculate(const Design& design) {
    // Expected to be focused already, as Apply leaves it.
    QCOMPARE(Focused(), Field("Edit9"));
    QTest::keyClicks(Focused(), design.UsourceReal);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClicks(Focused(), design.CfReal);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QCOMPARE(Focused(), MainButton("Button2"));
    QTest::keyClick(Focused(), Qt::Key_Space);
}

void ProgramFixture::Retype(QLineEdit* field, const QString& digits) {
    // Selecting everything makes typing replace the text; an empty value becomes one Backspace,
    // which deletes the selection.
    field->selectAll();
    if (digits.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, digits);
}

namespace {

// While it lives, no widget is painted, a window shown while it lives
// included: the raster painter hands large fills to a pool of threads, which
// a forked child has not got, and would wait for them for ever.
class NothingPainted : public QObject {
public:
    NothingPainted() { qApp->installEventFilter(this); }
    ~NothingPainted() override { qApp->removeEventFilter(this); }
    NothingPainted(const NothingPainted&) = delete;
    NothingPainted& operator=(const NothingPainted&) = delete;

protected:
    // Installed on the application, so returning true drops every Paint and UpdateRequest before
    // any widget receives it; all other events pass on.
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest;
    }
};

} // namespace

std::optional<QString> SaveBlockedMismatch(const ampsupply::test::BlockedSave& blocked,
                                           const QString& folder, const QString& name,
                                           const std::function<void(const QString&)>& save) {
    // Only boxes shown by this save should be compared below.
    ShownErrorBoxes().clear();
    const std::optional<std::string> answer = ampsupply::test::SaveBlocked(
        blocked.obstacle, QFile::encodeName(folder).toStdString(),
        QFile::encodeName(name).toStdString(), [&](const std::string& local) {
            const QString path = QFile::decodeName(local.c_str());
            // Lives for the whole save, covering any window the save shows.
            const NothingPainted unpainted;
            save(path);
            QStringList wrong;
            QStringList shown;
            for (const ErrorBox& box : ShownErrorBoxes())
                shown << box.text;
            ShownErrorBoxes().clear();
            // With path "/ro/a.txt" and reason "Read-only file system", the one accepted box reads
            // "/ro/a.txt: could not be saved (Read-only file system)".
            const QString expected =
                path + QStringLiteral(": could not be saved (%1)").arg(blocked.reason);
            // Requires exactly that one box: a missing box, an extra box or a different text all
            // count as wrong.
            if (shown != QStringList{expected})
                wrong << QStringLiteral("error boxes [%1] instead of [%2]")
                             .arg(shown.join(QStringLiteral("; ")), expected);
            if (QFileInfo(path).isFile())
                wrong << QStringLiteral("a file was written");
            // An empty string means the save behaved as expected.
            return wrong.join(QStringLiteral("; ")).toStdString();
        });
    // No answer means the obstacle could not be made on this system, which differs from an empty
    // mismatch.
    if (!answer)
        return std::nullopt;
    return QString::fromStdString(*answer);
}

int RunWindowTest(int argc, char** argv, QObject& test) {
    TApplication application(argc, argv);
    // Set before qExec, so boxes are captured from the first test on.
    CaptureErrorBoxes();
    return QTest::qExec(&test, argc, argv);
}

namespace {

// Receives the addresses that the program asks the desktop to open.
class OpenedAddresses : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

QList<QUrl> AddressesOpenedByClicking(QLabel* link, const QUrl& expected) {
    OpenedAddresses opened;
    // Only the expected scheme is redirected to the slot named "open", so addresses with another
    // scheme are not collected.
    QDesktopServices::setUrlHandler(expected.scheme(), &opened, "open");
    // The click lands at (5, 5), inside the label's text area.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    QDesktopServices::unsetUrlHandler(expected.scheme());
    return opened.urls;
}

// Qt's platform side of accessibility, which Qt Gui exports for its
// platform plug-ins (qpa/qplatformaccessibility.h, in no Debian package of
// public headers): the offscreen platform keeps it off, and so sends no
// accessibility event until it is turned on. The declarations name only what
// is called, as Qt declares it.
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

namespace {

// The installed update handler reads this static on every event, so a later call replaces the
// listener without installing new state.
AccessibilityListener& CurrentAccessibilityListener() {
    static AccessibilityListener listener;
    return listener;
}

} // namespace

bool ListenToAccessibility(AccessibilityListener listener) {
    CurrentAccessibilityListener() = std::move(listener);
    // The handler captures nothing; it forwards an event only while a listener is set, so an empty
    // listener leaves events unhandled.
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (CurrentAccessibilityListener())
            CurrentAccessibilityListener()(*event);
    });
    // The offscreen platform does not override the base integration's
    // accessibility, which is what this calls.
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platform_integration
            ? QGuiApplicationPrivate::platform_integration->accessibility()
            : nullptr;
    if (platform)
        platform->setActive(true);
    // Reports whether Qt now treats accessibility as active, not merely whether setActive was
    // called.
    return QAccessible::isActive();
}

#include "window_test_support.moc"
