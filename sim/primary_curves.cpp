/*
 * Writes both primary-current curves as one CSV table, and gives each curve its chart place from
 * its position in PrimaryCurves.
 */
#include "primary_curves.h"

#include "calc/number_rules.h"

#include <algorithm>

namespace ampsupply {

CurvePlace PlaceOf(const PrimaryCurve& curve) {
    std::size_t place = 0;
    // The place is the curve's index, found by its key; a key that is not in the table stops the
    // search at the last index.
    while (place + 1 < PrimaryCurves.size() && PrimaryCurves[place].key != curve.key)
        ++place;
    return {place, place};
}

std::string PrimaryCurvesCsv(const CheckOutcome& outcome) {
    std::string csv;
    std::size_t rows = 0;
    for (const PrimaryCurve& curve : PrimaryCurves) {
        csv +=
            (csv.empty() ? "" : ",") + std::string(curve.time_key) + "," + std::string(curve.key);
        rows = std::max(rows, (outcome.*curve.t_s).size());
    }
    csv += "\r\n";
    for (std::size_t i = 0; i < rows; ++i) {
        bool first = true;
        for (const PrimaryCurve& curve : PrimaryCurves) {
            const std::vector<double>& t = outcome.*curve.t_s;
            const std::vector<double>& values = outcome.*curve.values;
            if (!first)
                csv += ",";
            first = false;
            // A missing time or value blanks both cells of that curve: with 3 and 2 samples, the
            // third row ends with two empty cells.
            if (i < t.size() && i < values.size())
                csv += FileNumber(t[i]) + "," + FileNumber(values[i]);
            else
                csv += ",";
        }
        csv += "\r\n";
    }
    return csv;
}

} // namespace ampsupply
