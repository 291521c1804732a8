#pragma once

#include "parts/part_choices.h"
#include "parts/parts_stage.h"
#include "parts_window_interface.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class BackgroundJob;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The parts window, "Parts / Детали", for the design the last Calculate
// solved: the bill of materials (one row per part: value, quantity, source,
// verdict; parts/part_rows.h), a field per choice of the parts' choice table
// to replace a pick (empty: picked; Return or "Pick / Подобрать" picks
// again), the design's check beside the check with the parts, their
// warnings, and the bill of materials saved as CSV. The picks run off the
// GUI thread; a newer run replaces an older one.
class TPartsForm : public QWidget, public PartsWindow {
    Q_OBJECT

public:
    explicit TPartsForm(PartsWindowHost& host);
    ~TPartsForm() override;

    QWidget* Widget() override { return this; }
    void ShowDesign(const SolvedDesign& design) override;
    void FollowDesign(const SolvedDesign& design) override;
    std::optional<ampsupply::PartChoices> Choices() const override;
    QString RefusedChoice() const override;
    void SetChoices(const ampsupply::PartChoices& choices) override;
    std::shared_ptr<const ampsupply::PartsOutcome> CurrentParts() const override;

signals:
    // A pick was started on the worker; its outcome is on screen. The tests
    // follow the window by them.
    void partsStarted();
    void partsPresented();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartPick();
    void Present(const ampsupply::PartsOutcome& outcome);
    void ChoiceEdited();
    void SaveCsv();
    bool Due() const;

    PartsWindowHost& host_;
    BackgroundJob* job_ = nullptr;
    std::optional<SolvedDesign> design_;
    // What the parts on screen were picked for.
    std::optional<SolvedDesign> pickedFor_;
    ampsupply::CheckParameters pickedUnder_;
    ampsupply::PartChoices pickedWith_;
    std::shared_ptr<const ampsupply::PartsOutcome> shown_;

    std::array<QLineEdit*, ampsupply::PartChoiceCount> fields_{};
    QLabel* refused_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* parts_ = nullptr;
    QTableWidget* figures_ = nullptr;
    QLabel* warnings_ = nullptr;
    QPushButton* pick_ = nullptr;
    QPushButton* saveCsv_ = nullptr;
};
