#pragma once

#include "calc/supply_design.h"
#include "catalog/fuses.h"
#include "part_choices.h"
#include "pick_rules.h"
#include "sim/check.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// From the design's numbers to parts a builder can buy, and the design
// checked with them. A stage like Apply and Calculate: it takes the solved
// record, the check's parameters and the user's choices, and returns data.
//
// The order, each part following from those before it:
//   1. the design's own check (the caller's when it has one);
//   2. the transformer, from the design and that check (pick_rules.h);
//   3. the capacitors and the bridge, first from that check with its figures
//      scaled to the transformer's no-load voltage;
//   then the check made with the parts (below), and the three picked again
//   from it until they no longer change (the transformer's size by the
//   thermal VA the parts' rails ask for), each need the largest that any of
//   those checks asked for (at most four checks with parts);
//   4. the fuse and the soft start, from the last check with the parts.
//
// The check with the parts is the supply check of a copy of the record, the
// calculator's own record and results untouched: U2 is the picked
// transformer's no-load voltage at the check's mains (pick_rules.h), Ptrans
// its rated VA, CfReal the cans of a rail, Ucap their rated voltage (so that
// the check's warnings hold the figures against the parts' ratings). Its
// parameters are the user's, except those that describe the parts: the
// transformer's regulation from the table (the winding resistance and the
// leakage then follow from it), the capacitance at the low end of the cans'
// tolerance (-20 %, the worst case for ripple and sag) with the ESR derived
// from it, and the bridge's forward line (BridgeDiodeResistance_ohm).
namespace ampsupply {

struct TransformerPart {
    double rated_VA = 0;
    double secondary_V = 0; // rated, at full load, each half-winding
    double regulation_pct = 0;
    double primary_V = 0; // 230 (series) or 115 (parallel)
    double no_load_V = 0; // each half-winding, at the check's mains
    bool va_chosen = false;
    bool secondary_chosen = false;
    bool in_table = false;         // a size and a secondary of the table
    TransformerNeed need;          // what the size covers
    std::vector<double> offered_V; // the secondaries offered at this size, the pick first
};

struct CapacitorPart {
    double uF = 0; // one can
    double rated_V = 0;
    int count = 0; // per rail
    double ripple_each_A = 0;
    bool uF_chosen = false;
    bool V_chosen = false;
    bool count_chosen = false;
    bool in_table = false; // a class and value the table offers
    CapacitorNeed need;

    double total_uF() const { return uF * count; }
    double ripple_total_A() const { return ripple_each_A * count; }
};

struct BridgePart {
    const BridgeSeries* series = nullptr;
    double vrrm_V = 0;
    bool series_chosen = false;
    bool V_chosen = false;
    BridgeNeed need;
};

struct FusePart {
    double rating_A = 0;
    FuseMelting melting{};
    bool chosen = false;
    double need_A = 0; // kFuseMargin x the primary RMS current
    // The switch-on's I^2 t it must hold (the check's figures with the
    // parts): without a soft start where the parts have none, else the
    // check's soft-start figure (its resistor by the same 3 x rule).
    double switch_on_i2t_A2s = 0;
};

struct SoftStartPart {
    std::optional<SoftStart> values; // none: no soft start
    bool advised = false;            // the transformer is above the size that asks for one
    bool chosen = false;
};

struct PartsOutcome {
    CheckStatus status = CheckStatus::Failed;
    std::string error; // when Failed: English / Russian, naming the cause

    std::shared_ptr<const CheckOutcome> design_check; // the design's own
    TSupplyDesign record{};                           // the copy the parts were checked on
    CheckOutcome check;                               // the check with the parts

    TransformerPart transformer;
    CapacitorPart capacitor;
    BridgePart bridge;
    FusePart fuse;
    SoftStartPart soft_start;

    int part_checks = 0; // checks made with parts
};

// The stage. design_check: the design's check under these parameters when
// the caller has it (else it is made here). Cancelled and Failed as the
// check's; a choice out of range fails with its field named. control's
// progress runs once from 0 to 1 over the whole stage.
PartsOutcome PickParts(const TSupplyDesign& design, const CheckParameters& params,
                       const PartChoices& choices,
                       std::shared_ptr<const CheckOutcome> design_check = nullptr,
                       CheckControl* control = nullptr);

// The record and the parameters the check with these parts runs on.
TSupplyDesign PartsRecord(const TSupplyDesign& design, const TransformerPart& transformer,
                          const CapacitorPart& capacitor);
CheckParameters PartsParameters(const CheckParameters& params, const TransformerPart& transformer,
                                const BridgePart& bridge);

// What the parts must cover by the figures of a check (with or without them):
// the needs of the rules of pick_rules.h, margins included.
CapacitorNeed CapacitorNeedOf(const CheckOutcome& check, const TSupplyDesign& design);
BridgeNeed BridgeNeedOf(const CheckOutcome& check, const TSupplyDesign& design);

} // namespace ampsupply
