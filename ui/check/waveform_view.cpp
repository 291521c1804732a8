/*
 * Shows simulated waveforms, and the primary current at switch-on, in charts behind a panel that
 * chooses the span. WaveformPanel holds the CheckOutcome through a shared pointer. Whenever the
 * outcome or the span changes, Present feeds either WaveformChart, with the measured window or the
 * switch-on Waveforms, or PrimaryChart. WaveformChart keeps only a pointer to the Waveforms, and
 * each change of the time range redraws its series decimated to the plot's pixel width. A cursor
 * time, moved by the mouse and Shift+arrows, picks the sample for the readout and is drawn as a
 * dashed line in drawForeground.
 */
#include "waveform_view.h"

#include "accessible_texts.h"
#include "check_look.h"
#include "sim/curve_decimation.h"
#include "sim/primary_curves.h"
#include "sim/waveform_curves.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

using namespace ampsupply;

namespace {

// Builds the QString from pointer and length, so the view needs no terminating null.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A wheel notch zooms by 1.25 and a zoom key by 2, a pan key moves 10% of the plot width, and a
// Shift+arrow moves the cursor by 1% of the visible span.
constexpr double kWheelZoom = 1.25;
constexpr double kKeyZoom = 2;
constexpr double kKeyPanShare = 0.1;
constexpr double kCursorStepShare = 0.01;

// The range of an axis's drawn curves with a margin; a flat curve gets a unit's room.
std::pair<double, double> RangeOf(const Waveforms& w, WaveAxis axis) {
    // lo and hi start at 0, so the range always includes zero. Example: volts from 10 to 50 give 0
    // to 50 with a 2.5 margin, so -2.5 to 52.5. All-zero values give -1 to 1.
    double lo = 0, hi = 0;
    for (const WaveformCurve& curve : WaveformCurves) {
        if (!curve.drawn || curve.axis != axis)
            continue;
        // The curve's pointer to member picks its vector out of the Waveforms.
        const std::vector<double>& values = w.*curve.values;
        if (values.empty())
            continue;
        const auto [min, max] = std::minmax_element(values.begin(), values.end());
        lo = std::min(lo, *min);
        hi = std::max(hi, *max);
    }
    const double margin = hi > lo ? 0.05 * (hi - lo) : 1;
    return {lo - margin, hi + margin};
}

} // namespace

// Mouse tracking is set on the view and its viewport so that mouseMoveEvent moves the cursor
// without a button held; the horizontal rubber band makes a drag zoom only the time axis.
WaveformChart::WaveformChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("waveforms"));
    setAccessibleName(QStringLiteral("Waveforms / Осциллограммы"));
    setAccessibleDescription(QStringLiteral(
        "Keys: + and - zoom, Left and Right pan, Home the whole span, Shift+Left and Shift+Right "
        "move the cursor; the readout below gives the curves at the cursor / Клавиши: + и - "
        "масштаб, влево и вправо сдвиг, Home весь интервал, Shift+стрелки курсор; значения под "
        "графиком"));
    SetUpChartView(*this);
    setRubberBand(QChartView::HorizontalRubberBand);
    setRenderHint(QPainter::Antialiasing, false);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);

    QChart* c = chart();
    c->legend()->setAlignment(Qt::AlignBottom);
    time_ = new QValueAxis(c);
    time_->setTitleText(Utf8(kTimeTitle));
    // A zoom keeps ticks at round times (1, 2 or 5 × 10ⁿ s) and draws the
    // curves again for the span shown.
    connect(time_, &QValueAxis::rangeChanged, this, [this] {
        // rangeChanged also fires for setRange and zoomReset, so Show and Clear trigger this as
        // well.
        SetNiceTicks(*time_);
        Redraw();
    });
    volts_ = new QValueAxis(c);
    volts_->setTitleText(Utf8(AxisTitle(WaveAxis::Volts)));
    amperes_ = new QValueAxis(c);
    amperes_->setTitleText(Utf8(AxisTitle(WaveAxis::Amperes)));
    c->addAxis(time_, Qt::AlignBottom);
    c->addAxis(volts_, Qt::AlignLeft);
    c->addAxis(amperes_, Qt::AlignRight);
    // Each drawn row its own colour; on a shared axis the second curve is
    // dashed, the third dotted, so one drawn over another leaves both seen.
    const bool dark = DarkPalette(*this);
    for (const WaveformCurve& curve : WaveformCurves) {
        if (!curve.drawn)
            continue;
        const bool amperes = curve.axis == WaveAxis::Amperes;
        auto* series = new QLineSeries(c);
        series->setObjectName(Utf8(curve.key));
        series->setName(QString::fromStdString(Legend(curve)));
        // shortNames_, series_ and values_ grow together, only for drawn curves, so one index
        // refers to the same curve in all three.
        shortNames_.push_back(QString::fromStdString(ShortLegend(curve)));
        c->addSeries(series);
        const CurvePlace place = PlaceOf(curve);
        series->setPen(CurvePen(place.slot, place.nth_on_axis, dark, amperes ? 1.5 : 2));
        series->attachAxis(time_);
        series->attachAxis(amperes ? amperes_ : volts_);
        QValueAxis* axis = amperes ? amperes_ : volts_;
        if (place.nth_on_axis == 0)
            ColourAxis(*axis, series->pen().color());
        series_.push_back(series);
        values_.push_back(curve.values);
    }
    c->legend()->setShowToolTips(true);
    UseWindowFont(*this);
    // Clear sets the first ranges and leaves no cursor.
    Clear();
}

// The full names are used while the legend's row fits within kLegendShare of the width, and the
// short names otherwise.
void WaveformChart::FitLegend(double width) {
    QLegend* legend = chart()->legend();
    const bool full = LegendRowWidth(*chart()) <= kLegendShare * width;
    for (std::size_t i = 0; i < series_.size(); ++i)
        for (QLegendMarker* marker : legend->markers(series_[i]))
            marker->setLabel(full ? series_[i]->name() : shortNames_[i]);
}

// Only a pointer to waves is kept, so the Waveforms must outlive the display; WaveformPanel holds
// the outcome for that. zoomReset drops the earlier zoom, and the y ranges come from the full data
// rather than from the decimated points.
void WaveformChart::Show(const Waveforms& waves, const QString& title, char separator) {
    waves_ = &waves;
    separator_ = separator;
    chart()->setTitle(title);
    chart()->zoomReset();
    if (!waves.t_s.empty())
        time_->setRange(waves.t_s.front(), waves.t_s.back());
    // Called explicitly because setRange emits rangeChanged only when the range actually changes.
    Redraw();
    const auto [vlo, vhi] = RangeOf(waves, WaveAxis::Volts);
    volts_->setRange(vlo, vhi);
    volts_->applyNiceNumbers();
    const auto [alo, ahi] = RangeOf(waves, WaveAxis::Amperes);
    amperes_->setRange(alo, ahi);
    amperes_->applyNiceNumbers();
    // A cursor already set is kept but clamped into the new span; for example 0.25 s against a
    // span of 0 to 0.2 s becomes 0.2 s. No cursor stays no cursor.
    SetCursor(std::isnan(cursor_) || waves.t_s.empty()
                  ? NAN
                  : std::clamp(cursor_, waves.t_s.front(), waves.t_s.back()));
}

// waves_ is nulled first, so the Redraw that setRange triggers returns at once.
void WaveformChart::Clear() {
    waves_ = nullptr;
    for (QLineSeries* series : series_)
        series->clear();
    chart()->zoomReset();
    time_->setRange(0, 1);
    volts_->setRange(0, 1);
    amperes_->setRange(0, 1);
    chart()->setTitle(QString());
    SetCursor(NAN);
}

void WaveformChart::Redraw() {
    if (!waves_)
        return;
    // As many points as the plot's pixel columns show (a chart not yet laid
    // out takes a typical width): the window draws fast, a saved SVG stays
    // small, and a zoomed curve ends at the axes.
    const double width = chart()->plotArea().width();
    const int columns = static_cast<int>(width >= 100 ? width : 800);
    // series_[i] and values_[i] belong to the same curve. Only the span between time_'s current
    // min and max is decimated, so a zoom redraws with full detail.
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const auto decimated =
            DecimatedCurve(waves_->t_s, waves_->*values_[i], time_->min(), time_->max(), columns);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(decimated.size()));
        for (const auto& [t, value] : decimated)
            points.append(QPointF(t, value));
        // replace swaps in all the points at once.
        series_[i]->replace(points);
    }
}

// The legend is fitted to the new width first. The base class then lays out the plot area, and
// Redraw uses its new width.
void WaveformChart::resizeEvent(QResizeEvent* event) {
    FitLegend(event->size().width());
    QChartView::resizeEvent(event);
    Redraw();
}

// Maps the cursor time through the first series (every series shares time_) to an x in chart
// coordinates; NaN when there is no cursor or no series.
double WaveformChart::CursorX() const {
    if (std::isnan(cursor_) || series_.empty())
        return NAN;
    return chart()->mapToPosition(QPointF(cursor_, 0), series_.front()).x();
}

double WaveformChart::VisibleSpan() const {
    return time_->max() - time_->min();
}

// The nearest sample is found with lower_bound, so t_s has to be ascending. Example: times 0, 1
// and 2 with t = 1.4 find 2, and since 0.4 < 0.6 step back to index 1. t = 1.5 stays at 2, so a
// tie takes the later sample. Past the end, the last sample is taken.
void WaveformChart::SetCursor(double t) {
    cursor_ = t;
    QString text;
    if (waves_ && !waves_->t_s.empty() && !std::isnan(t)) {
        const std::vector<double>& times = waves_->t_s;
        // The sample nearest the cursor.
        auto at = std::lower_bound(times.begin(), times.end(), t);
        if (at == times.end() || (at != times.begin() && t - *(at - 1) < *at - t))
            --at;
        const auto k = static_cast<std::size_t>(at - times.begin());
        text = QString::fromStdString(WaveformReadout(*waves_, k, separator_));
    }
    if (text != readout_) {
        readout_ = text;
        emit readoutChanged(readout_);
    }
    // The viewport is repainted even when the text is unchanged, because the cursor line may have
    // moved.
    viewport()->update();
}

// Keeps the time at x at the same place on screen. Example: a plot from 0 with width 800, x = 200
// and factor 2 give a rectangle from 100 with width 400, and 200 stays a quarter of the way
// across. A factor below 1 zooms out, and keeping the full height leaves the y range unchanged.
void WaveformChart::ZoomAround(double x, double factor) {
    const QRectF area = chart()->plotArea();
    const double left = x - (x - area.left()) / factor;
    chart()->zoomIn(QRectF(left, area.top(), area.width() / factor, area.height()));
    viewport()->update();
}

void WaveformChart::keyPressEvent(QKeyEvent* event) {
    const QRectF area = chart()->plotArea();
    // Zoom keys zoom around the cursor's x when the cursor is shown, and around the plot's centre
    // otherwise.
    const double anchor = std::isnan(CursorX()) ? area.center().x() : CursorX();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomAround(anchor, kKeyZoom);
        break;
    case Qt::Key_Minus:
        ZoomAround(anchor, 1 / kKeyZoom);
        break;
    case Qt::Key_Home:
        chart()->zoomReset();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const double sign = event->key() == Qt::Key_Left ? -1 : 1;
        if (shift) {
            // Without a cursor the step starts from the middle of the visible span, and the result
            // is clamped to that span.
            const double from = std::isnan(cursor_) ? (time_->min() + time_->max()) / 2 : cursor_;
            SetCursor(std::clamp(from + sign * kCursorStepShare * VisibleSpan(), time_->min(),
                                 time_->max()));
        } else {
            chart()->scroll(sign * kKeyPanShare * area.width(), 0);
        }
        break;
    }
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    // Any handled key may have moved the view, so the readout and the cursor line are refreshed.
    SetCursor(cursor_);
    event->accept();
}

// One notch is 120 units of angle delta; a finer wheel gives a fractional step and a matching
// zoom, and a negative step zooms out. The event is always accepted so that it is not passed on.
void WaveformChart::wheelEvent(QWheelEvent* event) {
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
        ZoomAround(at.x(), std::pow(kWheelZoom, steps));
        SetCursor(cursor_);
    }
    event->accept();
}

// The middle button or Shift+left starts panning; other presses go to the base class, where a
// plain left drag draws the rubber band.
void WaveformChart::mousePressEvent(QMouseEvent* event) {
    const bool pan = event->button() == Qt::MiddleButton ||
                     (event->button() == Qt::LeftButton && event->modifiers() & Qt::ShiftModifier);
    if (pan) {
        panning_ = true;
        panFrom_ = event->position();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void WaveformChart::mouseMoveEvent(QMouseEvent* event) {
    // The plot scrolls by the negative of the mouse's move, so the curves follow the pointer;
    // panFrom_ is updated every time so that each move scrolls only its own step.
    if (panning_) {
        const QPointF step = event->position() - panFrom_;
        chart()->scroll(-step.x(), 0);
        panFrom_ = event->position();
    }
    if (waves_ && !series_.empty()) {
        const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
        // The cursor follows the pointer only inside the plot area and keeps its last time outside
        // it.
        if (chart()->plotArea().contains(at))
            SetCursor(chart()->mapToValue(at, series_.front()).x());
    }
    QChartView::mouseMoveEvent(event);
}

void WaveformChart::mouseReleaseEvent(QMouseEvent* event) {
    if (panning_) {
        panning_ = false;
        event->accept();
        return;
    }
    // After the base class ends a rubber-band zoom, the readout and the cursor line are refreshed.
    QChartView::mouseReleaseEvent(event);
    SetCursor(cursor_);
}

void WaveformChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const double x = CursorX();
    const QRectF area = chart()->plotArea();
    // No line is drawn when there is no cursor or when the cursor lies outside the plot area, for
    // example after a pan.
    if (std::isnan(x) || x < area.left() || x > area.right())
        return;
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    painter->drawLine(chart()->mapToScene(QPointF(x, area.top())),
                      chart()->mapToScene(QPointF(x, area.bottom())));
    painter->restore();
}

// Draws its curves in full, with no decimation and no cursor; a change of its time range only sets
// the ticks again.
PrimaryChart::PrimaryChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("primaryWaveforms"));
    setAccessibleName(QStringLiteral("Primary current at switch-on / Ток первичной обмотки при "
                                     "включении"));
    SetUpChartView(*this);
    setRubberBand(QChartView::HorizontalRubberBand);
    setRenderHint(QPainter::Antialiasing, false);
    QChart* c = chart();
    c->legend()->setAlignment(Qt::AlignBottom);
    time_ = new QValueAxis(c);
    time_->setTitleText(Utf8(kTimeTitle));
    connect(time_, &QValueAxis::rangeChanged, this, [this] { SetNiceTicks(*time_); });
    amperes_ = new QValueAxis(c);
    amperes_->setTitleText(Utf8(AxisTitle(WaveAxis::Amperes)));
    c->addAxis(time_, Qt::AlignBottom);
    c->addAxis(amperes_, Qt::AlignLeft);
    // The palette's colours as the other charts; the soft start's curve dashed.
    const bool dark = DarkPalette(*this);
    for (const PrimaryCurve& curve : PrimaryCurves) {
        auto* series = new QLineSeries(c);
        series->setObjectName(Utf8(curve.key));
        series->setName(Utf8(curve.legend));
        c->addSeries(series);
        const CurvePlace place = PlaceOf(curve);
        series->setPen(CurvePen(place.slot, place.nth_on_axis, dark));
        series->attachAxis(time_);
        series->attachAxis(amperes_);
        // Only the first curve colours the axis.
        if (series_.empty())
            ColourAxis(*amperes_, series->pen().color());
        series_.push_back(series);
    }
    UseWindowFont(*this);
    Clear();
}

// Each curve uses as many points as the shorter of its time and value vectors. tmax is the largest
// last time, and lo and hi start at 0 so that zero stays in range. With no points the span is 0 to
// 1 and the current axis is -1 to 1.
void PrimaryChart::Show(const CheckOutcome& outcome) {
    chart()->setTitle(Utf8(kPrimaryTitle));
    double tmax = 0, lo = 0, hi = 0;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const std::vector<double>& t = outcome.*PrimaryCurves[i].t_s;
        const std::vector<double>& values = outcome.*PrimaryCurves[i].values;
        const std::size_t n = std::min(t.size(), values.size());
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(n));
        for (std::size_t k = 0; k < n; ++k) {
            points.append(QPointF(t[k], values[k]));
            lo = std::min(lo, values[k]);
            hi = std::max(hi, values[k]);
        }
        if (n > 0)
            tmax = std::max(tmax, t[n - 1]);
        series_[i]->replace(points);
    }
    // Any zoom from an earlier outcome is dropped before the new ranges are set.
    chart()->zoomReset();
    time_->setRange(0, tmax > 0 ? tmax : 1);
    const double margin = hi > lo ? 0.05 * (hi - lo) : 1;
    amperes_->setRange(lo - margin, hi + margin);
    amperes_->applyNiceNumbers();
}

void PrimaryChart::Clear() {
    for (QLineSeries* series : series_)
        series->clear();
    chart()->zoomReset();
    time_->setRange(0, 1);
    amperes_->setRange(0, 1);
    chart()->setTitle(QString());
}

// The list's items 0, 1 and 2 are the measured window, the worst switch-on and the primary current
// (kPrimarySpan); the primary chart starts hidden, and Present switches between the charts.
WaveformPanel::WaveformPanel(QWidget* parent) : QWidget(parent) {
    span_ = new QComboBox(this);
    span_->setObjectName(QStringLiteral("span"));
    span_->addItems({QStringLiteral("Measured window / Окно измерения"),
                     QStringLiteral("Switch-on at high mains, no load / Включение при повышенной "
                                    "сети без нагрузки"),
                     QStringLiteral("Switch-on seen from the mains: primary current / Включение со "
                                    "стороны сети: ток первичной обмотки")});
    NameList(*span_, QStringLiteral("Span of the curves / Интервал графика"));
    NarrowList(*span_);
    span_->setAccessibleDescription(
        QStringLiteral("The measured window of the chosen load, the worst switch-on, or the "
                       "primary current at switch-on without and with the soft start / Окно "
                       "измерения выбранной нагрузки, худшее включение или ток первичной обмотки "
                       "при включении без плавного пуска и с ним"));
    auto* spanCaption = new QLabel(QStringLiteral("Span / Интервал:"), this);
    spanCaption->setBuddy(span_);

    chart_ = new WaveformChart(this);
    primary_ = new PrimaryChart(this);
    primary_->hide();
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setTextFormat(Qt::PlainText);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ExposeText(*readout_, QStringLiteral("Readout at the cursor / Значения у курсора"));
    readout_->setMinimumHeight(readout_->fontMetrics().height() + 4);

    auto* top = new QHBoxLayout;
    top->addWidget(spanCaption);
    top->addWidget(span_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(chart_, 1);
    column->addWidget(primary_, 1);
    column->addWidget(readout_);

    // A new span is drawn from the held outcome, with no new computation.
    connect(span_, &QComboBox::currentIndexChanged, this, [this] { Present(); });
    connect(chart_, &WaveformChart::readoutChanged, readout_,
            [this](const QString& text) { ShowText(*readout_, text); });
}

// The shared pointer keeps the Waveforms that WaveformChart points into alive until the next Show
// or Clear.
void WaveformPanel::Show(std::shared_ptr<const CheckOutcome> outcome, char separator) {
    outcome_ = std::move(outcome);
    separator_ = separator;
    Present();
}

void WaveformPanel::Clear() {
    outcome_.reset();
    chart_->Clear();
    primary_->Clear();
}

namespace {
// The index of the primary-current item in span_.
constexpr int kPrimarySpan = 2;
}

// isVisibleTo depends only on the show and hide state that Present sets, so it gives the chart of
// the chosen span even while the panel itself is hidden.
QWidget& WaveformPanel::Picture() {
    return primary_->isVisibleTo(this) ? static_cast<QWidget&>(*primary_) : *chart_;
}

// On the primary span with an outcome this gives the primary curves' CSV, otherwise the shown
// Waveforms' CSV, and an empty string when nothing is shown.
std::string WaveformPanel::ShownCsv() const {
    if (outcome_ && span_->currentIndex() == kPrimarySpan)
        return PrimaryCurvesCsv(*outcome_);
    const Waveforms* waves = Shown();
    return waves ? WaveformsCsv(*waves) : std::string();
}

// Index 1 is the switch-on waveforms and any other index except kPrimarySpan is the measured
// window; null when there is no outcome or the primary span is chosen.
const Waveforms* WaveformPanel::Shown() const {
    if (!outcome_ || span_->currentIndex() == kPrimarySpan)
        return nullptr;
    return span_->currentIndex() == 1 ? &outcome_->switch_on : &outcome_->waveforms;
}

QString WaveformPanel::SpanName() const {
    switch (span_->currentIndex()) {
    case 1:
        return QStringLiteral("switch-on");
    case kPrimarySpan:
        return QStringLiteral("primary");
    default:
        return QStringLiteral("window");
    }
}

// The visibility is set before any data. The readout is hidden with the primary chart because that
// chart has no cursor.
void WaveformPanel::Present() {
    const bool primary = span_->currentIndex() == kPrimarySpan;
    chart_->setVisible(!primary);
    primary_->setVisible(primary);
    readout_->setVisible(!primary);
    if (primary) {
        if (outcome_)
            primary_->Show(*outcome_);
        else
            primary_->Clear();
        return;
    }
    const Waveforms* waves = Shown();
    if (!waves) {
        chart_->Clear();
        return;
    }
    // outcome_ is non-null here because Shown returned a Waveforms. Music and IHF burst loads make
    // the measured window one burst period, and that shows in the title.
    const bool bursts = outcome_->parameters.load == LoadKind::Music ||
                        outcome_->parameters.load == LoadKind::IhfBurst;
    const QString title =
        span_->currentIndex() == 1
            ? QStringLiteral("Worst switch-on, high mains, no load / Худшее включение, "
                             "повышенная сеть, без нагрузки")
        : bursts ? QStringLiteral("One burst period, steady / Один период пачек, установившийся")
                 : QStringLiteral("Measured window, steady / Окно измерения, установившийся");
    chart_->Show(*waves, title, separator_);
}
