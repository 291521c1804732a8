#include "command_line.h"

#include "check_command.h"
#include "design/check_values.h"
#include "design/design_json.h"
#include "design_options.h"
#include "json_output.h"
#include "options.h"
#include "parts_command.h"
#include "pending_outputs.h"
#include "plain_output.h"
#include "run.h"
#include "suggest.h"
#include "sweep_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <ostream>
#include <string>
#include <vector>

using namespace ampsupply::cli;

namespace {

constexpr const char* Description =
    "Sizes the bipolar power supply of an audio power amplifier: the transformer,\n"
    "the bridge diodes and the filter capacitors C1 = C2 (all values per arm).\n"
    "Describe the amplifier to get the recommended source voltage and filter\n"
    "capacitance; add --cf (and --usource) to calculate the supply.";

constexpr const char* ValuesAndExitStatus =
    "Every value is read as the main window reads its field, so a value out of\n"
    "range is refused with the nearest accepted value rather than changed.\n"
    "\n"
    "Exit status: 0 done; 1 error (a text that is not a number, an arithmetic\n"
    "fault, a design file that could not be read, an output file that could not\n"
    "be written); 2 usage error or an empty field; 3 a value out of range; 4 no\n"
    "operating point.";

constexpr const char* Examples =
    "Examples:\n"
    "  ampsupply-cli --pout 100 --channels 2 --zload 4 --i0 100 --usource 35 --cf 10000\n"
    "  ampsupply-cli check --pout 100 --channels 2 --zload 4 --i0 100 --usource 35 --cf 10000\n"
    "  ampsupply-cli parts --pout 100 --channels 2 --zload 4 --i0 100 --usource 35 --cf 10000\n"
    "  ampsupply-cli sweep --over cf --from 1000 --to 100000 --points 50 --log \\\n"
    "      --pout 100 --channels 2 --zload 4 --i0 100 --usource 35\n"
    "  ampsupply-cli --design amp.ampsupply --cf 15000 --save-design amp15.ampsupply";

std::vector<std::string> LongOptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* option : app.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

// CLI11's message, then a guess at what a mistyped option meant.
int UsageError(CLI::App& app, const CLI::ParseError& e, std::ostream& err) {
    err << e.what() << '\n';
    for (const std::string& option : SuggestOptions(app.remaining(), LongOptionNames(app)))
        err << "Did you mean " << option << "?\n";
    err << "Run with --help for more information.\n";
    return UsageExit;
}

} // namespace

namespace ampsupply::cli {

int RunCommandLine(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    CLI::App app{Description, "ampsupply-cli"};
    CliOptions options;
    AddOptions(app, options);
    SweepOptions sweepOptions;
    const CLI::App* sweep = AddSweepCommand(app, sweepOptions);
    CheckOptions checkOptions;
    const CLI::App* check = AddCheckCommand(app, checkOptions);
    PartsOptions partsOptions;
    const CLI::App* parts = AddPartsCommand(app, partsOptions);
    app.set_version_flag("--version", std::string("ampsupply-cli ") + AMPSUPPLY_VERSION);
    app.footer(std::string(ValuesAndExitStatus) + "\n\n" + OutputsRule + "\n\n" + Examples);
    app.get_formatter()->column_width(30);
    std::vector<std::string> args = WithEmptyValuesSplit(app, given);
    // As main receives them: the program's name first.
    std::string name = "ampsupply-cli";
    std::vector<char*> argsForParser{name.data()};
    for (std::string& arg : args)
        argsForParser.push_back(arg.data());
    PendingOutputs outputs;
    try {
        app.parse(static_cast<int>(argsForParser.size()), argsForParser.data());
        // Every output file is asked for in the order it is written, before
        // anything runs; the commands fill them in.
        outputs.Ask("--save-design", options.saveDesignPath);
        outputs.Ask("--report", options.reportPath);
        if (sweep->parsed())
            AskSweepOutputs(options, sweepOptions, outputs);
        if (check->parsed())
            AskCheckOutputs(checkOptions, outputs);
        if (parts->parsed())
            outputs.Ask("--csv", partsOptions.check.csvPath);
        ReadDesignOption(app, options);
        // A design saved with the check keeps the check's parameters as given.
        CheckParameters params;
        if (check->parsed() && !ReadCheckParameters(options, checkOptions, params))
            options.designCheck = CheckValuesOf(params);
        // And one saved with the parts keeps the parameters and the choices.
        PartChoices choices;
        if (parts->parsed() && !ReadCheckParameters(options, partsOptions.check, params) &&
            !ReadPartChoices(options, partsOptions, choices)) {
            options.designCheck = CheckValuesOf(params);
            options.designParts = PartValuesOf(choices);
        }
        FillSaveDesign(options, outputs);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, out, err); // --help or --version
        return UsageError(app, e, err);
    } catch (const DesignError& e) {
        err << "ampsupply-cli: " << e.what() << '\n';
        return 1;
    }

    try {
        int status = 0;
        if (sweep->parsed()) {
            status = RunSweepCommand(options, sweepOptions, outputs, out, err);
        } else if (check->parsed()) {
            status = RunCheckCommand(options, checkOptions, outputs, out, err);
        } else if (parts->parsed()) {
            status = RunPartsCommand(options, partsOptions, outputs, out, err);
        } else {
            const Run run = RunDesign(options);
            if (options.json)
                PrintJson(run, out);
            else
                PrintPlain(run, options, out, err);
            FillReport(run, options, outputs);
            status = ExitCode(run);
        }
        return outputs.Finish(status, out, err);
    } catch (const std::exception& e) {
        err << "ampsupply-cli: " << e.what() << '\n';
        return outputs.Finish(1, out, err);
    }
}

} // namespace ampsupply::cli
