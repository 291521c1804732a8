#include "remedy_trials.h"

#include "calc/supply_design.h"
#include "check.h"
#include "circuit.h"

namespace ampsupply {

RemedyTrials::RemedyTrials(const CheckParameters& given, StopRequest stop, double sine_rail_V)
    : given_(given), stop_(std::move(stop)), sineRail_V_(sine_rail_V) {}

double RemedyTrials::SinePower_W(const TSupplyDesign& design) {
    const auto key = std::pair(design.Ptrans, design.CfReal);
    if (const auto known = sine_.find(key); known != sine_.end())
        return known->second;
    Circuit circuit = BuildCircuit(design, WithDefaults(design, given_), CircuitLoad::Sine, 1);
    circuit.initial_rail_V = sineRail_V_;
    return sine_[key] = RunSteady(circuit, stop_).figures.output_power_W;
}

double RemedyTrials::ThermalLoad_VA(const TSupplyDesign& design) {
    const auto key = std::pair(design.Ptrans, design.CfReal);
    if (const auto known = thermal_.find(key); known != thermal_.end())
        return known->second;
    const CheckParameters complete = WithDefaults(design, given_);
    const SteadyRun run =
        RunSteady(BuildCircuit(design, complete, CircuitLoadOf(complete.load), 1), stop_);
    return thermal_[key] = TransformerThermalLoad_VA(design, run.figures);
}

bool RemedyTrials::RatingSetsTheWindings() const {
    return !given_.winding_resistance_ohm.has_value();
}

} // namespace ampsupply
