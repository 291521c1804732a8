#include "look.h"

#include "placement.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

QFont SansFont(int pixelSize, bool bold) {
    QFont font;
    // Free fonts with the metrics of Arial come closest to the narrow
    // original; DejaVu Sans, the usual default, is much wider and would cut
    // the texts of the fixed-size labels.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Arimo",
                      "Nimbus Sans", "Helvetica"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont CourierFont(int pixelSize) {
    QFont font;
    font.setFamilies({"Courier", "Courier New", "Liberation Mono", "Cousine", "Nimbus Mono PS",
                      "DejaVu Sans Mono"});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

QColor WindowColour() {
    return QApplication::palette().color(QPalette::Base);
}

void SetFieldColour(QLineEdit& field, const QColor& colour) {
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, colour);
    field.setPalette(palette);
}

QIcon WindowIcon() {
    QIcon icon(QStringLiteral(":/icons/ampsupply-16.png"));
    icon.addFile(QStringLiteral(":/icons/ampsupply-32.png"));
    return icon;
}

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/icons/ampsupply-32.png"));
}

void MakeFixedWindow(QWidget& window, const QString& caption, const QRect& placeAndClientSize) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(caption);
    window.setWindowIcon(WindowIcon());
    window.setFont(SansFont(11));
    window.setFixedSize(placeAndClientSize.size());
    window.move(placeAndClientSize.topLeft());
    KeepOnScreen(window);
}

QLabel* AddLabel(QWidget* parent, const char* name, QPoint place, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(place);
    label->adjustSize();
    return label;
}

QLabel* AddFixedLabel(QWidget* parent, const char* name, const QRect& geometry,
                      const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setGeometry(geometry);
    return label;
}

QGroupBox* AddGroup(QWidget* parent, const char* name, const QRect& geometry, const char* caption) {
    auto* group = new QGroupBox(Text(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    return group;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QRect& geometry,
                       const char* caption, const QFont& font) {
    auto* button = new QPushButton(Text(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(font);
    button->setAutoDefault(true);
    return button;
}
