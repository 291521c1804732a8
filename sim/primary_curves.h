#pragma once

#include "check.h"
#include "curve_palette.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// The primary current at switch-on, without and with the soft start, each
// curve described once: the check window's chart, the web page's plot, the
// CSV files and the module's JSON read these rows. The two curves have
// their own sample times (each switch-on runs on its own grid).
namespace ampsupply {

struct PrimaryCurve {
    std::string_view key; // the column of the files and the JSON: "primary_A"
    std::string_view time_key;
    std::vector<double> CheckOutcome::*t_s;
    std::vector<double> CheckOutcome::*values;
    std::string_view legend; // with its unit, as the chart's legend shows it
};

// clang-format off
inline constexpr std::array<PrimaryCurve, 2> PrimaryCurves{{
    {"primary_A", "t_s", &CheckOutcome::primary_t_s, &CheckOutcome::primary_A,
     "I primary, no soft start (A) / Ток первичной обмотки без плавного пуска (А)"},
    {"primary_soft_A", "t_soft_s", &CheckOutcome::primary_soft_t_s, &CheckOutcome::primary_soft_A,
     "I primary, soft start (A) / Ток первичной обмотки с плавным пуском (А)"},
}};
// clang-format on

// The chart's title.
inline constexpr std::string_view kPrimaryTitle =
    "Worst switch-on seen from the mains, first 10 periods / Худшее включение со стороны сети, "
    "первые 10 периодов";

// A curve's place on its chart (curve_palette.h): both on the one axis, so
// the soft start's takes the second colour and is dashed. The check window's
// chart and the web page's plot take their colours and lines from it.
CurvePlace PlaceOf(const PrimaryCurve& curve);

// Both curves as CSV: a header of the keys (each curve's time then its
// current), one row per sample of the longer curve, an empty cell where the
// shorter one has ended; CR LF after each line.
std::string PrimaryCurvesCsv(const CheckOutcome& outcome);

} // namespace ampsupply
