#include "no_point_note.h"

#include "accessibility.h"
#include "calc/outcome.h"
#include "look.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace {

// Below the supply group (24, 288, 481 x 241), as wide as the two groups.
constexpr int NoteLeft = 24;
constexpr int NoteTop = 536;
constexpr int NoteWidth = 625;
constexpr int NoteBottomMargin = 8;

} // namespace

NoPointNote::NoPointNote(QWidget& window)
    : QLabel(&window), window_(window), windowSize_(window.size()) {
    setObjectName(QStringLiteral("LabelNoPoint"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(Text(ampsupply::NoOperatingPointNote));
    hide();
    MakeAlert(*this);
    HideOnChangesIn(window);
}

void NoPointNote::Show() {
    const int height = heightForWidth(NoteWidth);
    setGeometry(NoteLeft, NoteTop, NoteWidth, height);
    window_.setFixedSize(windowSize_.width(),
                         std::max(windowSize_.height(), NoteTop + height + NoteBottomMargin));
    show();
    Announce(*this);
}

void NoPointNote::Hide() {
    if (isHidden())
        return;
    hide();
    window_.setFixedSize(windowSize_);
}

void NoPointNote::HideOnChangesIn(QWidget& window) {
    // Every field, the lists' text parts among them, and every chosen row.
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textChanged, this, &NoPointNote::Hide);
    for (QComboBox* list : window.findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, this, &NoPointNote::Hide);
}
