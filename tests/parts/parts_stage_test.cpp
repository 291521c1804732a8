// The parts stage over a table of designs across the ranges: every part it
// picks is the one its rule picks for the need the checks with the parts
// asked for (pick_rules_test.cpp shows that is the smallest row that covers
// it), and that need covers what the last check with the parts asks for.
// Then the replacements, and what follows from them.

#include "calc/supply_design.h"
#include "catalog/capacitors.h"
#include "catalog/transformers.h"
#include "parts/part_rows.h"
#include "parts/parts_stage.h"
#include "parts/parts_warnings.h"
#include "solved_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace ampsupply {
namespace {

// One row of the design table. The calculator fields go to SolvedDesign together with cf and
// usource, while mains voltage, frequency and load kind go to the check through ParametersOf.
struct Design {
    const char* name;
    ApplyFields fields;
    const char* usource; // empty: the suggested voltage
    const char* cf;
    double mains_V;
    double mains_Hz;
    LoadKind load;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const Design& c, std::ostream* os) {
    *os << c.name;
}

// Fields: Pout, channels, Zload, I0 mA, dUmin, Ip mA.
const Design kDesigns[] = {
    {"example1", ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000", 230, 50,
     LoadKind::Music},
    {"two_by_50W_8ohm", ApplyFields({"50", "2", "8", "100", "4", "0"}, 0, 0), "", "15000", 230, 50,
     LoadKind::Music},
    {"four_by_400W_4ohm", ApplyFields({"400", "4", "4", "200", "4", "0"}, 0, 0), "", "100000", 230,
     50, LoadKind::Music},
    {"small_10W_115V_60Hz", ApplyFields({"10", "1", "8", "50", "4", "0"}, 0, 0), "", "2200", 115,
     60, LoadKind::Sine},
    {"subwoofer_300W", ApplyFields({"300", "1", "4", "100", "4", "0"}, 1, 0), "", "33000", 230, 50,
     LoadKind::Sine},
};

// Only mains voltage, mains frequency and load are set; every other check parameter keeps its
// default.
CheckParameters ParametersOf(const Design& d) {
    CheckParameters p;
    p.mains_voltage_V = d.mains_V;
    p.mains_frequency_Hz = d.mains_Hz;
    p.load = d.load;
    return p;
}

class PartsStage : public testing::TestWithParam<Design> {};

TEST_P(PartsStage, EachPickIsItsRulesForTheNeedOfTheChecksWithTheParts) {
    const Design& c = GetParam();
    const TSupplyDesign design = SolvedDesign(c.fields, c.cf, c.usource);
    // The empty third argument gives no replacements, so every part here is the stage's own pick.
    const PartsOutcome out = PickParts(design, ParametersOf(c), {});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    ASSERT_TRUE(out.design_check);
    // The stage runs between one and four checks with the parts; a count outside that range fails
    // here.
    EXPECT_GE(out.part_checks, 1);
    EXPECT_LE(out.part_checks, 4);

    const TransformerPart& t = out.transformer;
    EXPECT_DOUBLE_EQ(t.need.design_VA, design.Ptrans);
    // The thermal need must cover both the design's own check and the last check with the parts. A
    // need taken only from an early check therefore fails when a later check asks for more.
    EXPECT_GE(t.need.thermal_VA, out.design_check->figures.transformer_thermal_VA);
    EXPECT_GE(t.need.thermal_VA, out.check.figures.transformer_thermal_VA);
    // When no size covers the need, the stage is expected to fall back to the largest toroid of
    // the table.
    EXPECT_EQ(t.rated_VA, PickTransformerVA(t.need).value_or(kToroidSizes.back().rated_VA));
    // The chosen secondary is the first one offered, which pick_rules_test shows is the one whose
    // no-load rail lies nearer the reference.
    EXPECT_EQ(t.secondary_V, OfferedSecondaries_V(t.rated_VA, t.need).front());
    EXPECT_DOUBLE_EQ(t.regulation_pct, ToroidRegulationPct(t.rated_VA));
    EXPECT_TRUE(t.in_table);

    // Each need at least what the last check with the parts asks for.
    const CapacitorNeed lastCap = CapacitorNeedOf(out.check, out.record);
    // The capacitance need is the design's CfReal as solved, not a figure from any check.
    EXPECT_DOUBLE_EQ(out.capacitor.need.total_uF, design.CfReal);
    EXPECT_GE(out.capacitor.need.voltage_V, lastCap.voltage_V);
    EXPECT_GE(out.capacitor.need.ripple_A, lastCap.ripple_A);
    const BridgeNeed lastBridge = BridgeNeedOf(out.check, out.record);
    EXPECT_GE(out.bridge.need.average_A, lastBridge.average_A);
    EXPECT_GE(out.bridge.need.reverse_V, lastBridge.reverse_V);
    EXPECT_GE(out.bridge.need.surge_A, lastBridge.surge_A);

    // The class and the can set are picked again from the stage's own need, and both must match
    // what the stage chose.
    const std::optional<double> klass = PickCapacitorClass_V(out.capacitor.need.voltage_V);
    ASSERT_TRUE(klass);
    EXPECT_EQ(out.capacitor.rated_V, *klass);
    const std::optional<CanSet> cans = PickCans(*klass, out.capacitor.need);
    ASSERT_TRUE(cans);
    EXPECT_EQ(out.capacitor.uF, cans->uF);
    EXPECT_EQ(out.capacitor.count, cans->count);
    EXPECT_TRUE(out.capacitor.in_table);

    if (const std::optional<BridgePick> bridge = PickBridge(out.bridge.need)) {
        EXPECT_EQ(out.bridge.series, bridge->series);
        EXPECT_EQ(out.bridge.vrrm_V, bridge->vrrm_V);
    } else { // beyond the table: its largest, and a warning says so
        EXPECT_EQ(out.bridge.series, &kBridgeSeries.back());
    }
    // The fuse rule gets the primary RMS current of the last check together with the switch-on I^2
    // t that the stage recorded.
    EXPECT_EQ(out.fuse.rating_A,
              PickFuse_A(out.check.figures.primary_rms_A, out.fuse.switch_on_i2t_A2s));
    // The check with the parts names the parts' fuse and bridge.
    EXPECT_EQ(out.check.figures.fuse_A, out.fuse.rating_A);
    EXPECT_EQ(out.check.figures.fuse_melting_i2t_A2s, out.fuse.melting.i2t_A2s);
    EXPECT_EQ(out.check.figures.bridge_ifsm_A, out.bridge.series->surge_A);
    // The switch-on I^2 t is the softened inrush figure when a soft start is fitted, and the bare
    // inrush figure otherwise.
    EXPECT_EQ(out.fuse.switch_on_i2t_A2s, out.soft_start.values
                                              ? out.check.figures.inrush_primary_i2t_soft_A2s
                                              : out.check.figures.inrush_primary_i2t_A2s);
    // A soft start is fitted exactly when the rated VA calls for one.
    EXPECT_EQ(out.soft_start.values.has_value(), SoftStartAdvised(t.rated_VA));

    // Only the parts' warnings remain: none of a part whose table covers it.
    for (const CheckWarning& w : out.check.warnings) {
        // A warning may remain only where the parts cannot cover it: a surge peak with a bridge
        // need beyond every series, or sine clipping. Any other code fails and prints its English
        // text.
        const bool beyond =
            (w.code == "surge_peak" && !PickBridge(out.bridge.need)) || w.code == "sine_clipping";
        EXPECT_TRUE(beyond) << w.code << ": " << TextOf(w, '.').en;
    }
}

TEST_P(PartsStage, TheCheckWithThePartsRunsOnACopyOfTheRecord) {
    const Design& c = GetParam();
    const TSupplyDesign design = SolvedDesign(c.fields, c.cf, c.usource);
    const PartsOutcome out = PickParts(design, ParametersOf(c), {});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    // The expected record is the solved design with just four fields replaced by the parts'
    // values; U2 becomes the transformer's no-load voltage.
    TSupplyDesign expected = design;
    expected.U2 = out.transformer.no_load_V;
    expected.Ptrans = out.transformer.rated_VA;
    expected.CfReal = out.capacitor.total_uF();
    expected.Ucap = out.capacitor.rated_V;
    std::vector<double> a, b;
    // Every field is gathered in ForEachField's order and compared as one list, so a change to any
    // other field of the record fails.
    ForEachField(out.record, [&a](const char*, double v) { a.push_back(v); });
    ForEachField(expected, [&b](const char*, double v) { b.push_back(v); });
    EXPECT_EQ(a, b);
    const CheckParameters& p = out.check.parameters;
    // The parts' regulation, the lower capacitor tolerance and the bridge's diode resistance feed
    // the check's parameters.
    EXPECT_EQ(p.regulation_pct, out.transformer.regulation_pct);
    EXPECT_DOUBLE_EQ(p.cap_tolerance_pct, -kCapacitorTolerance_pct);
    EXPECT_DOUBLE_EQ(p.diode_r_ohm, BridgeDiodeResistance_ohm(*out.bridge.series));
    // The circuit carries 0.8 of the fitted capacitance; for example, 10000 uF becomes 0.008 F.
    EXPECT_DOUBLE_EQ(out.check.circuit.capacitance_F, out.capacitor.total_uF() * 1e-6 * 0.8);
}

// Each instance is named after its row, so a failure reads as, for example,
// Designs/PartsStage.TheCheckWithThePartsRunsOnACopyOfTheRecord/example1.
INSTANTIATE_TEST_SUITE_P(Designs, PartsStage, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<Design>& info) {
                             return info.param.name;
                         });

// --- Replacements -----------------------------------------------------------

class Replaced : public testing::Test {
protected:
    // Example1 and its check are built once for the whole suite. Passing the same check_ to every
    // pick lets the stage reuse it instead of checking the design again.
    static void SetUpTestSuite() {
        design_ = new TSupplyDesign(Example1());
        check_ = std::make_shared<const CheckOutcome>(RunCheck(*design_, {}));
    }
    // Frees the design allocated in SetUpTestSuite and releases the suite's share of the check.
    static void TearDownTestSuite() {
        delete design_;
        check_.reset();
    }
    // Every pick uses default check parameters and the suite's shared check.
    static PartsOutcome Pick(const PartChoices& choices) {
        return PickParts(*design_, {}, choices, check_);
    }
    static TSupplyDesign* design_;
    static std::shared_ptr<const CheckOutcome> check_;
};
TSupplyDesign* Replaced::design_ = nullptr;
std::shared_ptr<const CheckOutcome> Replaced::check_;

TEST_F(Replaced, TheDesignsCheckIsTakenAsGiven) {
    const PartsOutcome out = Pick({});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    // The outcome holds the very check that was passed in, compared as a pointer, so the stage did
    // not run the design check again.
    EXPECT_EQ(out.design_check, check_);
    // With no choices, Example1 gets an 80 VA toroid with a 25 V secondary and 22 V as the other
    // offer, plus 50 V capacitors.
    EXPECT_EQ(out.transformer.rated_VA, 80);
    EXPECT_EQ(out.transformer.secondary_V, 25);
    EXPECT_EQ(out.transformer.offered_V, (std::vector<double>{25, 22}));
    EXPECT_EQ(out.capacitor.rated_V, 50);
}

// A higher secondary raises the capacitors' voltage: their class follows.
TEST_F(Replaced, TheCapacitorsFollowTheTransformer) {
    const PartsOutcome out = Pick({.transformer_secondary_V = 30});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_TRUE(out.transformer.secondary_chosen);
    // 50 / kCapacitorVoltageMargin is the highest voltage the 50 V class takes. A high-mains
    // voltage above it forces the 63 V class.
    EXPECT_GT(out.check.figures.cap_voltage_high_mains_V, 50 / kCapacitorVoltageMargin);
    EXPECT_EQ(out.capacitor.rated_V, 63);
    EXPECT_GT(out.check.figures.rail_mean_V, out.design_check->figures.rail_mean_V);
}

// The transformer in the drawer: not a row of the table, its regulation
// interpolated between the sizes around it.
TEST_F(Replaced, ATransformerOfNoRow) {
    // 100 VA is not a table size, so its regulation, expected between 10 and 11 %, comes from
    // interpolation. The record takes the given 100 VA as Ptrans.
    const PartsOutcome out = Pick({.transformer_VA = 100, .transformer_secondary_V = 24});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_FALSE(out.transformer.in_table);
    EXPECT_GT(out.transformer.regulation_pct, 10);
    EXPECT_LT(out.transformer.regulation_pct, 11);
    EXPECT_DOUBLE_EQ(out.record.Ptrans, 100);
    // shown[0] is the transformer, and its source text mentions that it was given.
    const std::vector<ShownPart> shown = ShownParts(out, '.');
    EXPECT_TRUE(shown[0].chosen);
    EXPECT_NE(shown[0].source.find("given"), std::string::npos);
}

TEST_F(Replaced, ASmallBridgeIsWarnedOf) {
    // The KBP2xx series is accepted, but its 2 A current limit is exceeded, so a bridge_current
    // warning carries that limit.
    const PartsOutcome out = Pick({.bridge = "KBP2xx"});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_EQ(out.bridge.series->name, "KBP2xx");
    const auto warned =
        std::find_if(out.check.warnings.begin(), out.check.warnings.end(),
                     [](const CheckWarning& w) { return w.code == "bridge_current"; });
    ASSERT_NE(warned, out.check.warnings.end());
    EXPECT_DOUBLE_EQ(warned->limit, 2);
    // shown[2] is the bridge entry: it is warned, and its verdict gives the series and rating.
    // shown[1] stays unwarned.
    const std::vector<ShownPart> shown = ShownParts(out, '.');
    EXPECT_TRUE(shown[2].warned);
    EXPECT_NE(Verdict(shown[2]).find("KBP2xx, 2 A"), std::string::npos);
    EXPECT_FALSE(shown[1].warned);
}

TEST_F(Replaced, AGivenCapacitorValueTakesAsManyCansAsItNeeds) {
    // Example1 asks for 10000 uF. Two 4700 uF cans give 9400 uF, which is too little, so three are
    // taken and CfReal becomes 14100 uF.
    const PartsOutcome out = Pick({.capacitor_uF = 4700});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_EQ(out.capacitor.count, 3);
    EXPECT_DOUBLE_EQ(out.record.CfReal, 3 * 4700);
    const std::string csv = PartsCsv(out);
    // The CSV starts with its header row and ends lines with CRLF. Quantity 6 counts three cans on
    // each of two rails.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "part,designator,value,quantity,source,verdict");
    EXPECT_NE(csv.find("\"4700 uF, 50 V, 3 per rail\",6,"), std::string::npos) << csv;
    // At 80 VA no soft start is advised, so it gets no line in the CSV.
    EXPECT_EQ(csv.find("Soft-start"), std::string::npos) << "none to buy";
}

TEST_F(Replaced, NoSoftStartAboveItsSizeIsWarnedOf) {
    // soft_start_ohm = 0 asks for no soft start. At 500 VA one is advised, so its absence is
    // warned of.
    const PartsOutcome out = Pick({.transformer_VA = 500, .soft_start_ohm = 0});
    ASSERT_EQ(out.status, CheckStatus::Completed) << out.error;
    EXPECT_FALSE(out.soft_start.values);
    EXPECT_TRUE(std::any_of(out.check.warnings.begin(), out.check.warnings.end(),
                            [](const CheckWarning& w) { return w.code == "soft_start"; }));
}

TEST_F(Replaced, AChoiceOutOfRangeFailsNamingIt) {
    // 100 A lies outside the fuse range, so the stage fails instead of picking, and its error
    // names the field.
    const PartsOutcome out = Pick({.fuse_A = 100});
    EXPECT_EQ(out.status, CheckStatus::Failed);
    EXPECT_NE(out.error.find("Mains fuse"), std::string::npos) << out.error;
}

TEST_F(Replaced, CancelledStopsTheStage) {
    // Cancelling before the call stops the stage, here with no design check to reuse.
    CheckControl control;
    control.cancel = true;
    const PartsOutcome out = PickParts(*design_, {}, {}, nullptr, &control);
    EXPECT_EQ(out.status, CheckStatus::Cancelled);
}

} // namespace
} // namespace ampsupply
