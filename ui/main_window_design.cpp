// The main window's side of design files: the design it holds, and a design
// put into it as the user would type it.

#include "Unit1.h"

#include "look.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ampsupply;

DesignDocument TForm1::TypedDesign() const {
    DesignDocument design;
    for (const FieldInfo& info : Fields)
        design.texts[IndexOf(info.field)] = Edit(info.field)->text().toStdString();
    design.purposeRow = ComboBox1->currentIndex();
    design.signalRow = ComboBox2->currentIndex();
    return design;
}

void TForm1::TypeDesign(const DesignDocument& design) {
    // Each field as retyped: the first key clears a yellow mark, and a new
    // text runs the field's change reaction.
    for (const FieldInfo& info : Fields) {
        QLineEdit& field = *Edit(info.field);
        SetFieldColour(field, WindowColour());
        field.setText(Text(design.texts[IndexOf(info.field)]));
    }
    // Once more for all of them, should no text have changed: a design from
    // a file waits for Apply before it can be calculated.
    EditChange();
    // Then each list's row as chosen from the list; no row is no choice.
    ComboBox1->setCurrentIndex(design.purposeRow);
    if (design.purposeRow >= 0)
        ComboBox1Select();
    ComboBox2->setCurrentIndex(design.signalRow);
    if (design.signalRow >= 0)
        ComboBox2Select();
}
