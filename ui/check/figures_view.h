#pragma once

#include "sim/check.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QTableWidget;

// The figures of a completed check in a table, per arm where each arm has
// its own, with units; each warning marked twice, in colour and with a
// text mark: on its figure's row, and in the list of warnings beneath.
// The table and the warnings share the height: neither shrinks below a few
// rows or lines, and long warnings scroll instead of pushing the table out.
class FiguresView : public QWidget {
    Q_OBJECT

public:
    explicit FiguresView(QWidget* parent = nullptr);

    void Show(const ampsupply::CheckOutcome& outcome, char separator);
    // No figures and no warnings: nothing is shown as a result.
    void Clear();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The least heights of the table and of the warnings, from the font's
    // row and line heights; again whenever the font or style changes.
    void KeepBothInSight();

    QTableWidget* table_ = nullptr;
    QLabel* warnings_ = nullptr;
    QScrollArea* warningsArea_ = nullptr;
};
