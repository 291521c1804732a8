#include "check_page.h"

#include "sim/check.h"
#include "sim/curve_palette.h"
#include "sim/shown_figures.h"
#include "sim/waveform_curves.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <string_view>
#include <vector>

using namespace ampsupply;

namespace {

const QString Heading = QStringLiteral("Supply check / Проверка источника");

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Number(double value, char separator) {
    return QString::fromStdString(FigureText(value, separator));
}

// A parameter as it is typed.
QString Typed(double value, char separator) {
    return QString::fromStdString(ParameterNumberText(value, separator));
}

PageSection Conditions(const CheckOutcome& outcome, char separator) {
    const CheckParameters& p = outcome.parameters;
    const LoadKindRow& load = RowOf(p.load);
    PageSection section{Heading, {}};
    // As a note: the load's captions are longer than a value's place.
    section.rows.append({QStringLiteral("Load / Нагрузка: ") + Utf8(load.caption_en) +
                             QStringLiteral(" / ") + Utf8(load.caption_ru),
                         {}});
    section.rows.append(
        {QStringLiteral("Mains / Сеть"),
         QStringLiteral("%1 V, %2 Hz, ±%3 %")
             .arg(Typed(p.mains_voltage_V, separator), Typed(p.mains_frequency_Hz, separator),
                  Typed(p.mains_tolerance_pct, separator))});
    // The primary side at switch-on, each as its row of the parameters' table
    // names it, with the value in use (the soft start's: given or suggested).
    using enum CheckParameter;
    for (CheckParameter parameter : {MainsImpedance, NoLoadCurrent, SaturationKnee, AirCore,
                                     Remanence, SoftStartResistance, SoftStartDelay}) {
        const CheckParameterRow& row = RowOf(parameter);
        const std::optional<double> value = ValueOf(p, row);
        section.rows.append({Utf8(row.caption_en) + QStringLiteral(" / ") + Utf8(row.caption_ru),
                             value ? Typed(*value, separator) : QStringLiteral("—")});
    }
    if (outcome.warnings.empty())
        section.rows.append({QString::fromStdString(NoWarningsLine()), {}});
    return section;
}

// The warnings with what fixes each, across the page: they are sentences.
PageSection Warnings(const CheckOutcome& outcome, char separator) {
    PageSection section{QStringLiteral("Warnings / Предупреждения"), {}};
    for (const CheckWarning& w : outcome.warnings)
        section.rows.append({QString::fromStdString(ShortWarningLine(w, separator)), {}});
    return section;
}

// The figures table: caption, + arm, - arm (one value across both for a
// figure of the whole supply), unit. The value and unit columns are as wide
// as their widest text, the header's included; the caption takes the rest.
constexpr double RowMm = 3.4;
constexpr double LeastRowMm = 3.0; // still clear of the next row at 7.5 pt
constexpr double FontPoints = 7.5;
constexpr double LeastCaptionShare = 0.5;

PageFigure FiguresTable(const CheckOutcome& outcome, char separator) {
    struct Line {
        QString cells[4];
        bool warned;
    };
    std::vector<Line> lines{
        {{QStringLiteral("Figure / Показатель"), QStringLiteral("+ arm / Плечо +"),
          QStringLiteral("− arm / Плечо −"), QStringLiteral("Unit / Ед.")},
         true}};
    for (const ShownFigure& figure : ShownFigures(outcome, separator)) {
        if (!figure.applies)
            continue;
        const CheckFigureRow& row = *figure.row;
        const auto shown = [&](const std::string& text) {
            return QString::fromStdString(Marked(figure, text));
        };
        Line line{{Utf8(row.caption_en) + QStringLiteral(" / ") + Utf8(row.caption_ru)},
                  figure.warning != nullptr};
        line.cells[1] = shown(figure.plus);
        if (figure.minus)
            line.cells[2] = shown(*figure.minus);
        line.cells[3] = Utf8(row.unit);
        lines.push_back(line);
    }
    const double height = RowMm * static_cast<double>(lines.size());
    return {QStringLiteral("Figures of the check / Показатели проверки"), height,
            [lines](QPainter& painter, const QRectF& area) {
                const double row = area.height() / static_cast<double>(lines.size());
                const double pad = row * 0.3;
                QFont font = painter.font();
                font.setPointSizeF(FontPoints);
                QFont bold = font;
                bold.setBold(true);
                const QFontMetricsF boldMetrics(bold, painter.device());
                // Widths of the value and unit columns: their widest text in bold
                // (the header and warned rows are bold), with the cell's padding.
                double widths[4] = {0, 0, 0, 0};
                for (const Line& line : lines)
                    for (int c = 1; c < 4; ++c)
                        if (c != 1 || !line.cells[2].isEmpty() || &line == &lines.front())
                            widths[c] = std::max(
                                widths[c], boldMetrics.horizontalAdvance(line.cells[c]) + 2 * pad);
                widths[1] = widths[2] = std::max(widths[1], widths[2]);
                widths[0] = std::max(area.width() * LeastCaptionShare,
                                     area.width() - widths[1] - widths[2] - widths[3]);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    painter.setFont(lines[i].warned ? bold : font);
                    double x = area.left();
                    const double y = area.top() + row * static_cast<double>(i);
                    for (int c = 0; c < 4; ++c) {
                        double width = widths[c];
                        // A figure of the whole supply stands across both arms.
                        if (c == 1 && i > 0 && lines[i].cells[2].isEmpty())
                            width += widths[2];
                        if (c == 2 && i > 0 && lines[i].cells[2].isEmpty())
                            continue; // within the + arm's

                        const Qt::Alignment align =
                            c == 1 || c == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
                        const QRectF cell(x + pad, y, width - 2 * pad, row);
                        // A caption longer than its column ends in "…", not mid-letter.
                        const QString text =
                            c == 0
                                ? QFontMetricsF(painter.font(), painter.device())
                                      .elidedText(lines[i].cells[c], Qt::ElideRight, cell.width())
                                : lines[i].cells[c];
                        painter.drawText(cell, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
                        x += width;
                    }
                    if (i <= 1)
                        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
                }
                painter.drawLine(area.bottomLeft(), area.bottomRight());
            },
            LeastRowMm * static_cast<double>(lines.size())};
}

// One rail as a curve in a framed panel, its highest and lowest value
// written beside it as the figures table writes them (low, high: the
// measured figures, which fall between samples) and its name inside (the
// page's own: "+ rail", where the chart's legend says "Rail + ... (V)"). The
// curve keeps a margin inside the frame, so a flat trace does not run
// along an edge.
constexpr double TraceMarginShare = 0.12;

// A rail's trace in the colour its curve has on the check window's light
// chart (the page is white, as that chart's background).
QColor TraceColour(std::vector<double> Waveforms::*rail) {
    for (const WaveformCurve& curve : WaveformCurves)
        if (curve.values == rail) {
            const Rgb c = CurveColourOf(PlaceOf(curve).slot).light;
            return QColor(c.r, c.g, c.b);
        }
    return Qt::black;
}

void DrawRail(QPainter& painter, const QRectF& panel, const Waveforms& w,
              std::vector<double> Waveforms::*rail, double low, double high, const QString& name,
              char separator) {
    const std::vector<double>& t = w.t_s;
    const std::vector<double>& v = w.*rail;
    if (t.size() < 2 || v.size() != t.size())
        return;
    const auto [lowest, highest] = std::minmax_element(v.begin(), v.end());
    const double bottom = std::min(low, *lowest), top = std::max(high, *highest);
    const double span = std::max(top - bottom, 1e-9);
    const double t0 = t.front(), duration = std::max(t.back() - t0, 1e-9);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double labels = metrics.horizontalAdvance(QStringLiteral("−00.00 V")) * 1.1;
    const QRectF plot(panel.left() + labels, panel.top(), panel.width() - labels, panel.height());
    painter.drawRect(plot);
    const QRectF trace =
        plot.adjusted(0, plot.height() * TraceMarginShare, 0, -plot.height() * TraceMarginShare);
    const auto y = [&](double volts) {
        return trace.bottom() - (volts - bottom) / span * trace.height();
    };
    QPainterPath curve;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const QPointF p(plot.left() + (t[i] - t0) / duration * plot.width(), y(v[i]));
        i == 0 ? curve.moveTo(p) : curve.lineTo(p);
    }
    painter.save();
    QPen pen = painter.pen();
    pen.setColor(TraceColour(rail));
    painter.setPen(pen);
    painter.drawPath(curve);
    painter.restore();
    const double room = metrics.height();
    const QRectF label(panel.left(), 0, labels * 0.95, room);
    painter.drawText(label.translated(0, std::max(plot.top(), y(high) - room / 2)),
                     Qt::AlignRight | Qt::AlignVCenter,
                     Number(high, separator) + QStringLiteral(" V"));
    painter.drawText(label.translated(0, std::min(plot.bottom() - room, y(low) - room / 2)),
                     Qt::AlignRight | Qt::AlignVCenter,
                     Number(low, separator) + QStringLiteral(" V"));
    painter.drawText(plot.adjusted(0, 0, -metrics.height() * 0.3, 0), Qt::AlignRight | Qt::AlignTop,
                     name);
}

PageFigure RailsFigure(const CheckOutcome& outcome, char separator) {
    const Waveforms& w = outcome.waveforms;
    const double duration = w.t_s.size() > 1 ? w.t_s.back() - w.t_s.front() : 0;
    const QString caption =
        QStringLiteral(
            "Rails over the measured window, %1 s / Напряжения плеч в окне измерения, %1 с")
            .arg(Number(duration, separator));
    // The − rail is drawn below zero; its figures are its magnitude.
    const ArmFigures plus = outcome.steady.plus, minus = outcome.steady.minus;
    return {caption, 44,
            [w, plus, minus, separator](QPainter& painter, const QRectF& area) {
                QFont font = painter.font();
                font.setPointSizeF(FontPoints);
                painter.setFont(font);
                const double gap = area.height() * 0.06;
                const double half = (area.height() - gap) / 2;
                DrawRail(painter, QRectF(area.left(), area.top(), area.width(), half), w,
                         &Waveforms::rail_plus_V, plus.rail_min_V, plus.rail_max_V,
                         QStringLiteral("+ rail / Плечо +"), separator);
                DrawRail(painter, QRectF(area.left(), area.top() + half + gap, area.width(), half),
                         w, &Waveforms::rail_minus_V, -minus.rail_max_V, -minus.rail_min_V,
                         QStringLiteral("− rail / Плечо −"), separator);
            },
            20};
}

} // namespace

void AddCheckToPage(ResultsPage& page, const CheckOutcome& outcome, char separator) {
    if (outcome.status != CheckStatus::Completed) {
        AddUncheckedToPage(page, QString::fromStdString(outcome.error));
        return;
    }
    page.check.append(Conditions(outcome, separator));
    if (!outcome.warnings.empty())
        page.notes.append(Warnings(outcome, separator));
    page.figures.append(FiguresTable(outcome, separator));
    page.figures.append(RailsFigure(outcome, separator));
}

void AddUncheckedToPage(ResultsPage& page, const QString& reason) {
    page.check.append({Heading, {{reason, {}}}});
}
