#pragma once

#include "sim/check.h"

#include <QChartView>
#include <QString>
#include <QWidget>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineSeries;
class QValueAxis;

// The check's curves over time: both rails on the left axis (V), the
// secondary, diode and capacitor currents on the right one (A).
//
// Mouse: the wheel zooms the time around the pointer, a drag with the left
// button zooms into the dragged span, the right button zooms out, a drag
// with the middle button (or Shift and the left) pans. Keys: + and -
// zoom around the cursor, Left and Right pan, Home shows the whole span,
// Shift+Left and Shift+Right move the cursor. The readout gives every curve
// at the cursor, which follows the pointer.
class WaveformChart : public QChartView {
    Q_OBJECT

public:
    explicit WaveformChart(QWidget* parent = nullptr);

    void Show(const ampsupply::Waveforms& waves, const QString& title, char separator);
    void Clear();
    QString Readout() const { return readout_; }

signals:
    void readoutChanged(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Zooms the time by factor (above 1: in) around a horizontal position
    // in the chart's coordinates.
    void ZoomAround(double x, double factor);
    void SetCursor(double t);
    // The curves' points for the time span shown (curve_decimation.h).
    void Redraw();
    // The legend's names in full where they fit in its row at the chart's
    // width, else the short ones with their units; the full name shows on
    // hover either way. Set before the chart lays itself out at that width
    // (a marker takes its new name at its next layout).
    void FitLegend(double width);
    double CursorX() const; // in the chart's coordinates; NaN when none
    double VisibleSpan() const;

    const ampsupply::Waveforms* waves_ = nullptr;
    std::vector<QLineSeries*> series_; // the drawn rows of WaveformCurves
    std::vector<QString> shortNames_;  // each series' ShortLegend
    std::vector<std::vector<double> ampsupply::Waveforms::*> values_; // each series' values
    QValueAxis* time_ = nullptr;
    QValueAxis* volts_ = nullptr;
    QValueAxis* amperes_ = nullptr;
    double cursor_ = NAN; // time of the cursor, s
    QString readout_;
    char separator_ = '.';
    bool panning_ = false;
    QPointF panFrom_;
};

// The primary current at the worst switch-on over its first ten mains
// periods, without and with the soft start (PrimaryCurves). The rubber band
// zooms the time; the right button zooms out.
class PrimaryChart : public QChartView {
    Q_OBJECT

public:
    explicit PrimaryChart(QWidget* parent = nullptr);

    void Show(const ampsupply::CheckOutcome& outcome);
    void Clear();

private:
    std::vector<QLineSeries*> series_; // the rows of PrimaryCurves
    QValueAxis* time_ = nullptr;
    QValueAxis* amperes_ = nullptr;
};

// The chart with its choice of span (the measured window, the switch-on of
// the capacitors, the switch-on seen from the mains) and the readout line.
class WaveformPanel : public QWidget {
    Q_OBJECT

public:
    explicit WaveformPanel(QWidget* parent = nullptr);

    void Show(std::shared_ptr<const ampsupply::CheckOutcome> outcome, char separator);
    void Clear();
    WaveformChart& Chart() { return *chart_; }
    // The chart now on screen, for its picture.
    QWidget& Picture();
    // The curves now on screen; empty when none or when the primary's are.
    const ampsupply::Waveforms* Shown() const;
    // The curves now on screen as CSV; empty when none.
    std::string ShownCsv() const;
    QString SpanName() const; // "window", "switch-on" or "primary", for file names

private:
    void Present();

    std::shared_ptr<const ampsupply::CheckOutcome> outcome_;
    char separator_ = '.';
    QComboBox* span_ = nullptr;
    WaveformChart* chart_ = nullptr;
    PrimaryChart* primary_ = nullptr;
    QLabel* readout_ = nullptr;
};
