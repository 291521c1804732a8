#pragma once

#include "check_parameter_keeper.h"
#include "check_window_interface.h"
#include "main_window_parts.h"
#include "results_page.h"
#include "solved_design.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

struct Services;

// Connects the results window's Check button to the supply check window.
// It keeps the design of every solved Calculate, loads the check window's
// library at the first Check, and hands the window each newly solved
// design. It is also the window's host: the error box, the save-file
// question, and writing a value back into the main window; it keeps the
// check's parameters for the design files, and puts the check on the
// results' printed page. Wired to the windows in main.cpp.
class CheckLink : public QObject, private CheckWindowHost, public CheckParameterKeeper {
    Q_OBJECT

public:
    // mainWindow takes the sweeps' values; both it and services outlive the link.
    CheckLink(ValueAdopter& mainWindow, const Services& services);
    ~CheckLink() override;

    // The check window; nullptr until Check was first pressed.
    QWidget* Window() const;

    // A solved Calculate: the design the check is of from now on.
    void Follow(const SolvedDesign& solved);
    // Check was pressed: the window for that design.
    void Open();
    // Whether the main window's inputs are no longer those of that design.
    void SetResultOutdated(bool outdated);
    // The check of that design on the results' printed page.
    void AddCheck(ResultsPage& page) const;
    // The parameters the parts are checked under: the window's as typed
    // (while one is refused, the design file's), else the design file's.
    ampsupply::CheckParameters PartsParameters() const;

    std::map<std::string, ampsupply::CheckValue> CheckValues() const override;
    void TakeCheckValues(const std::map<std::string, ampsupply::CheckValue>& values) override;
    std::string RefusedCheckValue() const override;

signals:
    // The user changed a parameter of the check (a design file keeps them).
    void parametersEdited();
    // The check window was made (at the first Check), before it is shown.
    void windowMade(QWidget* window);

private:
    char DecimalSeparator() const override;
    void ShowErrorBox(const QString& message) override;
    QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                           const QString& filter) override;
    void Adopt(ampsupply::Field field, double value) override;
    void ParametersEdited() override;

    ValueAdopter& mainWindow_;
    const Services& services_;
    std::optional<SolvedDesign> solved_;
    bool outdated_ = false;
    // The parameters as the open design file holds them (empty: the defaults).
    std::map<std::string, ampsupply::CheckValue> values_;
    std::unique_ptr<CheckWindow> window_;
};
