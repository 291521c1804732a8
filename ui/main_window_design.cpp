// The main window's design as the parts wired to it see it: the design it
// holds, a design put into it as the user would type it, the snapshot of a
// solved Calculate and whether the inputs still are its, a value adopted
// from the check, and the design file button.

#include "Unit1.h"

#include "look.h"
#include "no_point_note.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using namespace ampsupply;

namespace {

// In the gap between Help and Exit, so that no control of the design moves.
constexpr QRect FileButtonPlace{520, 424, 137, 25};

} // namespace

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
    // text runs the field's change reaction, which waits for Apply.
    for (const FieldInfo& info : Fields) {
        QLineEdit& field = *Edit(info.field);
        SetFieldColour(field, WindowColour());
        field.setText(Text(design.texts[IndexOf(info.field)]));
    }
    // Once more for all of them, should no text have changed.
    EditChange();
    // Then each list's row as chosen from the list; no row is no choice.
    ComboBox1->setCurrentIndex(design.purposeRow);
    if (design.purposeRow >= 0)
        ComboBox1Select();
    ComboBox2->setCurrentIndex(design.signalRow);
    if (design.signalRow >= 0)
        ComboBox2Select();
    // A design that Apply accepts is ready to Calculate with its own source
    // voltage and capacitance, as it was when it was saved.
    ApplyQuietly();
}

void TForm1::ApplyQuietly() {
    ApplyFields fields;
    for (const FieldInfo& info : Fields)
        if (info.stage == Stage::Apply)
            fields.texts[IndexOf(info.field)] = Edit(info.field)->text().toStdString();
    fields.ComboBox1 = ComboBox1->currentIndex();
    fields.ComboBox2 = ComboBox2->currentIndex();

    // On a copy: Apply stores each value before it tests it, and a design
    // it refuses leaves the record, the fields and the banner as they were
    // (the user's Apply then shows what is wrong).
    TSupplyDesign trial = design_;
    const ApplyOutcome outcome = Apply(fields, trial, numberFormat_);
    if (outcome.status != StageStatus::Accepted)
        return;
    design_ = trial;
    applied_ = fields;
    LabelNoPoint->Hide();
    Label47->hide();
    Label1->setText(QString::fromStdString(outcome.Label1));
    Label10->setText(QString::fromStdString(outcome.Label10));
    // The design's own voltage stays where Apply would write its suggestion.
    Button2->setEnabled(true);
}

void TForm1::Adopt(Field field, const QString& text) {
    QLineEdit* edit = Edit(field);
    // What a paste does: the whole text replaced, as an edit of the user's.
    edit->selectAll();
    edit->insert(text);
}

SolvedDesign TForm1::Snapshot(const ResultTexts& texts) const {
    SolvedDesign solved;
    solved.record = design_;
    solved.amplifier = applied_;
    solved.usourceText = Edit(Field::UsourceReal)->text().toStdString();
    solved.cfText = Edit(Field::CfReal)->text().toStdString();
    solved.signalKind = SelectedSignalKind().toStdString();
    solved.texts = texts;
    solved.format = numberFormat_;
    return solved;
}

void TForm1::FollowInputs() {
    const bool outdated = solvedInputs_ && TypedDesign() != *solvedInputs_;
    if (outdated == resultOutdated_)
        return;
    resultOutdated_ = outdated;
    emit resultOutdated(outdated);
}

void TForm1::AddFileMenu(QMenu* menu) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("DesignFileButton"));
    button->setText(Text("File / Файл"));
    button->setGeometry(FileButtonPlace);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    // Reached by the keyboard after the designed chain (last Help), so that
    // the recent files need no mouse; Ctrl+O / Ctrl+S reach the rest.
    button->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(Button4, button);
}
