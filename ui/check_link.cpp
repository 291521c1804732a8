#include "check_link.h"

#include "calc/number_text.h"
#include "check_page.h"
#include "design/check_values.h"
#include "error_guard.h"
#include "modal_progress.h"
#include "placement.h"
#include "services.h"
#include "sim/check.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

using namespace ampsupply;

namespace {

// The check off the GUI thread, with a progress dialog whose Cancel stops it
// (a long burst period at a high signal frequency takes minutes); the page
// waits for it. A cancelled check comes back as Cancelled.
CheckOutcome RunShowingProgress(const TSupplyDesign& record, const CheckParameters& params) {
    return RunWithModalProgress<CheckOutcome>(
        QStringLiteral("Checking the supply for the page… / Проверка источника для страницы…"),
        [record, params](CheckControl& control) { return RunCheck(record, params, &control); });
}

} // namespace

CheckLink::CheckLink(ValueAdopter& mainWindow, const Services& services)
    : mainWindow_(mainWindow), services_(services) {}

CheckLink::~CheckLink() = default;

QWidget* CheckLink::Window() const {
    return window_ ? window_->Widget() : nullptr;
}

void CheckLink::Follow(const SolvedDesign& solved) {
    solved_ = solved;
    outdated_ = false;
    if (window_) {
        window_->FollowDesign(*solved_);
        window_->SetResultOutdated(false);
    }
}

void CheckLink::SetResultOutdated(bool outdated) {
    outdated_ = outdated;
    if (window_)
        window_->SetResultOutdated(outdated);
}

void CheckLink::Open() {
    if (!solved_)
        return; // the button is only seen after a solved Calculate
    if (!window_) {
        window_ = services_.checkWindows().Create(*this);
        if (!values_.empty())
            window_->SetParameters(CheckParametersOf(values_, {}));
        window_->SetResultOutdated(outdated_);
        KeepOnScreen(*window_->Widget());
        emit windowMade(window_->Widget());
    }
    window_->ShowDesign(*solved_);
}

char CheckLink::DecimalSeparator() const {
    return services_.numberFormat.decimal_separator;
}

void CheckLink::ShowErrorBox(const QString& message) {
    ::ShowErrorBox(message);
}

QString CheckLink::ChooseSaveFile(QWidget* parent, const QString& caption,
                                  const QString& suggestedName, const QString& filter) {
    return services_.dialogs.saveCheckFile(parent, caption, suggestedName, filter);
}

void CheckLink::Adopt(Field field, double value) {
    mainWindow_.Adopt(field, QString::fromStdString(FloatToStr(value, services_.numberFormat)));
}

void CheckLink::ParametersEdited() {
    emit parametersEdited();
}

std::map<std::string, CheckValue> CheckLink::CheckValues() const {
    const std::optional<CheckParameters> typed =
        window_ ? window_->Parameters() : std::optional<CheckParameters>();
    // The file's own values stand while the window shows just those (a file
    // that leaves every parameter to its default stays so); a refused field
    // is RefusedCheckValue's.
    if (!typed || *typed == CheckParametersOf(values_, {}))
        return values_;
    // Keys of a newer program's parameters are kept; the known ones are the window's.
    std::map<std::string, CheckValue> values = values_;
    for (const CheckParameterRow& row : CheckParameterRows())
        if (row.optional_value && !((*typed).*row.optional_value))
            values.erase(std::string(row.json_key)); // left empty: derived again
    for (auto& [key, value] : CheckValuesOf(*typed))
        values.insert_or_assign(key, std::move(value));
    return values;
}

std::string CheckLink::RefusedCheckValue() const {
    return window_ ? window_->RefusedParameter().toStdString() : std::string();
}

void CheckLink::TakeCheckValues(const std::map<std::string, CheckValue>& values) {
    const CheckParameters params = CheckParametersOf(values, {});
    values_ = values;
    if (window_)
        window_->SetParameters(params);
}

CheckParameters CheckLink::PartsParameters() const {
    const std::optional<CheckParameters> typed =
        window_ ? window_->Parameters() : std::optional<CheckParameters>();
    return typed ? *typed : CheckParametersOf(values_, {});
}

void CheckLink::AddCheck(ResultsPage& page) const {
    if (!solved_)
        return;
    // The parameters the window shows, else the design file's.
    const std::optional<CheckParameters> params =
        window_ ? window_->Parameters() : CheckParametersOf(values_, {});
    if (!params) {
        AddUncheckedToPage(page, QStringLiteral("Not checked / Не проверено: ") +
                                     window_->RefusedParameter());
        return;
    }
    // The window's check when it is the one asked for; else one made now.
    std::shared_ptr<const CheckOutcome> outcome = window_ ? window_->CurrentCheck() : nullptr;
    if (!outcome)
        outcome =
            std::make_shared<const CheckOutcome>(RunShowingProgress(solved_->record, *params));
    if (outcome->status == CheckStatus::Cancelled)
        AddUncheckedToPage(page, QStringLiteral("Not checked: cancelled / Не проверено: прервано"));
    else
        AddCheckToPage(page, *outcome, services_.numberFormat.decimal_separator);
}
