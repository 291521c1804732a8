#include "check_link.h"

#include "Unit1.h"
#include "Unit2.h"
#include "calc/number_text.h"
#include "check_page.h"
#include "design/check_values.h"
#include "error_guard.h"
#include "look.h"
#include "sim/check.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPluginLoader>
#include <QProgressDialog>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

using namespace ampsupply;

namespace {

CheckWindowFactory*& FactoryInUse() {
    static CheckWindowFactory* factory = nullptr;
    return factory;
}

QString AskForFile(QWidget* parent, const QString& caption, const QString& suggestedName,
                   const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, QDir::current().filePath(suggestedName),
                                        filter);
}

SaveFileChooser& Chooser() {
    static SaveFileChooser chooser = AskForFile;
    return chooser;
}

QLineEdit* FieldOf(const TForm1& form1, Field field) {
    return form1.findChild<QLineEdit*>(Text(InfoOf(field).control));
}

// The check off the GUI thread, with a progress dialog whose Cancel stops it:
// a long burst period at a high signal frequency takes minutes.
CheckOutcome RunShowingProgress(const TSupplyDesign& record, const CheckParameters& params) {
    auto control = std::make_shared<CheckControl>();
    auto done = std::make_shared<std::atomic<double>>(0);
    control->progress = [done](double fraction) { *done = fraction; };
    std::future<CheckOutcome> run = std::async(std::launch::async, [record, params, control] {
        try {
            return RunCheck(record, params, control.get());
        } catch (const std::exception& e) {
            CheckOutcome failed;
            failed.error = e.what();
            return failed;
        }
    });
    QProgressDialog dialog(
        QStringLiteral("Checking the supply for the page… / Проверка источника для страницы…"),
        QStringLiteral("Cancel / Отмена"), 0, 1000, QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(300);
    dialog.setAutoReset(false);
    while (run.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) {
        dialog.setValue(static_cast<int>(*done * 1000));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 15);
        if (dialog.wasCanceled())
            control->cancel = true;
    }
    return run.get();
}

} // namespace

QString CheckLibraryPath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(AMPSUPPLY_CHECK_LIBRARY_FROM_BINDIR "/libampsupply_check.so"));
}

void UseCheckWindowFactory(CheckWindowFactory* factory) {
    FactoryInUse() = factory;
}

void SetSaveFileChooser(SaveFileChooser chooser) {
    Chooser() = chooser ? std::move(chooser) : SaveFileChooser(AskForFile);
}

CheckLink::CheckLink(TForm1& form1, TForm2& form2) : form1_(form1) {
    ConnectGuarded(&form2, &TForm2::resultsShown, this, [this] { Follow(); });
    ConnectGuarded(&form2, &TForm2::checkRequested, this, [this] { Open(); });
    form1_.DesignFiles().SetCheckKeeper(this);
    SetPageExtension([this](ResultsPage& page) { AddCheck(page); });
}

CheckLink::~CheckLink() {
    SetPageExtension({});
    form1_.DesignFiles().SetCheckKeeper(nullptr);
}

QWidget* CheckLink::Window() const {
    return window_ ? window_->Widget() : nullptr;
}

SolvedDesign CheckLink::Snapshot() const {
    // Calculate has just solved: the texts in the fields are the ones the
    // design was solved from (changing an amplifier field disables Calculate).
    SolvedDesign solved;
    solved.record = form1_.Design();
    for (const FieldInfo& info : Fields) {
        const std::string text = FieldOf(form1_, info.field)->text().toStdString();
        if (info.field == Field::UsourceReal)
            solved.usourceText = text;
        else if (info.field == Field::CfReal)
            solved.cfText = text;
        else
            solved.amplifier.texts[IndexOf(info.field)] = text;
    }
    solved.amplifier.ComboBox1 = form1_.findChild<QComboBox*>("ComboBox1")->currentIndex();
    solved.amplifier.ComboBox2 = form1_.findChild<QComboBox*>("ComboBox2")->currentIndex();
    return solved;
}

void CheckLink::Follow() {
    solved_ = Snapshot();
    if (window_)
        window_->FollowDesign(*solved_);
}

CheckWindowFactory& CheckLink::Factory() {
    if (FactoryInUse())
        return *FactoryInUse();
    if (!loader_)
        loader_ = std::make_unique<QPluginLoader>(CheckLibraryPath());
    auto* factory = qobject_cast<CheckWindowFactory*>(loader_->instance());
    if (!factory)
        throw std::runtime_error(
            "The supply check cannot be opened / Проверка источника не открывается: " +
            QDir::toNativeSeparators(CheckLibraryPath()).toStdString() + ": " +
            loader_->errorString().toStdString());
    return *factory;
}

void CheckLink::Open() {
    if (!solved_)
        return; // the button is only seen after a solved Calculate
    if (!window_) {
        window_ = Factory().Create(*this);
        if (!values_.empty())
            window_->SetParameters(CheckParametersOf(values_, {}));
    }
    window_->ShowDesign(*solved_);
}

char CheckLink::DecimalSeparator() const {
    return ampsupply::DecimalSeparator();
}

void CheckLink::ShowErrorBox(const QString& message) {
    ::ShowErrorBox(message);
}

QString CheckLink::ChooseSaveFile(QWidget* parent, const QString& caption,
                                  const QString& suggestedName, const QString& filter) {
    return Chooser()(parent, caption, suggestedName, filter);
}

void CheckLink::Adopt(Field field, double value) {
    QLineEdit* edit = FieldOf(form1_, field);
    // What a paste does: the whole text replaced, as an edit of the user's.
    edit->selectAll();
    edit->insert(QString::fromStdString(FloatToStr(value)));
}

void CheckLink::ParametersEdited() {
    form1_.DesignFiles().CheckValuesEdited();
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
        AddCheckToPage(page, *outcome, ampsupply::DecimalSeparator());
}
