// The program: its services, its windows and the parts between them, made
// and wired here, so that no window knows another one. The window tests
// build this file without main() (AMPSUPPLY_WINDOW_TESTS) and run the same
// program.

#include "program.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "after_first_paint.h"
#include "application.h"
#include "check_link.h"
#include "design_file_controller.h"
#include "error_guard.h"
#include "help_pages.h"
#include "parts_link.h"
#include "services.h"

#include <QTabWidget>
#include <QTimer>

struct Program::Parts {
    explicit Parts(Services& services)
        : services(services), Form1(services.numberFormat), Check(Form1, services),
          PartPicks(Check, services), Files(Form1, Form1, services.dialogs) {}

    Services& services;
    TForm1 Form1;
    // Made hidden right after the main window's first paint, or at their
    // first use if that comes earlier, so that the main window does not wait
    // for them.
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<TForm3> Form3;
    CheckLink Check;
    PartsLink PartPicks;
    DesignFileController Files;
    // Made like the results and help windows.
    std::unique_ptr<HelpPages> Pages;
};

Program::Program(Services& services) : parts_(std::make_unique<Parts>(services)) {
    TForm1& Form1 = parts_->Form1;
    CheckLink& check = parts_->Check;
    DesignFileController& files = parts_->Files;
    const auto pages = [this]() -> HelpPages& { return Pages(); };

    Form1.AddFileMenu(files.Menu());
    Form1.SetCloseGuard(&files);
    files.SetCheckKeeper(&check);
    // The design file keys in every window: the results' and help's as they
    // are made (Form2(), Form3()), the check window's once it is made.
    QObject::connect(&check, &CheckLink::windowMade, &files,
                     [&files](QWidget* window) { files.AddCommandsTo(*window); });
    // F1: the help page of the check window's tab shown, of the results' page.
    QObject::connect(&check, &CheckLink::windowMade, &files, [pages](QWidget* window) {
        OfferHelp(*window, pages, [window] {
            const auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabs"));
            return QString::fromLatin1(tabs && tabs->currentIndex() == 1 ? kSweepHelpPage
                                                                         : kCheckHelpPage);
        });
    });
    PartsLink& parts = parts_->PartPicks;
    files.SetPartsKeeper(&parts);
    QObject::connect(&parts, &PartsLink::windowMade, &files,
                     [&files](QWidget* window) { files.AddCommandsTo(*window); });

    // Calculate's solved design goes to the results, then to the check;
    // every reaction runs inside the error guard.
    QObject::connect(&Form1, &TForm1::solved, &Form1,
                     [this, &check, &parts](const SolvedDesign& solved) {
                         Guarded([&] { Form2().ShowResults(solved); });
                         Guarded([&] { check.Follow(solved); });
                         Guarded([&] { parts.Follow(solved); });
                     });
    QObject::connect(&Form1, &TForm1::resultOutdated, &Form1, [this, &check](bool outdated) {
        Guarded([&] { Form2().SetResultOutdated(outdated); });
        Guarded([&] { check.SetResultOutdated(outdated); });
    });
    ConnectGuarded(&Form1, &TForm1::designEdited, &files, [&files] { files.DesignEdited(); });
    ConnectGuarded(&Form1, &TForm1::helpRequested, &Form1, [this] {
        TForm3& help = Form3();
        help.show();
        help.raise();
        help.activateWindow();
    });
    ConnectGuarded(&check, &CheckLink::parametersEdited, &files,
                   [&files] { files.CheckValuesEdited(); });
    ConnectGuarded(&parts, &PartsLink::choicesEdited, &files,
                   [&files] { files.CheckValuesEdited(); });
    AfterFirstPaint(Form1, [this] {
        Guarded([this] {
            Form2();
            Form3();
            Pages();
        });
    });
    Form1.show();
}

Program::~Program() {
    // The design files first, which ask the check for its parameters and
    // are asked by the main window before it closes.
    parts_->Form1.SetCloseGuard(nullptr);
    parts_->Files.SetCheckKeeper(nullptr);
    parts_->Files.SetPartsKeeper(nullptr);
}

TForm1& Program::Form1() {
    return parts_->Form1;
}

TForm2& Program::Form2() {
    if (!parts_->Form2) {
        parts_->Form2 = std::make_unique<TForm2>(parts_->services);
        TForm2& Form2 = *parts_->Form2;
        CheckLink& check = parts_->Check;
        ConnectGuarded(&Form2, &TForm2::checkRequested, &check, [&check] { check.Open(); });
        PartsLink& parts = parts_->PartPicks;
        ConnectGuarded(&Form2, &TForm2::partsRequested, &parts, [&parts] { parts.Open(); });
        Form2.SetPageExtension([&check, &parts](ResultsPage& page) {
            check.AddCheck(page);
            parts.AddParts(page);
        });
        parts_->Files.AddCommandsTo(Form2);
        OfferHelp(
            Form2, [this]() -> HelpPages& { return Pages(); },
            [] { return QString::fromLatin1(kPdfHelpPage); });
    }
    return *parts_->Form2;
}

TForm3& Program::Form3() {
    if (!parts_->Form3) {
        parts_->Form3 = std::make_unique<TForm3>();
        parts_->Files.AddCommandsTo(*parts_->Form3);
    }
    return *parts_->Form3;
}

CheckLink& Program::Check() {
    return parts_->Check;
}
PartsLink& Program::PartPicks() {
    return parts_->PartPicks;
}
DesignFileController& Program::DesignFiles() {
    return parts_->Files;
}
HelpPages& Program::Pages() {
    if (!parts_->Pages) {
        parts_->Pages = std::make_unique<HelpPages>();
        HelpPages& pages = *parts_->Pages;
        OfferHelp(
            pages, [&pages]() -> HelpPages& { return pages; }, [&pages] { return pages.Page(); });
    }
    return *parts_->Pages;
}

#ifndef AMPSUPPLY_WINDOW_TESTS
int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    Services services = ProgramServices();
    application.KeepNumberFormat(services.numberFormat);
    Program program(services);

    // A design file named on the command line (a double-click on one in the
    // file manager) opens once the window is up; a refused one ends in the
    // error box over it.
    QTimer::singleShot(0, &program.Form1(), [&program] {
        Guarded(
            [&program] { program.DesignFiles().OpenFromArguments(QCoreApplication::arguments()); });
    });

    return application.exec();
}
#endif
