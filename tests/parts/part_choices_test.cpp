// The user's choices: typed texts, their ranges and the bridge's names, and
// the values a design file keeps, both ways.

#include "parts/part_choices.h"

#include <gtest/gtest.h>

namespace ampsupply {
namespace {

// Each given pair fills the slot indexed by its PartChoice's numeric value. Every slot not named
// stays as a default-constructed PartChoiceTexts leaves it, so a test states only the texts it
// cares about.
PartChoiceTexts Texts(std::initializer_list<std::pair<PartChoice, const char*>> given) {
    PartChoiceTexts texts;
    for (const auto& [choice, text] : given)
        texts[static_cast<std::size_t>(choice)] = text;
    return texts;
}

TEST(PartChoices, TextsTakeTheSeparatorAndTheBridgeInAnyCase) {
    // With ',' as the separator, "27,5" reads as 27.5 and must come back out of ChoiceText as
    // "27,5". " 100 " shows that blanks around a number are dropped, and "kbpc25XX" shows that the
    // bridge name is matched in any case and stored as the series spells it.
    const ParsedChoices parsed = ChoicesFromTexts(Texts({{PartChoice::TransformerVA, " 100 "},
                                                         {PartChoice::TransformerSecondary, "27,5"},
                                                         {PartChoice::Bridge, "kbpc25XX"},
                                                         {PartChoice::CapacitorCount, "3"}}),
                                                  ',');
    // The streamed errors.front() is evaluated only when the assertion fails, which is exactly
    // when errors is not empty.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().text;
    EXPECT_EQ(parsed.choices.transformer_VA, 100);
    EXPECT_EQ(parsed.choices.transformer_secondary_V, 27.5);
    EXPECT_EQ(parsed.choices.bridge, "KBPC25xx");
    EXPECT_EQ(parsed.choices.capacitor_count, 3);
    EXPECT_EQ(ChoiceText(parsed.choices, PartChoice::TransformerSecondary, ','), "27,5");
    EXPECT_EQ(ChoiceText(parsed.choices, PartChoice::Fuse, ','), "");
}

TEST(PartChoices, BlankLeavesThePickAndRefusalsNameTheField) {
    PartChoices base;
    base.fuse_A = 2;
    // The base already holds a 2 A fuse, yet a text of only blanks leaves fuse_A unset, so a blank
    // field clears an earlier value.
    const ParsedChoices blank = ChoicesFromTexts(Texts({{PartChoice::Fuse, "  "}}), '.', base);
    EXPECT_TRUE(blank.errors.empty());
    EXPECT_FALSE(blank.choices.fuse_A);

    // The errors are expected as transformer rating, capacitance, count, bridge, which is not the
    // order the texts are listed here. 0.5 VA falls below the range of 1 to 10000 VA.
    const ParsedChoices refused = ChoicesFromTexts(Texts({{PartChoice::TransformerVA, "0.5"},
                                                          {PartChoice::CapacitorCount, "2.5"},
                                                          {PartChoice::Bridge, "KBU8"},
                                                          {PartChoice::CapacitorUF, "lots"}}),
                                                   '.');
    ASSERT_EQ(refused.errors.size(), 4u);
    EXPECT_NE(refused.errors[0].text.find("Transformer rating, VA"), std::string::npos);
    EXPECT_NE(refused.errors[0].text.find("1 to 10000 VA"), std::string::npos);
    EXPECT_EQ(refused.errors[1].choice, PartChoice::CapacitorUF);
    EXPECT_NE(refused.errors[1].text.find("not a number"), std::string::npos);
    EXPECT_NE(refused.errors[2].text.find("whole"), std::string::npos);
    EXPECT_NE(refused.errors[3].text.find("KBPC35xx"), std::string::npos) << "names the series";
}

TEST(PartChoices, FileValuesBothWaysAndUnknownKeysIgnored) {
    PartChoices choices;
    choices.transformer_VA = 120;
    choices.capacitor_V = 63;
    choices.bridge = "GBU8x";
    choices.soft_start_ohm = 0;
    // Only the four choices that were set become file values, soft_start_ohm = 0 among them, and
    // the bridge name is written in lower case.
    std::map<std::string, PartValue> values = PartValuesOf(choices);
    EXPECT_EQ(std::get<std::string>(values.at("bridge")), "gbu8x");
    EXPECT_EQ(values.size(), 4u);
    // A key the reader does not know is skipped without error, and the round trip still compares
    // equal to the original choices.
    values["a_newer_choice"] = 5.0;
    const ChoicesFromFile read = PartChoicesOf(values);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.choices, choices);
}

TEST(PartChoices, FileValuesOutOfRangeOrOfTheWrongKindAreRefused) {
    // A refusal names its key with a "parts." prefix. Text where a number belongs, a number where
    // a series name belongs, and a capacitor count of 33 are each refused; the last gives a
    // message citing 32.
    EXPECT_NE(PartChoicesOf({{"fuse_a", 100.0}}).error.find("\"parts.fuse_a\""), std::string::npos);
    EXPECT_NE(PartChoicesOf({{"capacitor_uf", std::string("big")}}).error.find("must be a number"),
              std::string::npos);
    EXPECT_NE(PartChoicesOf({{"bridge", 35.0}}).error.find("not a series"), std::string::npos);
    EXPECT_NE(ChoicesError(PartChoices{.capacitor_count = 33}).find("32"), std::string::npos);
}

} // namespace
} // namespace ampsupply
