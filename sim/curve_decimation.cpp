#include "curve_decimation.h"

#include <algorithm>

namespace ampsupply {

namespace {

// y at time x on the segment from sample i to i + 1.
double Between(const std::vector<double>& t, const std::vector<double>& y, std::size_t i,
               double x) {
    const double dt = t[i + 1] - t[i];
    return dt > 0 ? y[i] + (y[i + 1] - y[i]) * (x - t[i]) / dt : y[i];
}

} // namespace

std::vector<std::pair<double, double>> DecimatedCurve(const std::vector<double>& t,
                                                      const std::vector<double>& y, double from,
                                                      double to, int columns) {
    std::vector<std::pair<double, double>> out;
    const std::size_t n = std::min(t.size(), y.size());
    if (n == 0 || !(to > from) || t[n - 1] < from || t[0] > to)
        return out;
    // The samples strictly inside the span: [first, last).
    const std::size_t first = static_cast<std::size_t>(
        std::upper_bound(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), from) - t.begin());
    const std::size_t last = static_cast<std::size_t>(
        std::lower_bound(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(n), to) - t.begin());
    // The left edge on the segment that crosses it (none before the first sample).
    if (first > 0)
        out.emplace_back(from, Between(t, y, first - 1, from));
    const std::size_t inside = last > first ? last - first : 0;
    if (columns < 1 || inside <= 2 * static_cast<std::size_t>(columns)) {
        for (std::size_t i = first; i < last; ++i)
            out.emplace_back(t[i], y[i]);
    } else {
        const double width = (to - from) / columns;
        std::size_t i = first;
        while (i < last) {
            const auto column = static_cast<long>((t[i] - from) / width);
            std::size_t end = i, low = i, high = i;
            while (end < last && static_cast<long>((t[end] - from) / width) == column) {
                if (y[end] < y[low])
                    low = end;
                if (y[end] > y[high])
                    high = end;
                ++end;
            }
            out.emplace_back(t[std::min(low, high)], y[std::min(low, high)]);
            if (low != high)
                out.emplace_back(t[std::max(low, high)], y[std::max(low, high)]);
            i = end;
        }
    }
    // The right edge likewise (none after the last sample).
    if (last < n && (out.empty() || to > out.back().first))
        out.emplace_back(to, last == 0 ? y[0] : Between(t, y, last - 1, to));
    return out;
}

} // namespace ampsupply
