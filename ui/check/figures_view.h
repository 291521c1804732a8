#pragma once

#include "sim/check.h"

#include <QWidget>

class QLabel;
class QTableWidget;

// The figures of a completed check in a table, per arm where each arm has
// its own, with units; each warning marked twice, in colour and with a
// text mark: on its figure's row, and in the list of warnings beneath.
class FiguresView : public QWidget {
    Q_OBJECT

public:
    explicit FiguresView(QWidget* parent = nullptr);

    void Show(const ampsupply::CheckOutcome& outcome, char separator);
    // No figures and no warnings: nothing is shown as a result.
    void Clear();

private:
    QTableWidget* table_ = nullptr;
    QLabel* warnings_ = nullptr;
};
