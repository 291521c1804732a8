#pragma once

#include "calc/number_text.h"
#include "dialogs.h"

#include <QString>

#include <functional>

class CheckWindowFactory;
class CircuitPicture;
class PartsWindowFactory;
class PrintModule;

// What the program's parts take from the program instead of from
// process-wide settings: made once in main.cpp (the window tests make their
// own) and handed to each part that needs it.
struct Services {
    // The number format of the user's regional settings as it stands; the
    // application object keeps it up to date (application.h). Every stage
    // and every number shown takes it from here at the moment it runs.
    ampsupply::NumberFormat numberFormat;
    // Every question asked with a dialog.
    Dialogs dialogs;
    // The optional modules, each loaded at its first use; raise
    // std::runtime_error when they cannot be loaded.
    std::function<CheckWindowFactory&()> checkWindows;
    std::function<PrintModule&()> printing;
    std::function<PartsWindowFactory&()> partsWindows;
    std::function<CircuitPicture&()> circuit;
};

// The program's own: the format of the system's regional settings, the real
// dialogs, the modules from their libraries beside the program.
Services ProgramServices();

// The optional modules' libraries as the program finds them: in its private
// library folders, at the same place relative to the program in the build
// tree as when installed.
QString CheckLibraryPath();
QString PartsLibraryPath();
QString PrintModulePath();
QString CircuitModulePath();
