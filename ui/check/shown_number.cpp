/*
 * Wraps ampsupply::FigureText's text for a figure, with the given separator, as a QString.
 */
#include "shown_number.h"

#include "sim/figure_rows.h"

QString ShownNumber(double value, char separator) {
    return QString::fromStdString(ampsupply::FigureText(value, separator));
}
