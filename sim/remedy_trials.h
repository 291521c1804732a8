#pragma once

#include "check_parameters.h"
#include "runs.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <span>
#include <utility>

namespace ampsupply {

struct TSupplyDesign;

// The check's circuit run again with one change of the design, to find the
// change that clears a warning instead of guessing it. Each trial is one
// steady run at nominal mains; the parameters' derived defaults follow the
// changed design (a transformer of a higher rating has less winding
// resistance and leakage), the values the user gave stay. A trial asked
// again is not run again.
class RemedyTrials {
public:
    // given: the parameters as the user gave them (before WithDefaults);
    // sine_rail_V: the + rail's mean of the check's own sine run, where the
    // sine trials start, close to where they settle. Trials may be asked
    // from several threads at once (StartRerunAdvice); stop must then be
    // safe to call from each of them.
    RemedyTrials(const CheckParameters& given, StopRequest stop, double sine_rail_V);

    // The output power per channel of the sine at design.PoutSine.
    double SinePower_W(const TSupplyDesign& design);
    // The transformer's thermal load under the chosen load.
    double ThermalLoad_VA(const TSupplyDesign& design);
    // False when the user gave the winding resistance: a transformer of
    // another rating then has the same windings in the model.
    bool RatingSetsTheWindings() const;

private:
    using Known = std::map<std::pair<double, double>, double>; // by (rating, capacitance)
    template <class Trial> double Cached(Known& known, const TSupplyDesign& design, Trial trial);

    CheckParameters given_;
    StopRequest stop_;
    double sineRail_V_;
    std::mutex mutex_; // guards the maps (a trial itself runs unlocked)
    Known sine_, thermal_;
};

// The smallest of the rising candidates for which works holds, when works
// holds from some candidate on; -1 when none does. The fix is usually near:
// the first is tried, then the second, then the last (none works without
// it), then the third, the fifth, the ninth... and the halves of the last
// step, so that the usual cases take one to four trials.
template <class Works> double FirstThatWorks(std::span<const double> candidates, Works works) {
    if (candidates.empty())
        return -1;
    for (std::size_t near = 0; near < std::min<std::size_t>(2, candidates.size()); ++near)
        if (works(candidates[near]))
            return candidates[near];
    const std::size_t last = candidates.size() - 1;
    if (last <= 1 || !works(candidates[last]))
        return -1;
    std::size_t bad = 1, good = last;
    for (std::size_t step = 1; bad + step < last; step *= 2) {
        if (works(candidates[bad + step])) {
            good = bad + step;
            break;
        }
        bad += step;
    }
    while (good - bad > 1) {
        const std::size_t mid = (bad + good) / 2;
        (works(candidates[mid]) ? good : bad) = mid;
    }
    return candidates[good];
}

} // namespace ampsupply
