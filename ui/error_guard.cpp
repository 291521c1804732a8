#include "error_guard.h"

#include "app_title.h"
#include "calc/errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

using namespace ampsupply;

namespace {

void ShowMessageBox(const QString& caption, const QString& text) {
    // No parent: the box belongs to the program, and application modality
    // disables all its windows while it is open.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

ErrorBoxPresenter& Presenter() {
    static ErrorBoxPresenter presenter = ShowMessageBox;
    return presenter;
}

} // namespace

void SetErrorBoxPresenter(ErrorBoxPresenter presenter) {
    Presenter() = presenter ? std::move(presenter) : ErrorBoxPresenter(ShowMessageBox);
}

void ShowErrorBox(const QString& message) {
    const QPointer<QWidget> activeWindow = QApplication::activeWindow();
    const QPointer<QWidget> focusedControl = QApplication::focusWidget();

    Presenter()(ApplicationTitle(), QString::fromStdString(ErrorBoxText(message.toStdString())));

    if (activeWindow)
        activeWindow->activateWindow();
    // Given back as on re-activation, so an edit field does not select its
    // whole text as it does when the user moves into it.
    if (focusedControl)
        focusedControl->setFocus(Qt::ActiveWindowFocusReason);
}
