#pragma once

#include "calc/result_rows.h"
#include "results_page.h"
#include "solved_design.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class ResultsPageActions;
class WindowNote;
struct Services;

// The results window: the circuit picture, the transformer, capacitor and
// diode ratings and the amplifier's output powers of the last solved
// Calculate. "Close" and the close box hide it; "Save" writes the report;
// "Save as PDF" and "Print" put the results on a page (results_page_actions.h).
// "Check" asks for the supply check of the design (check_link.h answers),
// "Parts" for the parts a builder can buy (parts_link.h answers).
// The window keeps the solved design it shows: Save and the page are of that
// design, whatever the main window holds since.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    // services outlives the window.
    explicit TForm2(const Services& services, QWidget* parent = nullptr);

    // Shows the window in front of the others, then writes the texts in
    // the order of ResultRows (Label24, Label27, Label15, Label16, Label17,
    // Label29, Label31).
    void ShowResults(const SolvedDesign& solved);

    // The design shown; none before the first solved Calculate.
    const SolvedDesign* Shown() const { return solved_ ? &*solved_ : nullptr; }

    // Whether the main window's inputs are no longer those of the results
    // shown: a note below the buttons says so while they are not.
    void SetResultOutdated(bool outdated);

    // What later parts of the program add to every page of results.
    void SetPageExtension(PageExtension extension);

signals:
    // The Check button was pressed.
    void checkRequested();
    // The Parts button was pressed.
    void partsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click(); // Close
    void Button2Click(); // Save
    void Button3Click(); // Check

    void DrawCircuit();
    QGroupBox* AddGroup(QWidget* parent, ampsupply::ResultGroup group, const QRect& geometry);
    // The captions and value labels of the group's rows of ResultRows.
    void AddValues(QWidget* group, ampsupply::ResultGroup which);

    const Services& services_;
    std::optional<SolvedDesign> solved_;

    QLabel* Image1 = nullptr;
    std::array<QLabel*, ampsupply::ResultRows.size()> Values{}; // by row of ResultRows
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    ResultsPageActions* PageActions = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* ButtonParts = nullptr;
    WindowNote* LabelOutdated = nullptr;
};
