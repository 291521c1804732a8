#pragma once

#include "part_choice_keeper.h"
#include "parts_window_interface.h"
#include "results_page.h"
#include "solved_design.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class CheckLink;
struct Services;

// Connects the results window's "Parts / Детали" button to the parts window.
// It keeps the design of every solved Calculate, loads the parts window's
// library at the first press, and hands the window each newly solved design.
// It is the window's host: the error box, the save-file question, the check's
// parameters (the check link's); it keeps the choices for the design files,
// and puts the parts on the results' printed page.
class PartsLink : public QObject, private PartsWindowHost, public PartChoiceKeeper {
    Q_OBJECT

public:
    // check and services outlive the link.
    PartsLink(const CheckLink& check, const Services& services);
    ~PartsLink() override;

    // The parts window; nullptr until it was first opened.
    QWidget* Window() const;

    void Follow(const SolvedDesign& solved);
    void Open();
    // The parts of that design on the results' printed page.
    void AddParts(ResultsPage& page) const;

    std::map<std::string, ampsupply::CheckValue> PartValues() const override;
    void TakePartValues(const std::map<std::string, ampsupply::CheckValue>& values) override;
    std::string RefusedPartValue() const override;

signals:
    // The user changed a choice (a design file keeps them).
    void choicesEdited();
    // The parts window was made (at the first Open), for the program's keys.
    void windowMade(QWidget* window);

private:
    char DecimalSeparator() const override;
    void ShowErrorBox(const QString& message) override;
    QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                           const QString& filter) override;
    ampsupply::CheckParameters Parameters() const override;
    void ChoicesEdited() override;

    const CheckLink& check_;
    const Services& services_;
    std::optional<SolvedDesign> solved_;
    // The choices as the open design file holds them.
    std::map<std::string, ampsupply::CheckValue> values_;
    std::unique_ptr<PartsWindow> window_;
};
