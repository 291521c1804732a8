/*
 * Implements the check window, with one tab showing a design's check and one its parameter sweeps,
 * each run on its own BackgroundJob. ShowDesign, FollowDesign, SetParameters and edits only mark
 * checkDue_ or sweepDue_. A run starts only while the window is visible, and a sweep only while
 * its tab is current. showEvent, a tab change, the pause timer and the status rows' run-again
 * signals start whatever is still due. Each finished job goes to PresentCheck or PresentSweep,
 * which fill the views, enable the saves and emit the presented signals. Every save goes through
 * SaveAs.
 */
#include "check_window.h"

#include "background_job.h"
#include "calc/number_text.h"
#include "calc/outcome.h"
#include "check_files.h"
#include "figures_view.h"
#include "guarded.h"
#include "parameter_form.h"
#include "run_status.h"
#include "sim/shown_figures.h"
#include "sim/waveform_curves.h"
#include "sweep/sweep_series.h"
#include "sweep_view.h"
#include "waveform_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using namespace ampsupply;

namespace {

// "Cancelled: no results / Прервано: результатов нет"
QString CancelledText() {
    // The core's texts are byte views, so their sizes are passed explicitly.
    return QString::fromUtf8(kCancelledEn.data(), static_cast<qsizetype>(kCancelledEn.size())) +
           QStringLiteral(" / ") +
           QString::fromUtf8(kCancelledRu.data(), static_cast<qsizetype>(kCancelledRu.size()));
}

// Two designs are the same when their amplifier texts and both list choices match, as do the
// supply and cf texts and every record field in ForEachField's order. A different design makes
// ShowDesign run everything again.
bool Same(const SolvedDesign& a, const SolvedDesign& b) {
    if (a.amplifier.texts != b.amplifier.texts || a.amplifier.ComboBox1 != b.amplifier.ComboBox1 ||
        a.amplifier.ComboBox2 != b.amplifier.ComboBox2 || a.usourceText != b.usourceText ||
        a.cfText != b.cfText)
        return false;
    // The field values are gathered into vectors so the whole record compares in one step.
    std::vector<double> first, second;
    ForEachField(a.record, [&first](const char*, double v) { first.push_back(v); });
    ForEachField(b.record, [&second](const char*, double v) { second.push_back(v); });
    return first == second;
}

// Each save button starts disabled; SetCheckOutdated turns it on once a completed check exists.
QPushButton* SaveButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& description) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    button->setAccessibleDescription(description);
    button->setEnabled(false);
    return button;
}

// A page that scrolls rather than being cut off or holding the window larger
// than the screen (a small screen, a scale factor of 1.5 or 2).
QScrollArea* Scrolled(QWidget* page, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    // The scroll area's name derives from the page's name, for example "checkPageScroll".
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setWidget(page);
    // Resizable, so the page fills the area and scrolls only when its minimum size does not fit.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // No stop of its own on the Tab chain: the keyboard goes to its controls.
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

// 1200 x 940 where that fits the screen's free area, its frame included
// (about 50 pixels of title bar and borders); else as much as fits.
void FirstSize(QWidget& window) {
    // Example with a free area of 1366 × 728: subtracting the frame gives 1350 × 678, so the
    // window opens at 1200 × 678. Without a screen it stays at 1200 × 940.
    constexpr QSize kWanted(1200, 940);
    constexpr QSize kFrame(16, 50);
    QSize size = kWanted;
    if (const QScreen* screen = window.screen())
        size = size.boundedTo(screen->availableGeometry().size() - kFrame);
    window.resize(size);
}

} // namespace

TCheckForm::TCheckForm(CheckWindowHost& host) : host_(host) {
    setObjectName(QStringLiteral("CheckForm"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Supply check / Проверка источника"));
    FirstSize(*this);

    // The jobs are created before the tabs because each tab's RunStatus is bound to its job.
    checkJob_ = new BackgroundJob(this);
    sweepJob_ = new BackgroundJob(this);
    // Each edit restarts this single-shot timer, so the check runs once, kRecheckPause_ms after
    // the last edit.
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kRecheckPause_ms);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(Scrolled(CreateCheckTab(), this), QStringLiteral("Check / Проверка"));
    tabs_->addTab(Scrolled(CreateSweepTab(), this), QStringLiteral("Sweeps / Развертки"));
    tabs_->setAccessibleName(QStringLiteral("Check and sweeps / Проверка и развертки"));
    // Hidden until the host calls SetResultOutdated.
    outdated_ = new QLabel(QString::fromUtf8(OutdatedResultNote), this);
    outdated_->setObjectName(QStringLiteral("outdated"));
    outdated_->setTextFormat(Qt::PlainText);
    outdated_->setWordWrap(true);
    outdated_->hide();
    auto* column = new QVBoxLayout(this);
    column->addWidget(outdated_);
    column->addWidget(tabs_);

    // StartCheck itself returns when there is no design or the window is hidden; a due sweep also
    // waits for its tab to be shown.
    connect(pause_, &QTimer::timeout, this, [this] {
        GuardedBy(host_, [this] {
            StartCheck();
            if (sweepDue_ && SweepTabShown())
                StartSweep();
        });
    });
    // Switching to the sweeps tab runs a sweep that came due while the check tab was shown.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        GuardedBy(host_, [this] {
            if (sweepDue_ && SweepTabShown())
                StartSweep();
        });
    });
}

TCheckForm::~TCheckForm() {
    // The workers end before the window's parts go.
    checkJob_->CancelAndWait();
    sweepJob_->CancelAndWait();
}

QWidget* TCheckForm::CreateCheckTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("checkPage"));
    parameters_ = new ParameterForm(host_, page);
    figures_ = new FiguresView(page);
    waves_ = new WaveformPanel(page);
    // The status row follows checkJob_; its cancelled, runAgain and becameSlow signals are handled
    // below.
    checkStatus_ = new RunStatus(*checkJob_, QStringLiteral("check"), page);

    saveCsv_ = SaveButton(page, "saveCsv", QStringLiteral("Save CSV / Сохранить CSV"),
                          QStringLiteral("The curves of the span shown, for a spreadsheet / "
                                         "Кривые показанного интервала для электронной таблицы"));
    savePng_ = SaveButton(page, "savePng", QStringLiteral("Save PNG / Сохранить PNG"),
                          QStringLiteral("The chart as a picture / График как рисунок"));
    saveSvg_ = SaveButton(page, "saveSvg", QStringLiteral("Save SVG / Сохранить SVG"),
                          QStringLiteral("The chart as a vector picture / График как векторный "
                                         "рисунок"));
    saveNetlist_ = SaveButton(
        page, "saveNetlist", QStringLiteral("Save ngspice netlist / Сохранить схему ngspice"),
        QStringLiteral("The same circuit and run for the ngspice simulator / Та же "
                       "схема и расчет для программы ngspice"));

    // The parameters scroll on their own when the window is not tall enough.
    auto* leftPart = new QWidget(page);
    leftPart->setObjectName(QStringLiteral("parametersAndSaves"));
    auto* left = new QVBoxLayout(leftPart);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(parameters_);
    // The stretch pushes the save buttons to the bottom of the column.
    left->addStretch(1);
    for (QPushButton* button : {saveCsv_, savePng_, saveSvg_, saveNetlist_})
        left->addWidget(button);
    QScrollArea* leftScroll = Scrolled(leftPart, page);
    // With horizontal scrolling off, the minimum width set below keeps the parameters from being
    // cut.
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as the parameters, a vertical scroll bar included.
    leftScroll->setMinimumWidth(leftPart->minimumSizeHint().width() +
                                leftScroll->verticalScrollBar()->sizeHint().width());

    // The parameters and the saves down the left; the figures above the
    // curves on the right, their share of the height the user's to change.
    auto* results = new QSplitter(Qt::Vertical, page);
    results->setObjectName(QStringLiteral("results"));
    results->addWidget(figures_);
    results->addWidget(waves_);
    results->setChildrenCollapsible(false);
    // These are the starting heights; because the panes are not collapsible, a drag cannot hide
    // either one.
    results->setSizes({380, 480});
    auto* grid = new QGridLayout(page);
    grid->addWidget(leftScroll, 0, 0);
    grid->addWidget(results, 0, 1);
    // The status row spans both columns.
    grid->addWidget(checkStatus_, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(parameters_, &ParameterForm::edited, this,
            [this] { GuardedBy(host_, [this] { ParametersEdited(); }); });
    connect(checkStatus_, &RunStatus::cancelled, this, [this] { CheckCancelled(); });
    connect(checkStatus_, &RunStatus::runAgain, this,
            [this] { GuardedBy(host_, [this] { StartCheck(); }); });
    // A slow run greys out the figures, the curves and the saves until PresentCheck or
    // CheckCancelled clears that state.
    connect(checkStatus_, &RunStatus::becameSlow, this, [this] { SetCheckOutdated(true); });
    connect(saveCsv_, &QPushButton::clicked, this,
            [this] { GuardedBy(host_, [this] { SaveCsv(); }); });
    connect(savePng_, &QPushButton::clicked, this, [this] {
        GuardedBy(host_,
                  [this] { SavePicture(waves_->Picture(), QStringLiteral("waveforms"), false); });
    });
    connect(saveSvg_, &QPushButton::clicked, this, [this] {
        GuardedBy(host_,
                  [this] { SavePicture(waves_->Picture(), QStringLiteral("waveforms"), true); });
    });
    connect(saveNetlist_, &QPushButton::clicked, this,
            [this] { GuardedBy(host_, [this] { SaveNetlist(); }); });
    return page;
}

QWidget* TCheckForm::CreateSweepTab() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("sweepPage"));
    sweep_ = new SweepPanel(page);
    sweepStatus_ = new RunStatus(*sweepJob_, QStringLiteral("sweep"), page);
    auto* column = new QVBoxLayout(page);
    column->addWidget(sweep_, 1);
    column->addWidget(sweepStatus_);

    // A changed request makes the sweep due; it runs now only if its tab is shown, otherwise when
    // the tab is chosen.
    connect(sweep_, &SweepPanel::requestChanged, this, [this] {
        GuardedBy(host_, [this] {
            sweepDue_ = true;
            if (SweepTabShown())
                StartSweep();
        });
    });
    connect(sweepStatus_, &RunStatus::cancelled, this, [this] { SweepCancelled(); });
    connect(sweepStatus_, &RunStatus::runAgain, this,
            [this] { GuardedBy(host_, [this] { StartSweep(); }); });
    // The panel stays disabled until PresentSweep or SweepCancelled enables it again.
    connect(sweepStatus_, &RunStatus::becameSlow, this, [this] { sweep_->setEnabled(false); });
    connect(&sweep_->Chart(), &SweepChart::adoptChosen, this,
            [this](Field field, double value) { GuardedBy(host_, [&] { Adopt(field, value); }); });
    connect(sweep_->SavePng(), &QPushButton::clicked, this, [this] {
        GuardedBy(host_, [this] { SavePicture(sweep_->Chart(), QStringLiteral("sweep"), false); });
    });
    connect(sweep_->SaveSvg(), &QPushButton::clicked, this, [this] {
        GuardedBy(host_, [this] { SavePicture(sweep_->Chart(), QStringLiteral("sweep"), true); });
    });
    return page;
}

void TCheckForm::ShowDesign(const SolvedDesign& design) {
    // An unchanged design runs nothing again and only brings the window forward. For a hidden
    // window, FollowDesign just marks the runs due, and showEvent starts them when show() follows.
    if (!design_ || !Same(*design_, design))
        FollowDesign(design);
    show();
    raise();
    activateWindow();
}

// Both runs are marked due even when the sweeps tab is not shown, so a later tab switch picks the
// sweep up.
void TCheckForm::FollowDesign(const SolvedDesign& design) {
    design_ = design;
    checkDue_ = true;
    sweepDue_ = true;
    if (!isVisible())
        return;
    StartCheck();
    if (SweepTabShown())
        StartSweep();
}

void TCheckForm::showEvent(QShowEvent* event) {
    // The base handler runs first; the runs still due are started after it.
    QWidget::showEvent(event);
    GuardedBy(host_, [this] {
        if (checkDue_)
            StartCheck();
        if (sweepDue_ && SweepTabShown())
            StartSweep();
    });
}

bool TCheckForm::SweepTabShown() const {
    // Index 1 is the sweeps tab, the second one the constructor adds.
    return tabs_->currentIndex() == 1;
}

double TCheckForm::CurrentValue(Field field) const {
    // Reads the field through its member pointer into the record; with no design this is 0.
    return design_ ? design_->record.*InfoOf(field).real : 0;
}

std::optional<CheckParameters> TCheckForm::Parameters() const {
    return parameters_->Parameters();
}

std::shared_ptr<const CheckOutcome> TCheckForm::CurrentCheck() const {
    // A caller gets no outcome while a newer check is due or in flight, so the one given matches
    // the current parameters.
    if (checkDue_ || checkJob_->Running())
        return nullptr;
    return outcome_;
}

QString TCheckForm::RefusedParameter() const {
    return parameters_->Refused();
}

void TCheckForm::SetParameters(const CheckParameters& params) {
    parameters_->SetParameters(params);
    checkDue_ = true;
    // A sweep that leaves out the check does not use the parameters, so it stays as it is.
    if (sweep_->WithCheck())
        sweepDue_ = true;
    if (!isVisible())
        return;
    StartCheck();
    if (sweepDue_ && SweepTabShown())
        StartSweep();
}

void TCheckForm::SetResultOutdated(bool outdated) {
    outdated_->setVisible(outdated);
}

// Nothing runs yet; each edit pushes the check back by restarting the pause timer.
void TCheckForm::ParametersEdited() {
    host_.ParametersEdited();
    checkDue_ = true;
    if (sweep_->WithCheck())
        sweepDue_ = true;
    checkStatus_->SetText(QStringLiteral("Parameters changed: the check runs again when the "
                                         "typing pauses / Параметры изменены: проверка "
                                         "повторится после паузы ввода"));
    pause_->start();
}

void TCheckForm::SetCheckOutdated(bool outdated) {
    figures_->setEnabled(!outdated);
    waves_->setEnabled(!outdated);
    for (QPushButton* button : {saveCsv_, savePng_, saveSvg_, saveNetlist_})
        button->setEnabled(!outdated && outcome_);
}

void TCheckForm::StartCheck() {
    // An early return leaves checkDue_ set, so the check runs when the window is shown.
    if (!design_ || !isVisible())
        return;
    const std::optional<CheckParameters> params = parameters_->Parameters();
    // With a refused parameter the running job is cancelled and the results are greyed out.
    // checkDue_ stays set, so the next pause, show or run-again tries again.
    if (!params) {
        checkJob_->Cancel();
        checkStatus_->SetText(QStringLiteral("A parameter is refused; see the note / Параметр "
                                             "не принят; см. замечание"));
        SetCheckOutdated(true);
        return;
    }
    checkDue_ = false;
    // The record is copied into the worker, so a design replaced during the run does not reach it.
    const TSupplyDesign record = design_->record;
    checkJob_->Start<CheckOutcome>(
        [record, p = *params](CheckControl& control) {
            try {
                // An exception comes back as an outcome carrying its text as the error, rather
                // than escaping the worker.
                return RunCheck(record, p, &control);
            } catch (const std::exception& e) {
                CheckOutcome failed;
                failed.error = e.what();
                return failed;
            }
        },
        [this](CheckOutcome& outcome) { GuardedBy(host_, [&] { PresentCheck(outcome); }); });
    checkStatus_->SetText(QStringLiteral("Checking… / Проверка…"));
    emit checkStarted();
}

void TCheckForm::PresentCheck(CheckOutcome& outcome) {
    // The host's decimal separator is used for every number shown.
    const char separator = host_.DecimalSeparator();
    if (outcome.status == CheckStatus::Completed) {
        // Moved into a shared const outcome, which the views, CurrentCheck and the saves share
        // without copying.
        outcome_ = std::make_shared<const CheckOutcome>(std::move(outcome));
        figures_->Show(*outcome_, separator);
        waves_->Show(outcome_, separator);
        parameters_->ShowDerived(outcome_->parameters);
        // A success clears an earlier check error in the parameters.
        parameters_->SetCheckError({});
        const auto warnings = static_cast<int>(outcome_->warnings.size());
        checkStatus_->SetText(
            warnings == 0 ? QStringLiteral("Checked, no warnings / Проверено, предупреждений нет")
                          : QStringLiteral("Checked, warnings: %1 / Проверено, предупреждений: %1")
                                .arg(warnings));
    } else {
        // On failure the views and outcome_ are emptied, so the saves stay disabled.
        outcome_.reset();
        figures_->Clear();
        waves_->Clear();
        const QString error = QString::fromStdString(outcome.error);
        parameters_->SetCheckError(error);
        checkStatus_->SetText(QStringLiteral("The check could not be made / Проверка не "
                                             "выполнена: ") +
                              error);
    }
    // Screen readers hear the finished run's status.
    checkStatus_->Announce();
    // The views are enabled again after a becameSlow.
    SetCheckOutdated(false);
    emit checkPresented();
}

void TCheckForm::CheckCancelled() {
    outcome_.reset();
    figures_->Clear();
    waves_->Clear();
    SetCheckOutdated(false);
    // The check becomes due again, so the next show, edit or run-again repeats it.
    checkDue_ = true;
    checkStatus_->SetText(CancelledText());
}

void TCheckForm::StartSweep() {
    if (!design_ || !isVisible())
        return;
    // sweepDue_ is cleared before validation, so a refused range field waits for the next
    // requestChanged or run-again.
    sweepDue_ = false;
    SweepRequest request;
    request.amplifier = design_->amplifier;
    request.usourceText = design_->usourceText;
    request.cfText = design_->cfText;
    // Fills the request's range from the panel; false means a field was refused.
    if (!sweep_->SetValues(request)) {
        sweepStatus_->SetText(QStringLiteral("A range field is refused; see beside it / Поле "
                                             "диапазона не принято; см. рядом"));
        return;
    }
    // The design's own value is always a point: "This design" reads its figures.
    IncludeValue(request, CurrentValue(sweep_->Over()));
    QString note;
    // With a refused check parameter the sweep still runs without the check's rails, and the note
    // explains why.
    if (sweep_->WithCheck()) {
        if (const std::optional<CheckParameters> params = parameters_->Parameters())
            request.check = *params;
        else
            note = QStringLiteral("The check's rails are left out: a parameter of the check is "
                                  "refused / Без данных проверки: параметр проверки не принят");
    }
    // The texts are read in the format they were typed in.
    const NumberFormat format = design_->format;
    sweepJob_->Start<SweepOutcome>(
        [request, format](CheckControl& control) {
            try {
                // Progress is the fraction of points done; returning false once cancel is set
                // stops the sweep.
                return RunSweep(request, format, [&control](int done, int total) {
                    control.progress(static_cast<double>(done) / total);
                    return !control.cancel.load();
                });
            } catch (const std::exception& e) {
                SweepOutcome failed;
                // A thrown error fills applyError, which sends PresentSweep down its failure
                // branch.
                failed.applyError = e.what();
                return failed;
            }
        },
        [this, note](SweepOutcome& outcome) {
            GuardedBy(host_, [&] {
                PresentSweep(outcome);
                // The note goes on its own line after PresentSweep has set the status, so it is
                // not overwritten.
                if (!note.isEmpty())
                    sweepStatus_->SetText(sweepStatus_->Text() + u'\n' + note);
            });
        });
    sweepStatus_->SetText(QStringLiteral("Sweeping… / Развертка…"));
    emit sweepStarted();
}

void TCheckForm::PresentSweep(SweepOutcome& outcome) {
    // Enabled again after a becameSlow.
    sweep_->setEnabled(true);
    // A failure is either an apply error text or an apply stage not Accepted; in the second case
    // the text after the colon may be empty.
    if (!outcome.applyError.empty() || outcome.apply.status != StageStatus::Accepted) {
        sweep_->Clear();
        sweepStatus_->SetText(QStringLiteral("The sweep could not be made / Развертка не "
                                             "выполнена: ") +
                              QString::fromStdString(outcome.applyError));
        emit sweepPresented();
        return;
    }
    const Field over = sweep_->Over();
    // The design's current value is passed so the chart can place its own point.
    sweep_->Show(outcome, CurrentValue(over), host_.DecimalSeparator(), QString());
    // For example, "40 points, 3 without an operating point".
    sweepStatus_->SetText(
        QStringLiteral("%1 points, %2 without an operating point / точек: %1, без рабочей "
                       "точки: %2")
            .arg(outcome.points.size())
            .arg(UnsolvedCount(outcome)));
    emit sweepPresented();
}

void TCheckForm::SweepCancelled() {
    sweep_->setEnabled(true);
    sweep_->Clear();
    sweepDue_ = true;
    sweepStatus_->SetText(CancelledText());
}

void TCheckForm::Adopt(Field field, double value) {
    // Only the main window gets the value; no check runs here, and the status tells the user to
    // calculate there.
    host_.Adopt(field, value);
    const FieldInfo& info = InfoOf(field);
    sweepStatus_->SetText(
        QStringLiteral("%1 = %2 is in the main window; Calculate there checks it / %3 = %2 "
                       "записано в главное окно; «Вычислить» там проверит его")
            .arg(QString::fromUtf8(info.captionEn.data(),
                                   static_cast<qsizetype>(info.captionEn.size())),
                 QString::fromStdString(FloatToStr(value, {host_.DecimalSeparator()})),
                 QString::fromUtf8(info.captionRu.data(),
                                   static_cast<qsizetype>(info.captionRu.size()))));
}

void TCheckForm::SaveCsv() {
    const std::shared_ptr<const CheckOutcome> outcome = outcome_; // kept while the user chooses
    std::string csv = waves_->ShownCsv();                         // kept while the user chooses
    // With no outcome or no curves shown there is nothing to save. The suggested name includes the
    // span, as waveforms-<span name>.csv.
    if (!outcome || csv.empty())
        return;
    SaveAs(host_, this,
           {QStringLiteral("Save the curves / Сохранить кривые"),
            QStringLiteral("waveforms-%1.csv").arg(waves_->SpanName()),
            QStringLiteral("CSV (*.csv)")},
           [csv = std::move(csv)] { return csv; });
}

// The picture is made only after a file is chosen, by SvgOf or PngOf at the chart's picture size;
// the SVG carries the window title.
void TCheckForm::SavePicture(QWidget& picture, const QString& name, bool svg) {
    const QString title = windowTitle();
    SaveAs(host_, this,
           {QStringLiteral("Save the chart / Сохранить график"),
            name + (svg ? QStringLiteral(".svg") : QStringLiteral(".png")),
            svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)")},
           [&picture, svg, title] {
               const QByteArray bytes = svg ? SvgOf(picture, title) : PngOf(picture);
               return bytes.toStdString();
           });
}

void TCheckForm::SaveNetlist() {
    // The outcome is held in the closure, so the netlist comes from the check shown at the click
    // even if a new check replaces outcome_ while the file question is open.
    const std::shared_ptr<const CheckOutcome> outcome = outcome_;
    if (!outcome)
        return;
    SaveAs(host_, this,
           {QStringLiteral("Save the ngspice netlist / Сохранить схему ngspice"),
            QStringLiteral("check.cir"), QStringLiteral("ngspice (*.cir *.sp)")},
           [outcome] { return CheckNetlist(*outcome); });
}
