#pragma once

#include "calc/fields.h"
#include "calc/outcome.h"
#include "calc/supply_design.h"
#include "design/design_document.h"

#include <QString>
#include <QWidget>

#include <array>

class ClickLabel;
class DesignFileController;
class NoPointNote;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm2;
class TForm3;

// The main window. The user describes the amplifier, presses Apply for the
// recommendations, types the source voltage and capacitance to be used and
// presses Calculate, which opens the results window. The window owns the
// one design record of the run; the two stages compute, the window only
// presents their outcomes.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The windows that Calculate and Help show. They are created after this
    // one, which is shown first.
    void SetResultsWindow(TForm2& form2);
    void SetHelpWindow(TForm3& form3);

    const ampsupply::TSupplyDesign& Design() const { return design_; }

    // The text of the row selected in the signal-kind list; empty when its
    // text was typed over, which leaves no row selected.
    QString SelectedSignalKind() const;

    // The design the window holds: the field texts and the list rows.
    ampsupply::DesignDocument TypedDesign() const;
    // Puts a design into the window as if typed and chosen from the lists:
    // the change and selection reactions run, no stage runs, and Calculate
    // waits for the next Apply.
    void TypeDesign(const ampsupply::DesignDocument& design);

    // Opening and saving design files (design_file_controller.h).
    DesignFileController& DesignFiles() { return *DesignFile; }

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

    // The edit box of a numeric field.
    QLineEdit* Edit(ampsupply::Field field) const { return Edits[ampsupply::IndexOf(field)]; }

    ampsupply::TSupplyDesign design_{};
    // True when the last key that went down in any of the eight numeric
    // fields was Backspace.
    bool LastKeyWasBackspace = false;

    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    DesignFileController* DesignFile = nullptr;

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
