#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ampsupply {

// A curve's samples as a chart of `columns` pixels draws them between the
// times `from` and `to`: within each pixel column its lowest and highest
// sample, in time order, so that every peak and dip stays; at both ends a
// point interpolated on the span's edge, so that the curve stops at the
// axes. t is ascending; y has a value for each t. Where the samples are no
// more than two a column, they are all kept.
std::vector<std::pair<double, double>> DecimatedCurve(const std::vector<double>& t,
                                                      const std::vector<double>& y, double from,
                                                      double to, int columns);

} // namespace ampsupply
