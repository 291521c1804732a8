#pragma once

#include "calc/fields.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// What a screen reader says for the controls of the windows. The names come
// from the captions the windows show beside the controls (the numeric
// fields' from the field table), so a user who cannot see the screen hears
// what a sighted user reads.

// A numeric field: named by both captions as the window shows them
// ("Pout, W / Рвых, Вт"), described by its accepted range; the two caption
// labels become the field's buddies.
void NameNumericField(QLineEdit& edit, ampsupply::Field field, QLabel& english, QLabel& russian);

// A control named by the caption beside it, which becomes its buddy.
void NameByCaption(QWidget& control, QLabel& caption);

// A value label read together with its caption: "Pmax pulse, W / Рмакс
// импульсн, Вт: 2 x 182". Sets the text and the name at once.
void ShowValue(QLabel& value, const QString& caption, const QString& text);

// A label that appears to tell the user something (the out-of-range
// banner, the no-operating-point note): it has the role of an alert, and
// Announce sends the event on which screen readers speak it.
void MakeAlert(QLabel& label);
void Announce(QLabel& label);

// Hears every announcement before Qt passes it on (which Qt does only while
// a screen reader listens), for tests; an empty listener removes it.
using AnnouncementListener = std::function<void(QLabel&)>;
void SetAnnouncementListener(AnnouncementListener listener);
