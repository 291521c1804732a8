#include "remedy_trials.h"

#include "calc/supply_design.h"
#include "check.h"
#include "circuit.h"

namespace ampsupply {

RemedyTrials::RemedyTrials(const CheckParameters& given, StopRequest stop, double sine_rail_V)
    : given_(given), stop_(std::move(stop)), sineRail_V_(sine_rail_V) {}

// A trial asked again is not run again. Two threads asking the same new
// trial at once would both run it, to the same figure.
template <class Trial>
double RemedyTrials::Cached(Known& known, const TSupplyDesign& design, Trial trial) {
    const auto key = std::pair(design.Ptrans, design.CfReal);
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = known.find(key); found != known.end())
            return found->second;
    }
    const double value = trial();
    const std::lock_guard lock(mutex_);
    return known[key] = value;
}

double RemedyTrials::SinePower_W(const TSupplyDesign& design) {
    return Cached(sine_, design, [&] {
        Circuit circuit = BuildCircuit(design, WithDefaults(design, given_), CircuitLoad::Sine, 1);
        circuit.initial_rail_V = sineRail_V_;
        return RunSteady(circuit, stop_).figures.output_power_W;
    });
}

double RemedyTrials::ThermalLoad_VA(const TSupplyDesign& design) {
    return Cached(thermal_, design, [&] {
        const CheckParameters complete = WithDefaults(design, given_);
        const SteadyRun run =
            RunSteady(BuildCircuit(design, complete, CircuitLoadOf(complete.load), 1), stop_);
        return TransformerThermalLoad_VA(design, run.figures);
    });
}

bool RemedyTrials::RatingSetsTheWindings() const {
    return !given_.winding_resistance_ohm.has_value();
}

} // namespace ampsupply
