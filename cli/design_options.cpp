#include "design_options.h"

#include "design/design_file.h"
#include "design/design_json.h"
#include "pending_outputs.h"

#include <CLI/CLI.hpp>

namespace ampsupply::cli {

void ReadDesignOption(const CLI::App& app, CliOptions& options) {
    if (options.designPath) {
        const DesignDocument design = LoadDesignFile(*options.designPath);
        for (const FieldInfo& info : Fields) {
            std::optional<std::string>& given = options.given[IndexOf(info.field)];
            const std::string& text = design.texts[IndexOf(info.field)];
            if (!given && (info.stage == Stage::Apply || !text.empty())) {
                given = text;
                options.fromDesignFile[IndexOf(info.field)] = true;
            }
        }
        if (app.count("--purpose") == 0)
            options.purposeRow = design.purposeRow;
        if (app.count("--signal") == 0)
            options.signalRow = design.signalRow;
        options.designCheck = design.check;
        options.designParts = design.parts;
    }
    // The report holds the calculated supply, so without --cf there is none.
    if (options.reportPath && !options.given[IndexOf(Field::CfReal)])
        throw CLI::ValidationError(
            "--report", options.designPath ? "needs --cf: the report holds the calculated supply, "
                                             "and the design file has no capacitance"
                                           : "needs --cf: the report holds the calculated supply");
}

DesignDocument DescribedDesign(const CliOptions& options) {
    DesignDocument design;
    for (const FieldInfo& info : Fields)
        if (const auto& given = options.given[IndexOf(info.field)])
            design.texts[IndexOf(info.field)] = *given;
    design.purposeRow = options.purposeRow;
    design.signalRow = options.signalRow;
    design.check = options.designCheck;
    design.parts = options.designParts;
    return design;
}

void FillSaveDesign(const CliOptions& options, PendingOutputs& outputs) {
    if (options.saveDesignPath)
        outputs.Fill("--save-design",
                     DesignJson(DescribedDesign(options), *options.saveDesignPath));
}

} // namespace ampsupply::cli
