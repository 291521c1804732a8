#pragma once

#include "supply_design.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The eight numeric fields of a design and the two lists, each described
// once. The stages, the main window, the command line, the web page and the
// tests all read these tables; adding a field or changing a range is a
// change of one row here.
namespace ampsupply {

// In the order the stages check them: the six amplifier fields in the tab
// order of their group (down each column in turn, not the reading order),
// then the supply's voltage before its capacitance.
enum class Field : std::uint8_t { Pout, Channels, Zload, I0, dUmin, Ip, UsourceReal, CfReal };

inline constexpr std::size_t FieldCount = 8;

// The stage that reads a field: Apply the amplifier, Calculate the supply.
enum class Stage : std::uint8_t { Apply, Calculate };

struct FieldInfo {
    Field field;
    Stage stage;
    std::string_view control;     // the main window's edit box, "Edit2"
    std::string_view option;      // the command line's option without dashes, "pout"
    std::string_view captionEn;   // the English caption beside the field, "Pout, W"
    std::string_view captionRu;   // the Russian caption below it, "Рвых, Вт"
    std::string_view description; // what the value is, for help texts
    std::string_view unit;        // unit of the typed value; empty for a count
    bool integer;                 // read with the integer parse (the rest: the real parse)
    long double scale;            // stored value = typed value / scale (1000: mA to A)
    // Accepted range of the stored value, both ends included, and the texts
    // (in the typed unit) written into the field when it is below or above.
    long double low;
    long double high;
    std::string_view lowText;
    std::string_view highText;
    std::string_view initialText;       // the field's text when the window opens
    double TSupplyDesign::*real;        // the record field a real value is stored in
    std::int32_t TSupplyDesign::*whole; // the record field of an integer value
};

// clang-format off
inline constexpr std::array<FieldInfo, FieldCount> Fields{{
    {Field::Pout, Stage::Apply, "Edit2", "pout", "Pout, W", "Рвых, Вт",
     "Output power per channel", "W", false, 1, 5, 500, "5", "500", "",
     &TSupplyDesign::Pout, nullptr},
    {Field::Channels, Stage::Apply, "Edit3", "channels", "N channels", "Число каналов",
     "Number of channels", "", true, 1, 1, 7, "1", "7", "",
     nullptr, &TSupplyDesign::Channels},
    {Field::Zload, Stage::Apply, "Edit1", "zload", "Z load, Ohm", "Zнагр, Ом",
     "Load impedance", "Ohm", false, 1, 2, 32, "2", "32", "",
     &TSupplyDesign::Zload, nullptr},
    // Typed in mA, stored and compared in A: the lower bound is the
    // extended-precision 0.001, which a typed 1 meets exactly.
    {Field::I0, Stage::Apply, "Edit5", "i0", "I0, mA", "Ток покоя , мА",
     "Quiescent current of the whole amplifier", "mA", false, 1000, 0.001L, 10, "1", "10000", "",
     &TSupplyDesign::I0, nullptr},
    {Field::dUmin, Stage::Apply, "Edit4", "dumin", "dUmin, V", "Мин. падение напряжения, В",
     "Minimal drop on the output transistors", "V", false, 1, 1, 12, "1", "12", "4",
     &TSupplyDesign::dUmin, nullptr},
    {Field::Ip, Stage::Apply, "Edit6", "ip", "Ip, mA", "Ток предусилителя, мА",
     "Preamplifier current", "mA", false, 1000, 0, 1, "0", "1000", "0",
     &TSupplyDesign::Ip, nullptr},
    {Field::UsourceReal, Stage::Calculate, "Edit9", "usource", "Usource real, V", "Uисточн реальн",
     "No-load source voltage of one arm", "V", false, 1, 6, 120, "6", "120", "",
     &TSupplyDesign::UsourceReal, nullptr},
    {Field::CfReal, Stage::Calculate, "Edit7", "cf", "Cf real, uF", "Cфильтра реальн, мкФ",
     "Filter capacitance of one arm", "uF", false, 1, 1000, 100000, "1000", "100000", "",
     &TSupplyDesign::CfReal, nullptr},
}};
// clang-format on

constexpr const FieldInfo& InfoOf(Field field) {
    return Fields[static_cast<std::size_t>(field)];
}

// The field of a control name ("Edit2") or of an option name ("pout").
std::optional<Field> FieldOfControl(std::string_view control);
std::optional<Field> FieldOfOption(std::string_view option);

// "Pout, W / Рвых, Вт": both captions as the window shows them side by side.
std::string BilingualCaption(Field field);

// "5..500 W", "1..7": the accepted range in the typed unit.
std::string RangeText(Field field);

// The texts of the fields as typed, indexed by Field.
using FieldTexts = std::array<std::string, FieldCount>;

constexpr std::size_t IndexOf(Field field) {
    return static_cast<std::size_t>(field);
}

// Every field's initial text, as a fresh main window holds them.
FieldTexts InitialTexts();

// --- The two lists -----------------------------------------------------------

// Purpose (first list). Row texts are UTF-8 here; the files and the original
// windows hold them in Windows-1251.
struct PurposeRow {
    std::string_view text;   // the row as the list shows it
    std::string_view option; // its name on the command line
    double capCoef;          // PurposeCapCoef
    double currentCoef;      // PurposeCurrentCoef
    bool subwoofer;          // with Home Cinema, the extra coefficient applies
};

inline constexpr std::array<PurposeRow, 2> PurposeRows{{
    {"Wide range / Полный диапазон", "wide", 1.0, 1.0, false},
    {"Subwoofer / Сабвуфер", "subwoofer", 1.5, 1.15, true},
}};

// Signal kind (second list): a music genre with the peak factor of its
// signal. The ratio is fixed per row, never read from the caption: Home
// Cinema has 6.3 although its caption reads 18 dB like Classical's 8.0. Each
// text is 23 characters, padded so the brackets line up in a fixed-pitch font.
struct SignalKindRow {
    std::string_view text;   // the row as the list shows it
    std::string_view option; // its name on the command line
    int peakFactorDb;        // the figure the caption shows
    double peakFactorRatio;  // PeakFactorRatio
    double subwooferCoef;    // SubCinemaCoef when the purpose is a subwoofer
};

inline constexpr std::array<SignalKindRow, 8> SignalKindRows{{
    {"= Common =   (PF=14 dB)", "common", 14, 5.0, 1.0},
    {"DJ, Hip-Hop  (PF= 8 dB)", "dj", 8, 2.5, 1.0},
    {"Pop, Dicko   (PF=12 dB)", "pop", 12, 3.98, 1.0},
    {"Jazz         (PF=14 dB)", "jazz", 14, 5.0, 1.0},
    {"Rock         (PF=16 dB)", "rock", 16, 6.3, 1.0},
    {"Heavy Metal  (PF=10 dB)", "metal", 10, 3.2, 1.0},
    {"Classical    (PF=18 dB)", "classical", 18, 8.0, 1.0},
    {"Home Cinema  (PF=18 dB)", "cinema", 18, 6.3, 1.3},
}};

inline constexpr int PurposeRowCount = static_cast<int>(PurposeRows.size());
inline constexpr int SignalKindRowCount = static_cast<int>(SignalKindRows.size());

// The row's text, or "" when row is not a row of the list (-1: none selected).
std::string_view PurposeText(int row);
std::string_view SignalKindText(int row);

} // namespace ampsupply
