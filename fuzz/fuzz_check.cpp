// Fuzz target of the supply check: the parameter parse, and on what it
// accepts, the check itself on a solved design.
//
// Input:
//   byte 0: bit 0 set: the decimal separator is "," (else ".");
//           bits 1-2, and bit 5 counting 4: the load kind (modulo 5: sine,
//           music, resistive, ihf-burst, eighth-power);
//           bit 3 set: run the check when every text parsed;
//           bit 4 set: the subwoofer design (else example design 1);
//   the rest: up to one text per numeric parameter, in the order of the
//   parameter table, separated by a zero byte or a newline; an empty or
//   missing text leaves the parameter at its default.
//
// The burst period is held to at most 0.5 s and the signal frequency to
// 2 kHz when the check runs, so that one input stays well inside the time
// limit; the parse sees the full ranges.
//
// A parse must give a value inside the range or an error that names the
// field; a check must end Completed with finite figures or Failed with an
// error and no figures. Anything else traps.

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/supply_design.h"
#include "fuzz_support.h"
#include "sim/check.h"
#include "sim/check_parameters.h"
#include "sim/figure_rows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ampsupply;
using fuzz::Fail;
using fuzz::Require;

TSupplyDesign Solved(const ApplyFields& fields, const char* usource, const char* cf) {
    TSupplyDesign d{};
    Apply(fields, d, NumberFormat{});
    Calculate(usource, cf, d, NumberFormat{});
    return d;
}

const TSupplyDesign& Design(bool subwoofer) {
    static const TSupplyDesign example =
        Solved(ApplyFields({"100", "2", "4", "100", "4", "0"}, 0, 0), "35", "10000");
    static const TSupplyDesign sub =
        Solved(ApplyFields({"300", "1", "4", "100", "4", "0"}, 1, 0), "76", "33000");
    return subwoofer ? sub : example;
}

std::vector<std::string_view> SplitTexts(std::string_view rest) {
    std::vector<std::string_view> texts;
    size_t start = 0;
    while (start <= rest.size() && texts.size() < CheckParameterRows().size()) {
        size_t end = rest.find_first_of(std::string_view("\0\n", 2), start);
        if (end == std::string_view::npos)
            end = rest.size();
        texts.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

void RequireOutcome(const CheckOutcome& out) {
    switch (out.status) {
    case CheckStatus::Completed:
        ForEachFigure(out.figures, [](const char* key, double v) {
            Require(std::isfinite(v), "a figure is not finite", key);
        });
        for (const CheckWarning& w : out.warnings)
            Require(!w.code.empty() && !TextOf(w, ',').en.empty() && !TextOf(w, '.').ru.empty() &&
                        std::isfinite(w.value),
                    "a warning without its texts or figure");
        break;
    case CheckStatus::Failed:
        Require(!out.error.empty(), "a failed check without an error");
        Require(out.figures.rail_mean_V == 0 && out.warnings.empty(),
                "a failed check with figures");
        break;
    case CheckStatus::Cancelled:
        Fail("a check cancelled without a request");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    const char separator = (control & 1) ? ',' : '.';
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string_view> texts = SplitTexts(rest);

    CheckParameters params;
    params.load =
        LoadKindRows()[(((control >> 1) & 3) + ((control >> 5) & 1) * 4) % LoadKindRows().size()]
            .kind;
    bool allParsed = true;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty())
            continue;
        const CheckParameterRow& row = CheckParameterRows()[i];
        const ParsedValue parsed = ParseCheckParameter(row.parameter, texts[i], separator);
        if (!parsed.value) {
            Require(parsed.error.find(row.caption_en) != std::string::npos,
                    "a parse error that does not name its field", parsed.error);
            allParsed = false;
            continue;
        }
        Require(parsed.error.empty(), "a value with an error");
        Require(RangeError(row.parameter, *parsed.value).empty(), "a value outside its range");
        if (row.value)
            params.*row.value = *parsed.value;
        else
            params.*row.optional_value = *parsed.value;
    }
    if (!allParsed || !(control & 8))
        return 0;
    params.burst_period_s = std::min(params.burst_period_s, 0.5);
    params.signal_frequency_Hz = std::min(params.signal_frequency_Hz, 2000.0);
    RequireOutcome(RunCheck(Design(control & 16), params));
    return 0;
}
