#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The dialogs of the design file and page commands. Each can be replaced,
// so that the window tests answer them without a modal dialog (as
// SetErrorBoxPresenter does for the error box); an empty member is the
// real dialog.

// What to do with a changed design that is about to be dropped.
enum class DropAnswer { Save, Discard, Cancel };

struct Dialogs {
    // A design file to open, starting in folder; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& folder)> openDesign;
    // A file to save a design in, starting at suggestion; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggestion)> saveDesign;
    // Whether the changed design of fileName may go.
    std::function<DropAnswer(QWidget* parent, const QString& fileName)> dropChanges;
    // A file to save the results page in as PDF; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& suggestion)> savePdf;
    // Sets up printer (a QPrinter) for printing; false when cancelled. The
    // real one is the print dialog of the print module (print_module.cpp).
    std::function<bool(QPagedPaintDevice& printer, QWidget* parent)> choosePrinter;
};

void SetDialogs(Dialogs dialogs);

QString AskOpenDesign(QWidget* parent, const QString& folder);
QString AskSaveDesign(QWidget* parent, const QString& suggestion);
DropAnswer AskDropChanges(QWidget* parent, const QString& fileName);
QString AskSavePdf(QWidget* parent, const QString& suggestion);
// Empty: the print module asks with its print dialog.
const std::function<bool(QPagedPaintDevice&, QWidget*)>& PrinterChooser();
