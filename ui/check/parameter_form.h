#pragma once

#include "sim/check_parameters.h"

#include <QGroupBox>
#include <QString>

#include <optional>
#include <vector>

class CheckWindowHost;
class QComboBox;
class QLabel;
class QLineEdit;

// The check's parameters as fields, one per row of the parameter table
// (CheckParameterRows) with its captions, and the load kind as a list. A
// field takes digits, the decimal separator ("." or "," typed alike), a sign
// and an exponent; a value
// the table refuses marks its field and the note beneath names the field
// and its accepted range (the core's text). A field whose default is
// derived from the design may stay empty; it then shows the derived value
// of the last check, greyed.
class ParameterForm : public QGroupBox {
    Q_OBJECT

public:
    explicit ParameterForm(CheckWindowHost& host, QWidget* parent = nullptr);

    // The parameters as typed; nullopt while a field is refused.
    std::optional<ampsupply::CheckParameters> Parameters() const;

    // The values a check filled in for the empty fields.
    void ShowDerived(const ampsupply::CheckParameters& complete);

    // Every field back to its default.
    void Reset();

    // Fills the fields with params, an empty optional leaving its field
    // empty (derived from the design); not an edit of the user's.
    void SetParameters(const ampsupply::CheckParameters& params);

    // Why the first refused field is refused; empty when none is.
    QString Refused() const;

    // A problem the fields alone do not show (from the check), or empty.
    void SetCheckError(const QString& error);

signals:
    // A field's text changed (typed or pasted) or a load kind was chosen.
    void edited();

private:
    struct Entry {
        const ampsupply::CheckParameterRow* row;
        QLineEdit* edit;
        QString description; // the accepted values
        QString derived;     // what an empty field stands for now
    };

    // The fields' texts read by the core, with the load kind.
    ampsupply::ParsedParameters Parsed() const;
    static QString Error(const ampsupply::ParsedParameters& parsed, const Entry& entry);
    void Review();
    void Mark(Entry& entry, const QString& error);

    CheckWindowHost& host_;
    std::vector<Entry> entries_;
    QComboBox* load_ = nullptr;
    QLabel* note_ = nullptr;
    QString checkError_;
};
