// The print module: a plug-in of the program, loaded on the first Print,
// so that Qt Print Support is not loaded at start-up.

#include "print_request.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT int ampsupply_print(const PrintRequest* request, QString* error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request->documentName);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    bool chosen = false;
    if (request->choosePrinter) {
        chosen = request->choosePrinter(printer, request->parent);
    } else {
        QPrintDialog dialog(&printer, request->parent);
        // One page: nothing to choose of pages or copies to collate.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen)
        return PrintCancelled;
    if (!request->paint(printer)) {
        *error = QStringLiteral("The printer could not be started");
        return PrintFailed;
    }
    return Printed;
}
