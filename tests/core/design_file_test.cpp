// Design files: what is written, what is read back, and every reason a file
// is refused.

#include "catalog/bridges.h"
#include "design/check_values.h"
#include "design/design_file.h"
#include "design/design_json.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace ampsupply;

namespace fs = std::filesystem;

namespace {

// The name handed to the reader and writer in the in-memory tests; every expected message begins
// with it, so a refusal reports whatever name the caller gives, not a path it found itself.
const std::string File = "amp.ampsupply";

// Builds the first worked example as a document: the amplifier's texts, then the real source
// voltage and Cf texts written over their fields, and the two combo box rows as the purpose and
// signal rows. Its saved bytes must equal the golden file.
DesignDocument Example1Design() {
    const test::ExampleDesign example = test::Example1();
    DesignDocument design;
    design.texts = example.amplifier.texts;
    design.texts[IndexOf(Field::UsourceReal)] = example.usource;
    design.texts[IndexOf(Field::CfReal)] = example.cf;
    design.purposeRow = example.amplifier.ComboBox1;
    design.signalRow = example.amplifier.ComboBox2;
    return design;
}

// Clears every text and sets both rows to -1, the "no row" case. This differs from a default
// document, whose dUmin text is "4" and purpose row 0, so the round trip also shows that empties
// are not replaced by defaults.
DesignDocument EmptyDesign() {
    DesignDocument design;
    design.texts = {};
    design.purposeRow = -1;
    design.signalRow = -1;
    return design;
}

// Check values of both kinds, numbers and a word; 230 V lies inside the accepted 100 to 250, so
// this design reads back without a range refusal.
DesignDocument WithCheck() {
    DesignDocument design = Example1Design();
    design.check = {{"mains_voltage", 230.0}, {"diode_r_ohm", 0.017}, {"load", "music"}};
    return design;
}

// The switch-on's parameters, all optional keys of format 1.
DesignDocument WithSwitchOn() {
    DesignDocument design = WithCheck();
    // insert adds only absent keys; none of these seven is in WithCheck, so all are added and the
    // earlier three stay.
    design.check.insert({{"mains_impedance", 0.8},
                         {"no_load_current", 3.5},
                         {"saturation_knee", 118.0},
                         {"air_core", 0.2},
                         {"remanence", 60.0},
                         {"soft_start_resistance", 47.0},
                         {"soft_start_delay", 250.0}});
    return design;
}

// The parts' choices kept beside the check's parameters: a transformer of no
// row of the table, the bridge by its series' name.
DesignDocument WithParts() {
    DesignDocument design = WithCheck();
    // Inserted with transformer_va first, yet the saved file is expected to start the parts object
    // with "bridge", so the writer orders the keys itself instead of keeping this order.
    design.parts = {{"transformer_va", 100.0},
                    {"transformer_secondary", 24.0},
                    {"capacitor_count", 2.0},
                    {"bridge", "kbpc25xx"},
                    {"soft_start_ohm", 0.0}};
    return design;
}

// The refusal's message, or "" when the bytes were read.
std::string Refusal(const std::string& bytes) {
    // Only DesignError is caught; any other exception leaves the helper and fails the test that
    // called it.
    try {
        ParseDesign(bytes, File);
    } catch (const DesignError& e) {
        return e.what();
    }
    return "";
}

// Joins the table's series names with ", " in table order, with no separator before the first, so
// the expected bridge refusal follows the table when a series is added or removed.
std::string SeriesNames() {
    std::string names;
    for (const BridgeSeries& series : kBridgeSeries)
        names += (names.empty() ? "" : ", ") + std::string(series.name);
    return names;
}

} // namespace

TEST(DesignJson, Example1IsWrittenInTheFileFormat) {
    // A byte-for-byte comparison: any change to indentation, key order or number formatting in the
    // writer breaks it until the golden file is changed too.
    EXPECT_EQ(DesignJson(Example1Design(), File), test::ReadFile(GOLDEN_DIR "/example1.ampsupply"));
}

// The name serves both as gtest's parameter name and as the printed value, so a failure shows
// "switch_on" rather than a dump of the document.
struct RoundTripCase {
    const char* name;
    DesignDocument design;
};
// Found by gtest through argument-dependent lookup, since it is declared beside RoundTripCase.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class DesignRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Two separate claims: reading a saved file loses or changes nothing, and saving what was read
// gives the same bytes again, so the writer's output is stable.
TEST_P(DesignRoundTrip, SaveOpenSaveGivesTheSameBytes) {
    const DesignDocument& design = GetParam().design;
    const std::string saved = DesignJson(design, File);
    const DesignDocument opened = ParseDesign(saved, File);
    EXPECT_EQ(opened, design);
    EXPECT_EQ(DesignJson(opened, File), saved);
}

// The names become part of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Designs, DesignRoundTrip,
                         testing::Values(RoundTripCase{"example1", Example1Design()},
                                         RoundTripCase{"empty_fields_no_rows", EmptyDesign()},
                                         RoundTripCase{"check_parameters", WithCheck()},
                                         RoundTripCase{"switch_on", WithSwitchOn()},
                                         RoundTripCase{"part_choices", WithParts()}),
                         [](const auto& info) { return std::string(info.param.name); });

// "colour" is a number yet not refused, while a number for "pout" is refused below; unknown keys,
// in "fields" or at the top, are dropped before any type check.
TEST(DesignJson, MissingKeysAreAFreshWindowsAndUnknownKeysAreIgnored) {
    const DesignDocument design =
        ParseDesign(R"({"format": 1, "fields": {"pout": "100", "colour": 3}, "note": "x"})", File);
    DesignDocument expected;
    expected.texts[IndexOf(Field::Pout)] = "100";
    EXPECT_EQ(design, expected);
    // Pins the fresh defaults that a missing key falls back to: dUmin "4" and purpose row 0.
    EXPECT_EQ(expected.texts[IndexOf(Field::dUmin)], "4");
    EXPECT_EQ(expected.purposeRow, 0);
}

// A file without "parts" still reads and writes as format 1 with every part
// picked; one with them is format 1 too, and an older reader ignores them.
// The switch-on's values read back as parameters, and one out of its range
// refused with the file and the field named.
TEST(DesignJson, SwitchOnValuesAreReadAndRangeChecked) {
    // The switch-on values go through the writer and the reader before conversion, so the test
    // covers the file form, not the in-memory map.
    const DesignDocument design = ParseDesign(DesignJson(WithSwitchOn(), File), File);
    EXPECT_NE(DesignJson(design, File).find("\"format\": 1"), std::string::npos);
    // Turns the loose map into typed parameters; the units show in the member names, so 60 is a
    // percentage, 47 ohms and 250 milliseconds.
    const CheckParameters p = CheckParametersOf(design.check, File);
    EXPECT_EQ(p.remanence_pct, 60);
    EXPECT_EQ(p.soft_start_resistance_ohm, 47);
    EXPECT_EQ(p.soft_start_delay_ms, 250);
    // Each value lies just outside its range (a negative resistance, zero current, 150 %), paired
    // with the label the message must name.
    const struct {
        const char* key;
        double value;
        const char* field;
    } cases[] = {
        {"mains_impedance", -0.1, "Mains source resistance"},
        {"no_load_current", 0, "No-load current"},
        {"saturation_knee", 50, "Core saturation knee"},
        {"air_core", 0, "Saturated inductance"},
        {"remanence", 150, "Remanent flux"},
        {"soft_start_resistance", 1e6, "Soft-start resistor"},
        {"soft_start_delay", 99999, "Soft-start bypass delay"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case, so exactly one value is out of range and a refusal can only come
        // from that key.
        std::map<std::string, CheckValue> values = design.check;
        values[c.key] = c.value;
        try {
            CheckParametersOf(values, File);
            // ADD_FAILURE rather than FAIL, so an accepted value is reported and the remaining
            // cases still run.
            ADD_FAILURE() << c.key << " accepted";
        } catch (const DesignError& e) {
            const std::string message = e.what();
            // rfind with position 0 matches only at the start, so this checks that the message
            // opens with the file name and ": ".
            EXPECT_EQ(message.rfind(File + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find("out of range"), std::string::npos) << message;
        }
    }
}

TEST(DesignJson, PartChoicesAreAnOptionalObjectOfFormatOne) {
    // A design without part choices writes no "parts" key at all, not an empty object.
    EXPECT_EQ(DesignJson(Example1Design(), File).find("\"parts\""), std::string::npos);
    const std::string saved = DesignJson(WithParts(), File);
    EXPECT_TRUE(saved.starts_with("{\n  \"format\": 1,")) << saved;
    EXPECT_NE(saved.find("\"parts\": {\n    \"bridge\": \"kbpc25xx\",\n"), std::string::npos)
        << saved;
    // Unlike unknown fields, an unknown key inside "parts" is kept, so a later program's choice
    // survives reading here.
    EXPECT_TRUE(
        ParseDesign(R"({"format": 1, "parts": {"a_newer_choice": 3}})", File).parts.size() == 1);
}

// Spaces, a plus sign, a comma separator, an exponent, a minus and a text of the longest accepted
// length must all be kept exactly as typed, not normalised into numbers.
TEST(DesignJson, NumberTextsOfBothSeparatorsAreKept) {
    DesignDocument design;
    design.texts[IndexOf(Field::Pout)] = " +1,5E2 ";
    design.texts[IndexOf(Field::Zload)] = "-4.0e-1";
    design.texts[IndexOf(Field::CfReal)] = std::string(MaxFieldTextLength, '9');
    EXPECT_EQ(ParseDesign(DesignJson(design, File), File), design);
}

struct RefusalCase {
    const char* name;
    std::string bytes;
    std::string message;
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class DesignRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(DesignRefusal, NamesTheFileAndTheReason) {
    EXPECT_EQ(Refusal(GetParam().bytes), GetParam().message);
}

// The wording of the field text rule, shared by the reader's refusals and the writer's.
const std::string Rule = std::string(FieldTextRule);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reasons, DesignRefusal, testing::Values(
    RefusalCase{"not_json", "{\n\"format\": 1,\n  x",
                File + ": not a design file (JSON error at line 3, column 3)"},
    RefusalCase{"broken_utf8", "{\"format\": 1, \"fields\": {\"pout\": \"\xC3\"}}",
                File + ": not a design file (JSON error at line 1, column 36)"},
    RefusalCase{"number_out_of_range", R"({"format": 1, "check": {"x": 1e400}})",
                File + ": not a design file (a number out of range)"},
    RefusalCase{"larger_than_1_MiB",
                R"({"format": 1})" + std::string(MaxDesignFileBytes, ' '),
                File + " is larger than 1 MiB"},
    RefusalCase{"not_an_object", "[1]", File + ": not a design file (no JSON object)"},
    RefusalCase{"no_format", R"({"fields": {}})", File + ": not a design file (no \"format\")"},
    RefusalCase{"newer_format", R"({"format": 2})",
                File + " was written by a newer AmpSupply (format 2); this one reads format 1"},
        RefusalCase{"format_not_whole", R"({"format": "1"})",
                File + ": \"format\" must be a whole number from 1 up"},
    RefusalCase{"format_zero", R"({"format": 0})",
                File + ": \"format\" must be a whole number from 1 up"},
    RefusalCase{"check_key_one_too_long",
                R"({"format": 1, "check": {")" + std::string(MaxCheckNameLength + 1, 'k') + R"(": 1}})",
                File + ": a key of \"check\" must have " + std::string(CheckNameRule)},
    RefusalCase{"fields_not_an_object", R"({"format": 1, "fields": ["100"]})",
                File + ": \"fields\" must be an object"},
    RefusalCase{"field_not_a_text", R"({"format": 1, "fields": {"pout": 100}})",
                File + ": \"fields.pout\" must be a text"},
    RefusalCase{"field_with_a_letter", R"({"format": 1, "fields": {"zload": "4x"}})",
                File + ": \"fields.zload\" must be a number text of " + Rule},
    RefusalCase{"field_too_long",
                R"({"format": 1, "fields": {"cf": ")" + std::string(65, '1') + "\"}}",
                File + ": \"fields.cf\" must be a number text of " + Rule},
    RefusalCase{"unknown_row", R"({"format": 1, "signal": "polka"})",
                File + ": \"signal\" must be one of \"common\", \"dj\", \"pop\", \"jazz\", "
                       "\"rock\", \"metal\", \"classical\", \"cinema\" or null"},
    RefusalCase{"row_by_number", R"({"format": 1, "purpose": 1})",
                File + ": \"purpose\" must be one of \"wide\", \"subwoofer\" or null"},
    RefusalCase{"check_not_an_object", R"({"format": 1, "check": 230})",
                File + ": \"check\" must be an object"},
    RefusalCase{"check_key_a_path", R"({"format": 1, "check": {"../x": 1}})",
                File + ": a key of \"check\" must have " + std::string(CheckNameRule)},
    RefusalCase{"check_value_a_command", R"({"format": 1, "check": {"load": "rm -rf /"}})",
                File + ": \"check.load\" must be a number or a word of " +
                    std::string(CheckNameRule)},
    RefusalCase{"check_value_out_of_range", R"({"format": 1, "check": {"mains_voltage": 300}})",
                File + ": Mains voltage, V / Напряжение сети, В: 300 is out of range / вне "
                       "диапазона; accepted: 100 to 250 / допустимо: от 100 до 250"},
    RefusalCase{"check_value_a_word", R"({"format": 1, "check": {"esr": "low"}})",
                File + ": \"check.esr\" must be a number"},
    RefusalCase{"duplicate_field", R"({"format": 1, "fields": {"pout": "100", "pout": "200"}})",
                File + ": \"fields.pout\" stands twice; a design file names each key once"},
    RefusalCase{"duplicate_object", R"({"format": 1, "fields": {}, "check": {}, "fields": {}})",
                File + ": \"fields\" stands twice; a design file names each key once"},
    RefusalCase{"duplicate_in_an_array", R"({"format": 1, "x": [{"a": 1}, {"a": 1, "a": 2}]})",
                File + ": \"x[].a\" stands twice; a design file names each key once"},
    RefusalCase{"parts_not_an_object", R"({"format": 1, "parts": [1]})",
                File + ": \"parts\" must be an object"},
    RefusalCase{"parts_value_out_of_range", R"({"format": 1, "parts": {"fuse_a": 100}})",
                File + ": \"parts.fuse_a\": Mains fuse, slow-blow (T), A / Сетевой "
                       "предохранитель, инерционный (T), А: 100 is out of range / вне диапазона; "
                       "accepted: 0.05 to 32 A / допустимо: от 0.05 до 32 A"},
    RefusalCase{"parts_bridge_of_no_series", R"({"format": 1, "parts": {"bridge": "kbu8"}})",
                File + ": \"parts.bridge\": Bridge rectifier series / Серия диодного моста: "
                       "'kbu8' is not a series of the table / не серия из таблицы; accepted / "
                       "допустимо: " + SeriesNames()},
    RefusalCase{"parts_count_a_word", R"({"format": 1, "parts": {"capacitor_count": "two"}})",
                File + ": \"parts.capacitor_count\": Capacitors in parallel per rail / "
                       "Конденсаторов параллельно на плечо must be a number; accepted: 1 to 32, "
                       "whole / допустимо: от 1 до 32, целое"},
    RefusalCase{"check_load_a_number", R"({"format": 1, "check": {"load": 5}})",
                File + ": \"check.load\" must be the name of a load kind (sine, music, "
                       "resistive, ihf-burst, eighth-power), not a number"},
    RefusalCase{"check_load_unknown", R"({"format": 1, "check": {"load": "pink"}})",
                File + ": \"check.load\": Load / Нагрузка: 'pink' is not a load kind / не вид "
                       "нагрузки; accepted / допустимо: sine, music, resistive, ihf-burst, "
                       "eighth-power"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The ends of the limits are accepted: a file of exactly 1 MiB, a check key
// of the longest length.
TEST(DesignJson, TheEndsOfItsLimitsAreAccepted) {
    const std::string head = R"({"format": 1})";
    // A file of exactly MaxDesignFileBytes is read, while the refusal case is head.size() bytes
    // past it; together they fix the limit as inclusive.
    EXPECT_EQ(Refusal(head + std::string(MaxDesignFileBytes - head.size(), ' ')), "");
    // The longest key is accepted, and a key one letter longer is refused in the list above.
    const std::string key(MaxCheckNameLength, 'k');
    const DesignDocument design =
        ParseDesign(R"({"format": 1, "check": {")" + key + R"(": 1}})", File);
    EXPECT_EQ(design.check.count(key), 1u);
}

TEST(DesignJson, WritingRefusesATextThatCouldNotBeReadBack) {
    // A paste reaches a field unfiltered; the file must not keep what it
    // would then refuse.
    DesignDocument design = Example1Design();
    // A hexadecimal text is not a number text of the rule, so writing refuses it, naming the
    // field's label and its key i0, rather than producing a file the reader would then refuse.
    design.texts[IndexOf(Field::I0)] = "0x1A";
    try {
        DesignJson(design, File);
        FAIL() << "written";
    } catch (const DesignError& e) {
        EXPECT_EQ(std::string(e.what()),
                  File +
                      ": the text of I0, mA / Ток покоя , мА (i0) cannot be kept: a design "
                      "file keeps " +
                      Rule);
    }
}

// Each test gets its own new folder, removed with everything in it afterwards, so files from one
// test never reach another.
class DesignFile : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the created name over the XXXXXX, so the pattern must be a writable
        // array, not a string literal.
        char pattern[] = "/tmp/ampsupply-design-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the action and returns the DesignError's text, or "" when nothing was thrown.
    static std::string Message(const std::function<void()>& action) {
        try {
            action();
        } catch (const DesignError& e) {
            return e.what();
        }
        return "";
    }

    std::string folder_;
};

TEST_F(DesignFile, SavedFileOpensAsTheSameDesign) {
    const std::string path = folder_ + "/amp.ampsupply";
    SaveDesignFile(path, Example1Design());
    EXPECT_EQ(test::ReadFile(path), test::ReadFile(GOLDEN_DIR "/example1.ampsupply"));
    EXPECT_EQ(LoadDesignFile(path), Example1Design());
}

// Opening a FIFO for reading blocks until a writer opens it, and none ever does here, so getting
// the refusal at all shows the loader does not wait on it; the empty name has its own message.
TEST_F(DesignFile, OnlyARegularFileIsReadAndNeverWaitedFor) {
    const std::string pipe = folder_ + "/pipe.ampsupply";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(Message([&] { LoadDesignFile(pipe); }),
              pipe + ": cannot be read (not a regular file; a design file is a regular file, not "
                     "a pipe or a device)");
    EXPECT_EQ(Message([&] { LoadDesignFile(""); }),
              "The design file's name is empty: give the path of a design file");
}

TEST_F(DesignFile, WhatTheReaderWouldRefuseIsNotSaved) {
    // A file of a newer program's check keys, within the reader's limit as
    // read, grows past it when indented: saving refuses it and keeps the old file.
    DesignDocument design = Example1Design();
    std::string bytes = R"({"format":1,"check":{)";
    // Compact keys k0, k1, … of value 1 are added until the text is just under the limit less 40
    // bytes, leaving room for the closing "}}", so reading accepts it.
    for (int i = 0; bytes.size() < MaxDesignFileBytes - 40; ++i)
        bytes += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":1");
    bytes += "}}";
    design = ParseDesign(bytes, File);
    const std::string path = folder_ + "/amp.ampsupply";
    // A good file is saved first so that the refused save can be shown to leave it as it was.
    SaveDesignFile(path, Example1Design());
    const std::string message = Message([&] { SaveDesignFile(path, design); });
    // The prefix is 31 characters long and pins only the first digit of the size, so the exact
    // count may follow the writer's layout.
    EXPECT_EQ(message.substr(0, path.size() + 31), path + " cannot be saved: it would be 1");
    EXPECT_NE(message.find("a design file holds at most 1 MiB (1048576 bytes); it keeps " +
                           std::to_string(design.check.size()) + " check parameters"),
              std::string::npos)
        << message;
    EXPECT_EQ(LoadDesignFile(path), Example1Design());
    // What fits is written and reads back as it was.
    design.check.erase(std::next(design.check.begin(), 20000), design.check.end());
    SaveDesignFile(path, design);
    EXPECT_EQ(LoadDesignFile(path), design);
}

TEST_F(DesignFile, FileErrorsNameThePath) {
    const std::string missing = folder_ + "/none.ampsupply";
    // Messages end with the system's text for the error, as strerror gives it, after the path.
    EXPECT_EQ(Message([&] { LoadDesignFile(missing); }),
              missing + ": cannot be read (No such file or directory)");
    EXPECT_EQ(Message([&] { LoadDesignFile(folder_); }),
              folder_ + ": cannot be read (Is a directory)");

    const std::string large = folder_ + "/large.ampsupply";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load reads the file.
    std::ofstream(large) << R"({"format": 1})" << std::string(MaxDesignFileBytes, '\n');
    EXPECT_EQ(Message([&] { LoadDesignFile(large); }), large + " is larger than 1 MiB");

    // The folder "no" does not exist; saving does not create it and reports the path with the
    // system's error.
    const std::string nowhere = folder_ + "/no/folder.ampsupply";
    EXPECT_EQ(Message([&] { SaveDesignFile(nowhere, Example1Design()); }),
              nowhere + ": could not be saved (No such file or directory)");
}
