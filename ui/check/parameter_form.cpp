#include "parameter_form.h"

#include "accessible_texts.h"
#include "calc/number_rules.h"
#include "check_look.h"
#include "check_window_interface.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QValidator>

using namespace ampsupply;

namespace {

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The characters a number may have; whether they make one is the core's
// parse to say, with its error text. Either "." or "," may be typed as the
// decimal separator (a Russian keyboard's keypad gives ","; numbers copied
// from elsewhere often hold "."): the field shows the program's own.
class NumberCharacters : public QValidator {
public:
    NumberCharacters(const CheckWindowHost& host, QObject* parent)
        : QValidator(parent), host_(host) {}
    State validate(QString& input, int&) const override {
        const QChar separator = QLatin1Char(host_.DecimalSeparator());
        for (QChar& c : input)
            if (c == u'.' || c == u',')
                c = separator;
        for (const char32_t c : input.toUcs4())
            if (!IsParameterCharacter(c, host_.DecimalSeparator()))
                return Invalid;
        return Acceptable;
    }

private:
    const CheckWindowHost& host_;
};

QString Caption(const CheckParameterRow& row) {
    return Utf8(row.caption_en) + u'\n' + Utf8(row.caption_ru);
}

// The accepted values in both languages, for the field's description.
int IndexOf(LoadKind kind) {
    const auto rows = LoadKindRows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind == kind)
            return static_cast<int>(i);
    return 0;
}

// A parameter's value as it is typed; empty: derived from the design.
QString Typed(std::optional<double> value, char separator) {
    return value ? QString::fromStdString(ParameterNumberText(*value, separator)) : QString();
}

} // namespace

ParameterForm::ParameterForm(CheckWindowHost& host, QWidget* parent)
    : QGroupBox(QStringLiteral("Parameters of the check / Параметры проверки"), parent),
      host_(host) {
    setObjectName(QStringLiteral("parameters"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    const char separator = host_.DecimalSeparator();
    const auto rows = CheckParameterRows();
    entries_.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CheckParameterRow& row = rows[i];
        const int line = static_cast<int>(i);
        auto* caption = new QLabel(Caption(row), this);
        caption->setObjectName(Utf8(row.json_key) + QStringLiteral("Caption"));
        // Its two lines as they stand: a wrapped label in a grid may be
        // given less height than its lines need and be cut off.
        auto* edit = new QLineEdit(Typed(ValueOf(CheckParameters{}, row), separator), this);
        edit->setObjectName(Utf8(row.json_key));
        edit->setValidator(new NumberCharacters(host_, edit));
        edit->setFixedWidth(100);
        caption->setBuddy(edit);
        edit->setAccessibleName(Utf8(row.caption_en) + QStringLiteral(" / ") +
                                Utf8(row.caption_ru));
        const QString description = QString::fromStdString(AcceptedValues(row, separator));
        edit->setAccessibleDescription(description);
        edit->setToolTip(description);
        grid->addWidget(caption, line, 0);
        grid->addWidget(edit, line, 1);
        entries_.push_back({&row, edit, description, {}});
        connect(edit, &QLineEdit::textChanged, this, [this] {
            Review();
            emit edited();
        });
    }

    auto* loadCaption = new QLabel(QStringLiteral("Load / Нагрузка"), this);
    load_ = new QComboBox(this);
    load_->setObjectName(QStringLiteral("load"));
    for (const LoadKindRow& row : LoadKindRows())
        load_->addItem(Utf8(row.caption_en) + QStringLiteral(" / ") + Utf8(row.caption_ru));
    load_->setCurrentIndex(IndexOf(CheckParameters{}.load));
    NarrowList(*load_);
    NameList(*load_, QStringLiteral("Load / Нагрузка"));
    load_->setAccessibleDescription(
        QStringLiteral("What the rails feed during the check / Что питают плечи при проверке"));
    loadCaption->setBuddy(load_);
    const int below = static_cast<int>(rows.size());
    grid->addWidget(loadCaption, below, 0, 1, 2);
    grid->addWidget(load_, below + 1, 0, 1, 2);
    connect(load_, &QComboBox::activated, this, [this] { emit edited(); });

    auto* defaults = new QPushButton(QStringLiteral("Defaults / По умолчанию"), this);
    defaults->setObjectName(QStringLiteral("defaults"));
    defaults->setAccessibleName(defaults->text());
    defaults->setAccessibleDescription(
        QStringLiteral("Every parameter back to its default / Все параметры по умолчанию"));
    grid->addWidget(defaults, below + 2, 0, 1, 2, Qt::AlignRight);
    connect(defaults, &QPushButton::clicked, this, [this] { Reset(); });

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("parameterNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAccessibleName(QStringLiteral("Note on the parameters / Замечание о параметрах"));
    const WarningColours colours = WarningColoursFor(*this);
    QPalette palette = note_->palette();
    palette.setColor(QPalette::WindowText, colours.text);
    palette.setColor(QPalette::Window, colours.background);
    note_->setPalette(palette);
    note_->setAutoFillBackground(true);
    note_->hide();
    grid->addWidget(note_, below + 3, 0, 1, 2);
    grid->setRowStretch(below + 4, 1);
}

ParsedParameters ParameterForm::Parsed() const {
    ParameterTexts texts;
    for (const Entry& entry : entries_)
        texts[static_cast<std::size_t>(entry.row->parameter)] = entry.edit->text().toStdString();
    ParsedParameters parsed = ParametersFromTexts(texts, host_.DecimalSeparator());
    parsed.parameters.load = LoadKindRows()[static_cast<std::size_t>(load_->currentIndex())].kind;
    return parsed;
}

QString ParameterForm::Error(const ParsedParameters& parsed, const Entry& entry) {
    for (const ParameterError& error : parsed.errors)
        if (error.parameter == entry.row->parameter)
            return QString::fromStdString(error.text);
    return {};
}

std::optional<CheckParameters> ParameterForm::Parameters() const {
    ParsedParameters parsed = Parsed();
    if (!parsed.errors.empty())
        return std::nullopt;
    return parsed.parameters;
}

void ParameterForm::Mark(Entry& entry, const QString& error) {
    QLineEdit& edit = *entry.edit;
    const bool marked = !error.isEmpty();
    // The mark: the warning colours and a warning sign inside the field.
    QPalette palette = edit.palette();
    const WarningColours colours = WarningColoursFor(*this);
    palette.setColor(QPalette::Base,
                     marked ? colours.background : QPalette().color(QPalette::Base));
    palette.setColor(QPalette::Text, marked ? colours.text : QPalette().color(QPalette::Text));
    edit.setPalette(palette);
    const QList<QAction*> signs = edit.actions();
    if (marked && signs.isEmpty())
        edit.addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning),
                       QLineEdit::TrailingPosition);
    else if (!marked)
        for (QAction* sign : signs)
            edit.removeAction(sign);
    edit.setToolTip(marked ? error : entry.description + entry.derived);
    Describe(edit, marked ? kWarningSign + u' ' + error : entry.description + entry.derived);
}

void ParameterForm::Review() {
    const ParsedParameters parsed = Parsed();
    QStringList errors;
    for (Entry& entry : entries_) {
        const QString error = Error(parsed, entry);
        Mark(entry, error);
        if (!error.isEmpty())
            errors << kWarningSign + u' ' + error;
    }
    if (!checkError_.isEmpty())
        errors << kWarningSign + u' ' + checkError_;
    note_->setText(errors.join(u'\n'));
    note_->setVisible(!errors.isEmpty());
}

void ParameterForm::SetCheckError(const QString& error) {
    checkError_ = error;
    Review();
}

void ParameterForm::ShowDerived(const CheckParameters& complete) {
    const char separator = host_.DecimalSeparator();
    const ParsedParameters parsed = Parsed();
    for (Entry& entry : entries_) {
        if (!entry.row->optional_value)
            continue;
        const std::optional<double>& value = complete.*entry.row->optional_value;
        // The derived value, greyed, where the user's own would stand.
        const QString derived =
            value ? QString::fromStdString(FigureText(*value, separator)) : QStringLiteral("—");
        entry.edit->setPlaceholderText(derived);
        const QString now =
            value ? QStringLiteral("; derived now / сейчас по расчету: %1").arg(derived)
                  : QStringLiteral("; not used now / сейчас не используется");
        entry.derived = now;
        if (Error(parsed, entry).isEmpty()) {
            entry.edit->setToolTip(entry.description + now);
            Describe(*entry.edit, entry.description + now);
        }
    }
}

void ParameterForm::Reset() {
    SetParameters(CheckParameters{});
    emit edited();
}

QString ParameterForm::Refused() const {
    const ParsedParameters parsed = Parsed();
    return parsed.errors.empty() ? QString() : QString::fromStdString(parsed.errors.front().text);
}

void ParameterForm::SetParameters(const CheckParameters& params) {
    const char separator = host_.DecimalSeparator();
    {
        // One edit for all the fields, not one per field.
        const QSignalBlocker blocker(this);
        for (Entry& entry : entries_)
            entry.edit->setText(Typed(ValueOf(params, *entry.row), separator));
        load_->setCurrentIndex(IndexOf(params.load));
    }
    Review();
}
