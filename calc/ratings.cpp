#include "ratings.h"

#include "number_text.h"

namespace ampsupply {

using LD = long double;

namespace {

struct Band {
    LD b1, b2, b3;
    LD d1, d2, d3, d4;
    LD f1, f2;
};

// Coefficients of the rectifier model by angle band.
constexpr Band LowBand{-0.4603L, 1.3769L, 0.7L, 0.7264L, 1.381L, 0.9445L, 0.3L, 0.0362L, 0.2216L};
constexpr Band MiddleBand{-0.5587L, 1.527L, 0.71L,   1.0053L, 1.6527L,
                          0.9729L,  0.35L,  0.0395L, 0.2546L};
constexpr Band HighBand{-0.6879L, 1.7321L, 0.73L,   0.7502L, 1.2863L,
                        0.8394L,  0.385L,  0.0422L, 0.2828L};

const Band& BandOf(double phiDeg) {
    if (phiDeg <= 15)
        return LowBand;
    if (phiDeg <= 38)
        return MiddleBand;
    return HighBand;
}

} // namespace

void RateDiodes(TSupplyDesign& d) {
    const LD power = (0.7L * LD(d.Pout)) * LD(d.Channels);
    d.Rphase = StoreDouble(
        Divide(Sqrt(Sqrt(Divide(150, power))) * (LD(d.Urect) * 3), LD(d.Irect) * 50) + 0.4L);
    d.Lphase = StoreDouble(
        Divide(Sqrt(Sqrt(Divide(power, 50))) * (1.5L * LD(d.Urect)), (1000 * LD(d.Irect)) * 50));
    d.ParamA = StoreDouble(Divide((3.14L * LD(d.Irect)) * LD(d.Rphase), 2 * LD(d.Urect)));
    // The floor keeps the logarithm defined and the factors finite.
    if (0.01L > LD(d.ParamA))
        d.ParamA = 0.01;
    d.PhiDeg = StoreDouble(ArcTan(Divide(314 * LD(d.Lphase), LD(d.Rphase))));
    d.PhiDeg = StoreDouble(Divide(LD(d.PhiDeg) * 180, 3.14L));

    const Band& band = BandOf(d.PhiDeg);
    const LD a = d.ParamA;
    d.FactorB = StoreDouble(((band.b1 * a) * a + band.b2 * a) + band.b3);
    d.FactorD = StoreDouble(
        Divide(1, ((((band.d1 * a) * a) * a - (band.d2 * a) * a) + band.d3 * a) + band.d4));
    d.FactorF = StoreDouble(Divide(1, Ln(a) * band.f1 + band.f2));

    d.UdiodeMax = StoreDouble((1.692L * LD(d.FactorB)) * LD(d.UsourceReal));
    d.IdiodeMean = StoreDouble((1.5L * LD(d.FactorD)) * LD(d.Irect));
    d.IdiodePulse = StoreDouble((0.707L * LD(d.FactorF)) * LD(d.IpeakPulse));
}

void RateCapacitors(TSupplyDesign& d) {
    struct Step {
        LD margin;
        LD threshold;
        double rated;
    };
    // 150, not 160; the margin drops from 1.2 to 1.15 above the 50 V step.
    static constexpr Step steps[] = {{1.2L, 10, 16},   {1.2L, 16, 25},   {1.2L, 25, 35},
                                     {1.2L, 35, 50},   {1.15L, 50, 63},  {1.15L, 63, 80},
                                     {1.15L, 80, 100}, {1.15L, 100, 150}};
    d.Ucap = 10;
    for (const Step& step : steps)
        if (step.margin * LD(d.UsourceReal) > step.threshold)
            d.Ucap = step.rated;
}

} // namespace ampsupply
