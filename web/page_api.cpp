// The C functions of the page's module (ampsupply-core), which the
// JavaScript wrapper ampsupply.mjs calls. Requests and replies are JSON texts
// in UTF-8, the two files' bytes are a reply of their own (pointer and
// size); a reply stays valid until the next call. The page saves nothing
// itself, so this module has no file system. The module holds one
// design record for its whole life, as the main window does: Apply and
// Calculate are separate calls on it. The command line is a module of its
// own (command_line_api.cpp), which the page does not load.

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/errors.h"
#include "calc/field_check.h"
#include "calc/fields.h"
#include "calc/number_rules.h"
#include "calc/number_text.h"
#include "calc/outcome.h"
#include "calc/result_rows.h"
#include "cli/json_output.h"
#include "cli/run.h"
#include "report/help_file.h"
#include "report/report_writer.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace ampsupply;
using namespace ampsupply::cli;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

TSupplyDesign g_design{};
// The record as the last solved Calculate left it: the results shown and
// the report saved are of this design, whatever Apply did to the record since.
std::optional<TSupplyDesign> g_solved;

// The last reply, kept for the caller to read (a text's bytes end in a NUL).
std::string g_reply;

const char* Bytes(std::string bytes) {
    g_reply = std::move(bytes);
    return g_reply.data();
}

const char* Reply(const ordered_json& reply) {
    g_reply = reply.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return g_reply.c_str();
}

// A request the JavaScript side got wrong: a fault of the page, never of the user.
const char* Fault(const std::exception& e) {
    return Reply({{"outcome", "fault"}, {"message", e.what()}});
}

// The number format of the request's texts: the decimal separator the page
// found for the browser's language.
NumberFormat FormatOf(const json& request) {
    const std::string separator = request.value("separator", std::string("."));
    return {separator.size() == 1 ? separator[0] : '.'};
}

// The field whose text a stage could not read, for the page to mark and
// focus: the first of the (field, text) pairs, in the stage's order, whose
// conversion raises on a copy of the record as the stage found it. Empty when every text reads
// (the stage's error came from its arithmetic).
template <class Pairs>
std::string FieldThatFails(TSupplyDesign copy, const Pairs& pairs, NumberFormat format) {
    for (const auto& [field, text] : pairs) {
        try {
            StoreAndCheck(field, text, copy, format);
        } catch (const EConvertError&) {
            return std::string(InfoOf(field).control);
        } catch (const EMathError&) {
            return std::string(InfoOf(field).control);
        }
    }
    return {};
}

// The stage's JSON, naming the field of an error where one field is to blame.
template <class Pairs>
ordered_json WithErrorField(ordered_json reply, const TSupplyDesign& before, const Pairs& pairs,
                            NumberFormat format) {
    if (reply.value("outcome", std::string()) == "error") {
        const std::string field = FieldThatFails(before, pairs, format);
        if (!field.empty())
            reply["field"] = field;
    }
    return reply;
}

} // namespace

extern "C" {

// The field and list tables, for the page to build its controls from:
// {"fields": [{control, option, captionEn, captionRu, description, unit,
// integer, stage, range, lowText, highText, initialText}, ...] in the order
// the stages check them, "purposeRows" and "signalKindRows": [{text, option}],
// "noOperatingPointNote" and "outdatedResultNote": each note's English line,
// "\n", its Russian line, "resultGroups": [{control, titleEn, titleRu}] and
// "results": [{control, group (its control), windowEn, windowRu, captionEn,
// captionRu, unit, initialText}]: the results window's frames and values}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_tables() {
    ordered_json fields = ordered_json::array();
    for (const FieldInfo& info : Fields)
        fields.push_back({{"control", info.control},
                          {"option", info.option},
                          {"captionEn", info.captionEn},
                          {"captionRu", info.captionRu},
                          {"description", info.description},
                          {"unit", info.unit},
                          {"integer", info.integer},
                          {"stage", info.stage == Stage::Apply ? "apply" : "calculate"},
                          {"range", RangeText(info.field)},
                          {"lowText", info.lowText},
                          {"highText", info.highText},
                          {"initialText", info.initialText}});
    ordered_json purposeRows = ordered_json::array();
    for (const PurposeRow& row : PurposeRows)
        purposeRows.push_back({{"text", row.text}, {"option", row.option}});
    ordered_json signalKindRows = ordered_json::array();
    for (const SignalKindRow& row : SignalKindRows)
        signalKindRows.push_back({{"text", row.text}, {"option", row.option}});
    ordered_json resultGroups = ordered_json::array();
    for (const ResultGroupRow& row : ResultGroupRows)
        resultGroups.push_back(
            {{"control", row.control}, {"titleEn", row.titleEn}, {"titleRu", row.titleRu}});
    ordered_json results = ordered_json::array();
    for (const ResultRow& row : ResultRows)
        results.push_back({{"control", row.control},
                           {"group", RowOf(row.group).control},
                           {"windowEn", row.windowEn},
                           {"windowRu", row.windowRu},
                           {"captionEn", row.captionEn},
                           {"captionRu", row.captionRu},
                           {"unit", row.unit},
                           {"initialText", row.initialText}});
    return Reply({{"fields", fields},
                  {"purposeRows", purposeRows},
                  {"signalKindRows", signalKindRows},
                  {"noOperatingPointNote", NoOperatingPointNote},
                  {"outdatedResultNote", OutdatedResultNote},
                  {"resultGroups", resultGroups},
                  {"results", results}});
}

// Apply on the module's record: {"separator", "fields": {"Edit2": text, ...},
// "ComboBox1": row, "ComboBox2": row} -> the stage's JSON, as the command line's.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_apply(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        const NumberFormat format = FormatOf(request);
        const json& texts = request.at("fields");
        ApplyFields fields;
        for (const FieldInfo& info : Fields)
            if (info.stage == Stage::Apply)
                fields.texts[IndexOf(info.field)] =
                    texts.at(std::string(info.control)).get<std::string>();
        fields.ComboBox1 = request.at("ComboBox1").get<int>();
        fields.ComboBox2 = request.at("ComboBox2").get<int>();
        std::vector<std::pair<Field, std::string>> pairs;
        for (const FieldInfo& info : Fields)
            if (info.stage == Stage::Apply)
                pairs.emplace_back(info.field, fields.texts[IndexOf(info.field)]);
        const TSupplyDesign before = g_design;
        ordered_json reply =
            ApplyJson(GuardedStage<ApplyOutcome>([&] { return Apply(fields, g_design, format); }));
        return Reply(WithErrorField(std::move(reply), before, pairs, format));
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// Calculate on the module's record: {"separator", "Edit9", "Edit7"}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_calculate(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        const NumberFormat format = FormatOf(request);
        const std::string edit9 = request.at("Edit9").get<std::string>();
        const std::string edit7 = request.at("Edit7").get<std::string>();
        const TSupplyDesign before = g_design;
        const StageRun<CalculateOutcome> run = GuardedStage<CalculateOutcome>(
            [&] { return Calculate(edit9, edit7, g_design, format); });
        if (run.outcome && run.outcome->status == StageStatus::Solved)
            g_solved = g_design;
        const std::pair<Field, std::string> pairs[] = {{Field::UsourceReal, edit9},
                                                       {Field::CfReal, edit7}};
        return Reply(WithErrorField(CalculateJson(run), before, pairs, format));
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// Every field of the module's record.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_record() {
    return Reply(RecordJson(g_design));
}

// The bytes of the module's record as they lie in memory, for the check's
// module (check_api.cpp), which is built from the same sources.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_record_bytes() {
    return Bytes(std::string(reinterpret_cast<const char*>(&g_design), sizeof g_design));
}

// The bytes of Tarnovel.txt of the design the last solved Calculate left,
// as the results window saves them: {"signalKind": the text of the
// signal-kind row selected at that Calculate, "" when none}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_report_bytes(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        if (!g_solved)
            throw std::logic_error("no design has been solved yet");
        return Bytes(ReportFileBytes(*g_solved, request.at("signalKind").get<std::string>()));
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// The bytes of Power_Help.txt for the help text as the user sees it: {"text"}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_help_bytes(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        return Bytes(HelpFileBytes(request.at("text").get<std::string>()));
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// A figure or a curve's value as every front end shows it (FigureText), for
// the check panel's readouts: the numbers of a waveform reach the page as
// numbers, and each readout asks for the few texts it shows.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_figure_text(double value, int separator) {
    return Bytes(FigureText(value, static_cast<char>(separator)));
}

// A waveform sample's time in seconds (TimeText).
EMSCRIPTEN_KEEPALIVE const char* ampsupply_time_text(double t_s, int separator) {
    return Bytes(TimeText(t_s, static_cast<char>(separator)));
}

// The size of the last reply in bytes.
EMSCRIPTEN_KEEPALIVE int ampsupply_reply_size() {
    return static_cast<int>(g_reply.size());
}

} // extern "C"
