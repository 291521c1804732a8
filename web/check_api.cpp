// The C functions of the check's module (ampsupply-check), which the
// JavaScript wrapper ampsupply_check.mjs calls: the supply check of a solved
// design and the sweeps of the check panel. The page loads this module only
// when its check panel first opens, and runs it in a worker. Requests and
// replies are JSON texts in UTF-8; a reply stays valid until the next call.
// The module has no design record of its own: a check receives the page's
// record (the core module's bytes of it), a sweep the texts the page's
// stages read, as the desktop check window receives them.

#include "calc/calculate_stage.h"
#include "calc/fields.h"
#include "calc/number_text.h"
#include "calc/supply_design.h"
#include "cli/check_command.h"
#include "cli/sweep_command.h"
#include "sim/check.h"
#include "sim/check_parameters.h"
#include "sim/curve_palette.h"
#include "sim/figure_rows.h"
#include "sim/primary_curves.h"
#include "sim/shown_figures.h"
#include "sim/waveform_curves.h"
#include "sweep/sweep.h"
#include "sweep/sweep_curves.h"
#include "sweep/sweep_series.h"

#include "check_request.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace ampsupply;
using nlohmann::json;
using nlohmann::ordered_json;
using web::ReadParameters;
using web::RecordOf;
using web::SeparatorOf;

namespace {

std::string g_reply;

const char* Reply(const ordered_json& reply) {
    g_reply = reply.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return g_reply.c_str();
}

const char* Fault(const std::exception& e) {
    return Reply({{"outcome", "fault"}, {"message", e.what()}});
}

// The waveforms of the last check, one series after another, each span's
// series in the order of WaveformSeries(): the wrapper copies them out of the
// module's memory as Float64Arrays, which a worker hands to the page without
// a copy. As numbers in the JSON reply they took longer than the check's run.
std::vector<double> g_waves;

// The times first, then every curve of the table (waveform_curves.h).
std::vector<std::pair<std::string, std::vector<double> Waveforms::*>> WaveformSeries() {
    std::vector<std::pair<std::string, std::vector<double> Waveforms::*>> series{
        {std::string(kTimeKey), &Waveforms::t_s}};
    for (const WaveformCurve& curve : WaveformCurves)
        series.emplace_back(std::string(curve.key), curve.values);
    return series;
}

// {"at": byte address of g_waves, "series": [names], "spans": [[name, samples]]}
ordered_json
WaveformsLayout(std::initializer_list<std::pair<const char*, const Waveforms*>> spans) {
    g_waves.clear();
    const auto all = WaveformSeries();
    ordered_json series = ordered_json::array();
    for (const auto& [name, values] : all)
        series.push_back(name);
    ordered_json lengths = ordered_json::array();
    for (const auto& [name, waves] : spans) {
        const std::size_t samples = waves->t_s.size();
        for (const auto& [key, values] : all) {
            if ((waves->*values).size() != samples)
                throw std::logic_error("the waveform " + key + " has " +
                                       std::to_string((waves->*values).size()) + " samples, not " +
                                       std::to_string(samples));
            g_waves.insert(g_waves.end(), (waves->*values).begin(), (waves->*values).end());
        }
        lengths.push_back({name, samples});
    }
    return {{"at", reinterpret_cast<std::uintptr_t>(g_waves.data())},
            {"series", series},
            {"spans", lengths}};
}

// A colour of the palette as CSS writes it: "#0072B2".
std::string Hex(Rgb colour) {
    std::array<char, 8> buffer{};
    return std::string(HexOf(colour, buffer));
}

// A theme's two colours: {"light", "dark"}.
ordered_json Themed(Rgb light, Rgb dark) {
    return {{"light", Hex(light)}, {"dark", Hex(dark)}};
}

// How a curve is drawn, from the palette (curve_palette.h) as the check
// window draws it: {"colour": {light, dark}, "dashes": [dash, gap, ...] in
// widths of the line, empty for a solid one}.
ordered_json StyleJson(CurvePlace place) {
    const CurveColour& colour = CurveColourOf(place.slot);
    const std::span<const double> dashes = DashesOf(CurvePatternOf(place.nth_on_axis));
    return {{"colour", Themed(colour.light, colour.dark)},
            {"dashes", std::vector<double>(dashes.begin(), dashes.end())}};
}

// The primary currents of the last check, as g_waves: each curve's times,
// then its values, curve after curve (their numbers were nine tenths of the
// reply's text).
std::vector<double> g_primary;

// The primary current at switch-on, one entry per row of PrimaryCurves, each
// on its own time grid: {"title", "at": byte address of g_primary, "curves":
// [{key, legend, style (StyleJson), samples}]}.
ordered_json PrimaryJson(const CheckOutcome& check) {
    g_primary.clear();
    ordered_json curves = ordered_json::array();
    for (const PrimaryCurve& curve : PrimaryCurves) {
        const std::vector<double>& t = check.*curve.t_s;
        const std::vector<double>& values = check.*curve.values;
        if (values.size() != t.size())
            throw std::logic_error("the primary curve " + std::string(curve.key) + " has " +
                                   std::to_string(values.size()) + " values for " +
                                   std::to_string(t.size()) + " times");
        g_primary.insert(g_primary.end(), t.begin(), t.end());
        g_primary.insert(g_primary.end(), values.begin(), values.end());
        curves.push_back({{"key", curve.key},
                          {"legend", curve.legend},
                          {"style", StyleJson(PlaceOf(curve))},
                          {"samples", t.size()}});
    }
    return {{"title", kPrimaryTitle},
            {"at", reinterpret_cast<std::uintptr_t>(g_primary.data())},
            {"curves", curves}};
}

// The figures as the check window's table shows them (shown_figures.h):
// per arm where each arm has its own, marked where the row raised a warning.
ordered_json FiguresJson(const CheckOutcome& check, char separator) {
    ordered_json rows = ordered_json::array();
    for (const ShownFigure& figure : ShownFigures(check, separator)) {
        ordered_json shown = {{"key", figure.row->key},
                              {"plus", Marked(figure, figure.plus)},
                              {"applies", figure.applies}};
        if (figure.minus)
            shown["minus"] = Marked(figure, *figure.minus);
        if (figure.warning) {
            const WarningText text = TextOf(*figure.warning, separator);
            shown["warning"] = {{"en", text.en}, {"ru", text.ru}};
        }
        rows.push_back(std::move(shown));
    }
    return rows;
}

// The warnings in words, in the page's number format: [{code, en, ru}].
ordered_json WarningsJson(const CheckOutcome& check, char separator) {
    ordered_json warnings = ordered_json::array();
    for (const CheckWarning& warning : check.warnings) {
        const WarningText text = TextOf(warning, separator);
        warnings.push_back({{"code", warning.code}, {"en", text.en}, {"ru", text.ru}});
    }
    return warnings;
}

// What the empty fields stood for in this check, as the figures are shown.
ordered_json ShownParameters(const CheckParameters& params, char separator) {
    ordered_json shown;
    for (const CheckParameterRow& row : CheckParameterRows()) {
        const std::optional<double> value = ValueOf(params, row);
        shown[std::string(row.json_key)] =
            value ? ordered_json(FigureText(*value, separator)) : ordered_json(nullptr);
    }
    return shown;
}

} // namespace

// How far the running check or sweep is (0..1), to the wrapper's onProgress
// when it set one; 0 when that asks the run to stop. The module runs on one
// thread: a run hears of a stop only here.
// clang-format off
EM_JS(int, ReportProgress, (double fraction), {
    const onProgress = Module["onProgress"];
    return onProgress && onProgress(fraction) === false ? 0 : 1;
});
// clang-format on

extern "C" {

// The check's tables, for the panel to build its controls from:
// {"parameters": [{key, option, captionEn, captionRu, unit, derived,
// defaultText, accepted}], "characters": what a parameter's text may hold,
// "recheckPauseMs": the typing pause before the check runs again,
// "warningMark", "warningLead", "noWarnings" and "cancelled": {en, ru},
// "showProgressAfterMs": how long a run goes before its progress shows, "loads": [{name,
// captionEn, captionRu}], "defaultLoad", "figures": [{key, captionEn,
// captionRu, unit, scale (shown value = figure * scale), arm (false: a figure
// of the whole supply), warning}], "figureColumns": [{en, ru}] (the figure
// table's column heads), "sweeps": [{over, control, captionEn,
// captionRu, unit, series, logarithmic}], "curves": [{key, captionEn, captionRu, unit,
// legend, rails, style}] (the sweep's), "waveforms": [{key, legend, readout, unit,
// axis: "volts" or "amperes", style}] (style: StyleJson), "axes": {time,
// volts, amperes}: their titles}, "chartFace": {light, dark}: the plots'
// background in each colour scheme, against which the palette's colours are
// chosen.
// Request: {"separator"}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_check_tables(const char* requestJson) {
    try {
        const char separator = SeparatorOf(json::parse(requestJson));
        const CheckParameters defaults;
        ordered_json parameters = ordered_json::array();
        for (const CheckParameterRow& row : CheckParameterRows())
            parameters.push_back(
                {{"key", row.json_key},
                 {"option", row.option},
                 {"captionEn", row.caption_en},
                 {"captionRu", row.caption_ru},
                 {"unit", row.unit},
                 {"derived", row.optional_value != nullptr},
                 {"defaultText",
                  row.value ? ParameterNumberText(*ValueOf(defaults, row), separator) : ""},
                 {"accepted", AcceptedValues(row, separator)}});
        ordered_json loads = ordered_json::array();
        for (const LoadKindRow& row : LoadKindRows())
            loads.push_back(
                {{"name", row.name}, {"captionEn", row.caption_en}, {"captionRu", row.caption_ru}});
        ordered_json figures = ordered_json::array();
        for (const CheckFigureRow& row : CheckFigureRows())
            figures.push_back({{"key", row.key},
                               {"captionEn", row.caption_en},
                               {"captionRu", row.caption_ru},
                               {"unit", row.unit},
                               {"scale", row.scale},
                               {"arm", row.arm != nullptr},
                               {"warning", row.warning},
                               {"load", row.load ? RowOf(*row.load).name : ""}});
        ordered_json figureColumns = ordered_json::array();
        for (const FigureColumn& column : kFigureColumns)
            figureColumns.push_back({{"en", column.en}, {"ru", column.ru}});
        ordered_json sweeps = ordered_json::array();
        for (const Field field : SweptFields) {
            const FieldInfo& info = InfoOf(field);
            sweeps.push_back({{"over", info.option},
                              {"control", info.control},
                              {"captionEn", info.captionEn},
                              {"captionRu", info.captionRu},
                              {"unit", info.unit},
                              {"series", SeriesCaption(field)},
                              {"logarithmic", LogarithmicAxis(field)}});
        }
        ordered_json curves = ordered_json::array();
        for (const SweepCurve& curve : SweepCurves)
            if (curve.drawn)
                curves.push_back({{"key", curve.key},
                                  {"captionEn", curve.captionEn},
                                  {"captionRu", curve.captionRu},
                                  {"unit", curve.unit},
                                  {"legend", Legend(curve)},
                                  {"rails", curve.rails},
                                  {"style", StyleJson(PlaceOf(curve))}});
        ordered_json waveforms = ordered_json::array();
        for (const WaveformCurve& curve : WaveformCurves)
            if (curve.drawn)
                waveforms.push_back({{"key", curve.key},
                                     {"legend", Legend(curve)},
                                     {"readout", curve.readout},
                                     {"unit", UnitOf(curve.axis)},
                                     {"axis", curve.axis == WaveAxis::Volts ? "volts" : "amperes"},
                                     {"style", StyleJson(PlaceOf(curve))}});
        return Reply({{"parameters", parameters},
                      {"characters", ParameterCharacters(separator)},
                      {"warningMark", kWarningMark},
                      {"warningLead", kWarningLead},
                      {"noWarnings", {{"en", kNoWarningsEn}, {"ru", kNoWarningsRu}}},
                      {"cancelled", {{"en", kCancelledEn}, {"ru", kCancelledRu}}},
                      {"showProgressAfterMs", kShowProgressAfter_ms},
                      {"recheckPauseMs", kRecheckPause_ms},
                      {"loads", loads},
                      {"defaultLoad", RowOf(CheckParameters{}.load).name},
                      {"figures", figures},
                      {"figureColumns", figureColumns},
                      {"sweeps", sweeps},
                      {"curves", curves},
                      {"waveforms", waveforms},
                      {"axes",
                       {{"time", kTimeTitle},
                        {"volts", AxisTitle(WaveAxis::Volts)},
                        {"amperes", AxisTitle(WaveAxis::Amperes)}}},
                      {"chartFace", Themed(kLightChartBackground, kDarkChartBackground)}});
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// The supply check of the page's solved design, whose record is the core
// module's bytes of it (record, size: passed beside the request, not as
// numbers in its text): {"separator", "parameters": {key: text}, "load"} ->
// {"outcome": "refused", "errors": {key: text}} while a parameter is refused;
// {"outcome": "failed", "message"}; {"outcome": "cancelled"} when the
// progress hook (ReportProgress) asked it to stop; or {"outcome":
// "completed", "check": as ampsupply-cli check --json prints it, "shown":
// {"figures": [{key, plus, minus?, warning?}] (the values marked where
// warned), "warnings": [{code, en, ru}] (each with what fixes it, in the
// page's number format), "parameters": {key: text or null}}, "waveforms": where the
// "window" and "switchOn" spans lie in the module's memory (WaveformsLayout),
// valid until the next check, "primary": the primary current at switch-on
// without and with the soft start, its numbers in the module's memory too
// (PrimaryJson)}. The page writes a readout's numbers with the
// page module's number rules (ampsupply_figure_text, ampsupply_time_text).
EMSCRIPTEN_KEEPALIVE const char* ampsupply_check_run(const char* requestJson,
                                                     const unsigned char* record, int size) {
    try {
        const json request = json::parse(requestJson);
        const char separator = SeparatorOf(request);
        const TSupplyDesign design = RecordOf(record, size);
        ordered_json errors = ordered_json::object();
        const CheckParameters params = ReadParameters(request, separator, errors);
        if (!errors.empty())
            return Reply({{"outcome", "refused"}, {"errors", errors}});
        CheckControl control;
        control.progress = [&control](double fraction) {
            if (!ReportProgress(fraction))
                control.cancel = true;
        };
        const CheckOutcome check = RunCheck(design, params, &control);
        if (check.status == CheckStatus::Cancelled)
            return Reply({{"outcome", "cancelled"}});
        if (check.status != CheckStatus::Completed)
            return Reply({{"outcome", "failed"}, {"message", check.error}});
        return Reply({{"outcome", "completed"},
                      {"check", cli::CheckJson(check)},
                      {"shown",
                       {{"figures", FiguresJson(check, separator)},
                        {"warnings", WarningsJson(check, separator)},
                        {"parameters", ShownParameters(check.parameters, separator)}}},
                      {"waveforms", WaveformsLayout({{"window", &check.waveforms},
                                                     {"switchOn", &check.switch_on}})},
                      {"primary", PrimaryJson(check)}});
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// A sweep of the design over a standard series (sweep_series.h):
// {"separator", "fields": {"Edit2": text, ...}, "ComboBox1", "ComboBox2",
// "Edit9", "Edit7", "over": "cf" or "usource", "check": true to carry the
// check's rails, "parameters", "load"}, with the solved design's record
// beside it (record, size; none: size 0) for its place among the points ->
// {"outcome": "swept", "sweep": as ampsupply-cli sweep --json prints it,
// "shown": [{value, each drawn curve's key, readout}: texts] per point,
// "unsolved": the number of points without figures, "current": the swept
// value of the record, "railsLeftOut": a refused parameter's text, when the
// rails were asked for}; {"outcome": "not_applied", "message"} when Apply
// does not accept the amplifier; or {"outcome": "cancelled"} when the
// progress hook (ReportProgress, after each point) asked it to stop.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_check_sweep(const char* requestJson,
                                                       const unsigned char* record, int size) {
    try {
        const json request = json::parse(requestJson);
        const char separator = SeparatorOf(request);
        SweepRequest sweep;
        const json& texts = request.at("fields");
        for (const FieldInfo& info : Fields)
            if (info.stage == Stage::Apply)
                sweep.amplifier.texts[IndexOf(info.field)] =
                    texts.at(std::string(info.control)).get<std::string>();
        sweep.amplifier.ComboBox1 = request.at("ComboBox1").get<int>();
        sweep.amplifier.ComboBox2 = request.at("ComboBox2").get<int>();
        sweep.usourceText = request.at("Edit9").get<std::string>();
        sweep.cfText = request.at("Edit7").get<std::string>();
        const std::string over = request.at("over").get<std::string>();
        const std::optional<Field> field = SweptFieldOf(over);
        if (!field)
            throw std::invalid_argument("a sweep runs over cf or usource, not " + over);
        SetStandardSeries(sweep, *field);
        ordered_json reply = {{"outcome", "swept"}};
        if (request.value("check", false)) {
            ordered_json errors = ordered_json::object();
            const CheckParameters params = ReadParameters(request, separator, errors);
            if (errors.empty())
                sweep.check = params;
            else
                reply["railsLeftOut"] = errors.begin().value();
        }
        if (const auto problem = SweepRequestError(sweep))
            throw std::invalid_argument(*problem);
        const SweepOutcome outcome =
            RunSweep(sweep, NumberFormat{separator}, [](int done, int total) {
                return ReportProgress(static_cast<double>(done) / total) != 0;
            });
        if (outcome.cancelled)
            return Reply({{"outcome", "cancelled"}});
        if (!outcome.applyError.empty() || outcome.apply.status != StageStatus::Accepted)
            return Reply({{"outcome", "not_applied"}, {"message", outcome.applyError}});
        // Each point's texts: its value, each drawn curve's, and the readout.
        ordered_json shown = ordered_json::array();
        for (const SweepPoint& point : outcome.points) {
            ordered_json texts = {{"value", FigureText(point.value, separator)}};
            for (const SweepCurve& curve : SweepCurves)
                if (const std::optional<double> value =
                        curve.drawn ? curve.value(point) : std::nullopt)
                    texts[std::string(curve.key)] = FigureText(*value, separator);
            texts["readout"] = SweepReadout(point, *field, separator);
            shown.push_back(std::move(texts));
        }
        if (size > 0)
            reply["current"] = RecordOf(record, size).*InfoOf(*field).real;
        reply["sweep"] = cli::SweepJson(over, outcome);
        reply["shown"] = std::move(shown);
        reply["unsolved"] = UnsolvedCount(outcome);
        return Reply(reply);
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

} // extern "C"
