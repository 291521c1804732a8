/*
 * Draws a sweep's outcome as a chart and wraps the chart in a panel that turns the user's range
 * into a sweep request. SweepPanel::SetValues fills a SweepRequest from the chosen field and the
 * From, To and Points fields, and SweepPanel::Show hands the outcome to SweepChart::Show, then
 * notes the unsolved points under the chart. SweepChart::Show rebuilds everything in a fixed
 * order: the axes (which also collect solved_ and the axis maxima), the curves, the missing-point
 * marks, the design line and the selection marks, each attached to axes made before it. The
 * selection, key and mouse handlers all work on solved_ and selected_. Select keeps the highlight
 * marks and the readout in step, and choosing a point opens offer_, whose action emits
 * adoptChosen.
 */
#include "sweep_view.h"

#include "accessible_texts.h"
#include "calc/number_text.h"
#include "check_look.h"
#include "sweep/sweep_curves.h"
#include "sweep/sweep_series.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenu>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace ampsupply;

namespace {

// Builds the QString from pointer and length, so the view needs no terminating null.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The field's English and Russian captions joined by " / ", as in the other two-language texts
// here.
QString Caption(Field field) {
    return Utf8(InfoOf(field).captionEn) + QStringLiteral(" / ") + Utf8(InfoOf(field).captionRu);
}

// A solved point's drawn values on the power axis or the volts axis.
std::vector<double> Selected(const SweepPoint& p, bool rails) {
    // Curves are taken in SweepCurves order and a curve without a value at p is skipped, so the
    // vector can be shorter than the number of drawn curves, or empty.
    std::vector<double> values;
    for (const SweepCurve& curve : SweepCurves)
        if (curve.drawn && curve.rails == rails)
            if (const std::optional<double> v = curve.value(p))
                values.push_back(*v);
    return values;
}

// The series gets no parent here; QChart::addSeries, called through Attach, makes the chart its
// owner.
QScatterSeries* Marks(const QString& name, QScatterSeries::MarkerShape shape, double size) {
    auto* marks = new QScatterSeries;
    marks->setObjectName(name);
    marks->setMarkerShape(shape);
    marks->setMarkerSize(size);
    return marks;
}

} // namespace

// offer_ is made once, with the view as its parent, and OfferAt empties and refills it for each
// offer.
SweepChart::SweepChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("sweep"));
    setAccessibleName(QStringLiteral("Sweep / Развертка"));
    setAccessibleDescription(QStringLiteral(
        "Left and Right select a point, Enter offers to take its value into the main window; "
        "the readout below gives the point / Влево и вправо выбирают точку, Enter предлагает "
        "записать ее значение в главное окно; значения под графиком"));
    SetUpChartView(*this);
    // Beside the plot: the names read whole.
    chart()->legend()->setAlignment(Qt::AlignRight);
    offer_ = new QMenu(this);
    offer_->setObjectName(QStringLiteral("adoptOffer"));
}

// removeAllSeries deletes the series, but the axes are deleted by hand after removeAxis hands them
// back. The pointers are then nulled so that nothing keeps a deleted series or axis, and selected_
// goes to -1 so that OfferAt does nothing until the next Show selects a point.
void SweepChart::RemoveCurves() {
    chart()->removeAllSeries();
    for (QAbstractAxis* axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    x_ = nullptr;
    power_ = volts_ = nullptr;
    selectedPower_ = selectedVolts_ = nullptr;
    solved_.clear();
    selected_ = -1;
}

// readoutChanged is emitted only when there was a readout, so clearing twice emits once.
void SweepChart::Clear() {
    RemoveCurves();
    chart()->setTitle(QString());
    if (!readout_.isEmpty()) {
        readout_.clear();
        emit readoutChanged(readout_);
    }
}

// The order is needed: AddAxes creates x_, power_ and volts_ and fills solved_. AddCurves, the
// marks and the design line attach to those axes, and AddMissingMarks and AddDesignLine read
// power_'s final range. SelectNearest goes last because it fills the selection marks.
void SweepChart::Show(const SweepOutcome& sweep, Field over, double current, char separator) {
    RemoveCurves();
    over_ = over;
    AddAxes(over, sweep, separator);
    AddCurves(sweep);
    AddMissingMarks(sweep);
    AddDesignLine(current);
    AddSelectionMarks();
    UseWindowFont(*this);
    // A typed range's linear axis: ticks at round values within it.
    if (auto* linear = qobject_cast<QValueAxis*>(x_))
        SetNiceTicks(*linear);
    const FieldInfo& info = InfoOf(over);
    chart()->setTitle(QStringLiteral("Against %1 / В зависимости от %2")
                          .arg(Utf8(info.captionEn), Utf8(info.captionRu)));
    // The first selection is the solved point closest to the design's own value; with no solved
    // point the selection is -1 and the readout is empty.
    SelectNearest(current);
}

// The x axis spans the field's whole low to high range from InfoOf, not just the span of the
// sweep's points; LogarithmicAxis decides between a base-10 log axis and a linear one.
void SweepChart::AddAxes(Field over, const SweepOutcome& sweep, char separator) {
    const FieldInfo& info = InfoOf(over);
    if (LogarithmicAxis(over)) {
        auto* log = new QLogValueAxis;
        log->setBase(10);
        log->setLabelFormat(QStringLiteral("%.0f"));
        log->setMinorTickCount(8);
        x_ = log;
    } else {
        auto* linear = new QValueAxis;
        // Qt Charts localises "%f" but not "%g".
        linear->setLabelFormat(QStringLiteral("%.0f"));
        // Ticks every 10 from 0 hold only until Show calls SetNiceTicks on the linear axis.
        linear->setTickType(QValueAxis::TicksDynamic);
        linear->setTickAnchor(0);
        linear->setTickInterval(10);
        x_ = linear;
    }
    x_->setTitleText(Caption(over));
    x_->setRange(static_cast<double>(info.low), static_cast<double>(info.high));
    power_ = new QValueAxis;
    power_->setTitleText(QStringLiteral("W per channel, VA / Вт на канал, ВА"));
    chart()->addAxis(x_, Qt::AlignBottom);
    chart()->addAxis(power_, Qt::AlignLeft);

    // Each solved point with its readout; the axes reach past the highest value.
    double powerMax = 1, voltsMax = 1;
    bool anyRails = false;
    // The maxima start at 1, so an axis reaches at least 1.1 even when every value is zero or
    // there are no points. Example: a highest power of 80 W gives 0 to 88 before applyNiceNumbers
    // rounds the range.
    for (const SweepPoint& p : sweep.points) {
        for (const SweepCurve& curve : SweepCurves)
            if (const std::optional<double> v = curve.drawn ? curve.value(p) : std::nullopt) {
                double& max = curve.rails ? voltsMax : powerMax;
                max = std::max(max, *v);
                // anyRails turns true once any drawn rails curve has a value at any point; without
                // it no volts axis is made, and AddCurves then skips every rails curve.
                anyRails = anyRails || curve.rails;
            }
        // Only solved points enter solved_, so an index into solved_ is not an index into
        // sweep.points.
        if (p.Solved())
            solved_.push_back({p.value, QString::fromStdString(p.text), Selected(p, false),
                               Selected(p, true),
                               QString::fromStdString(SweepReadout(p, over, separator))});
    }
    // 10% headroom above the highest value; applyNiceNumbers may widen it further to round bounds.
    power_->setRange(0, powerMax * 1.1);
    power_->applyNiceNumbers();
    if (anyRails) {
        volts_ = new QValueAxis;
        volts_->setTitleText(QStringLiteral("V / В"));
        volts_->setRange(0, voltsMax * 1.1);
        volts_->applyNiceNumbers();
        chart()->addAxis(volts_, Qt::AlignRight);
    }
}

// The series has to be in the chart before its axes can be attached. With rails set, volts_ has to
// exist: AddCurves skips rails curves without it, and AddSelectionMarks asks for rails only when
// it exists.
void SweepChart::Attach(QAbstractSeries* series, bool rails) {
    chart()->addSeries(series);
    series->attachAxis(x_);
    series->attachAxis(rails ? volts_ : power_);
}

void SweepChart::AddCurves(const SweepOutcome& sweep) {
    // Each curve in pieces between the points where it has no value; each
    // drawn row keeps its colour slot whether or not the rails are shown.
    const bool dark = DarkPalette(*this);
    for (const SweepCurve& curve : SweepCurves) {
        // Rails curves are dropped when AddAxes made no volts axis, that is when no drawn rails
        // curve had any value.
        if (!curve.drawn || (curve.rails && !volts_))
            continue;
        const CurvePlace place = PlaceOf(curve);
        const QPen pen = CurvePen(place.slot, place.nth_on_axis, dark, 2);
        // Only the first curve placed on an axis colours that axis.
        if (place.nth_on_axis == 0)
            ColourAxis(curve.rails ? *volts_ : *power_, pen.color());
        // first is the curve's first piece and the only one left in the legend. Example: values at
        // points 1 and 2, none at 3, values at 4 and 5 give two series, and the second has its
        // legend marker hidden.
        QLineSeries* first = nullptr;
        QLineSeries* piece = nullptr;
        for (const SweepPoint& p : sweep.points) {
            const std::optional<double> v = curve.value(p);
            if (!v) {
                // A missing value ends the piece, so the next value starts a new series and the
                // line does not bridge the gap.
                piece = nullptr;
                continue;
            }
            if (!piece) {
                piece = new QLineSeries;
                piece->setObjectName(Utf8(curve.key));
                piece->setName(QString::fromStdString(Legend(curve)));
                piece->setPointsVisible(true);
                Attach(piece, curve.rails);
                piece->setPen(pen);
                piece->setColor(pen.color());
                if (first) {
                    // Legend markers exist only for series already in the chart, so this comes
                    // after Attach.
                    HideFromLegend(piece);
                } else {
                    first = piece;
                }
            }
            piece->append(p.value, *v);
        }
    }
}

// One grey series holds every unsolved point at 97% of power_'s top. power_ must already carry its
// final range, so this runs after AddAxes. The series is attached even when empty, but then its
// legend entry is hidden.
void SweepChart::AddMissingMarks(const SweepOutcome& sweep) {
    QScatterSeries* missing = Marks(QStringLiteral("no_operating_point"),
                                    QScatterSeries::MarkerShapeRotatedRectangle, 12);
    missing->setName(QStringLiteral("No operating point / Нет рабочей точки"));
    missing->setColor(Qt::gray);
    for (const SweepPoint& p : sweep.points)
        if (!p.Solved())
            // Near the top edge: never read as a value, least of all as zero.
            missing->append(p.value, 0.97 * power_->max());
    Attach(missing, false);
    if (missing->count() == 0)
        HideFromLegend(missing);
}

// A vertical line at x = current from the bottom to the top of the power axis, drawn after the
// range is final.
void SweepChart::AddDesignLine(double current) {
    auto* design = new QLineSeries;
    design->setObjectName(QStringLiteral("design"));
    design->setName(QStringLiteral("This design / Этот расчет"));
    design->append(current, power_->min());
    design->append(current, power_->max());
    Attach(design, false);
    // In the text colour, unlike every curve.
    design->setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::DashLine));
}

// One mark series per axis. The volts one is attached to the power axis when there is no volts
// axis, so Attach never meets a null axis, and Select only fills it when volts_ exists.
void SweepChart::AddSelectionMarks() {
    selectedPower_ = Marks(QStringLiteral("selected"), QScatterSeries::MarkerShapeCircle, 13);
    selectedVolts_ = Marks(QStringLiteral("selected"), QScatterSeries::MarkerShapeCircle, 13);
    for (QScatterSeries* marks : {selectedPower_, selectedVolts_}) {
        marks->setBrush(Qt::NoBrush);
        marks->setPen(QPen(palette().color(QPalette::Highlight), 2));
        Attach(marks, marks == selectedVolts_ && volts_);
        HideFromLegend(marks);
    }
}

// Only the legend entries are hidden; the series is still drawn.
void SweepChart::HideFromLegend(QAbstractSeries* series) {
    for (QLegendMarker* marker : chart()->legend()->markers(series))
        marker->setVisible(false);
}

// A linear scan in which a tie keeps the earlier point, because the comparison is strict. Example:
// solved values 10, 20 and 30 with current 24 give distances 14, 4 and 6, so index 1. With no
// solved point, nearest stays -1.
void SweepChart::SelectNearest(double current) {
    int nearest = -1;
    for (int i = 0; i < static_cast<int>(solved_.size()); ++i)
        if (nearest < 0 ||
            std::fabs(solved_[static_cast<std::size_t>(i)].value - current) <
                std::fabs(solved_[static_cast<std::size_t>(nearest)].value - current))
            nearest = i;
    Select(nearest);
}

void SweepChart::Select(int index) {
    selected_ = index;
    QString text;
    // The marks are null from RemoveCurves until the next Show. Keys can still call Select then,
    // but with solved_ empty no index passes the range check below.
    if (selectedPower_) {
        selectedPower_->clear();
        selectedVolts_->clear();
    }
    if (index >= 0 && index < static_cast<int>(solved_.size())) {
        const Point& p = solved_[static_cast<std::size_t>(index)];
        for (const double v : p.power)
            selectedPower_->append(p.value, v);
        // The volts marks are filled only when they sit on a volts axis; otherwise they would plot
        // volts against the power scale.
        if (volts_)
            for (const double v : p.volts)
                selectedVolts_->append(p.value, v);
        text = p.readout;
    }
    // The signal fires only on a changed text, so moving within points with equal readouts emits
    // nothing.
    if (text != readout_) {
        readout_ = text;
        emit readoutChanged(readout_);
    }
}

// Maps the point's first power value, or 0 when it has none, through selectedPower_, whose axes
// are x_ and power_. The result goes to scene coordinates and then to view coordinates. Clicks
// compare these positions and the keyboard offer opens at one.
QPointF SweepChart::PositionOf(const Point& point) const {
    const QPointF inChart = chart()->mapToPosition(
        QPointF(point.value, point.power.empty() ? 0 : point.power.front()), selectedPower_);
    return mapFromScene(chart()->mapToScene(inChart));
}

// Returns the menu only while it is on screen.
QMenu* SweepChart::Offer() const {
    return offer_->isVisible() ? offer_ : nullptr;
}

// QMenu::clear deletes the actions the menu owns, along with their connections, so each offer has
// exactly one action. over and value are copied into the lambda so that a later Show, which
// changes over_ and solved_, cannot change what the open offer takes.
void SweepChart::OfferAt(QPoint globalPosition) {
    if (selected_ < 0)
        return;
    const Point& point = solved_[static_cast<std::size_t>(selected_)];
    const double value = point.value;
    const FieldInfo& info = InfoOf(over_);
    const QString& text = point.text;
    offer_->clear();
    QAction* adopt = offer_->addAction(
        QStringLiteral("Put %1 into \"%2\" of the main window / Записать %1 в «%3» главного окна")
            .arg(text, Utf8(info.captionEn), Utf8(info.captionRu)));
    adopt->setObjectName(QStringLiteral("adopt"));
    const Field over = over_;
    connect(adopt, &QAction::triggered, this,
            [this, over, value] { emit adoptChosen(over, value); });
    // popup places the menu so that the adopt action lies at the given position.
    offer_->popup(globalPosition, adopt);
    offer_->setActiveAction(adopt); // Enter takes it
}

void SweepChart::keyPressEvent(QKeyEvent* event) {
    // last is -1 when nothing is solved. Example: with five solved points and point 4 selected,
    // Right gives min(4, 5) = 4 and the selection stays. With none solved, Right gives -1 and Left
    // gives 0, and Select treats both as out of range.
    const int last = static_cast<int>(solved_.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        Select(std::max(0, selected_ - 1));
        break;
    case Qt::Key_Right:
        Select(std::min(last, selected_ + 1));
        break;
    case Qt::Key_Home:
        Select(last >= 0 ? 0 : -1);
        break;
    case Qt::Key_End:
        Select(last);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (selected_ >= 0)
            OfferAt(
                mapToGlobal(PositionOf(solved_[static_cast<std::size_t>(selected_)]).toPoint()));
        break;
    // Keys not handled here go to QChartView without being accepted; handled ones are accepted
    // below.
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Only left clicks on a chart with solved points are taken. The nearest point is found by
// horizontal distance in view pixels, so on a log axis it is nearest on screen rather than in
// value. Focus is taken so the arrow keys work afterwards, and the offer opens at the click, not
// at the point.
void SweepChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || solved_.empty()) {
        QChartView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const double x = event->position().x();
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(solved_.size()); ++i)
        if (std::fabs(PositionOf(solved_[static_cast<std::size_t>(i)]).x() - x) <
            std::fabs(PositionOf(solved_[static_cast<std::size_t>(nearest)]).x() - x))
            nearest = i;
    Select(nearest);
    OfferAt(event->globalPosition().toPoint());
    event->accept();
}

// Each list entry stores the field as an int in its item data, which Over reads back. The list's
// accessible description gives every field's range.
SweepPanel::SweepPanel(QWidget* parent) : QWidget(parent) {
    over_ = new QComboBox(this);
    over_->setObjectName(QStringLiteral("sweepOver"));
    QStringList ranges;
    for (const Field field : SweptFields) {
        over_->addItem(Caption(field) + Utf8(SeriesCaption(field)), static_cast<int>(field));
        ranges << Caption(field) + QStringLiteral(": ") + QString::fromStdString(RangeText(field));
    }
    NameList(*over_, QStringLiteral("Swept value / Изменяемая величина"));
    over_->setAccessibleDescription(ranges.join(QStringLiteral("; ")));
    auto* overCaption = new QLabel(QStringLiteral("Against / По:"), this);
    overCaption->setBuddy(over_);

    // The range: empty fields keep the standard series.
    const auto rangeField = [this](const char* name, const QString& caption,
                                   const QString& placeholder) {
        // Each field is about twelve zero digits wide.
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setPlaceholderText(placeholder);
        field->setAccessibleName(caption);
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
        // editingFinished also fires on Enter or focus loss without any edit; checking and
        // resetting isModified makes requestChanged fire once for each real change.
        connect(field, &QLineEdit::editingFinished, this, [this, field] {
            if (field->isModified()) {
                field->setModified(false);
                emit requestChanged();
            }
        });
        return field;
    };
    const QString standard = QStringLiteral("standard / станд.");
    from_ = rangeField("sweepFrom", QStringLiteral("From / От"), standard);
    to_ = rangeField("sweepTo", QStringLiteral("To / До"), standard);
    points_ = rangeField("sweepPoints", QStringLiteral("Points / Точек"), standard);
    rangeNote_ = new QLabel(this);
    rangeNote_->setObjectName(QStringLiteral("sweepRangeNote"));
    rangeNote_->setTextFormat(Qt::PlainText);
    rangeNote_->setWordWrap(true);
    ExposeText(*rangeNote_, QStringLiteral("Sweep range / Диапазон развертки"));

    withCheck_ = new QCheckBox(
        QStringLiteral("With the check's ripple and lowest rail under music (slower) / С "
                       "пульсациями и минимумом плеча при музыке (медленнее)"),
        this);
    withCheck_->setObjectName(QStringLiteral("sweepWithCheck"));
    withCheck_->setChecked(true);
    withCheck_->setAccessibleName(withCheck_->text());

    chart_ = new SweepChart(this);
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("sweepReadout"));
    readout_->setTextFormat(Qt::PlainText);
    ExposeText(*readout_, QStringLiteral("Selected point / Выбранная точка"));
    // The readout keeps the height of one line plus 4 pixels even when empty, so the layout does
    // not shift when a point is selected.
    readout_->setMinimumHeight(readout_->fontMetrics().height() + 4);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("sweepNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setAccessibleName(QStringLiteral("Note on the sweep / Замечание о развертке"));

    savePng_ = new QPushButton(QStringLiteral("Save PNG / Сохранить PNG"), this);
    savePng_->setObjectName(QStringLiteral("sweepSavePng"));
    saveSvg_ = new QPushButton(QStringLiteral("Save SVG / Сохранить SVG"), this);
    saveSvg_->setObjectName(QStringLiteral("sweepSaveSvg"));
    for (QPushButton* button : {savePng_, saveSvg_}) {
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(
            QStringLiteral("Saves the sweep's chart as a picture / Сохраняет график развертки"));
        // Both saves stay disabled until Show puts a chart up; Clear disables them again.
        button->setEnabled(false);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(overCaption);
    top->addWidget(over_);
    top->addStretch(1);
    // The range on a row of its own, under the chart's choices: beside the
    // saves it would widen the window past a small screen.
    auto* range = new QHBoxLayout;
    for (QLineEdit* field : {from_, to_, points_}) {
        auto* caption = new QLabel(field->accessibleName() + QStringLiteral(":"), this);
        caption->setBuddy(field);
        range->addWidget(caption);
        range->addWidget(field);
    }
    range->addWidget(rangeNote_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note_, 1);
    bottom->addWidget(savePng_);
    bottom->addWidget(saveSvg_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addLayout(range);
    column->addWidget(withCheck_);
    column->addWidget(chart_, 1);
    column->addWidget(readout_);
    column->addLayout(bottom);

    // Another swept value: its own units, so its standard series again.
    connect(over_, &QComboBox::currentIndexChanged, this, [this] {
        for (QLineEdit* field : {from_, to_, points_})
            field->clear();
        emit requestChanged();
    });
    connect(withCheck_, &QCheckBox::toggled, this, [this] { emit requestChanged(); });
    // The label is the connection's context, so the connection ends when the label is destroyed.
    connect(chart_, &SweepChart::readoutChanged, readout_,
            [this](const QString& text) { ShowText(*readout_, text); });
}

Field SweepPanel::Over() const {
    return static_cast<Field>(over_->currentData().toInt());
}

// Clears the old refusal first. When all three fields are empty, the standard series is used;
// otherwise all three are needed, so a lone To is refused at From. The fields are checked in the
// order From, To, Points and the first refusal returns false. request is written only after all
// three pass, and a SweepRequestError refusal comes after it has been filled.
bool SweepPanel::SetValues(SweepRequest& request) {
    const Field over = Over();
    ShowText(*rangeNote_, QString());
    if (from_->text().trimmed().isEmpty() && to_->text().trimmed().isEmpty() &&
        points_->text().trimmed().isEmpty()) {
        SetStandardSeries(request, over);
        return true;
    }
    // A number with "." or "," as its decimal separator.
    const auto number = [](const QLineEdit* field, double& value) {
        QString text = field->text().trimmed();
        // Accepts both separators: "1,5" reads as 1.5, while a grouping comma such as "1,000"
        // reads as 1.
        text.replace(u',', u'.');
        bool ok = false;
        value = text.toDouble(&ok);
        return ok && std::isfinite(value);
    };
    const auto refuse = [this](const QLineEdit* field, const QString& accepted) {
        ShowText(*rangeNote_, QStringLiteral("⚠ %1: %2").arg(field->accessibleName(), accepted));
        return false;
    };
    double from = 0, to = 0, points = 0;
    const QString unit = Utf8(InfoOf(over).unit);
    if (!number(from_, from))
        return refuse(from_, QStringLiteral("a number, %1 / число, %1").arg(unit));
    // To has to be strictly above From, so equal values are refused.
    if (!number(to_, to) || !(to > from))
        return refuse(to_, QStringLiteral("a number above From / число больше «От»"));
    // Points has to be a whole number from 2 to 10000: 2.5 is refused, while 1e3 passes as 1000.
    if (!number(points_, points) || points != std::floor(points) || points < 2 || points > 10000)
        return refuse(points_, QStringLiteral("a whole number 2 to 10000 / целое от 2 до 10000"));
    request.over = over;
    request.values.clear();
    request.from = from;
    request.to = to;
    request.points = static_cast<int>(points);
    request.logarithmic = LogarithmicAxis(over);
    // SweepRequestError's message goes beside From when a logarithmic range starts at or below
    // zero, and beside To in every other case.
    if (const std::optional<std::string> error = SweepRequestError(request))
        return refuse(request.logarithmic && from <= 0 ? from_ : to_,
                      QString::fromStdString(*error));
    return true;
}

bool SweepPanel::WithCheck() const {
    return withCheck_->isChecked();
}

// The note gives the unsolved points' texts on one line and the caller's note on the next, and the
// saves are enabled because a chart is now shown.
void SweepPanel::Show(const SweepOutcome& sweep, double current, char separator,
                      const QString& note) {
    chart_->Show(sweep, Over(), current, separator);
    QStringList missing; // the points' texts, as the user would type them
    for (const SweepPoint& p : sweep.points)
        if (!p.Solved())
            missing << QString::fromStdString(p.text);
    QStringList lines;
    if (!missing.isEmpty())
        lines << QStringLiteral("No operating point at / Нет рабочей точки при: ") +
                     missing.join(QStringLiteral(", "));
    if (!note.isEmpty())
        lines << note;
    note_->setText(lines.join(u'\n'));
    savePng_->setEnabled(true);
    saveSvg_->setEnabled(true);
}

// rangeNote_ is left as it is, and the readout empties through the chart's readoutChanged.
void SweepPanel::Clear() {
    chart_->Clear();
    note_->clear();
    savePng_->setEnabled(false);
    saveSvg_->setEnabled(false);
}
