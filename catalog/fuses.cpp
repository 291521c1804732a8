#include "fuses.h"

#include <cmath>

namespace ampsupply {

std::optional<FuseMeltingRange> FuseMeltingI2tAt10x(double rating) {
    constexpr double kSlack = 1e-9; // 0.8 is in the band that ends at 0.8
    for (const FuseGateBand& band : kFuseGates) {
        if (rating >= band.from_A * (1 - kSlack) && rating <= band.to_A * (1 + kSlack)) {
            const double i = 10 * rating;
            return FuseMeltingRange{i * i * band.min_s_at_10x, i * i * band.max_s_at_10x};
        }
    }
    return std::nullopt;
}

double FuseNominalMeltingI2t(double rating) {
    for (const FuseMeltingRow& row : kFuseNominalMelting)
        if (std::fabs(row.rating_A - rating) <= 1e-9 * rating)
            return row.melting_A2s;
    return kFuseMeltingFitA2s * std::pow(rating, kFuseMeltingFitExponent);
}

} // namespace ampsupply
