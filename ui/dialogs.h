#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The questions the program asks with a dialog of its own. The program's
// are the real dialogs (RealDialogs); the window tests hand theirs to the
// windows in the same place (services.h), so that they answer without a
// modal dialog.

// What to do with a changed design that is about to be dropped.
enum class DropAnswer { Save, Discard, Cancel };

struct Dialogs {
    // A design file to open, starting in folder; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& folder)> openDesign;
    // A file to save a design in, starting at suggestion; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggestion)> saveDesign;
    // Whether the changed design of fileName may go; an empty name: a design
    // typed and never saved.
    std::function<DropAnswer(QWidget* parent, const QString& fileName)> dropChanges;
    // A file to save the results page in as PDF; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggestion)> savePdf;
    // Sets up printer (a QPrinter) for printing; false when cancelled.
    // Empty: the print dialog of the print module (print_module.cpp).
    std::function<bool(QPagedPaintDevice& printer, QWidget* parent)> choosePrinter;
    // A file for one of the check window's saves (curves, pictures, netlist),
    // with the suggested name in the working folder; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggestedName,
                          const QString& filter)>
        saveCheckFile;
};

// The real dialogs; the printer is left to the print module's dialog.
Dialogs RealDialogs();
