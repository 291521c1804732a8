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

FuseMelting FuseNominalMeltingI2t(double rating) {
    if (!(rating > 0) || !std::isfinite(rating))
        return {0, SourceBasis::DerivedFromSheet};
    for (const FuseMeltingRow& row : kFuseNominalMeltingI2t)
        if (std::fabs(row.rating_A - rating) <= 1e-9 * rating)
            return {row.nominal_i2t_A2s, SourceBasis::MakersSheet};
    return {kFuseMeltingFitAt1A_A2s * std::pow(rating, kFuseMeltingFitExponent),
            SourceBasis::DerivedFromSheet};
}

} // namespace ampsupply
