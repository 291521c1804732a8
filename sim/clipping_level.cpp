#include "clipping_level.h"

#include "integrator.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ampsupply {

namespace {

constexpr double kLevelTolerance = 1e-4; // of the level
constexpr int kMostRuns = 16;

} // namespace

ClippingLevel FindClippingLevel(const Circuit& base, const StopRequest& stop) {
    ClippingLevel best;
    best.circuit = base;
    int runs = 0;
    // The margin at a level, its run kept as the best so far when nearest to zero.
    double bestMargin = 0;
    bool haveBest = false;
    auto margin = [&](double amplitude) {
        Circuit c = base;
        c.load.drive_amplitude_V = amplitude;
        ++runs;
        SteadyRun run = RunSteady(c, stop);
        const double m = run.figures.drive_margin_V;
        if (!haveBest || std::fabs(m) < std::fabs(bestMargin)) {
            haveBest = true;
            bestMargin = m;
            best.amplitude_V = amplitude;
            best.circuit = std::move(c);
            best.run = std::move(run);
        }
        return m;
    };

    // No drive at all fits where the idle rails are below dUmin.
    const double idle = base.initial_rail_V - base.load.drop_V;
    if (!(idle > 0)) {
        best.amplitude_V = 0;
        return best;
    }
    double a0 = base.load.drive_amplitude_V > 0 ? base.load.drive_amplitude_V : idle;
    double m0 = margin(a0);
    // The margin is about the level still to go: the next guess.
    double a1 = std::max(a0 + m0, 0.05 * a0);
    double m1 = margin(a1);
    bool bracketed = (m0 > 0) != (m1 > 0);
    int side = 0; // Illinois: which end stayed twice
    while (runs < kMostRuns) {
        if (std::fabs(a1 - a0) <= kLevelTolerance * a1 || m1 == 0)
            return best;
        double next;
        if (bracketed) {
            next = a1 - m1 * (a1 - a0) / (m1 - m0);
        } else {
            const double slope = (m1 - m0) / (a1 - a0);
            // The margin falls with the level at least as fast as the level rises,
            // less the rails' help: a slope not clearly negative takes a plain step.
            next = slope < -0.05 ? a1 - m1 / slope : a1 + m1;
            next = std::clamp(next, 0.5 * a1, 2 * a1);
        }
        const double mNext = margin(next);
        if (!std::isfinite(mNext))
            break;
        if (bracketed) {
            // Keep the bracket: replace the end of the same sign.
            if ((mNext > 0) == (m1 > 0)) {
                a1 = next;
                m1 = mNext;
                if (side == 1)
                    m0 /= 2;
                side = 1;
            } else {
                a0 = a1;
                m0 = m1;
                a1 = next;
                m1 = mNext;
                side = 0;
            }
        } else {
            bracketed = (mNext > 0) != (m1 > 0);
            a0 = a1;
            m0 = m1;
            a1 = next;
            m1 = mNext;
        }
        if (std::fabs(m1) <= kLevelTolerance * a1)
            return best;
    }
    throw SimulationError("No drive level was found at which the output just clips",
                          "Не найден уровень сигнала, при котором выход только начинает "
                          "ограничиваться");
}

} // namespace ampsupply
