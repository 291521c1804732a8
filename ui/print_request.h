#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// What the program hands its print module (print_module.cpp). The module
// holds all that needs Qt Print Support, so the program loads that library
// only when the user first prints, and starts as fast as without it.
struct PrintRequest {
    QWidget* parent = nullptr;
    QString documentName;
    // Paints the page on the printer once it is set up; false when painting
    // could not start.
    std::function<bool(QPagedPaintDevice& printer)> paint;
    // Sets up the printer instead of the print dialog (tests); empty: the dialog.
    std::function<bool(QPagedPaintDevice& printer, QWidget* parent)> choosePrinter;
};

enum PrintOutcome : int { Printed = 0, PrintCancelled = 1, PrintFailed = 2 };

// The module's one function, by this name:
//   int ampsupply_print(const PrintRequest* request, QString* error)
// returns a PrintOutcome; error gets the reason of PrintFailed.
inline constexpr const char* PrintFunctionName = "ampsupply_print";
using PrintFunction = int (*)(const PrintRequest* request, QString* error);
