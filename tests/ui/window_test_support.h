#pragma once

// What the window tests share: the program made as main() makes it (with
// the tests' own services), a fresh working folder per test, captured error
// boxes, and typing a design into the main window as a user does.

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "application.h"
#include "check_link.h"
#include "design_file_controller.h"
#include "help_pages.h"
#include "parts_link.h"
#include "program.h"
#include "services.h"
#include "test_support.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

class QAccessibleEvent;
class QLabel;
class QLineEdit;
class QUrl;

struct ErrorBox {
    QString caption;
    QString text;
};

// The error boxes shown and not yet taken by a test. A test takes those it
// expects; any left over fails it.
QList<ErrorBox>& ShownErrorBoxes();

// The dialogs of dialogs.h that the program showed while no test answered
// them; each was answered "cancel". A test that expects a dialog replaces its
// member of Provided().dialogs after Start; any left here fails it.
QStringList& UnansweredDialogs();
// Error boxes are captured into ShownErrorBoxes() instead of being shown;
// the window tests run so. A test that needs the real, modal box shows it
// within the life of a RealErrorBoxes object.
void CaptureErrorBoxes();
struct RealErrorBoxes {
    RealErrorBoxes();
    ~RealErrorBoxes();
    RealErrorBoxes(const RealErrorBoxes&) = delete;
    RealErrorBoxes& operator=(const RealErrorBoxes&) = delete;
};

// One design as the user types it. List rows are reached with the Down key
// from row 0.
struct Design {
    QString Pout, Channels, Zload, I0, dUmin, Ip;
    int purposeRow = 0;
    int signalRow = 0;
    QString UsourceReal, CfReal;
};

Design Example1();
Design Example2();

// Start and end of every window test: a temporary working folder, with the
// user's cache folder ($XDG_CACHE_HOME) and settings in it, the program made
// and the main window active; at the end, a check that no error box or
// dialog was left unexpected.
class ProgramFixture {
public:
    // The services the program is made with: "." as the decimal separator,
    // every dialog unanswered (UnansweredDialogs), the optional modules
    // loaded as the program loads them. A test may change them after Start.
    void Start();
    void Finish();

    Services& Provided() { return services_; }
    TForm1& Form1() { return program_->Form1(); }
    TForm2& Form2() { return program_->Form2(); }
    TForm3& Form3() { return program_->Form3(); }
    CheckLink& Check() { return program_->Check(); }
    PartsLink& PartPicks() { return program_->PartPicks(); }
    DesignFileController& DesignFiles() { return program_->DesignFiles(); }
    HelpPages& Pages() { return program_->Pages(); }
    // The record of the design the results window shows.
    ampsupply::TSupplyDesign Solved();
    QString Folder() const { return folder_->path(); }
    QString CacheFolder() const { return folder_->filePath("cache"); }

    QLineEdit* Field(const char* name);
    QPushButton* MainButton(const char* name);
    QComboBox* List(const char* name);
    QLabel* MainLabel(const char* name);
    QLabel* ResultLabel(const char* name);
    QPushButton* ResultButton(const char* name);

    // The control that has the keyboard focus; a list's text part counts
    // as the list.
    QWidget* Focused() const;

    // Types the six amplifier values from Edit2 on, with Tab between the
    // fields, picks the list rows with Down, and presses Apply with Space.
    void TypeAndApply(const Design& design);
    // Types the supply values into Edit9 (focused by Apply) and Edit7, and
    // presses Calculate with Space.
    void TypeAndCalculate(const Design& design);
    // Replaces a field's text by typing, as after selecting it all.
    void Retype(QLineEdit* field, const QString& digits);

private:
    QString previousFolder_;
    QByteArray previousCache_;
    std::unique_ptr<QTemporaryDir> folder_;
    Services services_;
    std::unique_ptr<Program> program_;
};

// Every save of the windows but the designed report and help file, where
// it cannot go (test::BlockedSaves): save is handed the path that meets the
// obstacle, made in folder for a file named name, and saves to it as the user
// does. Empty when the save showed one error box that names the path and the
// system's reason ("<path>: could not be saved (Read-only file system)") and
// left no file there; otherwise what went wrong. Nothing when this system
// cannot make the obstacle. The read-only cases run in a child process, where
// nothing is painted (painting may hand work to threads, which a fork lacks).
std::optional<QString> SaveBlockedMismatch(const ampsupply::test::BlockedSave& blocked,
                                           const QString& folder, const QString& name,
                                           const std::function<void(const QString&)>& save);

// main() of a window test: the program's own application object, with
// error boxes captured instead of shown.
int RunWindowTest(int argc, char** argv, QObject& test);

#define AMPSUPPLY_WINDOW_TEST_MAIN(TestClass)                                                      \
    int main(int argc, char** argv) {                                                              \
        TestClass test;                                                                            \
        return RunWindowTest(argc, argv, test);                                                    \
    }

// Turns on the accessibility events a screen reader receives (Qt sends none
// while no reader listens) and hands each to listener; false when they
// could not be turned on.
using AccessibilityListener = std::function<void(QAccessibleEvent& event)>;
bool ListenToAccessibility(AccessibilityListener listener);

// Clicks a link label and returns the addresses the program asked the
// desktop to open with the scheme of expected (nothing reaches a browser).
QList<QUrl> AddressesOpenedByClicking(QLabel* link, const QUrl& expected);
