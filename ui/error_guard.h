#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

// The one way a failure reaches the user. Every reaction of the program to
// an event runs inside Guarded: an error ends the reaction where it was
// raised, whatever it did before stays done, and the error box shows the
// message. No reaction catches an error itself.
//
// The guard has to sit inside our own code: Qt on Debian is built without
// exceptions, so an exception must never unwind through Qt's frames (a
// button's signal emission, an event dispatch), whose clean-ups would be
// skipped.

// Shows the error box for a message: a modal critical box over the whole
// program with the message (and the closing full stop), the application
// title as caption and one OK button. The window that was active and the
// control that had the focus get them back afterwards.
void ShowErrorBox(const QString& message);

template <class Reaction> void Guarded(Reaction&& reaction) {
    QString message;
    try {
        reaction();
        return;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    // Shown once the error is done with: the box runs an event loop of its own.
    ShowErrorBox(message);
}

// Connects a signal to a reaction that runs inside Guarded. The reaction
// takes no arguments; the signal's are not needed by any reaction.
template <class Sender, class Signal, class Reaction>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context,
                                       Reaction reaction) {
    return QObject::connect(sender, signal, context,
                            [reaction = std::move(reaction)] { Guarded(reaction); });
}

// What actually puts the box on the screen, given its caption and text.
// Replaceable so that tests can capture the box instead of waiting on it.
using ErrorBoxPresenter = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxPresenter(ErrorBoxPresenter presenter);
