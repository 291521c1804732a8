#pragma once

#include "curve_palette.h"
#include "measurements.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The check's curves over time, each described once: the check window's
// chart, the web page's plots (through its module), the CSV files of both
// and the module's JSON read these rows.
namespace ampsupply {

// The axis a curve is drawn against.
enum class WaveAxis : std::uint8_t { Volts, Amperes };

struct WaveformCurve {
    std::string_view key; // the column of the files and the JSON: "rail_plus_V"
    std::vector<double> Waveforms::*values;
    std::string_view captionEn; // the legend's "Rail +"
    std::string_view captionRu; // "Плечо +"; empty: the English serves both
    std::string_view readout;   // its name in a readout line: "U+"
    WaveAxis axis;
    bool drawn; // on the charts; the load current goes into the files only
};

// The sample times come first, under this key.
inline constexpr std::string_view kTimeKey = "t_s";

// clang-format off
inline constexpr std::array<WaveformCurve, 6> WaveformCurves{{
    {"rail_plus_V", &Waveforms::rail_plus_V, "Rail +", "Плечо +", "U+", WaveAxis::Volts, true},
    {"rail_minus_V", &Waveforms::rail_minus_V, "Rail −", "Плечо −", "U−", WaveAxis::Volts, true},
    {"secondary_A", &Waveforms::secondary_A, "I secondary", "обмотки", "I secondary / обмотки",
     WaveAxis::Amperes, true},
    {"diode_A", &Waveforms::diode_A, "I D1", "", "I D1", WaveAxis::Amperes, true},
    {"capacitor_A", &Waveforms::capacitor_A, "I C1", "", "I C1", WaveAxis::Amperes, true},
    {"load_A", &Waveforms::load_A, "I load", "нагрузки", "I load / нагрузки", WaveAxis::Amperes,
     false},
}};
// clang-format on

// A drawn curve's place on the charts of these curves (curve_palette.h):
// the check window's, the web page's and the printed page's rails take
// their colours and lines from it.
CurvePlace PlaceOf(const WaveformCurve& curve);

// "V", "A": the unit of a curve's values.
std::string_view UnitOf(WaveAxis axis);
// "V / В", "A / А": an axis's title.
std::string_view AxisTitle(WaveAxis axis);
// "t, s": the time axis's title.
inline constexpr std::string_view kTimeTitle = "t, s";

// "Rail + (V) / Плечо +", "I D1 (A)": the curve's name in a legend, with
// the unit of the axis it is read against right after the English name, so
// that a legend short of room, which cuts names at their end, keeps it.
std::string Legend(const WaveformCurve& curve);
// "U+ (V)", "I secondary (A)": the readout's short name (its English) with
// the unit, for a legend that has no room for the names in full.
std::string ShortLegend(const WaveformCurve& curve);

// The curves as CSV for spreadsheets: a header of the keys, then one row
// per sample (FileNumber), CR LF after each line. The check window and the
// command line write these bytes.
std::string WaveformsCsv(const Waveforms& waves);

// The drawn curves at one sample, for the readout beside a chart:
// "t = 0.01234 s · U+ 41.2 V · U− -41.2 V" (axis: only its curves).
std::string WaveformReadout(const Waveforms& waves, std::size_t sample, char decimal_separator,
                            std::optional<WaveAxis> axis = std::nullopt);

} // namespace ampsupply
