#include "parts_stage.h"

#include "catalog/capacitors.h"
#include "catalog/transformers.h"
#include "parts_warnings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace ampsupply {

namespace {

constexpr int kMostPartChecks = 4;

// Runs the checks of the stage with one control: each reports its progress
// into its own share of the stage's 0..1, and the caller's cancel reaches
// every one at once.
class StageProgress {
public:
    explicit StageProgress(CheckControl* control) : control_(control) {
        if (control_)
            outer_ = control_->progress;
    }
    ~StageProgress() {
        if (control_)
            control_->progress = outer_;
    }
    StageProgress(const StageProgress&) = delete;
    StageProgress& operator=(const StageProgress&) = delete;

    CheckOutcome Check(const TSupplyDesign& design, const CheckParameters& params, double from,
                       double to) {
        if (control_)
            control_->progress = [this, from, to](double f) {
                if (outer_)
                    outer_(from + f * (to - from));
            };
        return RunCheck(design, params, control_);
    }

    void Done() {
        if (outer_)
            outer_(1);
    }

private:
    CheckControl* control_;
    std::function<void(double)> outer_;
};

PartsOutcome Stopped(PartsOutcome out, const CheckOutcome& check) {
    out.status = check.status;
    out.error = check.error;
    return out;
}

bool InTable(double value, const auto& rows, auto key) {
    return std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return std::fabs(key(row) - value) <= 1e-9 * value;
    });
}

TransformerPart PickTransformer(const TSupplyDesign& d, const CheckParameters& p, double thermal_VA,
                                const PartChoices& choices) {
    TransformerPart t;
    t.need = {d.Ptrans, thermal_VA, d.U2, d.UsourceRef, p.mains_voltage_V};
    t.va_chosen = choices.transformer_VA.has_value();
    t.rated_VA = choices.transformer_VA
                     ? *choices.transformer_VA
                     : PickTransformerVA(t.need).value_or(kToroidSizes.back().rated_VA);
    t.offered_V = OfferedSecondaries_V(t.rated_VA, t.need);
    t.secondary_chosen = choices.transformer_secondary_V.has_value();
    t.secondary_V =
        choices.transformer_secondary_V ? *choices.transformer_secondary_V : t.offered_V.front();
    t.regulation_pct = ToroidRegulationPct(t.rated_VA);
    t.primary_V = PrimaryFor_V(p.mains_voltage_V);
    t.no_load_V = NoLoadSecondary_V(t.secondary_V, t.regulation_pct, p.mains_voltage_V);
    t.in_table =
        InTable(t.rated_VA, kToroidSizes, [](const ToroidSize& s) { return s.rated_VA; }) &&
        InTable(t.secondary_V, kToroidSecondaries_V, [](double v) { return v; });
    return t;
}

CapacitorPart PickCapacitor(const CapacitorNeed& need, const PartChoices& choices) {
    CapacitorPart c;
    c.need = need;
    c.uF_chosen = choices.capacitor_uF.has_value();
    c.V_chosen = choices.capacitor_V.has_value();
    c.count_chosen = choices.capacitor_count.has_value();
    c.rated_V =
        choices.capacitor_V
            ? *choices.capacitor_V
            : PickCapacitorClass_V(need.voltage_V).value_or(kCapacitorVoltageClasses_V.back());
    const std::optional<int> count =
        choices.capacitor_count ? std::optional<int>(static_cast<int>(*choices.capacitor_count))
                                : std::nullopt;
    const std::optional<CanSet> cans = PickCans(c.rated_V, need, choices.capacitor_uF, count);
    // Where no set of the class covers the need: its largest can, as many as
    // the rules allow, and the warnings say what is short.
    const double largest = SnapInLargest_uF(c.rated_V);
    const double fallback =
        choices.capacitor_uF ? *choices.capacitor_uF : (largest > 0 ? largest : need.total_uF);
    const CanSet set = cans.value_or(
        CanSet{fallback, count.value_or(kMostCansPerRail), CanRipple_A(c.rated_V, fallback)});
    c.uF = set.uF;
    c.count = set.count;
    c.ripple_each_A = set.ripple_each_A;
    c.in_table = c.uF <= largest * (1 + 1e-9) && std::fabs(E6AtLeast(c.uF) - c.uF) <= 1e-9 * c.uF &&
                 c.uF >= kSnapInSmallest_uF;
    return c;
}

BridgePart PickBridgePart(const BridgeNeed& need, const PartChoices& choices) {
    BridgePart b;
    b.need = need;
    b.series_chosen = choices.bridge.has_value();
    b.V_chosen = choices.bridge_V.has_value();
    if (choices.bridge) {
        b.series = BridgeSeriesNamed(*choices.bridge);
    } else {
        // The smallest series for the need; where none covers it, the largest.
        const std::optional<BridgePick> pick = PickBridge(need);
        b.series = pick ? pick->series : &kBridgeSeries.back();
    }
    b.vrrm_V = choices.bridge_V
                   ? *choices.bridge_V
                   : BridgeStep_V(*b.series, need.reverse_V).value_or(b.series->max_vrrm_V);
    return b;
}

CapacitorNeed Larger(const CapacitorNeed& a, const CapacitorNeed& b) {
    return {std::max(a.total_uF, b.total_uF), std::max(a.voltage_V, b.voltage_V),
            std::max(a.ripple_A, b.ripple_A)};
}

BridgeNeed Larger(const BridgeNeed& a, const BridgeNeed& b) {
    return {std::max(a.average_A, b.average_A), std::max(a.reverse_V, b.reverse_V),
            std::max(a.surge_A, b.surge_A)};
}

bool Same(const TransformerPart& a, const TransformerPart& b) {
    return a.rated_VA == b.rated_VA && a.secondary_V == b.secondary_V;
}

bool Same(const CapacitorPart& a, const CapacitorPart& b) {
    return a.uF == b.uF && a.count == b.count && a.rated_V == b.rated_V;
}

bool Same(const BridgePart& a, const BridgePart& b) {
    return a.series == b.series && a.vrrm_V == b.vrrm_V;
}

// The design's check with its voltages scaled by k: a first estimate of what
// the parts will ask for before they are checked.
CheckOutcome Scaled(const CheckOutcome& check, double k) {
    CheckOutcome scaled;
    scaled.parameters = check.parameters;
    scaled.circuit = check.circuit;
    scaled.circuit.source_amplitude_V *= k;
    scaled.figures = check.figures;
    scaled.figures.cap_voltage_high_mains_V *= k;
    scaled.figures.surge_peak_A *= k;
    scaled.figures.primary_rms_A *= k;
    return scaled;
}

} // namespace

TSupplyDesign PartsRecord(const TSupplyDesign& design, const TransformerPart& t,
                          const CapacitorPart& c) {
    TSupplyDesign record = design;
    record.U2 = t.no_load_V;
    record.Ptrans = t.rated_VA;
    record.CfReal = c.total_uF();
    record.Ucap = c.rated_V;
    return record;
}

CheckParameters PartsParameters(const CheckParameters& params, const TransformerPart& t,
                                const BridgePart& b) {
    CheckParameters p = params;
    p.regulation_pct = t.regulation_pct;
    p.winding_resistance_ohm.reset();
    p.leakage_uH.reset();
    p.esr_ohm.reset();
    p.cap_tolerance_pct = -kCapacitorTolerance_pct;
    p.diode_vf_V = kDiodeKnee_V;
    p.diode_r_ohm = BridgeDiodeResistance_ohm(*b.series);
    return p;
}

CapacitorNeed CapacitorNeedOf(const CheckOutcome& check, const TSupplyDesign& d) {
    return {d.CfReal, check.figures.cap_voltage_high_mains_V, check.figures.capacitor_rms_A};
}

BridgeNeed BridgeNeedOf(const CheckOutcome& check, const TSupplyDesign& d) {
    const CheckFigures& f = check.figures;
    // The opposite half-winding's crest at high mains.
    const double crest =
        check.circuit.source_amplitude_V * (1 + check.parameters.mains_tolerance_pct / 100);
    return {std::max(d.IdiodeMean, kBridgeCurrentMargin * 2 * f.diode_mean_A),
            std::max(d.UdiodeMax, kBridgeReverseMargin * (f.cap_voltage_high_mains_V + crest)),
            kBridgeSurgeMargin * f.surge_peak_A};
}

PartsOutcome PickParts(const TSupplyDesign& design, const CheckParameters& params,
                       const PartChoices& choices, std::shared_ptr<const CheckOutcome> designCheck,
                       CheckControl* control) {
    PartsOutcome out;
    if (std::string error = ChoicesError(choices); !error.empty()) {
        out.error = std::move(error);
        return out;
    }
    StageProgress stage(control);
    const bool ownCheck = !designCheck || designCheck->status != CheckStatus::Completed;
    if (ownCheck) {
        auto check = std::make_shared<CheckOutcome>(stage.Check(design, params, 0, 0.4));
        if (check->status != CheckStatus::Completed)
            return Stopped(std::move(out), *check);
        designCheck = std::move(check);
    }
    out.design_check = designCheck;
    const double start = ownCheck ? 0.4 : 0;

    out.transformer =
        PickTransformer(design, params, designCheck->figures.transformer_thermal_VA, choices);
    // The first picks from the design's check, its voltages scaled to the
    // transformer's; then from each check with the parts.
    double thermalVA = designCheck->figures.transformer_thermal_VA;
    const CheckOutcome estimate = Scaled(*designCheck, out.transformer.no_load_V / design.U2);
    CapacitorNeed capNeed = CapacitorNeedOf(estimate, design);
    BridgeNeed bridgeNeed = BridgeNeedOf(estimate, design);
    out.capacitor = PickCapacitor(capNeed, choices);
    out.bridge = PickBridgePart(bridgeNeed, choices);
    for (int n = 0; n < kMostPartChecks; ++n) {
        out.record = PartsRecord(design, out.transformer, out.capacitor);
        const double from = start + (1 - start) * (n == 0 ? 0 : 0.7 + 0.1 * (n - 1));
        const double to = start + (1 - start) * (n == 0 ? 0.7 : 0.8 + 0.1 * (n - 1));
        out.check =
            stage.Check(out.record, PartsParameters(params, out.transformer, out.bridge), from, to);
        ++out.part_checks;
        if (out.check.status != CheckStatus::Completed)
            return Stopped(std::move(out), out.check);
        capNeed = n == 0 ? CapacitorNeedOf(out.check, design)
                         : Larger(capNeed, CapacitorNeedOf(out.check, design));
        bridgeNeed = n == 0 ? BridgeNeedOf(out.check, design)
                            : Larger(bridgeNeed, BridgeNeedOf(out.check, design));
        // The thermal VA under the chosen load grows with the parts' higher
        // rails: the size follows it as the other parts follow theirs.
        thermalVA = std::max(thermalVA, out.check.figures.transformer_thermal_VA);
        const TransformerPart transformer = PickTransformer(design, params, thermalVA, choices);
        const CapacitorPart capacitor = PickCapacitor(capNeed, choices);
        const BridgePart bridge = PickBridgePart(bridgeNeed, choices);
        const bool settled = Same(transformer, out.transformer) && Same(capacitor, out.capacitor) &&
                             Same(bridge, out.bridge);
        out.transformer.need = transformer.need;
        out.capacitor.need = capNeed;
        out.bridge.need = bridgeNeed;
        if (settled || n + 1 == kMostPartChecks)
            break;
        out.transformer = transformer;
        out.capacitor = capacitor;
        out.bridge = bridge;
    }

    const CheckFigures& f = out.check.figures;
    const SoftStartNeed softNeed{out.transformer.rated_VA,   params.mains_voltage_V,
                                 params.mains_tolerance_pct, params.mains_frequency_Hz,
                                 out.capacitor.total_uF(),   f.cap_voltage_high_mains_V,
                                 out.transformer.no_load_V};
    out.soft_start.advised = SoftStartAdvised(out.transformer.rated_VA);
    out.soft_start.chosen = choices.soft_start_ohm.has_value();
    if (choices.soft_start_ohm)
        out.soft_start.values =
            *choices.soft_start_ohm > 0
                ? std::optional<SoftStart>(SoftStartOf(*choices.soft_start_ohm, softNeed))
                : std::nullopt;
    else if (out.soft_start.advised)
        out.soft_start.values = PickSoftStart(softNeed);

    out.fuse.chosen = choices.fuse_A.has_value();
    out.fuse.need_A = kFuseMargin * f.primary_rms_A;
    out.fuse.switch_on_i2t_A2s =
        out.soft_start.values ? f.inrush_primary_i2t_soft_A2s : f.inrush_primary_i2t_A2s;
    out.fuse.rating_A = choices.fuse_A ? *choices.fuse_A
                                       : PickFuse_A(f.primary_rms_A, out.fuse.switch_on_i2t_A2s)
                                             .value_or(kFuseRatings_A.back());
    out.fuse.melting = FuseNominalMeltingI2t(out.fuse.rating_A);
    // The check's figures of the fuse and the bridge are its own picks; with
    // the parts they are the parts'.
    out.check.figures.fuse_A = out.fuse.rating_A;
    out.check.figures.fuse_melting_i2t_A2s = out.fuse.melting.i2t_A2s;
    out.check.figures.bridge_ifsm_A = out.bridge.series->surge_A;

    out.check.warnings = PartsWarnings(out);
    out.status = CheckStatus::Completed;
    stage.Done();
    return out;
}

} // namespace ampsupply
