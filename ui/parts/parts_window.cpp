#include "parts_window.h"

#include "background_job.h"
#include "parts/part_rows.h"
#include "report/file_messages.h"
#include "report/safe_file.h"
#include "sim/figure_rows.h"
#include "sim/warnings.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

using namespace ampsupply;

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool Same(const SolvedDesign& a, const SolvedDesign& b) {
    std::vector<double> first, second;
    ForEachField(a.record, [&first](const char*, double v) { first.push_back(v); });
    ForEachField(b.record, [&second](const char*, double v) { second.push_back(v); });
    return first == second;
}

// As the check window's: an error ends the reaction in the program's error
// box, and no exception passes through Qt's frames.
template <class Reaction> void Guarded(PartsWindowHost& host, Reaction&& reaction) {
    QString message;
    try {
        reaction();
        return;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    host.ShowErrorBox(message);
}

QTableWidget* Table(QWidget* parent, const char* name, const QString& accessible) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessible);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(true);
    return table;
}

} // namespace

TPartsForm::TPartsForm(PartsWindowHost& host) : host_(host) {
    setObjectName(QStringLiteral("PartsForm"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Parts / Детали"));
    resize(1100, 860);
    job_ = new BackgroundJob(this);

    // The choices, from their table.
    auto* choices = new QFormLayout;
    for (const PartChoiceRow& row : PartChoiceRows()) {
        auto* field = new QLineEdit(this);
        field->setObjectName(Q(row.key));
        field->setPlaceholderText(QStringLiteral("picked / подбор"));
        field->setAccessibleName(Q(ChoiceName(row)));
        field->setAccessibleDescription(Q(AcceptedChoice(row, host_.DecimalSeparator())));
        field->setToolTip(field->accessibleDescription());
        choices->addRow(Q(row.caption_en) + QStringLiteral(" / ") + Q(row.caption_ru), field);
        fields_[static_cast<std::size_t>(row.choice)] = field;
        connect(field, &QLineEdit::returnPressed, this,
                [this] { Guarded(host_, [this] { ChoiceEdited(); }); });
        connect(field, &QLineEdit::textEdited, this,
                [this] { Guarded(host_, [this] { host_.ChoicesEdited(); }); });
    }
    refused_ = new QLabel(this);
    refused_->setObjectName(QStringLiteral("refused"));
    refused_->setWordWrap(true);
    refused_->setTextFormat(Qt::PlainText);
    pick_ = new QPushButton(QStringLiteral("Pick / Подобрать"), this);
    pick_->setObjectName(QStringLiteral("pick"));
    saveCsv_ = new QPushButton(QStringLiteral("Save CSV / Сохранить CSV"), this);
    saveCsv_->setObjectName(QStringLiteral("saveCsv"));
    saveCsv_->setAccessibleDescription(QStringLiteral(
        "The bill of materials for a spreadsheet / Перечень деталей для электронной таблицы"));
    saveCsv_->setEnabled(false);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);

    parts_ = Table(this, "parts", QStringLiteral("Bill of materials / Перечень деталей"));
    parts_->setColumnCount(static_cast<int>(PartColumns.size()));
    QStringList headers;
    for (const PartColumn& column : PartColumns)
        headers << Q(column.caption_en) + QStringLiteral(" / ") + Q(column.caption_ru);
    parts_->setHorizontalHeaderLabels(headers);

    figures_ = Table(this, "figures",
                     QStringLiteral("The design's check and the check with the parts / Проверка "
                                    "расчета и проверка с деталями"));
    figures_->setColumnCount(3);
    figures_->setHorizontalHeaderLabels({QStringLiteral("Figure / Показатель"),
                                         QStringLiteral("Design / Расчет"),
                                         QStringLiteral("With the parts / С деталями")});
    warnings_ = new QLabel(this);
    warnings_->setObjectName(QStringLiteral("warnings"));
    warnings_->setWordWrap(true);
    warnings_->setTextFormat(Qt::PlainText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pick_);
    buttons->addWidget(saveCsv_);
    buttons->addWidget(status_, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(choices);
    column->addWidget(refused_);
    column->addLayout(buttons);
    column->addWidget(parts_, 3);
    column->addWidget(figures_, 4);
    column->addWidget(warnings_);

    connect(pick_, &QPushButton::clicked, this,
            [this] { Guarded(host_, [this] { ChoiceEdited(); }); });
    connect(saveCsv_, &QPushButton::clicked, this,
            [this] { Guarded(host_, [this] { SaveCsv(); }); });
}

TPartsForm::~TPartsForm() {
    job_->CancelAndWait();
}

void TPartsForm::ShowDesign(const SolvedDesign& design) {
    design_ = design;
    show();
    raise();
    activateWindow();
    if (Due())
        StartPick();
}

void TPartsForm::FollowDesign(const SolvedDesign& design) {
    design_ = design;
    if (isVisible() && Due())
        StartPick();
}

void TPartsForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (design_ && Due() && !job_->Running())
        Guarded(host_, [this] { StartPick(); });
}

std::optional<PartChoices> TPartsForm::Choices() const {
    PartChoiceTexts texts;
    for (const PartChoiceRow& row : PartChoiceRows())
        texts[static_cast<std::size_t>(row.choice)] =
            fields_[static_cast<std::size_t>(row.choice)]->text().toStdString();
    const ParsedChoices parsed = ChoicesFromTexts(texts, host_.DecimalSeparator());
    if (!parsed.errors.empty())
        return std::nullopt;
    return parsed.choices;
}

QString TPartsForm::RefusedChoice() const {
    PartChoiceTexts texts;
    for (const PartChoiceRow& row : PartChoiceRows())
        texts[static_cast<std::size_t>(row.choice)] =
            fields_[static_cast<std::size_t>(row.choice)]->text().toStdString();
    const ParsedChoices parsed = ChoicesFromTexts(texts, host_.DecimalSeparator());
    return parsed.errors.empty() ? QString() : QString::fromStdString(parsed.errors.front().text);
}

void TPartsForm::SetChoices(const PartChoices& choices) {
    for (const PartChoiceRow& row : PartChoiceRows())
        fields_[static_cast<std::size_t>(row.choice)]->setText(
            QString::fromStdString(ChoiceText(choices, row.choice, host_.DecimalSeparator())));
    refused_->clear();
    if (isVisible() && design_ && Due())
        StartPick();
}

std::shared_ptr<const PartsOutcome> TPartsForm::CurrentParts() const {
    if (!shown_ || job_->Running() || !design_ || Due())
        return nullptr;
    return shown_;
}

bool TPartsForm::Due() const {
    const std::optional<PartChoices> choices = Choices();
    return !pickedFor_ || !design_ || !Same(*pickedFor_, *design_) ||
           !(pickedUnder_ == host_.Parameters()) || (choices && !(*choices == pickedWith_));
}

void TPartsForm::ChoiceEdited() {
    const QString refusal = RefusedChoice();
    refused_->setText(refusal);
    if (!refusal.isEmpty() || !design_)
        return;
    StartPick();
}

void TPartsForm::StartPick() {
    const std::optional<PartChoices> choices = Choices();
    if (!design_ || !choices)
        return;
    const TSupplyDesign record = design_->record;
    const CheckParameters params = host_.Parameters();
    pickedFor_ = design_;
    pickedUnder_ = params;
    pickedWith_ = *choices;
    status_->setText(QStringLiteral("Picking… / Подбор…"));
    saveCsv_->setEnabled(false);
    emit partsStarted();
    job_->Start<PartsOutcome>(
        [record, params, picks = *choices](CheckControl& control) {
            try {
                return PickParts(record, params, picks, nullptr, &control);
            } catch (const std::exception& e) {
                PartsOutcome failed;
                failed.error = e.what();
                return failed;
            }
        },
        [this](PartsOutcome& done) { Guarded(host_, [this, &done] { Present(done); }); });
}

void TPartsForm::Present(const PartsOutcome& outcome) {
    if (outcome.status != CheckStatus::Completed) {
        shown_.reset();
        parts_->setRowCount(0);
        figures_->setRowCount(0);
        warnings_->clear();
        status_->setText(QString::fromStdString(outcome.error));
        emit partsPresented();
        return;
    }
    shown_ = std::make_shared<const PartsOutcome>(outcome);
    const char separator = host_.DecimalSeparator();
    const std::vector<ShownPart> rows = ShownParts(outcome, separator);
    parts_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(PartColumns.size()); ++c) {
            auto* cell = new QTableWidgetItem(QString::fromStdString(
                Cell(rows[static_cast<std::size_t>(r)], PartColumns[static_cast<std::size_t>(c)])));
            if (rows[static_cast<std::size_t>(r)].chosen && c == 2)
                cell->setToolTip(QStringLiteral("Your choice / Ваш выбор"));
            parts_->setItem(r, c, cell);
        }
    parts_->resizeColumnsToContents();
    parts_->resizeRowsToContents();

    const std::vector<ComparedFigure> compared = ComparedFigures(outcome, separator);
    figures_->setRowCount(static_cast<int>(compared.size()));
    for (int r = 0; r < static_cast<int>(compared.size()); ++r) {
        const ComparedFigure& f = compared[static_cast<std::size_t>(r)];
        QString caption = Q(f.row->caption_en) + QStringLiteral(" / ") + Q(f.row->caption_ru);
        if (!f.row->unit.empty())
            caption += QStringLiteral(", ") + Q(f.row->unit);
        figures_->setItem(r, 0, new QTableWidgetItem(caption));
        figures_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(f.design)));
        auto* parts = new QTableWidgetItem(QString::fromStdString(f.parts));
        if (f.warning) {
            const WarningText text = TextOf(*f.warning, host_.DecimalSeparator());
            parts->setToolTip(QString::fromStdString(text.en + " / " + text.ru));
        }
        figures_->setItem(r, 2, parts);
    }
    figures_->resizeColumnsToContents();

    QStringList warnings;
    for (const CheckWarning& w : outcome.check.warnings) {
        const WarningText text = TextOf(w, host_.DecimalSeparator());
        warnings << QStringLiteral("⚠ ") + QString::fromStdString(text.en + " / " + text.ru);
    }
    warnings_->setText(warnings.join(u'\n'));
    status_->setText(warnings.isEmpty() ? QStringLiteral("Parts picked / Детали подобраны")
                                        : QStringLiteral("Parts picked, with warnings / Детали "
                                                         "подобраны, есть предупреждения"));
    saveCsv_->setEnabled(true);
    emit partsPresented();
}

void TPartsForm::SaveCsv() {
    if (!shown_)
        return;
    const QString path =
        host_.ChooseSaveFile(this, QStringLiteral("Save CSV / Сохранить CSV"),
                             QStringLiteral("parts.csv"), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return;
    try {
        ReplaceFile(QFile::encodeName(path).toStdString(), PartsCsv(*shown_));
    } catch (const SafeFileError& e) {
        host_.ShowErrorBox(QString::fromStdString(
            NotSavedMessage(QFile::encodeName(path).toStdString(), e.error())));
    }
}
