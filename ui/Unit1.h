#pragma once

#include "calc/apply_stage.h"
#include "calc/fields.h"
#include "calc/outcome.h"
#include "calc/supply_design.h"
#include "design/design_document.h"
#include "main_window_parts.h"
#include "solved_design.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class ClickLabel;
class NoPointNote;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The main window. The user describes the amplifier, presses Apply for the
// recommendations, types the source voltage and capacitance to be used and
// presses Calculate, whose solved design the results window shows. The
// window owns the one design record of the run; the two stages compute, the
// window only presents their outcomes. It knows no other window: main.cpp
// connects its signals to them.
class TForm1 : public QWidget, public TypedDesignHolder, public ValueAdopter {
    Q_OBJECT

public:
    // numberFormat: the regional settings' format as it stands, read at
    // every stage (it outlives the window).
    explicit TForm1(const ampsupply::NumberFormat& numberFormat, QWidget* parent = nullptr);

    // The text of the row selected in the signal-kind list; empty when its
    // text was typed over, which leaves no row selected.
    QString SelectedSignalKind() const;

    // The design the window holds: the field texts and the list rows.
    ampsupply::DesignDocument TypedDesign() const override;
    // Puts a design into the window as if typed and chosen from the lists:
    // the change and selection reactions run; then Apply runs quietly (no
    // banner, no clamp, no focus change, the source voltage left as given).
    // A design it accepts can be calculated at once; any other waits for
    // the user's Apply.
    void TypeDesign(const ampsupply::DesignDocument& design) override;

    // Writes text into Edit9 or Edit7 as a paste does.
    void Adopt(ampsupply::Field field, const QString& text) override;

    // Asked before Exit and the close box end the program; none: they end it.
    void SetCloseGuard(CloseGuard* guard) { closeGuard_ = guard; }

    // Puts the design file commands on a small "File" button between Help
    // and Exit, reached by the keyboard after Help.
    void AddFileMenu(QMenu* menu);

signals:
    // Help was pressed.
    void helpRequested();
    // Calculate solved a design: what it solved, whole.
    void solved(const SolvedDesign& design);
    // A field's text or a list's row changed.
    void designEdited();
    // Whether the inputs the window holds are no longer those of the last
    // solved Calculate; sent when that changes.
    void resultOutdated(bool outdated);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateAmplifierGroup();
    void CreateSupplyGroup();
    void CreateWindowControls();
    void ChainTabOrder();
    void ConnectReactions();

    // Reactions, under the names of the design. Shared bodies serve the
    // handlers that the design lists as identical.
    void Button1Click(); // Apply
    void Button2Click(); // Calculate
    void Button3Click(); // Exit
    void Button4Click(); // Help
    void Label14Click(); // the makers' home page
    // One handler per control and event, as the design names them; the
    // handlers of one kind are identical and share their bodies below.
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void ComboBox1Select();
    void ComboBox2Select();
    void Edit1KeyDown(int key);
    void Edit2KeyDown(int key);
    void Edit3KeyDown(int key);
    void Edit4KeyDown(int key);
    void Edit5KeyDown(int key);
    void Edit6KeyDown(int key);
    void Edit7KeyDown(int key);
    void Edit9KeyDown(int key);
    // Whether the typed character reaches the field.
    bool Edit1KeyPress(const QString& typed) const;
    bool Edit2KeyPress(const QString& typed) const;
    bool Edit3KeyPress(const QString& typed) const;
    bool Edit4KeyPress(const QString& typed) const;
    bool Edit5KeyPress(const QString& typed) const;
    bool Edit6KeyPress(const QString& typed) const;
    bool Edit7KeyPress(const QString& typed) const;
    bool Edit9KeyPress(const QString& typed) const;

    void EditChange();
    void ComboBoxSelect();
    void EditKeyDown(QLineEdit& field, int key);
    bool EditKeyPress(const QString& typed) const;

    // A numeric field with its key handlers.
    struct KeyHandlers {
        QLineEdit* field;
        void (TForm1::*keyDown)(int);
        bool (TForm1::*keyPress)(const QString&) const;
    };
    std::array<KeyHandlers, 8> NumericFieldKeyHandlers() const;

    // Typing over a list's text leaves it with no selected row.
    static void ForgetSelectedRow(QComboBox& list);

    void PresentClamp(const ampsupply::FieldClamp& clamp);
    // Apply on the typed design without presenting a refusal (TypeDesign).
    void ApplyQuietly();
    // What the solved Calculate solved, from the record and the window.
    SolvedDesign Snapshot(const ampsupply::ResultTexts& texts) const;
    // Compares the inputs with those of the last solved Calculate.
    void FollowInputs();

    // The edit box of a numeric field.
    QLineEdit* Edit(ampsupply::Field field) const { return Edits[ampsupply::IndexOf(field)]; }

    const ampsupply::NumberFormat& numberFormat_;
    ampsupply::TSupplyDesign design_{};
    // The texts and rows of the last accepted Apply, which the record holds.
    ampsupply::ApplyFields applied_;
    // The inputs of the last solved Calculate, and whether the window's differ.
    std::optional<ampsupply::DesignDocument> solvedInputs_;
    bool resultOutdated_ = false;
    // True when the last key that went down in any of the eight numeric
    // fields was Backspace.
    bool LastKeyWasBackspace = false;

    CloseGuard* closeGuard_ = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    // Edit1..Edit7 and Edit9, by the field each holds.
    std::array<QLineEdit*, ampsupply::FieldCount> Edits{};
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label47 = nullptr;
    ClickLabel* Label14 = nullptr;
    // Shown by a Calculate that finds no operating point.
    NoPointNote* LabelNoPoint = nullptr;

    // The six amplifier fields in the order of the tab chain and of Apply's checks.
    std::array<QLineEdit*, 6> AmplifierFields() const;
};
