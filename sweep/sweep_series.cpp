/*
 * Builds the list of values a sweep steps through for a swept field. The capacitance gets an
 * explicit list of E12 values inside the field's range. Any other field gets a linear
 * from/to/points range in 3 V steps over the source voltage's limits. LogarithmicAxis and
 * SeriesCaption describe these same series, so they must change together with SetStandardSeries.
 * IncludeValue then merges a design's own value into the request: a range is first expanded into
 * explicit points, and the value is kept in ascending order.
 */
#include "sweep_series.h"

#include "calc/fields.h"

#include <algorithm>
#include <cmath>

namespace ampsupply {

// Gives the field only when the option names one of SweptFields. An option that names no field, or
// names a field that is not swept, gives nullopt.
std::optional<Field> SweptFieldOf(std::string_view option) {
    const std::optional<Field> field = FieldOfOption(option);
    for (const Field swept : SweptFields)
        if (field == swept)
            return field;
    return std::nullopt;
}

bool LogarithmicAxis(Field over) {
    return over == Field::CfReal; // the E12 series: even steps on a logarithmic scale
}

std::string_view SeriesCaption(Field over) {
    // As SetStandardSeries steps.
    return over == Field::CfReal ? ": standard values (E12) / стандартные значения (E12)"
                                 : ": every 3 V / через 3 В";
}

void SetStandardSeries(SweepRequest& request, Field over) {
    request.over = over;
    // Clearing here means the voltage branch leaves values empty, and IncludeValue then rebuilds
    // the points from from, to and points.
    request.values.clear();
    if (over == Field::CfReal) {
        constexpr double kE12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
        const FieldInfo& cf = InfoOf(Field::CfReal);
        // The decade runs from 1 up to the field's high limit. Each E12 step is scaled by the
        // decade, for example 4.7 * 1000 = 4700, and kept only inside [low, high], so partial
        // decades at either end are trimmed.
        for (double decade = 1; decade <= static_cast<double>(cf.high); decade *= 10)
            for (double step : kE12) {
                // Rounded to 0.1 uF: 1.2 * 1000 is not 1200 in binary.
                const double value = std::round(step * decade * 10) / 10;
                if (value >= static_cast<double>(cf.low) && value <= static_cast<double>(cf.high))
                    request.values.push_back(value);
            }
        return;
    }
    constexpr double kStep_V = 3;
    const FieldInfo& u = InfoOf(Field::UsourceReal);
    request.from = static_cast<double>(u.low);
    request.to = static_cast<double>(u.high);
    // Both ends are counted. Were the limits 6 and 120 V, this gives (120 - 6) / 3 + 1 = 39
    // points.
    request.points = static_cast<int>(std::lround((request.to - request.from) / kStep_V)) + 1;
    request.logarithmic = false;
}

void IncludeValue(SweepRequest& request, double value) {
    // NaN and infinities have no place in the ordered list, so they are dropped.
    if (!std::isfinite(value))
        return;
    // A range-form request is expanded into concrete points first, so the value can be inserted
    // among them.
    if (request.values.empty())
        request.values = SweepValues(request.from, request.to, request.points, request.logarithmic);
    // Equal to a point within what the field's text rounds away.
    for (const double point : request.values)
        if (std::fabs(point - value) <= 1e-9 * std::max(std::fabs(value), 1.0))
            return;
    // Inserting before the first larger point keeps an ascending list ascending. A value above
    // every point goes to the end.
    const auto at = std::find_if(request.values.begin(), request.values.end(),
                                 [value](double point) { return point > value; });
    request.values.insert(at, value);
}

} // namespace ampsupply
