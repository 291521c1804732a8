#include "parts_link.h"

#include "check_link.h"
#include "design/check_values.h"
#include "error_guard.h"
#include "modal_progress.h"
#include "parts/parts_stage.h"
#include "parts_page.h"
#include "services.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

using namespace ampsupply;

namespace {

// The parts picked off the GUI thread, with a progress dialog whose Cancel
// stops them; the page waits for them.
PartsOutcome PickShowingProgress(const TSupplyDesign& record, const CheckParameters& params,
                                 const PartChoices& choices) {
    return RunWithModalProgress<PartsOutcome>(
        QStringLiteral("Picking the parts for the page… / Подбор деталей для страницы…"),
        [record, params, choices](CheckControl& control) {
            return PickParts(record, params, choices, nullptr, &control);
        });
}

} // namespace

PartsLink::PartsLink(const CheckLink& check, const Services& services)
    : check_(check), services_(services) {}

PartsLink::~PartsLink() = default;

QWidget* PartsLink::Window() const {
    return window_ ? window_->Widget() : nullptr;
}

void PartsLink::Follow(const SolvedDesign& solved) {
    solved_ = solved;
    if (window_)
        window_->FollowDesign(*solved_);
}

void PartsLink::Open() {
    if (!solved_)
        return; // the button is only seen after a solved Calculate
    if (!window_) {
        window_ = services_.partsWindows().Create(*this);
        window_->SetChoices(PartChoicesOf(values_).choices);
        emit windowMade(window_->Widget());
    }
    window_->ShowDesign(*solved_);
}

char PartsLink::DecimalSeparator() const {
    return services_.numberFormat.decimal_separator;
}

void PartsLink::ShowErrorBox(const QString& message) {
    ::ShowErrorBox(message);
}

QString PartsLink::ChooseSaveFile(QWidget* parent, const QString& caption,
                                  const QString& suggestedName, const QString& filter) {
    return services_.dialogs.saveCheckFile(parent, caption, suggestedName, filter);
}

CheckParameters PartsLink::Parameters() const {
    return check_.PartsParameters();
}

void PartsLink::ChoicesEdited() {
    emit choicesEdited();
}

std::map<std::string, CheckValue> PartsLink::PartValues() const {
    const std::optional<PartChoices> typed =
        window_ ? window_->Choices() : std::optional<PartChoices>();
    if (!typed || *typed == PartChoicesOf(values_).choices)
        return values_;
    // Keys of a newer program's choices are kept; the known ones are the window's.
    std::map<std::string, CheckValue> values = values_;
    for (const PartChoiceRow& row : PartChoiceRows())
        values.erase(std::string(row.key));
    for (auto& [key, value] : PartValuesOf(*typed))
        values.insert_or_assign(key, std::move(value));
    return values;
}

void PartsLink::TakePartValues(const std::map<std::string, CheckValue>& values) {
    values_ = values;
    if (window_)
        window_->SetChoices(PartChoicesOf(values_).choices);
}

std::string PartsLink::RefusedPartValue() const {
    return window_ ? window_->RefusedChoice().toStdString() : std::string();
}

void PartsLink::AddParts(ResultsPage& page) const {
    if (!solved_)
        return;
    const std::optional<PartChoices> choices =
        window_ ? window_->Choices() : PartChoicesOf(values_).choices;
    if (!choices) {
        AddNoPartsToPage(page,
                         QStringLiteral("Not picked / Не подобрано: ") + window_->RefusedChoice());
        return;
    }
    std::shared_ptr<const PartsOutcome> outcome = window_ ? window_->CurrentParts() : nullptr;
    if (!outcome)
        outcome = std::make_shared<const PartsOutcome>(
            PickShowingProgress(solved_->record, check_.PartsParameters(), *choices));
    if (outcome->status == CheckStatus::Cancelled)
        AddNoPartsToPage(page, QStringLiteral("Not picked: cancelled / Не подобрано: прервано"));
    else
        AddPartsToPage(page, *outcome, services_.numberFormat.decimal_separator);
}
