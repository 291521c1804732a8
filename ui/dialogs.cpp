#include "dialogs.h"

#include "app_title.h"
#include "look.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString AskFile(QWidget* parent, QFileDialog::AcceptMode mode, const char* caption,
                const QString& start, const char* filter, const char* suffix) {
    QFileDialog dialog(parent, Text(caption), start, Text(filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(suffix));
    if (mode == QFileDialog::AcceptSave)
        dialog.selectFile(start);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

constexpr const char* DesignFilter = "AmpSupply designs / Проекты AmpSupply (*.ampsupply)";

QString AskOpenDesign(QWidget* parent, const QString& folder) {
    return AskFile(parent, QFileDialog::AcceptOpen, "Open design / Открыть проект", folder,
                   DesignFilter, "ampsupply");
}

QString AskSaveDesign(QWidget* parent, const QString& suggestion) {
    return AskFile(parent, QFileDialog::AcceptSave, "Save design / Сохранить проект", suggestion,
                   DesignFilter, "ampsupply");
}

DropAnswer AskDropChanges(QWidget* parent, const QString& fileName) {
    // Captioned with the application title, as the error box is.
    const QString question = fileName.isEmpty()
                                 ? Text("The design typed has not been saved. Save it?\n"
                                        "Введённый проект не сохранён. Сохранить его?")
                                 : Text("The design %1 has changed. Save the changes?\n"
                                        "Проект %1 изменён. Сохранить изменения?")
                                       .arg(fileName);
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return DropAnswer::Save;
    case QMessageBox::Discard:
        return DropAnswer::Discard;
    default:
        return DropAnswer::Cancel;
    }
}

QString AskSavePdf(QWidget* parent, const QString& suggestion) {
    return AskFile(parent, QFileDialog::AcceptSave, "Save as PDF / Сохранить в PDF", suggestion,
                   "PDF (*.pdf)", "pdf");
}

QString AskCheckFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                     const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, QDir::current().filePath(suggestedName),
                                        filter);
}

} // namespace

Dialogs RealDialogs() {
    Dialogs dialogs;
    dialogs.openDesign = AskOpenDesign;
    dialogs.saveDesign = AskSaveDesign;
    dialogs.dropChanges = AskDropChanges;
    dialogs.savePdf = AskSavePdf;
    dialogs.saveCheckFile = AskCheckFile;
    return dialogs;
}
