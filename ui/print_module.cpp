// The print module: a plug-in of the program, loaded on the first Print,
// so that Qt Print Support is not loaded at start-up.

#include "print_module_interface.h"

#include <QObject>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The print dialog's Print to File proposes the document's name, less what
// follows a last ".", with ".pdf" in the working folder: a "/" in it (as in
// "Results / Результаты") would name a folder that is not there. The
// characters that no file name may hold on the desktops the program runs on
// become "-".
QString FileNameOf(const QString& documentName) {
    QString name = documentName;
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'-';
    return name;
}

class PrintPlugin : public QObject, public PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AMPSUPPLY_PRINT_MODULE_IID)
    Q_INTERFACES(PrintModule)

public:
    PrintOutcome Print(const PrintRequest& request, QString& error) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(FileNameOf(request.documentName));
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        bool chosen = false;
        if (request.choosePrinter) {
            chosen = request.choosePrinter(printer, request.parent);
        } else {
            QPrintDialog dialog(&printer, request.parent);
            // One page: nothing to choose of pages or copies to collate.
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
            chosen = dialog.exec() == QDialog::Accepted;
        }
        if (!chosen)
            return PrintOutcome::Cancelled;
        if (!request.paint(printer)) {
            error = QStringLiteral("The printer could not be started");
            return PrintOutcome::Failed;
        }
        return PrintOutcome::Printed;
    }
};

} // namespace

#include "print_module.moc"
