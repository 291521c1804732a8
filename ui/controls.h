#pragma once

#include <QLabel>
#include <QLineEdit>

// An edit field that selects its whole text when it receives the focus
// other than by a mouse click or the return to its window: by Tab, or when
// a reaction moves the focus into it (a clamped field, the suggested source
// voltage), so that the next digit typed replaces the text.
class AutoSelectEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit AutoSelectEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A label that reacts to a click, for the web links.
class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
