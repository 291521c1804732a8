#include "json_output.h"

#include "calc/result_rows.h"

#include <ostream>
#include <string>

using nlohmann::ordered_json;

namespace ampsupply::cli {

const char* OutcomeName(StageStatus status) {
    switch (status) {
    case StageStatus::Incomplete:
        return "incomplete";
    case StageStatus::Rejected:
        return "rejected";
    case StageStatus::Accepted:
        return "accepted";
    case StageStatus::NoOperatingPoint:
        return "no_operating_point";
    case StageStatus::Solved:
        return "solved";
    }
    return "error";
}

ordered_json ResultTextsJson(const ResultTexts& t) {
    ordered_json texts = ordered_json::object();
    for (const ResultRow& row : ResultRows)
        texts[std::string(row.control)] = t.*row.text;
    return texts;
}

namespace {

// The keys every stage shares: outcome, then field and text when rejected,
// or message on error.
template <class Outcome> ordered_json StageJson(const StageRun<Outcome>& stage) {
    ordered_json j;
    if (!stage.outcome) {
        j["outcome"] = "error";
        j["message"] = stage.error;
        return j;
    }
    j["outcome"] = OutcomeName(stage.outcome->status);
    if (stage.outcome->status == StageStatus::Rejected) {
        j["field"] = InfoOf(stage.outcome->clamp.field).control;
        j["text"] = stage.outcome->clamp.text;
    }
    return j;
}

} // namespace

ordered_json ApplyJson(const StageRun<ApplyOutcome>& stage) {
    ordered_json j = StageJson(stage);
    if (stage.outcome && stage.outcome->status == StageStatus::Accepted) {
        const ApplyOutcome& a = *stage.outcome;
        j["texts"] = {{"Label1", a.Label1}, {"Edit9", a.Edit9}, {"Label10", a.Label10}};
    }
    return j;
}

ordered_json CalculateJson(const StageRun<CalculateOutcome>& stage) {
    ordered_json j = StageJson(stage);
    if (stage.outcome && stage.outcome->status == StageStatus::Solved) {
        j["texts"] = ResultTextsJson(stage.outcome->texts);
    }
    return j;
}

ordered_json RecordJson(const TSupplyDesign& design) {
    // nlohmann writes the shortest digits that read back as the same double.
    ordered_json record = ordered_json::object();
    ForEachField(design, [&](const char* name, double value) { record[name] = value; });
    return record;
}

namespace {

// An error a field's text raised: the field between the outcome and the
// error box's message, as a rejected stage has it.
ordered_json WithErrorField(ordered_json stage, const std::optional<Field>& field) {
    if (!field || stage["outcome"] != "error")
        return stage;
    return {{"outcome", "error"},
            {"field", InfoOf(*field).control},
            {"message", std::move(stage["message"])}};
}

} // namespace

ordered_json ToJson(const Run& run) {
    ordered_json j;
    j["apply"] =
        WithErrorField(ApplyJson(run.apply), run.calculate ? std::nullopt : run.errorField);
    if (run.calculate)
        j["calculate"] = WithErrorField(CalculateJson(*run.calculate), run.errorField);
    j["record"] = RecordJson(run.design);
    return j;
}

void PrintJson(const Run& run, std::ostream& out) {
    out << ToJson(run).dump(2, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

} // namespace ampsupply::cli
