#include "capacitors.h"

#include <cmath>

namespace ampsupply {

const SnapInCan* SnapInCanOf(double rated_V) {
    for (const SnapInCan& can : kSnapInCans)
        if (can.rated_V == rated_V)
            return &can;
    return nullptr;
}

double SnapInLargest_uF(double rated_V) {
    for (const SnapInLargest& can : kSnapInLargest)
        if (can.rated_V == rated_V)
            return can.capacitance_uF;
    return 0;
}

std::optional<double> SnapInRipple_A(double rated_V, double capacitance_uF) {
    const SnapInCan* can = SnapInCanOf(rated_V);
    if (!can || !(capacitance_uF > 0) || !std::isfinite(capacitance_uF))
        return std::nullopt;
    return can->ripple_100Hz_85C_A * std::sqrt(capacitance_uF / can->capacitance_uF);
}

} // namespace ampsupply
