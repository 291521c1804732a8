#pragma once

#include <QtPlugin>

class QPainter;
class QRectF;

// The circuit picture (resources/circuit.svg) is drawn by a plug-in of its
// own (circuit_module.cpp), the only part of the program that needs Qt SVG:
// the program loads it when the results window is first shown or a page of
// results is first made, so that start-up never pays for the library. This
// is the seam between the two.
class CircuitPicture {
public:
    virtual ~CircuitPicture() = default;
    // Draws the whole picture scaled into area, as vectors on the painter's
    // device (a PDF stays sharp at any zoom).
    virtual void Draw(QPainter& painter, const QRectF& area) = 0;
};

#define AMPSUPPLY_CIRCUIT_MODULE_IID "io.github.ampsupply.CircuitPicture/1"
Q_DECLARE_INTERFACE(CircuitPicture, AMPSUPPLY_CIRCUIT_MODULE_IID)
