#pragma once

#include <QWidget>

// The help window: created hidden at start-up, shown by the main window's
// Help button, hidden again by its close box.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);
};
