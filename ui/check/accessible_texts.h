#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

// What a screen reader reads in the check window. A text that changes (the
// state of a run, the warnings, a readout) keeps its caption as its name and
// gives its current text as value and description, so that the reader says
// "Warnings / Предупреждения" and then what they are; a list is named by its
// caption ("Load / Нагрузка"), not by the row chosen, which is its value.

// label: named by caption from now on; its text read as value and description.
void ExposeText(QLabel& label, const QString& caption);

// Sets the label's text; a changed text is told to screen readers once.
void ShowText(QLabel& label, const QString& text);

// Has screen readers say the label's caption and text now (a finished run).
void AnnounceText(QLabel& label);

// list: named by caption; the row chosen is its value.
void NameList(QComboBox& list, const QString& caption);

// Sets a control's description, telling screen readers only when it changed
// (Qt 6.4 tells them on every call).
void Describe(QWidget& control, const QString& description);
