#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The user's replacements of the picks: a part of another row of its table,
// or one that is in no table (the transformer in the drawer, given as its VA
// and secondary voltage). Every choice left empty is picked by the rules of
// pick_rules.h, from the design and from what the parts chosen before it
// give; one table of rows describes the choices for the command line, the
// design file, the parts window and the web page.
namespace ampsupply {

struct PartChoices {
    std::optional<double> transformer_VA{};
    std::optional<double> transformer_secondary_V{}; // rated, at full load, each half
    std::optional<double> capacitor_uF{};            // one can
    std::optional<double> capacitor_V{};             // its rated voltage
    std::optional<double> capacitor_count{};         // cans per rail, whole
    std::optional<std::string> bridge{};             // a series of catalog/bridges.h, by name
    std::optional<double> bridge_V{};                // its reverse-voltage step
    std::optional<double> fuse_A{};                  // a slow-blow (T) rating
    std::optional<double> soft_start_ohm{};          // 0: no soft start

    friend bool operator==(const PartChoices&, const PartChoices&) = default;
};

// One enumerator per row of PartChoiceTable, in its order.
enum class PartChoice : std::uint8_t {
    TransformerVA,
    TransformerSecondary,
    CapacitorUF,
    CapacitorV,
    CapacitorCount,
    Bridge,
    BridgeV,
    Fuse,
    SoftStart,
    Count,
};
inline constexpr std::size_t PartChoiceCount = static_cast<std::size_t>(PartChoice::Count);

struct PartChoiceRow {
    PartChoice choice;
    std::string_view key;        // the design file's and the page's: "transformer_va"
    std::string_view option;     // "--transformer-va"
    std::string_view caption_en; // "Transformer rating, VA"
    std::string_view caption_ru;
    std::string_view unit; // "VA"; empty for the bridge's name
    double min;            // accepted range, both ends included (numbers)
    double max;
    bool whole;                                 // a count
    std::optional<double> PartChoices::*number; // nullptr: the bridge's name
};

// clang-format off
inline constexpr std::array<PartChoiceRow, PartChoiceCount> PartChoiceTable{{
    {PartChoice::TransformerVA, "transformer_va", "--transformer-va", "Transformer rating, VA",
     "Мощность трансформатора, ВА", "VA", 1, 10000, false, &PartChoices::transformer_VA},
    {PartChoice::TransformerSecondary, "transformer_secondary", "--transformer-secondary",
     "Transformer secondary (each half, at full load), V",
     "Вторичная обмотка (каждая половина, под нагрузкой), В", "V", 1, 300, false,
     &PartChoices::transformer_secondary_V},
    {PartChoice::CapacitorUF, "capacitor_uf", "--capacitor-uf", "Capacitor, one can, uF",
     "Конденсатор, одна банка, мкФ", "uF", 100, 1e6, false, &PartChoices::capacitor_uF},
    {PartChoice::CapacitorV, "capacitor_v", "--capacitor-v", "Capacitor rated voltage, V",
     "Номинальное напряжение конденсатора, В", "V", 6.3, 500, false, &PartChoices::capacitor_V},
    {PartChoice::CapacitorCount, "capacitor_count", "--capacitor-count",
     "Capacitors in parallel per rail", "Конденсаторов параллельно на плечо", "", 1, 32, true,
     &PartChoices::capacitor_count},
    {PartChoice::Bridge, "bridge", "--bridge", "Bridge rectifier series", "Серия диодного моста",
     "", 0, 0, false, nullptr},
    {PartChoice::BridgeV, "bridge_v", "--bridge-v", "Bridge reverse voltage, V",
     "Обратное напряжение моста, В", "V", 50, 1000, false, &PartChoices::bridge_V},
    {PartChoice::Fuse, "fuse_a", "--fuse", "Mains fuse, slow-blow (T), A",
     "Сетевой предохранитель, инерционный (T), А", "A", 0.05, 32, false, &PartChoices::fuse_A},
    {PartChoice::SoftStart, "soft_start_ohm", "--soft-start-ohm",
     "Soft-start resistor, Ohm (0: none)", "Резистор плавного пуска, Ом (0: нет)", "Ohm", 0,
     1000, false, &PartChoices::soft_start_ohm},
}};
// clang-format on

constexpr bool ChoicesFollowTheEnum() {
    for (std::size_t i = 0; i < PartChoiceCount; ++i)
        if (static_cast<std::size_t>(PartChoiceTable[i].choice) != i ||
            PartChoiceTable[i].key.empty() ||
            (PartChoiceTable[i].number == nullptr) !=
                (PartChoiceTable[i].choice == PartChoice::Bridge))
            return false;
    return true;
}
static_assert(ChoicesFollowTheEnum(), "one row per PartChoice, in the enum's order");

std::span<const PartChoiceRow> PartChoiceRows();
const PartChoiceRow& RowOf(PartChoice choice);

// "Transformer rating, VA / Мощность трансформатора, ВА"
std::string ChoiceName(const PartChoiceRow& row);

// What a choice's field accepts, for its description in the front ends:
// "Accepted: 1 to 10000 VA; empty: picked / Допустимо: ...".
std::string AcceptedChoice(const PartChoiceRow& row, char decimal_separator);

// Empty when the value is accepted; otherwise the error naming the field.
std::string ChoiceError(PartChoice choice, double value, char decimal_separator = '.');
// The same for a bridge's name (any case): one of the catalogue's series.
std::string BridgeNameError(std::string_view name);

struct BridgeSeries;
// The series of that name (any case); nullptr when none.
const BridgeSeries* BridgeSeriesNamed(std::string_view name);

// The texts of the choices as typed, by PartChoice; nullopt: not given.
// A blank text leaves the part to the pick.
using PartChoiceTexts = std::array<std::optional<std::string>, PartChoiceCount>;

struct ChoiceRefusal {
    PartChoice choice;
    std::string text;
};

struct ParsedChoices {
    PartChoices choices;
    std::vector<ChoiceRefusal> errors; // in the table's order; the choices hold only when empty
};

// Each given text over base: a number with the separator (ParseParameterNumber's
// syntax) within its range, the bridge a series' name.
ParsedChoices ChoicesFromTexts(const PartChoiceTexts& texts, char decimal_separator,
                               const PartChoices& base = {});

// A choice as its field shows it: the number (PartNumberText) or the name;
// empty while it is picked.
std::string ChoiceText(const PartChoices& choices, PartChoice choice, char decimal_separator);

// The first choice out of its range (or a bridge that is no series) as an
// error text; empty when all pass.
std::string ChoicesError(const PartChoices& choices);

// The choices as a design file keeps them: by key, a number, or the
// bridge's name as a lower-case word ("kbpc25xx"). Only the choices made.
using PartValue = std::variant<double, std::string>;
std::map<std::string, PartValue> PartValuesOf(const PartChoices& choices);

// The choices a file holds. A known key must hold a number within its range
// (the bridge: a series' name); unknown keys are ignored, as a newer
// program's. The error (naming the key and what it accepts) is empty when
// all were taken.
struct ChoicesFromFile {
    PartChoices choices;
    std::string error;
};
ChoicesFromFile PartChoicesOf(const std::map<std::string, PartValue>& values);

} // namespace ampsupply
