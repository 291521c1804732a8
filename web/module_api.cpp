// The C functions that the web edition's JavaScript (ampsupply.mjs) calls.
// Requests and replies are JSON texts in UTF-8; a reply stays valid until
// the next call. The module holds one design record for its whole life, as
// the main window does: Apply and Calculate are separate calls on it.

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/errors.h"
#include "calc/fields.h"
#include "calc/number_text.h"
#include "cli/command_line.h"
#include "cli/json_output.h"
#include "cli/run.h"
#include "report/file_errors.h"
#include "report/help_file.h"
#include "report/report_writer.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <sstream>
#include <string>
#include <vector>

using namespace ampsupply;
using namespace ampsupply::cli;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

TSupplyDesign g_design{};

// The last reply and the last command line's output, kept for the caller to read.
std::string g_reply;
std::string g_stdout;
std::string g_stderr;

const char* Reply(const ordered_json& reply) {
    g_reply = reply.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    return g_reply.c_str();
}

// A request the JavaScript side got wrong: a fault of the page, never of the user.
const char* Fault(const std::exception& e) {
    return Reply({{"outcome", "fault"}, {"message", e.what()}});
}

// The decimal separator the page found for the browser's language.
void TakeSeparator(const json& request) {
    const std::string separator = request.value("separator", std::string("."));
    SetDecimalSeparator(separator.size() == 1 ? separator[0] : '.');
}

// A file's failure as the error box shows it, or an empty reply.
template <class Save> const char* SaveFile(Save save) {
    try {
        save();
        return Reply(ordered_json::object());
    } catch (const EInOutError& e) {
        return Reply({{"error", ErrorBoxText(e.what())}});
    } catch (const EFCreateError& e) {
        return Reply({{"error", ErrorBoxText(e.what())}});
    } catch (const EWriteError& e) {
        return Reply({{"error", ErrorBoxText(e.what())}});
    }
}

} // namespace

extern "C" {

// The field and list tables, for the page to build its controls from:
// {"fields": [{control, option, captionEn, captionRu, description, unit,
// integer, stage, range, lowText, highText, initialText}, ...] in the order
// the stages check them, "purposeRows" and "signalKindRows": [{text, option}]}.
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
    return Reply(
        {{"fields", fields}, {"purposeRows", purposeRows}, {"signalKindRows", signalKindRows}});
}

// ampsupply-cli with the arguments of a JSON array of texts; returns the exit
// status. The output waits in ampsupply_output(1) and (2).
EMSCRIPTEN_KEEPALIVE int ampsupply_run(const char* argumentsJson) {
    std::ostringstream out;
    std::ostringstream err;
    int status = 1;
    try {
        const auto args = json::parse(argumentsJson).get<std::vector<std::string>>();
        status = RunCommandLine(args, out, err);
    } catch (const std::exception& e) {
        err << "ampsupply-cli: " << e.what() << '\n';
    }
    g_stdout = out.str();
    g_stderr = err.str();
    return status;
}

// The bytes the last run printed on stream 1 (out) or 2 (err), and their count.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_output(int stream) {
    return stream == 2 ? g_stderr.data() : g_stdout.data();
}
EMSCRIPTEN_KEEPALIVE int ampsupply_output_size(int stream) {
    return static_cast<int>(stream == 2 ? g_stderr.size() : g_stdout.size());
}

// Apply on the module's record: {"separator", "fields": {"Edit2": text, ...},
// "ComboBox1": row, "ComboBox2": row} -> the stage's JSON, as the command line's.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_apply(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        TakeSeparator(request);
        const json& texts = request.at("fields");
        ApplyFields fields;
        for (const FieldInfo& info : Fields)
            if (info.stage == Stage::Apply)
                fields.texts[IndexOf(info.field)] =
                    texts.at(std::string(info.control)).get<std::string>();
        fields.ComboBox1 = request.at("ComboBox1").get<int>();
        fields.ComboBox2 = request.at("ComboBox2").get<int>();
        return Reply(
            ApplyJson(GuardedStage<ApplyOutcome>([&] { return Apply(fields, g_design); })));
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// Calculate on the module's record: {"separator", "Edit9", "Edit7"}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_calculate(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        TakeSeparator(request);
        const std::string edit9 = request.at("Edit9").get<std::string>();
        const std::string edit7 = request.at("Edit7").get<std::string>();
        return Reply(CalculateJson(
            GuardedStage<CalculateOutcome>([&] { return Calculate(edit9, edit7, g_design); })));
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// Every field of the module's record.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_record() {
    return Reply(RecordJson(g_design));
}

// The report of the module's record into the in-memory file system:
// {"path", "signalKind": the selected row's text, "" when none}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_save_report(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        const std::string path = request.at("path").get<std::string>();
        const std::string signalKind = request.at("signalKind").get<std::string>();
        return SaveFile([&] { WriteReport(g_design, signalKind, path); });
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

// The help text as the user sees it into the in-memory file system: {"path", "text"}.
EMSCRIPTEN_KEEPALIVE const char* ampsupply_save_help(const char* requestJson) {
    try {
        const json request = json::parse(requestJson);
        const std::string path = request.at("path").get<std::string>();
        const std::string text = request.at("text").get<std::string>();
        return SaveFile([&] { SaveHelpText(text, path); });
    } catch (const std::exception& e) {
        return Fault(e);
    }
}

} // extern "C"
