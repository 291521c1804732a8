#pragma once

#include "check_window_interface.h"

#include <QString>

#include <exception>

// Runs a reaction of the check window: an error ends it, and the program's
// error box shows the message. As in the program's own guard, no exception
// may pass through Qt's frames (Qt is built without them).
template <class Reaction> void GuardedBy(CheckWindowHost& host, Reaction&& reaction) {
    QString message;
    try {
        reaction();
        return;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    host.ShowErrorBox(message);
}
