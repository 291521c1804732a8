#pragma once

#include "calc/fields.h"
#include "sweep/sweep.h"

#include <QChartView>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScatterSeries;
class QValueAxis;

// A sweep's results against the swept value: the peak and sine output
// powers and the transformer's VA on the left axis, and when the sweep has
// them the check's ripple and lowest rail under music on the right. A point
// without an operating point has no place on a curve (the curve breaks
// there) and is marked along the bottom; the design now solved is marked
// by a dashed line.
//
// A click on the chart selects the nearest solved point and offers to take
// its value into the main window; Left and Right select with the keyboard,
// Enter or Space offer.
class SweepChart : public QChartView {
    Q_OBJECT

public:
    explicit SweepChart(QWidget* parent = nullptr);

    // current: the swept field's value of the solved design.
    void Show(const ampsupply::SweepOutcome& sweep, ampsupply::Field over, double current,
              char separator);
    void Clear();
    QString Readout() const { return readout_; }
    // The offer of the selected point (a popup menu); nullptr when none is open.
    QMenu* Offer() const;

signals:
    void readoutChanged(const QString& text);
    // The user took a point's value into the main window.
    void adoptChosen(ampsupply::Field field, double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Point {
        double value;
        QString text;                     // the field text that gives it
        std::vector<double> power, volts; // the drawn curves' values on each axis
        QString readout;
    };
    // Show in steps: the axes (and the solved points), the curves, the
    // points without an operating point, the solved design, the selection.
    void AddAxes(ampsupply::Field over, const ampsupply::SweepOutcome& sweep, char separator);
    void AddCurves(const ampsupply::SweepOutcome& sweep);
    void AddMissingMarks(const ampsupply::SweepOutcome& sweep);
    void AddDesignLine(double current);
    void AddSelectionMarks();
    void Attach(QAbstractSeries* series, bool rails);
    void HideFromLegend(QAbstractSeries* series);
    void SelectNearest(double current);
    void Select(int index);
    void OfferAt(QPoint globalPosition);
    QPointF PositionOf(const Point& point) const; // in the view's coordinates
    void RemoveCurves();

    ampsupply::Field over_ = ampsupply::Field::CfReal;
    std::vector<Point> solved_;
    int selected_ = -1;
    QString readout_;
    QAbstractAxis* x_ = nullptr;
    QValueAxis* power_ = nullptr;
    QValueAxis* volts_ = nullptr;
    QScatterSeries* selectedPower_ = nullptr;
    QScatterSeries* selectedVolts_ = nullptr;
    QMenu* offer_ = nullptr;
};

// The sweep tab's controls around the chart: the swept value, whether the
// check's rails are included, the readout, a note on the points without an
// operating point, and the picture saves.
class SweepPanel : public QWidget {
    Q_OBJECT

public:
    explicit SweepPanel(QWidget* parent = nullptr);

    ampsupply::Field Over() const;
    bool WithCheck() const;
    // The swept values the fields ask for: the standard series while From,
    // To and Points are empty, else that range (evenly, or evenly on a
    // logarithmic scale for the capacitance). False, with the field and what
    // it accepts shown beside them, when a field is refused.
    bool SetValues(ampsupply::SweepRequest& request);
    SweepChart& Chart() { return *chart_; }
    void Show(const ampsupply::SweepOutcome& sweep, double current, char separator,
              const QString& note);
    void Clear();
    QPushButton* SavePng() const { return savePng_; }
    QPushButton* SaveSvg() const { return saveSvg_; }

signals:
    // The swept value or the choice of the check's rails changed.
    void requestChanged();

private:
    QComboBox* over_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* points_ = nullptr;
    QLabel* rangeNote_ = nullptr;
    QCheckBox* withCheck_ = nullptr;
    SweepChart* chart_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* savePng_ = nullptr;
    QPushButton* saveSvg_ = nullptr;
};
