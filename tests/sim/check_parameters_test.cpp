/*
 * Tests how one field's text becomes a checked number and how whole parameter sets are built from
 * those numbers. ParseCheckParameter parses a single text with a chosen decimal mark, and its
 * errors are checked against the captions in the table row that RowOf returns. The row table is
 * also held to its own rules: each option matches its JSON key, ranges are ordered, and the
 * defaults are accepted. ParametersFromTexts and ParametersFromValues lay results over a base and
 * collect every refusal. Load kinds are looked up by their table names.
 */
#include "sim/check_parameters.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace ampsupply {
namespace {

// One text typed into one field: a set value means the parse must give exactly that number,
// otherwise the error must contain errorPart.
struct ParseCase {
    const char* name;
    CheckParameter parameter;
    const char* text;
    char separator;
    std::optional<double> value; // nullopt: an error is expected
    const char* errorPart;       // what the error must say
};

// Names the case in test listings.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseParameter : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseParameter, GivesValueOrNamedError) {
    const ParseCase& c = GetParam();
    // The separator is the only decimal mark accepted: in mains_point_when_comma, "120.5" under
    // ',' is refused as not a number.
    const ParsedValue parsed = ParseCheckParameter(c.parameter, c.text, c.separator);
    if (c.value) {
        ASSERT_TRUE(parsed.value) << parsed.error;
        EXPECT_DOUBLE_EQ(*parsed.value, *c.value);
        EXPECT_TRUE(parsed.error.empty());
        return;
    }
    EXPECT_FALSE(parsed.value);
    // The captions come from the same table row that RowOf returns, so the error is checked
    // against the field's own names.
    const CheckParameterRow& row = RowOf(c.parameter);
    // Every error names the field in both languages and says what is accepted.
    EXPECT_NE(parsed.error.find(row.caption_en), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find(row.caption_ru), std::string::npos) << parsed.error;
    EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
}

using CP = CheckParameter;
// The cases show that range ends are inclusive: "100" and leakage "0.1" pass, while "99.9" and
// "0.099" fail. Texts like "inf", "nan", "1e400", "0x10" and "1e" count as not numbers, not as out
// of range.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseParameter,
    testing::Values(
        ParseCase{"mains_plain", CP::MainsVoltage, "230", '.', 230, ""},
        ParseCase{"mains_blanks", CP::MainsVoltage, "  120.5 ", '.', 120.5, ""},
        ParseCase{"mains_comma", CP::MainsVoltage, "120,5", ',', 120.5, ""},
        ParseCase{"mains_point_when_comma", CP::MainsVoltage, "120.5", ',', std::nullopt,
                  "not a number"},
        ParseCase{"mains_low_end", CP::MainsVoltage, "100", '.', 100, ""},
        ParseCase{"mains_below", CP::MainsVoltage, "99.9", '.', std::nullopt, "100 to 250"},
        ParseCase{"mains_above", CP::MainsVoltage, "250.01", '.', std::nullopt, "100 to 250"},
        ParseCase{"frequency_60", CP::MainsFrequency, "60", '.', 60, ""},
        ParseCase{"frequency_55", CP::MainsFrequency, "55", '.', std::nullopt, "50 or 60"},
        ParseCase{"tolerance_exponent", CP::MainsTolerance, "1e1", '.', 10, ""},
        ParseCase{"cap_tolerance_negative", CP::CapTolerance, "-20", '.', -20, ""},
        ParseCase{"esr_zero", CP::Esr, "0", '.', 0, ""},
        ParseCase{"esr_negative", CP::Esr, "-0.01", '.', std::nullopt, "0 to 10"},
        ParseCase{"empty", CP::Regulation, "", '.', std::nullopt, "not a number"},
        ParseCase{"letters", CP::DiodeVf, "abc", '.', std::nullopt, "not a number"},
        ParseCase{"hex", CP::Leakage, "0x10", '.', std::nullopt, "not a number"},
        ParseCase{"leakage_low_end", CP::Leakage, "0.1", '.', 0.1, ""},
        ParseCase{"leakage_below", CP::Leakage, "0.099", '.', std::nullopt, "0.1 to 1e+06"},
        ParseCase{"infinity", CP::BurstPeriod, "inf", '.', std::nullopt, "not a number"},
        ParseCase{"nan", CP::SignalFrequency, "nan", '.', std::nullopt, "not a number"},
        ParseCase{"overflow", CP::LoadResistance, "1e400", '.', std::nullopt, "not a number"},
        ParseCase{"two_signs", CP::DiodeR, "--1", '.', std::nullopt, "not a number"},
        ParseCase{"dangling_exponent", CP::WindingResistance, "1e", '.', std::nullopt,
                  "not a number"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(CheckParameterTable, NamesFollowOneRuleAndDefaultsAreAccepted) {
    for (const CheckParameterRow& row : CheckParameterRows()) {
        // Drops the option's first two characters and turns each '-' into '_'; the result must
        // equal the row's JSON key.
        std::string key(row.option.substr(2));
        for (char& c : key)
            if (c == '-')
                c = '_';
        EXPECT_EQ(key, row.json_key);
        // Compares addresses, so RowOf must hand back the table's own row for that parameter.
        EXPECT_EQ(&RowOf(row.parameter), &row);
        // Each row sets exactly one of value and optional_value.
        EXPECT_TRUE((row.value == nullptr) != (row.optional_value == nullptr)) << row.json_key;
        EXPECT_LT(row.min, row.max) << row.json_key;
    }
    // An empty string from CheckRanges means every field passed.
    EXPECT_EQ(CheckRanges(CheckParameters{}), "");
}

TEST(CheckParameterTable, RangeCheckNamesTheFirstBadField) {
    CheckParameters p;
    p.leakage_uH = 0.01;
    p.burst_period_s = 20;
    // Both leakage and burst period are out of range here, yet the error names leakage; once
    // leakage is cleared, burst period is named.
    const std::string error = CheckRanges(p);
    EXPECT_NE(error.find("Leakage inductance, uH"), std::string::npos) << error;
    p.leakage_uH.reset();
    EXPECT_NE(CheckRanges(p).find("Burst period, s"), std::string::npos);
}

// The front ends' texts over a base (a design file's parameters): a text
// not given keeps the base, an emptied derived field returns to the design
// unless the caller refuses blanks, and every refusal is named in order.
TEST(ParametersFromTexts, OverTheBaseWithEveryRefusal) {
    CheckParameters base;
    base.mains_voltage_V = 240;
    base.esr_ohm = 0.05;
    ParameterTexts texts;
    // A text of blanks counts as emptied, so it clears the base's 0.05 instead of keeping it.
    texts[static_cast<std::size_t>(CheckParameter::Esr)] = " ";
    texts[static_cast<std::size_t>(CheckParameter::DiodeVf)] = "0,7";

    ParsedParameters derived = ParametersFromTexts(texts, ',', base);
    EXPECT_TRUE(derived.errors.empty());
    // Mains voltage was given no text, so it keeps the base's 240.
    EXPECT_EQ(derived.parameters.mains_voltage_V, 240);
    EXPECT_FALSE(derived.parameters.esr_ohm);
    EXPECT_EQ(derived.parameters.diode_vf_V, 0.7);

    texts[static_cast<std::size_t>(CheckParameter::BurstPeriod)] = "20";
    texts[static_cast<std::size_t>(CheckParameter::MainsVoltage)] = "";
    // Under BlankText::Refused, the empty mains text and the blank ESR text become errors instead
    // of clearing their fields.
    const ParsedParameters refused = ParametersFromTexts(texts, ',', base, BlankText::Refused);
    // The three refusals come in parameter order, not in the order the texts were set: mains was
    // set after burst period but is reported first.
    ASSERT_EQ(refused.errors.size(), 3u);
    EXPECT_EQ(refused.errors[0].parameter, CheckParameter::MainsVoltage);
    EXPECT_EQ(refused.errors[1].parameter, CheckParameter::Esr);
    EXPECT_EQ(refused.errors[2].parameter, CheckParameter::BurstPeriod);
    // An out-of-range text yields the same message as RangeError with that value and separator.
    EXPECT_EQ(refused.errors[2].text, RangeError(CheckParameter::BurstPeriod, 20, ','));
}

TEST(ParametersFromValues, RangeCheckedOverTheBase) {
    std::array<std::optional<double>, CheckParameterCount> values;
    values[static_cast<std::size_t>(CheckParameter::Leakage)] = 0.01;
    values[static_cast<std::size_t>(CheckParameter::SignalFrequency)] = 50;
    // With no base given, the out-of-range leakage of 0.01 is left unset and reported, while the
    // valid signal frequency is still taken.
    const ParsedParameters parsed = ParametersFromValues(values);
    EXPECT_EQ(parsed.parameters.signal_frequency_Hz, 50);
    EXPECT_FALSE(parsed.parameters.leakage_uH);
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_NE(parsed.errors[0].text.find("Leakage inductance, uH"), std::string::npos);
}

TEST(ParameterCharacters, TheSeparatorOnly) {
    EXPECT_TRUE(IsParameterCharacter(U',', ','));
    EXPECT_FALSE(IsParameterCharacter(U'.', ','));
    // 'E' is accepted for an exponent, while the Cyrillic 'х' is refused.
    EXPECT_TRUE(IsParameterCharacter(U'E', '.'));
    EXPECT_FALSE(IsParameterCharacter(U'х', '.'));
}

TEST(LoadKinds, ParseByName) {
    for (const LoadKindRow& row : LoadKindRows()) {
        const ParsedLoadKind parsed = ParseLoadKind(row.name);
        ASSERT_TRUE(parsed.kind);
        EXPECT_EQ(*parsed.kind, row.kind);
        EXPECT_EQ(&RowOf(row.kind), &row);
    }
    const ParsedLoadKind bad = ParseLoadKind("square");
    EXPECT_FALSE(bad.kind);
    // An unknown name's error lists every accepted name in table order.
    EXPECT_NE(bad.error.find("sine, music, resistive, ihf-burst, eighth-power"), std::string::npos)
        << bad.error;
}

} // namespace
} // namespace ampsupply
