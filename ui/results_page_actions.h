#pragma once

#include "calc/supply_design.h"
#include "results_page.h"

#include <QObject>
#include <QString>

#include <functional>

class TForm2;

// "Save as PDF" (Ctrl+E) and "Print" (Ctrl+P) of the results window: one
// page of the results shown, with the inputs they were calculated from.
class ResultsPageActions : public QObject {
    Q_OBJECT

public:
    using SignalKindText = std::function<QString()>;
    ResultsPageActions(TForm2& window, const ampsupply::TSupplyDesign& design,
                       SignalKindText signalKind);

    // Takes the inputs of the results about to be shown: the design record
    // and the signal kind at the moment of the solved Calculate.
    void RememberInputs();

    void SavePdf();
    void Print();

    ResultsPage Page() const;

private:
    QList<PageSection> Inputs() const;
    QList<PageSection> Results() const;

    TForm2& window_;
    const ampsupply::TSupplyDesign& design_;
    const SignalKindText signalKind_;
    ampsupply::TSupplyDesign shown_{};
    QString shownSignalKind_;
};
