#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

// One A4 page of a design's results, for the PDF file and the printer: the
// title, the circuit picture with the results window's results beside it,
// the design's inputs below, then whatever later parts of the program add
// (the supply check's figures beside the inputs, its waveform across the
// page). Texts are bilingual, as in the windows.

struct PageRow {
    QString caption;
    QString value;
};

struct PageSection {
    QString heading;
    QList<PageRow> rows;
};

// A drawing across the page, height in millimetres; draw gets its area in
// the painter's coordinates. Where the page has no room for every figure,
// one with a smaller least height gives up its height down to that; a
// figure that still does not fit goes on to a further page.
struct PageFigure {
    QString caption;
    double heightMm = 0;
    std::function<void(QPainter& painter, const QRectF& area)> draw;
    double leastHeightMm = heightMm;
};

struct ResultsPage {
    QString title;
    QList<PageSection> results; // beside the circuit
    QList<PageSection> inputs;  // below the circuit
    QList<PageSection> check;   // beside the inputs
    QList<PageSection> notes;   // across the page, below both (long texts: warnings)
    QList<PageFigure> figures;  // across the page, at the bottom
    // Draws the circuit picture into its area at the top left; none: the
    // area stays blank.
    std::function<void(QPainter& painter, const QRectF& area)> circuit;
};

// Adds to a page as it is made; the supply check puts its figures and its
// waveform here (wired in main.cpp). Empty: nothing is added.
using PageExtension = std::function<void(ResultsPage& page)>;

// Paints the page on a paged device (a PDF writer or a printer) that is set
// up for A4 pages (one, unless long check warnings push its figures on to
// a second); false when painting could not start on it.
bool PaintResultsPage(QPagedPaintDevice& device, const ResultsPage& page);

// The page as the bytes of a one-page A4 PDF file.
QByteArray ResultsPdf(const ResultsPage& page);
