// The C functions of the parts panel, in the check's module (the pick runs
// the supply check): the tables the panel builds its fields and columns
// from, and the pick of a solved design with the user's choices. Requests
// and replies are JSON texts in UTF-8; a reply stays valid until the next
// call. Every caption, number text and verdict comes from parts/ (the rows
// the parts window and the command line show), none is made in the page.

#include "catalog/bridges.h"
#include "cli/parts_command.h"
#include "parts/part_choices.h"
#include "parts/part_kinds.h"
#include "parts/part_rows.h"
#include "parts/parts_stage.h"
#include "sim/check.h"
#include "sim/check_parameters.h"
#include "sim/shown_figures.h"

#include "check_request.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

using namespace ampsupply;
using nlohmann::json;
using nlohmann::ordered_json;
using web::ReadParameters;
using web::RecordOf;
using web::SeparatorOf;

namespace {

std::string g_parts_reply;

const char* Reply(const ordered_json& reply) {
    g_parts_reply = reply.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return g_parts_reply.c_str();
}

// The choices as typed ({"choices": {key: text}}; a blank text: picked),
// each refusal under its key.
PartChoices ReadChoices(const json& request, char separator, ordered_json& errors) {
    PartChoiceTexts texts;
    const json given = request.value("choices", json::object());
    for (const PartChoiceRow& row : PartChoiceRows())
        if (const std::string key(row.key); given.contains(key))
            texts[static_cast<std::size_t>(row.choice)] = given.at(key).get<std::string>();
    const ParsedChoices parsed = ChoicesFromTexts(texts, separator);
    for (const ChoiceRefusal& refusal : parsed.errors)
        errors[std::string(RowOf(refusal.choice).key)] = refusal.text;
    return parsed.choices;
}

// The bill of materials as the tables show it: per part its kind's key,
// its cells by column key (Cell), and its marks.
ordered_json RowsJson(const PartsOutcome& outcome, char separator) {
    ordered_json rows = ordered_json::array();
    for (const ShownPart& part : ShownParts(outcome, separator)) {
        ordered_json cells;
        for (const PartColumn& column : PartColumns)
            cells[std::string(column.key)] = Cell(part, column);
        rows.push_back({{"kind", part.kind->key},
                        {"cells", std::move(cells)},
                        {"quantity", part.quantity},
                        {"warned", part.warned},
                        {"chosen", part.chosen}});
    }
    return rows;
}

// The design's figures beside those with the parts: [{key, captionEn,
// captionRu, unit, design, parts (marked where warned)}].
ordered_json ComparedJson(const PartsOutcome& outcome, char separator) {
    ordered_json figures = ordered_json::array();
    for (const ComparedFigure& figure : ComparedFigures(outcome, separator))
        figures.push_back({{"key", figure.row->key},
                           {"captionEn", figure.row->caption_en},
                           {"captionRu", figure.row->caption_ru},
                           {"unit", figure.row->unit},
                           {"design", figure.design},
                           {"parts", figure.parts},
                           {"warned", figure.warning != nullptr}});
    return figures;
}

ordered_json WarningsJson(const PartsOutcome& outcome, char separator) {
    ordered_json warnings = ordered_json::array();
    for (const CheckWarning& warning : outcome.check.warnings) {
        const WarningText text = TextOf(warning, separator);
        warnings.push_back({{"code", warning.code}, {"en", text.en}, {"ru", text.ru}});
    }
    return warnings;
}

} // namespace

// Reports how far the pick is (0..1); 0 asks it to stop. Defined in
// JavaScript by check_api.cpp, which the module links beside this file.
extern "C" __attribute__((import_module("env"), import_name("ReportProgress"))) int
ReportProgress(double fraction);

extern "C" {

// The parts' tables: {"choices": [{key, captionEn, captionRu, unit,
// accepted, options: [texts of the table's rows, where a list of them
// helps]}], "columns": [{key, captionEn, captionRu}], "characters": what a
// number choice may hold, "warningMark", "noWarnings", "cancelled": {en, ru},
// "showProgressAfterMs", "recheckPauseMs"}. Request: {"separator"}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_parts_tables(const char* requestJson) {
    try {
        const char separator = SeparatorOf(json::parse(requestJson));
        ordered_json choices = ordered_json::array();
        for (const PartChoiceRow& row : PartChoiceRows()) {
            ordered_json options = ordered_json::array();
            if (row.choice == PartChoice::Bridge)
                for (const BridgeSeries& series : kBridgeSeries)
                    options.push_back(series.name);
            choices.push_back({{"key", row.key},
                               {"captionEn", row.caption_en},
                               {"captionRu", row.caption_ru},
                               {"unit", row.unit},
                               {"number", row.number != nullptr},
                               {"accepted", AcceptedChoice(row, separator)},
                               {"options", options}});
        }
        ordered_json columns = ordered_json::array();
        for (const PartColumn& column : PartColumns)
            columns.push_back({{"key", column.key},
                               {"captionEn", column.caption_en},
                               {"captionRu", column.caption_ru}});
        return Reply({{"choices", choices},
                      {"columns", columns},
                      {"characters", ParameterCharacters(separator)},
                      {"warningMark", kWarningMark},
                      {"noWarnings", {{"en", kNoWarningsEn}, {"ru", kNoWarningsRu}}},
                      {"cancelled", {{"en", kCancelledEn}, {"ru", kCancelledRu}}},
                      {"showProgressAfterMs", kShowProgressAfter_ms},
                      {"recheckPauseMs", kRecheckPause_ms}});
    } catch (const std::exception& e) {
        return Reply({{"outcome", "fault"}, {"message", e.what()}});
    }
}

// The parts of the page's solved design (its record's bytes beside the
// request): {"separator", "parameters": {key: text}, "load", "choices":
// {key: text}} -> {"outcome": "refused", "errors": {key: text}} while a
// parameter or a choice is refused; {"outcome": "failed", "message"};
// {"outcome": "cancelled"}; or {"outcome": "completed", "parts": as
// ampsupply-cli parts --json prints it, "rows": the bill of materials
// (RowsJson), "figures": the design's beside the parts' (ComparedJson),
// "warnings": [{code, en, ru}], "choices": {key: the text of each choice
// made}, "csv": the bill of materials as ampsupply-cli parts --csv writes it}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_parts_run(const char* requestJson,
                                                     const unsigned char* record, int size) {
    try {
        const json request = json::parse(requestJson);
        const char separator = SeparatorOf(request);
        const TSupplyDesign design = RecordOf(record, size);
        ordered_json errors = ordered_json::object();
        const CheckParameters params = ReadParameters(request, separator, errors);
        const PartChoices choices = ReadChoices(request, separator, errors);
        if (!errors.empty())
            return Reply({{"outcome", "refused"}, {"errors", errors}});
        CheckControl control;
        control.progress = [&control](double fraction) {
            if (!ReportProgress(fraction))
                control.cancel = true;
        };
        const PartsOutcome parts = PickParts(design, params, choices, nullptr, &control);
        if (parts.status == CheckStatus::Cancelled)
            return Reply({{"outcome", "cancelled"}});
        if (parts.status != CheckStatus::Completed)
            return Reply({{"outcome", "failed"}, {"message", parts.error}});
        ordered_json made = ordered_json::object();
        for (const PartChoiceRow& row : PartChoiceRows())
            if (std::string text = ChoiceText(choices, row.choice, separator); !text.empty())
                made[std::string(row.key)] = std::move(text);
        return Reply({{"outcome", "completed"},
                      {"parts", cli::PartsJson(parts)},
                      {"rows", RowsJson(parts, separator)},
                      {"figures", ComparedJson(parts, separator)},
                      {"warnings", WarningsJson(parts, separator)},
                      {"choices", made},
                      {"csv", PartsCsv(parts)}});
    } catch (const std::exception& e) {
        return Reply({{"outcome", "fault"}, {"message", e.what()}});
    }
}

} // extern "C"
