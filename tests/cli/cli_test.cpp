// Runs the built ampsupply-cli and checks what a user or a script sees: the
// exit status, the window's texts in the output, the JSON object and the
// report file. The numbers themselves are the core's business.

#include "calc/apply_stage.h"
#include "calc/calculate_stage.h"
#include "calc/fields.h"
#include "calc/supply_design.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

using namespace ampsupply;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Args = std::vector<std::string>;

// What one run left behind. status stays -1 when the spawn failed or the child did not exit
// normally, for instance when a signal killed it. out and err are the captured streams.
struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Adapts a path to the shared helper, which takes a string.
std::string ReadFile(const fs::path& path) {
    return test::ReadFile(path.string());
}

// The first example design with every amplifier field plus the supply's voltage and capacitance,
// so both Apply and Calculate run. Example1Lines holds the texts it must print.
const Args Example1 = {"--pout", "100", "--channels", "2",  "--zload", "4",
                       "--i0",   "100", "--usource",  "35", "--cf",    "10000"};
// The second example design, which also picks its purpose and signal rows by list name.
const Args Example2 = {"--pout",    "200", "--channels", "1",         "--zload",  "4",
                       "--i0",      "100", "--purpose",  "subwoofer", "--signal", "cinema",
                       "--usource", "50",  "--cf",       "10000"};

// The four amplifier fields alone. Without --usource and --cf a run stops after Apply; tests
// append supply options or subcommands to it.
const Args Amp1 = {"--pout", "100", "--channels", "2", "--zload", "4", "--i0", "100"};

// Takes args by value and appends more, so the shared constant lists stay untouched. With(With(a,
// b), c) concatenates three lists.
Args With(Args args, const Args& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Each test gets its own folder for the captured output and any report.
class Cli : public ::testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, which is why pattern is a mutable string passed
    // through data(). A null return is a fatal failure, so gtest skips the test body.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ampsupply-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Removes the folder together with everything the run wrote, including the stdout and stderr
    // capture files.
    void TearDown() override { fs::remove_all(dir_); }

    // "{dir}" in an argument stands for the test's folder. With interruptAfter,
    // the program gets SIGINT (Ctrl-C) that long after its start.
    CliResult Run(Args args, std::chrono::milliseconds interruptAfter = {}) const {
        // Only the first "{dir}" in each argument is replaced; 5 is the length of "{dir}".
        for (std::string& a : args)
            if (const auto at = a.find("{dir}"); at != std::string::npos)
                a.replace(at, 5, dir_.string());
        // The program path becomes argv[0] and also the target of the spawn.
        args.insert(args.begin(), AMPSUPPLY_CLI_PATH);
        // argv points into the strings of args, so args must outlive the spawn. data() gives the
        // non-const char* that posix_spawn's argv takes.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // posix_spawn needs argv to end with a null pointer.
        argv.push_back(nullptr);

        // The streams go to files in the test folder rather than to pipes, so a child that prints
        // a lot cannot block on a full pipe. Each run truncates and rewrites them.
        const std::string outPath = (dir_ / "stdout").string();
        const std::string errPath = (dir_ / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, descriptors 1 and 2 are opened on the two files, truncated, and readable
        // only by the owner.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        pid_t pid = 0;
        // posix_spawn, unlike posix_spawnp, searches no PATH, so argv[0] must be a usable path to
        // the program.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        // The file actions are only needed while spawning.
        posix_spawn_file_actions_destroy(&actions);
        CliResult r;
        // A failed spawn returns status -1 with empty texts, which fails any expectation of a real
        // exit status.
        if (spawned != 0)
            return r;
        // A zero duration means no interrupt. The delay is measured from the spawn.
        if (interruptAfter.count() > 0) {
            std::this_thread::sleep_for(interruptAfter);
            // Until waitpid reaps it, the pid still names this child, so the signal cannot reach
            // another process even if the program has already ended.
            kill(pid, SIGINT);
        }
        int wstatus = 0;
        // Only a normal exit sets status, and death by a signal leaves -1. A program that catches
        // SIGINT and exits with 130 counts as a normal exit.
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
            r.status = WEXITSTATUS(wstatus);
        // The files are read after the child has ended, so they hold all of its output.
        r.out = ReadFile(outPath);
        r.err = ReadFile(errPath);
        return r;
    }

    // The per-test folder. Run substitutes it for "{dir}" and writes stdout and stderr there.
    fs::path dir_;
};

// True when some line of text names the caption and ends with the value, so
// "Transformator: 2 x 26.5 V ..." is found whatever the padding between.
bool HasLine(const std::string& text, const std::string& caption, const std::string& value) {
    // Caption and value must be on the same line. The space before the value keeps a value of 52
    // from matching a line that ends in 152.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(caption) != std::string::npos && line.ends_with(" " + value))
            return true;
    return false;
}

// ---- Plain output and exit status ----

struct PlainCase {
    // The case's name. It names the instantiated test and is all that PrintTo shows.
    const char* name;
    Args args;
    // The exit status the run must end with.
    int status;
    std::vector<std::pair<std::string, std::string>> lines; // caption, value on stdout
    std::vector<std::string> errHas;                        // pieces of stderr
    std::vector<std::string> outLacks;                      // must not be on stdout
};

// Prints only the name, so gtest's messages about a parameter do not dump its whole argument list.
void PrintTo(const PlainCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each parameterised case the Cli fixture's own folder and Run.
class PlainOutput : public Cli, public ::testing::WithParamInterface<PlainCase> {};

// Each expectation on stdout or stderr streams the whole captured text on failure, so the cause is
// visible in the log.
TEST_P(PlainOutput, ExitStatusAndTexts) {
    const PlainCase& c = GetParam();
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const auto& [caption, value] : c.lines)
        EXPECT_TRUE(HasLine(r.out, caption, value)) << caption << " " << value << "\n" << r.out;
    for (const std::string& piece : c.errHas)
        EXPECT_NE(r.err.find(piece), std::string::npos) << piece << "\n" << r.err;
    for (const std::string& piece : c.outLacks)
        EXPECT_EQ(r.out.find(piece), std::string::npos) << piece << "\n" << r.out;
    // A successful run may write to stderr only a note, never an error.
    if (c.status == 0) {
        EXPECT_TRUE(r.err.empty() || r.err.starts_with("Note:")) << r.err;
    }
}

// Caption and trailing value of each line that Example 1 prints: Apply's reference figures, the
// voltage given, then Calculate's figures and the two parts lines.
const std::vector<std::pair<std::string, std::string>> Example1Lines = {
    {"Usource ref, V", "46"},
    {"Suggested Usource real, V", "47"},
    {"Cf ref, uF", "25710"},
    {"Usource real, V", "35"},
    {"Pmax pulse, W", "2 x 182"},
    {"Pmax sin, W", "2 x 50"},
    {"Umax, V", "52"},
    {"Imax, A", "6"},
    {"Imax pulse, A", "33"},
    {"Transformator", "2 x 26.5 V   1.2 A     63  VA (W)"},
    {"C1 = C2 =", "10000 uF   x  50 V"},
};

// Heading printed on stderr before the field whose value is out of range.
const std::string Banner = "Datas out of range / Значения выходят из диапазона";

// The cases cover each exit status: 0 for success, 1 for a text that is not a number, an
// arithmetic fault or a report that cannot be saved, 2 for an incomplete design, 3 for a value out
// of range, and 4 when no operating point exists. Apply's lines still appear on stdout when only
// Calculate fails, as EmptyCapacitance and VoltageAboveRange show.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainOutput,
    ::testing::Values(
        PlainCase{"Example1", Example1, 0, Example1Lines, {}, {}},
        PlainCase{"Example2",
                  Example2,
                  0,
                  {{"Purpose", "Subwoofer / Сабвуфер"},
                   {"Signal", "Home Cinema  (PF=18 dB)"},
                   {"Pmax pulse, W", "1 x 394"},
                   {"Pmax sin, W", "1 x 110"},
                   {"Umax, V", "72"},
                   {"Imax, A", "5"},
                   {"Imax pulse, A", "50"},
                   {"Transformator", "2 x 37 V   0.9 A     71  VA (W)"},
                   {"C1 = C2 =", "10000 uF   x  63 V"}},
                  {},
                  {}},
        // Without --usource the suggested voltage is used; the texts go
        // through the same parse as the window, leading blanks included.
        PlainCase{
            "SuggestedVoltage",
            {"--pout", " 100", "--channels", "2", "--zload", "4 ", "--i0", "100", "--cf", "10000"},
            0,
            {{"Usource real, V", "47 (suggested)"}},
            {},
            {}},
        PlainCase{
            "ApplyOnly",
            {"--pout", " 25", "--channels", "1", "--zload", "4", "--i0", "50", "--dumin", "2"},
            0,
            {{"Usource ref, V", "23"}, {"Suggested Usource real, V", "23"}, {"Cf ref, uF", "5894"}},
            {},
            {"Power supply", "Transformator"}},
        PlainCase{"CommaSeparatorApply",
                  {"--decimal-separator", ",", "--pout", "100,0", "--channels", "2", "--zload", "4",
                   "--i0", "100", "--dumin", "5"},
                  0,
                  {{"Usource ref, V", "47,5"}},
                  {},
                  {}},
        PlainCase{"CommaSeparatorCalculate",
                  {"--decimal-separator", ",", "--pout", "100", "--channels", "2", "--zload", "4",
                   "--i0", "100", "--usource", "35,0", "--cf", "10000"},
                  0,
                  {{"Transformator", "2 x 26,5 V   1,2 A     63  VA (W)"}},
                  {},
                  {}},
        PlainCase{"PointUnderCommaSeparator",
                  {"--decimal-separator", ",", "--pout", "25.5", "--channels", "1", "--zload", "4",
                   "--i0", "50"},
                  1,
                  {},
                  {"'25.5' is not a valid floating point value."},
                  {}},
        PlainCase{"MissingLoad",
                  {"--pout", "100", "--channels", "2", "--i0", "100"},
                  2,
                  {},
                  {"Incomplete", "Edit1 (--zload)"},
                  {"Recommendations"}},
        PlainCase{"NothingGiven",
                  {},
                  2,
                  {},
                  {"Edit2 (--pout), Edit3 (--channels), Edit1 (--zload), Edit5 (--i0)"},
                  {}},
        PlainCase{"EmptyCapacitance",
                  With(Amp1, {"--cf", ""}),
                  2,
                  {{"Cf ref, uF", "25710"}},
                  {"Edit7 (--cf)"},
                  {"Power supply"}},
        PlainCase{"PowerAboveRange",
                  {"--pout", "501", "--channels", "2", "--zload", "4", "--i0", "100"},
                  3,
                  {},
                  {Banner, "Edit2 (--pout)", "out of range", "500"},
                  {"Recommendations"}},
        PlainCase{"VoltageAboveRange",
                  With(Amp1, {"--usource", "120.01", "--cf", "10000"}),
                  3,
                  {{"Cf ref, uF", "25710"}},
                  {Banner, "Edit9 (--usource)", "out of range", "120"},
                  {"Power supply"}},
        PlainCase{"NoOperatingPoint",
                  {"--pout", "5", "--channels", "1", "--zload", "8", "--dumin", "1", "--i0", "100",
                   "--usource", "10", "--cf", "10000"},
                  4,
                  {{"Usource ref, V", "14"}},
                  {"No operating point"},
                  {"Power supply"}},
        PlainCase{"NotANumber",
                  {"--pout", "abc", "--channels", "2", "--zload", "4", "--i0", "100"},
                  1,
                  {},
                  {"'abc' is not a valid floating point value.\n"},
                  {"Recommendations"}},
        PlainCase{"ChannelsNotAnInteger",
                  {"--pout", "100", "--channels", "2.0", "--zload", "4", "--i0", "100"},
                  1,
                  {},
                  {"'2.0' is not a valid integer value.\n"},
                  {}},
        // No signal row and no earlier Apply: the peak factor is still 0.
        PlainCase{
            "NoSignalRow",
            {"--pout", "100", "--channels", "2", "--zload", "4", "--i0", "100", "--signal=-1"},
            1,
            {},
            {"Floating point division by zero.\n"},
            {}},
        PlainCase{"ReportIntoMissingFolder",
                  With(Example1, {"--report", "{dir}/missing/r.txt"}),
                  1,
                  {{"Pmax pulse, W", "2 x 182"}},
                  {"/missing/r.txt: could not be saved (No such file or directory)\n"},
                  {"Report written"}},
        PlainCase{"ReportWithoutCalculation",
                  {"--pout", "5", "--channels", "1", "--zload", "8", "--dumin", "1", "--i0", "100",
                   "--usource", "10", "--cf", "10000", "--report", "{dir}/r.txt"},
                  4,
                  {},
                  {"not written, since the command did not succeed: ", "/r.txt\n"},
                  {"Report written"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Usage ----

struct UsageCase {
    // The case's name, used as the test's name.
    const char* name;
    Args args;
    std::string errHas;
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each usage case the Cli fixture's folder and Run.
class Usage : public Cli, public ::testing::WithParamInterface<UsageCase> {};

// Each case appends one bad option to the complete Example1, so the refusal can come only from
// that option. A usage error prints nothing on stdout.
TEST_P(Usage, RefusedWithExitTwo) {
    const UsageCase& c = GetParam();
    // With appends the case's arguments after Example1's.
    const CliResult r = Run(With(Example1, c.args));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
}

// errHas is a piece of the message that names the offending option or word. The rejected
// separators are two characters long, a digit, a minus and a letter. Signal rows run from 0 to 7
// in the list of NamesAndSignalRowsIgnoreCase, so row 8 is out of the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    ::testing::Values(UsageCase{"UnknownSignal", {"--signal", "nope"}, "--signal"},
                      UsageCase{"SignalRowOutOfList", {"--signal", "8"}, "--signal"},
                      UsageCase{"UnknownPurpose", {"--purpose", "2"}, "--purpose"},
                      UsageCase{"LongSeparator", {"--decimal-separator", ".."}, "separator"},
                      UsageCase{"DigitSeparator", {"--decimal-separator", "5"}, "separator"},
                      UsageCase{"MinusSeparator", {"--decimal-separator", "-"}, "separator"},
                      UsageCase{"LetterSeparator", {"--decimal-separator", "e"}, "separator"},
                      UsageCase{"MistypedOption", {"--zlaod", "4"}, "Did you mean --zload?"},
                      UsageCase{"StrayWord", {"100"}, "100"},
                      // A field given twice is a mistake, not an override.
                      UsageCase{"FieldTwice", {"--pout", "200"}, "--pout"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --cf no Calculate can run. The report is therefore refused as a usage error with status
// 2, and no file appears.
TEST_F(Cli, ReportNeedsCapacitance) {
    const CliResult r = Run({"--pout", "100", "--channels", "2", "--zload", "4", "--i0", "100",
                             "--report", "{dir}/r.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--report"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "r.txt"));
}

// ---- An empty field, written either way ----

// Example 1 with one field given as an empty text, either as "--opt=" or as
// "--opt" "": the same outcome, Incomplete naming that field, and never the
// next argument taken as the value. The empty option stands first, so
// that a swallowed value would take the place of the next option.
struct EmptyCase {
    // The field left empty, looked up in the field table for its option and control names.
    Field field;
    // True for the single argument "--opt=", false for "--opt" followed by an empty argument.
    bool withEquals;
};

// Gives each field/spelling pair the Cli fixture's folder and Run.
class EmptyField : public Cli, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyField, IsIncompleteWhicheverWayItIsWritten) {
    // Unpacks the case into the field and the way its empty value is written.
    const auto [field, withEquals] = GetParam();
    // The option comes from the field table, so each field in Fields is covered without naming it
    // here.
    const std::string option = "--" + std::string(InfoOf(field).option);
    // The empty option stands first; the rest of Example1 follows after it.
    Args args = withEquals ? Args{option + "="} : Args{option, ""};
    // Walks Example1 two at a time as option/value pairs; i + 1 < size guards the last pair. The
    // field under test is skipped, and every other pair is joined into one "--opt=value" word.
    for (std::size_t i = 0; i + 1 < Example1.size(); i += 2)
        if (Example1[i] != option)
            args.insert(args.end(), {Example1[i] + "=" + Example1[i + 1]});
    const CliResult r = Run(args);
    // An empty field makes the design incomplete, which is exit status 2.
    EXPECT_EQ(r.status, 2) << r.err;
    // The message names the field's control, then its option in parentheses, as "Edit1 (--zload)"
    // does in the MissingLoad case.
    const std::string named =
        std::string(InfoOf(field).control) + " (--" + std::string(InfoOf(field).option) + ")";
    EXPECT_NE(r.err.find("Incomplete: empty field: " + named + "\n"), std::string::npos) << r.err;
    // Incomplete means Calculate's parts section never prints.
    EXPECT_EQ(r.out.find("Power supply"), std::string::npos);
}

// Two cases per field, with and without "=", in the order of Fields.
std::vector<EmptyCase> EveryFieldBothWays() {
    std::vector<EmptyCase> cases;
    for (const FieldInfo& info : Fields)
        for (bool withEquals : {true, false})
            cases.push_back({info.field, withEquals});
    // The list is built once, when the suite is instantiated.
    return cases;
}

// Test names become "<option>_Equals" and "<option>_Space", formed from the option name.
INSTANTIATE_TEST_SUITE_P(EveryField, EmptyField, ::testing::ValuesIn(EveryFieldBothWays()),
                         [](const auto& info) {
                             return std::string(InfoOf(info.param.field).option) +
                                    (info.param.withEquals ? "_Equals" : "_Space");
                         });

// The two command lines that went wrong: an empty value written with "="
// swallowed the option after it.
// After "--" every word is a plain argument, not only the next one: a later
// "--ip=" is not taken for an option with an empty value.
TEST_F(Cli, DoubleDashEndsTheOptionsForGood) {
    // After "--" both "x" and "--ip=" are plain words. A stray word is a usage error, and the
    // message must quote "--ip=" as given.
    const CliResult r = Run(With(Amp1, {"--", "x", "--ip="}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--ip="), std::string::npos) << r.err;
}

// "--ip=" has an empty value and must not take "--purpose=0" as its value. The error then names
// ip, not a later option.
TEST_F(Cli, EmptyValueWithEqualsSwallowsNothing) {
    // Every option is written as "--opt=value", including the empty "--ip=".
    const CliResult ip = Run({"--pout=293", "--channels=4", "--zload=4", "--i0=5518", "--dumin=4",
                              "--ip=", "--purpose=0", "--signal=3", "--usource=40", "--cf=1500"});
    EXPECT_EQ(ip.status, 2);
    EXPECT_NE(ip.err.find("Edit6 (--ip)"), std::string::npos) << ip.err;
    // The same rule for "--usource=", followed by "--cf=10000".
    const CliResult usource =
        Run({"--pout=100", "--channels=2", "--zload=4", "--i0=100", "--usource=", "--cf=10000"});
    EXPECT_EQ(usource.status, 2);
    EXPECT_NE(usource.err.find("Edit9 (--usource)"), std::string::npos) << usource.err;
}

// Each list name stands for its own row, as its text shows.
TEST_F(Cli, EveryListNameChoosesItsRow) {
    // Each purpose name paired with the exact text its row shows on the Purpose line.
    const std::pair<const char*, const char*> purposes[] = {
        {"wide", "Wide range / Полный диапазон"}, {"subwoofer", "Subwoofer / Сабвуфер"}};
    // Each signal name paired with its row's text. The list order is the row order used by the
    // row-number cases.
    const std::pair<const char*, const char*> signals[] = {
        {"common", "= Common =   (PF=14 dB)"},    {"dj", "DJ, Hip-Hop  (PF= 8 dB)"},
        {"pop", "Pop, Dicko   (PF=12 dB)"},       {"jazz", "Jazz         (PF=14 dB)"},
        {"rock", "Rock         (PF=16 dB)"},      {"metal", "Heavy Metal  (PF=10 dB)"},
        {"classical", "Classical    (PF=18 dB)"}, {"cinema", "Home Cinema  (PF=18 dB)"}};
    // One run per name. HasLine checks that the Purpose line ends with that row's text.
    for (const auto& [name, text] : purposes) {
        const CliResult r = Run(With(Amp1, {"--purpose", name}));
        EXPECT_TRUE(HasLine(r.out, "Purpose", text)) << name << "\n" << r.out;
    }
    // The same check for every signal name, on the Signal line.
    for (const auto& [name, text] : signals) {
        const CliResult r = Run(With(Amp1, {"--signal", name}));
        EXPECT_TRUE(HasLine(r.out, "Signal", text)) << name << "\n" << r.out;
    }
}

// With --json the JSON still goes to stdout and keeps Calculate's solved outcome. The report that
// cannot be written alone makes the status 1.
TEST_F(Cli, JsonWithAReportThatCannotBeWritten) {
    const CliResult r = Run(With(Example1, {"--json", "--report", "{dir}/missing/r.txt"}));
    EXPECT_EQ(r.status, 1);
    // stderr must hold exactly one line naming the path and the system's reason.
    EXPECT_EQ(r.err, "ampsupply-cli: " + (dir_ / "missing/r.txt").string() +
                         ": could not be saved (No such file or directory)\n");
    EXPECT_EQ(json::parse(r.out)["calculate"]["outcome"], "solved");
}

// Mixed-case names must give the same JSON as row numbers. Rows count from 0 in list order, so
// SubWoofer is purpose row 1 after wide, and Cinema is signal row 7, the last of eight.
TEST_F(Cli, NamesAndSignalRowsIgnoreCase) {
    const Args amp = {"--pout", "200", "--channels", "1",     "--zload", "4",
                      "--i0",   "100", "--cf",       "10000", "--json"};
    const CliResult byName = Run(With(amp, {"--purpose", "SubWoofer", "--signal", "Cinema"}));
    const CliResult byRow = Run(With(amp, {"--purpose", "1", "--signal", "7"}));
    EXPECT_EQ(byName.status, 0);
    // Comparing the whole stdout covers every output field at once.
    EXPECT_EQ(byName.out, byRow.out);
}

// --version and --help both succeed with status 0 without any design options.
TEST_F(Cli, VersionAndHelp) {
    const CliResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    // AMPSUPPLY_VERSION comes from the build definitions, so the test follows the version without
    // change.
    EXPECT_EQ(version.out, std::string("ampsupply-cli ") + AMPSUPPLY_VERSION + "\n");

    const CliResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help must mention each option and the exit-status section.
    for (const char* option : {"--pout", "--channels", "--zload", "--i0", "--dumin", "--ip",
                               "--purpose", "--signal", "--usource", "--cf", "--report", "--json",
                               "--decimal-separator", "--version", "Exit status"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// ---- Report ----

TEST_F(Cli, ReportOfExample1) {
    // Example 1 with a report in the test folder.
    const CliResult r = Run(With(Example1, {"--report", "{dir}/r.txt"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The run announces the report on stdout.
    EXPECT_NE(r.out.find("Report written to"), std::string::npos);

    // The very report of the results window, byte for byte.
    EXPECT_EQ(ReadFile(dir_ / "r.txt"), ReadFile(AMPSUPPLY_GOLDEN_REPORT));
}

// ---- Sweep and check ----

// A point's outcome and texts are those of ampsupply-cli for that single
// design, typed with the point's value.
TEST_F(Cli, SweepPointsAreTheSingleDesigns) {
    // Amp1 with --dumin 12 and a fixed capacitance, so only the source voltage varies across the
    // sweep.
    const Args amp = With(Amp1, {"--dumin", "12", "--cf", "10000"});
    const CliResult r = Run(With(amp, {"sweep", "--over", "usource", "--from", "6", "--to", "120",
                                       "--points", "5", "--json"}));
    // The sweep succeeds even though some of its points find no operating point.
    ASSERT_EQ(r.status, 0) << r.err;
    const json sweep = json::parse(r.out);
    EXPECT_EQ(sweep["over"], "usource");
    ASSERT_EQ(sweep["points"].size(), 5u);
    // The lowest voltage, 6 V, finds no operating point, so the point carries no texts.
    EXPECT_EQ(sweep["points"][0]["outcome"], "no_operating_point");
    EXPECT_FALSE(sweep["points"][0].contains("texts"));
    // Each point is rerun as a single design with --usource set to the point's value. The outcome
    // must match, and when solved so must the texts and the record's Ptrans.
    for (const json& point : sweep["points"]) {
        std::ostringstream value;
        // ostream's default formatting gives at most 6 significant digits, the value as a user
        // would type it.
        value << point["value"].get<double>();
        const json single = json::parse(Run(With(amp, {"--usource", value.str(), "--json"})).out);
        EXPECT_EQ(point["outcome"], single["calculate"]["outcome"]) << value.str();
        if (point["outcome"] == "solved") {
            EXPECT_EQ(point["texts"], single["calculate"]["texts"]) << value.str();
            EXPECT_EQ(point["record"]["Ptrans"], single["record"]["Ptrans"]) << value.str();
        }
    }
}

// A logarithmic sweep of 3 points over 1000 to 100000 uF steps geometrically: 1000, 10000, 100000.
// The CSV lines for the last two are checked.
TEST_F(Cli, SweepTableAndCsv) {
    const CliResult r =
        Run(With(Amp1, {"--usource", "35", "sweep", "--over", "cf", "--from", "1000", "--to",
                        "100000", "--points", "3", "--log", "--csv", "{dir}/sweep.csv"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The table line containing 100000 must end with that point's transformer text.
    EXPECT_TRUE(HasLine(r.out, "100000", "2 x 26.5 V   1.7 A     93  VA (W)")) << r.out;
    const std::string csv = ReadFile(dir_ / "sweep.csv");
    // The first column is the swept field with its unit, then the outcome and the figures.
    EXPECT_TRUE(csv.starts_with("cf_uF,outcome,PoutPulse_W,")) << csv;
    // CSV lines end with CRLF, so each data row is found right after "\r\n".
    EXPECT_NE(csv.find("\r\n10000,solved,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n100000,solved,"), std::string::npos) << csv;
}

// --check adds the supply check's rails under music to the solved points
// only, in each of the three outputs, and the lowest rail stays below the
// source voltage.
TEST_F(Cli, SweepWithTheCheck) {
    // The same design as SweepPointsAreTheSingleDesigns, so 6 V again finds no operating point.
    const Args amp = With(Amp1, {"--dumin", "12", "--cf", "10000"});
    // Two points, 6 and 35 V, with the check and a CSV beside the JSON.
    const Args sweep = {"sweep", "--over",   "usource", "--from",  "6",     "--to",
                        "35",    "--points", "2",       "--check", "--csv", "{dir}/s.csv"};
    const CliResult json_run = Run(With(With(amp, sweep), {"--json"}));
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    const json points = json::parse(json_run.out)["points"];
    ASSERT_EQ(points.size(), 2u);
    // Only the solved point, at 35 V, gets a check object.
    EXPECT_FALSE(points[0].contains("check"));
    ASSERT_TRUE(points[1].contains("check")) << points[1];
    // The ripple is positive and the lowest rail stays below the 35 V source voltage.
    EXPECT_GT(points[1]["check"]["ripple_pp_V"].get<double>(), 0);
    EXPECT_LT(points[1]["check"]["rail_min_V"].get<double>(), 35);
    // A point without an operating point has no figures: empty cells, never 0.
    EXPECT_NE(ReadFile(dir_ / "s.csv")
                  .find(",ripple_pp_V,rail_min_V\r\n6,no_operating_point" + std::string(10, ',') +
                        "\r\n"),
              std::string::npos)
        << ReadFile(dir_ / "s.csv");

    // The same sweep without --json prints a table, which gains the check's ripple column.
    const CliResult table = Run(With(amp, sweep));
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Ripple, V"), std::string::npos) << table.out;
}

// Ctrl-C stops a long sweep at its next point: it says so, exits with 130
// and neither prints the table nor writes the CSV.
TEST_F(Cli, SweepStopsOnCtrlC) {
    // 10000 points with --check keep the sweep running when SIGINT arrives after 500 ms; OnePoint
    // shows 10000 as the largest count accepted.
    const CliResult r =
        Run(With(Example1, {"sweep", "--over", "cf", "--from", "1000", "--to", "100000", "--points",
                            "10000", "--check", "--csv", "{dir}/s.csv"}),
            std::chrono::milliseconds(500));
    // 130 is 128 plus SIGINT's number 2, the shell's convention for a run ended by Ctrl-C.
    EXPECT_EQ(r.status, 130) << r.err;
    EXPECT_NE(r.err.find("sweep: cancelled (Ctrl-C)"), std::string::npos) << r.err;
    // The table is printed only after the last point, so a cancelled sweep prints nothing on
    // stdout.
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The CSV is written only after the sweep completes, so none exists.
    EXPECT_FALSE(fs::exists(dir_ / "s.csv"));
}

// The check's report that cannot be written fails the run, though the
// check's figures are printed.
TEST_F(Cli, CheckWithAReportThatCannotBeWritten) {
    // Example 1's check with its report aimed into a folder that does not exist.
    const CliResult r = Run(With(Example1, {"check", "--report", "{dir}/missing/r.txt"}));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.err.find((dir_ / "missing/r.txt").string() +
                         ": could not be saved (No such file or directory)\n"),
              std::string::npos)
        << r.err;
    // The check's figures are still printed before the save fails.
    EXPECT_NE(r.out.find("Supply check"), std::string::npos);
}

// A leakage the check takes as zero is told in the plain output and the JSON.
TEST_F(Cli, CheckNotesALeakageTakenAsZero) {
    // The check run with --winding-resistance 90 and --leakage 0.1.
    const Args corner = With(Example1, {"check", "--winding-resistance", "90", "--leakage", "0.1"});
    const CliResult plain = Run(corner);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("Notes\n  * The leakage inductance (0.1 uH)"), std::string::npos)
        << plain.out;
    // The same run in JSON must carry exactly one note, with code leakage_neglected.
    const CliResult j = Run(With(corner, {"--json"}));
    ASSERT_EQ(j.status, 0) << j.err;
    const json notes = json::parse(j.out)["notes"];
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]["code"], "leakage_neglected");
}

// A subcommand refused, with its exit status and the reason on stderr.
struct SubcommandCase {
    // The case's name, used as the test's name.
    const char* name;
    Args args;
    int status;
    std::string errHas;
};

void PrintTo(const SubcommandCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each refused subcommand the Cli fixture's folder and Run.
class SubcommandRefused : public Cli, public ::testing::WithParamInterface<SubcommandCase> {};

// Only the status and a piece of stderr are checked; stdout may hold the design's results.
TEST_P(SubcommandRefused, RefusedWithItsReason) {
    const SubcommandCase& c = GetParam();
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
}

// A short, valid capacitance sweep appended after an amplifier's options. Its range and point
// count pass, so only the case's own problem is refused.
const Args SweepCf = {"sweep", "--over", "cf", "--from", "1000", "--to", "2000", "--points", "3"};

// Sweep, check and parts refuse bad parameters with status 2. A design that cannot be built gives
// its stage's status (2 incomplete, 3 rejected, 4 no operating point). A file that cannot be saved
// gives 1. Without --cf, check and parts both ask for it, and a voltage sweep needs --cf as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubcommandRefused,
    ::testing::Values(
        SubcommandCase{"OnePoint",
                       With(Amp1, {"sweep", "--over", "cf", "--from", "1000", "--to", "2000",
                                   "--points", "1"}),
                       2, "2 to 10000 points"},
        SubcommandCase{
            "UnknownValue",
            With(Amp1, {"sweep", "--over", "zload", "--from", "1", "--to", "2", "--points", "3"}),
            2, "--over"},
        SubcommandCase{"VoltageWithoutCapacitance",
                       With(Amp1, {"sweep", "--over", "usource", "--from", "6", "--to", "20",
                                   "--points", "3"}),
                       2, "needs --cf"},
        SubcommandCase{"AmplifierIncomplete", With({"--pout", "100"}, SweepCf), 2, "Incomplete"},
        SubcommandCase{
            "AmplifierRejected",
            With({"--pout", "501", "--channels", "2", "--zload", "4", "--i0", "100"}, SweepCf), 3,
            "Edit2 (--pout)"},
        SubcommandCase{"CsvIntoMissingFolder", With(With(Amp1, SweepCf), {"--csv", "{dir}/no/x"}),
                       1, "/no/x: could not be saved (No such file or directory)\n"},
        // The supply check's parameters and the design it needs.
        SubcommandCase{"MainsOutOfRange", With(Example1, {"check", "--mains-voltage", "300"}), 2,
                       "--mains-voltage: Mains voltage, V / Напряжение сети, В: 300"},
        SubcommandCase{"EmptyParameter", With(Example1, {"check", "--esr="}), 2, "--esr: "},
        SubcommandCase{"CommaUnderPoint", With(Example1, {"check", "--diode-vf", "0,7"}), 2,
                       "--diode-vf: "},
        SubcommandCase{"UnknownLoad", With(Example1, {"check", "--load", "pink"}), 2, "--load: "},
        SubcommandCase{"NoCapacitance", With(Amp1, {"check"}), 2, "give --cf"},
        SubcommandCase{"NoOperatingPoint",
                       {"check", "--pout", "5", "--channels", "1", "--zload", "8", "--dumin", "1",
                        "--i0", "100", "--usource", "10", "--cf", "10000"},
                       4,
                       "No operating point"},
        // The parts' choices and the design they need.
        SubcommandCase{"PartsChoiceOutOfRange",
                       With(Example1, {"parts", "--transformer-va", "0.5"}), 2,
                       "--transformer-va: Transformer rating, VA"},
        SubcommandCase{"PartsBridgeOfNoSeries", With(Example1, {"parts", "--bridge", "KBU8"}), 2,
                       "is not a series of the table"},
        SubcommandCase{"PartsCountNotWhole", With(Example1, {"parts", "--capacitor-count", "1.5"}),
                       2, "whole"},
        SubcommandCase{"PartsNoCapacitance", With(Amp1, {"parts"}), 2, "give --cf"},
        SubcommandCase{"PartsCsvIntoMissingFolder",
                       With(Example1, {"parts", "--csv", "{dir}/no/bom.csv"}), 1,
                       "/no/bom.csv: could not be saved (No such file or directory)\n"},
        SubcommandCase{"NetlistIntoMissingFolder",
                       With(Example1, {"check", "--load", "resistive", "--netlist", "{dir}/no/n"}),
                       1, "/no/n: could not be saved (No such file or directory)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Check ----

TEST_F(Cli, CheckOfExample1) {
    // Example 1's check writing the waveform CSV, the supply netlist and the switch-on netlist
    // together.
    const CliResult r =
        Run(With(Example1, {"check", "--csv", "{dir}/waves.csv", "--netlist", "{dir}/supply.cir",
                            "--switch-on-netlist", "{dir}/switch_on.cir"}));
    // The check of Example 1 succeeds, warnings and all.
    ASSERT_EQ(r.status, 0) << r.err;
    // The design's results, then the check's figures and its warnings.
    EXPECT_TRUE(HasLine(r.out, "Pmax pulse, W", "2 x 182")) << r.out;
    EXPECT_NE(r.out.find("Supply check (per arm; "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Rail ripple, peak to peak, V:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Warnings\n  ! "), std::string::npos) << r.out;

    // The waveform CSV starts with its time and current columns and uses CRLF line ends.
    const std::string csv = ReadFile(dir_ / "waves.csv");
    EXPECT_TRUE(
        csv.starts_with("t_s,rail_plus_V,rail_minus_V,secondary_A,diode_A,capacitor_A,load_A\r\n"));
    // More than 100 lines means the waveform is sampled densely, not reduced to a summary.
    EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 100);
    // The supply netlist has a transient measurement and ends with .end.
    const std::string netlist = ReadFile(dir_ / "supply.cir");
    EXPECT_NE(netlist.find(".meas tran"), std::string::npos);
    EXPECT_NE(netlist.find("\n.end"), std::string::npos);
    // The switch-on's: the mains, the suggested soft start, the core from its remanence.
    const std::string switchOn = ReadFile(dir_ / "switch_on.cir");
    // Only the start of each switch-on line is matched, so the numbers that follow may vary.
    EXPECT_NE(switchOn.find("VMAINS m0 0 SIN(0 357.7"), std::string::npos) << switchOn;
    EXPECT_NE(switchOn.find("BSOFT m2 m3 V=i(VPRIM)*390*"), std::string::npos) << switchOn;
    EXPECT_NE(switchOn.find("CFLUX fl 0 1 ic=0."), std::string::npos) << switchOn;
    EXPECT_NE(switchOn.find(".meas tran primary_i2t_a2s"), std::string::npos) << switchOn;
}

// The JSON object's keys are fixed for scripts and other tools.
TEST_F(Cli, CheckJsonKeys) {
    // Example 1's check in JSON with a sine load, so the load is echoed among the parameters.
    const CliResult r = Run(With(Example1, {"check", "--json", "--load=sine"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // ordered_json keeps keys in the printed order, so the comparisons check the order too. The
    // plain json type would sort them.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
    // Collects the key names of an object in their order.
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (const auto& [key, value] : object.items())
            names.push_back(key);
        return names;
    };
    EXPECT_EQ(keys(j), (std::vector<std::string>{"parameters", "figures", "warnings", "notes",
                                                 "steady_state"}));
    // Example 1 with a sine load reaches a periodic steady state.
    EXPECT_EQ(j["steady_state"], "periodic");
    EXPECT_EQ(keys(j["parameters"]), (std::vector<std::string>{"mains_voltage",
                                                               "mains_frequency",
                                                               "mains_tolerance",
                                                               "regulation",
                                                               "winding_resistance",
                                                               "leakage",
                                                               "diode_vf",
                                                               "diode_r",
                                                               "esr",
                                                               "cap_tolerance",
                                                               "load",
                                                               "load_resistance",
                                                               "signal_frequency",
                                                               "burst_period",
                                                               "mains_impedance",
                                                               "no_load_current",
                                                               "saturation_knee",
                                                               "air_core",
                                                               "remanence",
                                                               "soft_start_resistance",
                                                               "soft_start_delay"}));
    EXPECT_EQ(j["parameters"]["load"], "sine");
    // The default mains voltage, given by no option, reads as 230.
    EXPECT_EQ(j["parameters"]["mains_voltage"], 230.0);
    EXPECT_EQ(keys(j["figures"]), (std::vector<std::string>{"rail_mean_V",
                                                            "rail_min_V",
                                                            "rail_max_V",
                                                            "ripple_pp_V",
                                                            "secondary_rms_A",
                                                            "transformer_VA",
                                                            "transformer_thermal_VA",
                                                            "form_factor",
                                                            "capacitor_rms_A",
                                                            "diode_mean_A",
                                                            "diode_rms_A",
                                                            "diode_peak_A",
                                                            "primary_rms_A",
                                                            "fuse_A",
                                                            "surge_peak_A",
                                                            "surge_i2t_A2s",
                                                            "cap_voltage_high_mains_V",
                                                            "pout_sine_W",
                                                            "pout_music_peak_W",
                                                            "clipping_share",
                                                            "inrush_primary_peak_A",
                                                            "inrush_primary_i2t_A2s",
                                                            "inrush_primary_peak_soft_A",
                                                            "inrush_primary_i2t_soft_A2s",
                                                            "soft_start_ohm",
                                                            "soft_start_delay_ms",
                                                            "soft_start_energy_J",
                                                            "fuse_melting_i2t_A2s",
                                                            "bridge_ifsm_A",
                                                            "inrush_diode_peak_A"}));
    // Example 1's check gives at least one warning, and every warning has the six keys and at
    // least one remedy.
    ASSERT_FALSE(j["warnings"].empty());
    for (const auto& warning : j["warnings"]) {
        EXPECT_EQ(keys(warning),
                  (std::vector<std::string>{"code", "en", "ru", "value", "limit", "remedies"}));
        // What fixes it, for scripts: the remedy's code and its numbers.
        ASSERT_FALSE(warning["remedies"].empty()) << warning.dump();
        for (const auto& remedy : warning["remedies"]) {
            EXPECT_EQ(keys(remedy), (std::vector<std::string>{"code", "numbers"}));
            // For each remedy, the warning's English text must contain its "What helps" part.
            EXPECT_NE(warning["en"].get<std::string>().find("What helps"), std::string::npos);
        }
    }
}

// The IHF burst's figures follow the others in its JSON, and only there;
// its text lists them too.
TEST_F(Cli, IhfBurstAddsTheDynamicFigures) {
    // Example 1's check in JSON with the ihf-burst load.
    const CliResult r = Run(With(Example1, {"check", "--json", "--load", "ihf-burst"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(j["parameters"]["load"], "ihf-burst");
    const nlohmann::ordered_json& figures = j["figures"];
    // The 30 figures of every load, then the two of the burst.
    ASSERT_EQ(figures.size(), 32u);
    // Advancing the iterator 30 from the first key reaches the 31st, the first burst figure, so
    // the test checks position, not only presence.
    auto last = figures.items().begin();
    std::advance(last, 30);
    EXPECT_EQ(last.key(), "pout_dynamic_W");
    EXPECT_EQ(std::next(last).key(), "dynamic_headroom_dB");
    EXPECT_GT(figures["pout_dynamic_W"].get<double>(), 0);
    EXPECT_GT(figures["dynamic_headroom_dB"].get<double>(), 0);
    // A different load, eighth-power, gets its own description in the text and no dynamic figure.
    const CliResult text = Run(With(Example1, {"check", "--load=eighth-power"}));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Amplifier with a sine at Pout / 8"), std::string::npos);
    EXPECT_EQ(text.out.find("Dynamic output power"), std::string::npos);
}

// ---- JSON ----

// Apply and Calculate run in this process on the same texts must leave the
// record the CLI printed, field for field and bit for bit.
TEST_F(Cli, JsonOfExample1) {
    // Example 1 in JSON, whose apply and calculate objects are compared whole.
    const CliResult r = Run(With(Example1, {"--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);

    // Texts are keyed by the window's control names, with the same strings as the plain output.
    EXPECT_EQ(j["apply"], json::parse(R"j({"outcome": "accepted",
        "texts": {"Label1": "46", "Edit9": "47", "Label10": "25710"}})j"));
    EXPECT_EQ(j["calculate"], json::parse(R"j({"outcome": "solved", "texts": {
        "Label24": "2 x 182", "Label27": "2 x 50", "Label15": "52", "Label16": "6",
        "Label17": "33", "Label29": "2 x 26.5 V   1.2 A     63  VA (W)",
        "Label31": "10000 uF   x  50 V"}})j"));

    // The expected record is rebuilt here by calling Apply and then Calculate on the shared
    // Example1 inputs.
    TSupplyDesign expected{};
    const test::ExampleDesign example = test::Example1();
    // ASSERT stops the test when either stage does not reach the outcome the CLI reported.
    ASSERT_EQ(Apply(example.amplifier, expected, test::Point).status, StageStatus::Accepted);
    ASSERT_EQ(Calculate(example.usource, example.cf, expected, test::Point).status,
              StageStatus::Solved);

    const json& record = j["record"];
    std::size_t count = 0;
    // Visits each record field by name. EXPECT_EQ on doubles is exact equality, so the printed
    // JSON numbers must read back to the same bits.
    ForEachField(expected, [&](const char* name, double value) {
        ++count;
        // An ASSERT inside the lambda returns only from the lambda, so a missing field is reported
        // and the next field is still checked.
        ASSERT_TRUE(record.contains(name)) << name;
        ASSERT_TRUE(record[name].is_number()) << name;
        EXPECT_EQ(record[name].get<double>(), value) << name;
    });
    // With every expected name present, equal sizes mean the JSON record has no extra keys.
    EXPECT_EQ(record.size(), count);
    // Only apply, calculate and record stand at the top level.
    EXPECT_EQ(j.size(), 3u);
}

struct JsonCase {
    // The case's name, used as the test's name.
    const char* name;
    Args args;
    // The exit status the run must end with.
    int status;
    const char* apply;     // the whole "apply" object
    const char* calculate; // the whole "calculate" object, or nullptr when absent
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const JsonCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each JSON case the Cli fixture's folder and Run.
class JsonOutcome : public Cli, public ::testing::WithParamInterface<JsonCase> {};

TEST_P(JsonOutcome, KeysOnlyWhereTheyApply) {
    const JsonCase& c = GetParam();
    // Every case runs with --json appended.
    const CliResult r = Run(With(c.args, {"--json"}));
    EXPECT_EQ(r.status, c.status);
    // With --json even a failure writes nothing on stderr; the outcome is reported in the JSON.
    EXPECT_EQ(r.err, "");
    const json j = json::parse(r.out);
    EXPECT_EQ(j["apply"], json::parse(c.apply));
    // A null calculate means Calculate never ran, so its key must be absent, not null.
    if (c.calculate)
        EXPECT_EQ(j["calculate"], json::parse(c.calculate));
    else
        EXPECT_FALSE(j.contains("calculate"));
    // The record is present whatever the outcome, even when incomplete or in error, with numeric
    // Pout and UsourceReal.
    ASSERT_TRUE(j.contains("record"));
    EXPECT_TRUE(j["record"]["Pout"].is_number());
    EXPECT_TRUE(j["record"]["UsourceReal"].is_number());
}

// Apply's object for Amp1, shared by every case that goes on to Calculate.
const char* const Accepted1 =
    R"j({"outcome": "accepted", "texts": {"Label1": "46", "Edit9": "47", "Label10": "25710"}})j";

// A rejection gives the field and the limit's text: pout 501 gives Edit2 with "500", and cf 999
// gives Edit7 with "1000". 1e400 exceeds a double and reports an overflow. In the last case Apply
// accepts at 5 W, but Calculate finds no operating point at 10 V.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonOutcome,
    ::testing::Values(
        JsonCase{"ApplyOnly", Amp1, 0, Accepted1, nullptr},
        JsonCase{"Incomplete", {"--pout", "100"}, 2, R"j({"outcome": "incomplete"})j", nullptr},
        JsonCase{"Rejected",
                 {"--pout", "501", "--channels", "2", "--zload", "4", "--i0", "100"},
                 3,
                 R"j({"outcome": "rejected", "field": "Edit2", "text": "500"})j",
                 nullptr},
        JsonCase{"ConversionError",
                 {"--pout", "abc", "--channels", "2", "--zload", "4", "--i0", "100"},
                 1,
                 R"j({"outcome": "error", "field": "Edit2",
                     "message": "'abc' is not a valid floating point value."})j",
                 nullptr},
        // A text that is not UTF-8 still gives valid JSON.
        JsonCase{"ConversionErrorNotUtf8",
                 {"--pout", "\xff", "--channels", "2", "--zload", "4", "--i0", "100"},
                 1,
                 "{\"outcome\": \"error\", \"field\": \"Edit2\", \"message\": "
                 "\"'\xEF\xBF\xBD' is not a valid floating point value.\"}",
                 nullptr},
        JsonCase{"CalculateRejected", With(Amp1, {"--usource", "35", "--cf", "999"}), 3, Accepted1,
                 R"j({"outcome": "rejected", "field": "Edit7", "text": "1000"})j"},
        JsonCase{"CalculateIncomplete", With(Amp1, {"--cf", ""}), 2, Accepted1,
                 R"j({"outcome": "incomplete"})j"},
        JsonCase{"CalculateError", With(Amp1, {"--cf", "1e400"}), 1, Accepted1,
                 R"j({"outcome": "error", "field": "Edit7",
                     "message": "Floating point overflow."})j"},
        JsonCase{"NoOperatingPoint",
                 {"--pout", "5", "--channels", "1", "--zload", "8", "--dumin", "1", "--i0", "100",
                  "--usource", "10", "--cf", "10000"},
                 4,
                 R"j({"outcome": "accepted",
                     "texts": {"Label1": "14", "Edit9": "15", "Label10": "1857"}})j",
                 R"j({"outcome": "no_operating_point"})j"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Parts ----

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    // Collects an object's key names in their printed order, for the parts tests.
    std::vector<std::string> names;
    for (const auto& [key, value] : object.items())
        names.push_back(key);
    return names;
}

// The bill of materials after the design's results, then the check with the
// parts beside the design's; the CSV has a line per part to buy with its
// quantity.
TEST_F(Cli, PartsOfExample1) {
    // Example 1's bill of materials, with its CSV in the test folder.
    const CliResult r = Run(With(Example1, {"parts", "--csv", "{dir}/bom.csv"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // The design's results print before the parts.
    EXPECT_TRUE(HasLine(r.out, "Pmax pulse, W", "2 x 182")) << r.out;
    // Each parts line gives quantity, designators, then description and values.
    EXPECT_NE(r.out.find("\nParts\n  1 x T1        Mains transformer, toroidal: 80 VA, 2 x 25 V, "
                         "primary 230 V\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  2 x C1, C2    Filter capacitors, snap-in: 10000 uF, 50 V, 1 per rail"),
              std::string::npos)
        << r.out;
    // The check is then rerun with the parts chosen rather than the design's own values.
    EXPECT_NE(r.out.find("Supply check with the parts (per arm; "), std::string::npos) << r.out;
    EXPECT_TRUE(HasLine(r.out, "Transformer thermal load, VA", "67.9 / 79.5")) << r.out;

    // The bill of materials as written to the CSV.
    const std::string csv = ReadFile(dir_ / "bom.csv");
    std::vector<std::string> lines;
    // Splits on CRLF. A last line without CRLF is not collected, so the count covers complete
    // lines only.
    for (std::size_t at = 0, end; (end = csv.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(csv.substr(at, end - at));
    ASSERT_EQ(lines.size(), 5u) << csv; // no soft start to buy at 80 VA
    // The CSV's header row.
    EXPECT_EQ(lines[0], "part,designator,value,quantity,source,verdict");
    // Fields containing commas are quoted; the T1 designator is not.
    EXPECT_TRUE(lines[1].starts_with("\"Mains transformer, toroidal\",T1,\"80 VA, 2 x 25 V, "
                                     "primary 230 V\",1,"))
        << lines[1];
    EXPECT_TRUE(lines[2].starts_with(
        "\"Filter capacitors, snap-in\",\"C1, C2\",\"10000 uF, 50 V, 1 per rail\",2,"))
        << lines[2];
    // "Bridge rectifier" has no comma and stays unquoted, while its value list is quoted.
    EXPECT_TRUE(lines[3].starts_with("Bridge rectifier,VD1,\"GBU8x, 8 A, 200 V, IFSM 200 A\",1,"))
        << lines[3];
    // T 0.63 A carries the current; T 1.25 A also holds the 0.656 A²s of
    // the parts' switch-on (29 % of its 3.20 A²s; T 1 A holds 0.44).
    EXPECT_NE(lines[4].find(",F1,\"T 1.25 A, "), std::string::npos) << lines[4];
}

// The keys scripts rely on, exactly; "design" is the record the parts were
// checked on, "check" the check with the parts.
TEST_F(Cli, PartsJsonKeys) {
    // Example 1's parts with a given 100 VA transformer and a 24 V secondary.
    const CliResult r = Run(With(
        Example1, {"parts", "--json", "--transformer-va", "100", "--transformer-secondary", "24"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"transformer", "capacitor", "bridge", "fuse",
                                                 "soft_start", "design", "check"}));
    EXPECT_EQ(Keys(j["transformer"]),
              (std::vector<std::string>{"va", "secondary_V", "regulation_pct", "source"}));
    EXPECT_EQ(Keys(j["capacitor"]),
              (std::vector<std::string>{"uF", "V", "count_per_rail", "ripple_rated_A", "source"}));
    EXPECT_EQ(Keys(j["bridge"]), (std::vector<std::string>{"name", "A", "V", "ifsm_A", "source"}));
    EXPECT_EQ(Keys(j["fuse"]), (std::vector<std::string>{"A", "melting_i2t_A2s"}));
    // No soft start is chosen at 100 VA, so its key holds null rather than being absent.
    EXPECT_TRUE(j["soft_start"].is_null()) << "none at 100 VA";
    EXPECT_EQ(Keys(j["check"]), (std::vector<std::string>{"figures", "warnings"}));
    EXPECT_TRUE(j["check"]["figures"]["rail_mean_V"].is_number());

    // The transformer in the drawer, in no row of the table: given, and the
    // record checked on carries it.
    EXPECT_EQ(j["transformer"]["va"], 100.0);
    EXPECT_EQ(j["transformer"]["secondary_V"], 24.0);
    EXPECT_GT(j["transformer"]["regulation_pct"].get<double>(), 10);
    EXPECT_EQ(j["design"]["Ptrans"], 100.0);
    // Compared with the plain Example 1 record: the same field count and capacitance, but a
    // different U2 under the given secondary.
    const json main = json::parse(Run(With(Example1, {"--json"})).out);
    EXPECT_EQ(j["design"].size(), main["record"].size());
    EXPECT_EQ(j["design"]["CfReal"], main["record"]["CfReal"]);
    EXPECT_NE(j["design"]["U2"], main["record"]["U2"]);

    // A given soft-start resistor fills the soft_start object, which keeps the given 47 ohm.
    const nlohmann::ordered_json soft = nlohmann::ordered_json::parse(
        Run(With(Example1, {"parts", "--json", "--soft-start-ohm", "47"})).out);
    EXPECT_EQ(Keys(soft["soft_start"]), (std::vector<std::string>{"ohm", "delay_ms", "energy_J"}));
    EXPECT_EQ(soft["soft_start"]["ohm"], 47.0);
}

} // namespace

// ---- Design files ----

// A design saved by one command line and read by another: the second run,
// with the file beneath its options, must do exactly what a command line
// with all the options does.
struct DesignCase {
    // The case's name, used as the test's name.
    const char* name;
    Args saved;    // writes {dir}/d.ampsupply
    Args withFile; // given beside --design {dir}/d.ampsupply
    Args sameAs;   // the equivalent command line without a file
    // The file's bytes, where no command line that succeeds can save it.
    std::string fileBytes = {};
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const DesignCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each design-file case the Cli fixture's folder and Run.
class DesignOption : public Cli, public ::testing::WithParamInterface<DesignCase> {};

// Prepares d.ampsupply, then runs once with the file and once with the plain equivalent. Status,
// stdout and stderr must all match exactly.
TEST_P(DesignOption, FileBeneathTheOptions) {
    const DesignCase& c = GetParam();
    // An empty fileBytes means the file is saved by a run, which must succeed with status 0.
    if (c.fileBytes.empty())
        ASSERT_EQ(Run(With(c.saved, {"--save-design", "{dir}/d.ampsupply"})).status, 0);
    else
        std::ofstream(dir_ / "d.ampsupply", std::ios::binary) << c.fileBytes;
    const CliResult plain = Run(c.sameAs);
    // --design stands first and the case's options follow, overriding the file's values, as
    // FieldGiven's --cf 15000 replaces the saved 10000.
    const CliResult read = Run(With({"--design", "{dir}/d.ampsupply"}, c.withFile));
    EXPECT_EQ(read.status, plain.status) << read.err;
    EXPECT_EQ(read.out, plain.out);
    EXPECT_EQ(read.err, plain.err);
}

// Example 2 without --purpose, so overriding the file's purpose with wide must equal giving no
// purpose at all.
const Args Example2WithoutPurpose = {"--pout",    "200",  "--channels", "1",        "--zload",
                                     "4",         "--i0", "100",        "--signal", "cinema",
                                     "--usource", "50",   "--cf",       "10000"};

// The bridge saved as KBPC25xx matches kbpc25xx on the plain command line, so the name's case is
// ignored. In NoRowsSelected the file's null purpose and signal stand for rows -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignOption,
    ::testing::Values(
        DesignCase{"Example1", Example1, {}, Example1},
        DesignCase{"FieldGiven",
                   Example1,
                   {"--cf", "15000"},
                   With(Amp1, {"--usource", "35", "--cf", "15000"})},
        DesignCase{"ListGiven", Example2, {"--purpose", "wide"}, Example2WithoutPurpose},
        // Saved without supply values: empty texts in the file, so only Apply runs.
        DesignCase{"ApplyOnly", Amp1, {}, Amp1},
        // The check's parameters kept with the design.
        DesignCase{"CheckParameters",
                   With(Example1, {"check", "--load", "resistive", "--esr", "0.05"}),
                   {"check", "--json"},
                   With(Example1, {"check", "--json", "--load", "resistive", "--esr", "0.05"})},
        DesignCase{
            "NoPurposeRow", With(Example1, {"--purpose=-1"}), {}, With(Example1, {"--purpose=-1"})},
        // Without a signal row a first Apply divides by zero, so only the
        // window saves such a design.
        // The parts' choices kept with the design, beside the check's parameters.
        DesignCase{"PartChoices",
                   With(Example1, {"parts", "--transformer-va", "100", "--bridge", "KBPC25xx",
                                   "--load", "sine"}),
                   {"parts", "--json"},
                   With(Example1, {"parts", "--json", "--transformer-va", "100", "--bridge",
                                   "kbpc25xx", "--load", "sine"})},
        DesignCase{"NoRowsSelected",
                   {},
                   {},
                   With(Example1, {"--purpose=-1", "--signal=-1"}),
                   R"({"format": 1, "fields": {"pout": "100", "channels": "2", "zload": "4",
                       "i0": "100", "dumin": "4", "ip": "0", "usource": "35", "cf": "10000"},
                       "purpose": null, "signal": null})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The saved design must equal the golden file byte for byte.
TEST_F(Cli, SaveDesignWritesTheFileFormat) {
    const CliResult r = Run(With(Example1, {"--save-design", "{dir}/a.ampsupply"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir_ / "a.ampsupply"), ReadFile(AMPSUPPLY_GOLDEN_DESIGN));
}

struct DesignErrorCase {
    // The case's name, used as the test's name.
    const char* name;
    std::string fileBytes; // written to {dir}/d.ampsupply when not empty
    Args args;
    // The exit status the run must end with.
    int status;
    // A piece of stderr that must appear.
    std::string errHas;
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const DesignErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each design-error case the Cli fixture's folder and Run.
class DesignOptionError : public Cli, public ::testing::WithParamInterface<DesignErrorCase> {};

// Errors in reading the design file or in saving one come before any stage, so stdout stays empty
// and saved.ampsupply never appears.
TEST_P(DesignOptionError, StopsBeforeAnyStage) {
    const DesignErrorCase& c = GetParam();
    // MissingFile and TextAFileCannotKeep write no file: the first reads a missing path, the
    // second only saves.
    if (!c.fileBytes.empty())
        std::ofstream(dir_ / "d.ampsupply", std::ios::binary) << c.fileBytes;
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "saved.ampsupply"));
}

// Only the amplifier fields, with no usource or cf, so the design has no capacitance for a report.
const std::string ApplyOnlyFile = R"({"format": 1, "fields": {"pout": "100", "channels": "2",
    "zload": "4", "i0": "100"}})";

// A newer format number is refused before anything else is read. A text that is not a number, such
// as "1x", cannot be kept in a saved file, and the refusal is status 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignOptionError,
    ::testing::Values(
        DesignErrorCase{"MissingFile",
                        "",
                        {"--design", "{dir}/none.ampsupply"},
                        1,
                        "none.ampsupply: cannot be read (No such file or directory)\n"},
        DesignErrorCase{"NewerFormat",
                        R"({"format": 2})",
                        {"--design", "{dir}/d.ampsupply"},
                        1,
                        "d.ampsupply was written by a newer AmpSupply (format 2); this one reads "
                        "format 1\n"},
        DesignErrorCase{"TextAFileCannotKeep", "",
                        With(Amp1, {"--ip", "1x", "--save-design", "{dir}/saved.ampsupply"}), 1,
                        "saved.ampsupply: the text of Ip, mA / Ток предусилителя, мА (ip) cannot "
                        "be kept"},
        DesignErrorCase{"ReportWithoutCapacitanceInFile",
                        ApplyOnlyFile,
                        {"--design", "{dir}/d.ampsupply", "--report", "{dir}/r.txt",
                         "--save-design", "{dir}/saved.ampsupply"},
                        2,
                        "the design file has no capacitance"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Output files ----

namespace {

// The names in a folder, sorted: what a run left there.
std::vector<std::string> NamesIn(const fs::path& folder) {
    // Takes the file names only, not full paths.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator's order is unspecified, hence the sort before comparing.
    std::sort(names.begin(), names.end());
    return names;
}

// A command that does not succeed writes none of its output files: an old
// one stays as it was, no other appears, and the error output says which
// were not written.
struct FailedCommandCase {
    // The case's name, used as the test's name.
    const char* name;
    Args args; // also given: --save-design {dir}/old.ampsupply
    // The exit status the failure must give.
    int status;
    // A piece of stderr naming the cause of the failure.
    std::string errHas;
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const FailedCommandCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each failed-command case the Cli fixture's folder and Run.
class FailedCommand : public Cli, public ::testing::WithParamInterface<FailedCommandCase> {};

TEST_P(FailedCommand, WritesNoOutputFile) {
    const FailedCommandCase& c = GetParam();
    // An existing file that the failed command must leave holding "old".
    std::ofstream(dir_ / "old.ampsupply") << "old";
    const CliResult r = Run(With(c.args, {"--save-design", "{dir}/old.ampsupply"}));
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    // stderr must list the design file among those not written.
    EXPECT_NE(r.err.find("ampsupply-cli: not written, since the command did not succeed: " +
                         (dir_ / "old.ampsupply").string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(dir_ / "old.ampsupply"), "old");
    // Only the old file and the two capture files remain: no report, CSV, netlist or temporary
    // file.
    EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"old.ampsupply", "stderr", "stdout"}));
}

// Example 1 with a 501 W output, above the 500 limit, so Apply rejects it with status 3.
const Args Refused1 = {"--pout", "501", "--channels", "2",  "--zload", "4",
                       "--i0",   "100", "--usource",  "35", "--cf",    "10000"};

// Each case fails at a different point: a check parameter, a check that cannot finish, a value out
// of range, an empty field, an arithmetic fault, no operating point, and a sweep of a rejected
// amplifier. Its other outputs are withheld along with the design file.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCommand,
    ::testing::Values(
        FailedCommandCase{
            "CheckParameterRefused",
            With(Example1, {"check", "--mains-voltage", "300", "--csv", "{dir}/w.csv"}), 2,
            "--mains-voltage: "},
        FailedCommandCase{
            "CheckThatCannotFinish",
            With(Example1, {"check", "--burst-period", "0.05", "--signal-frequency", "10",
                            "--report", "{dir}/r.txt", "--netlist", "{dir}/n.cir"}),
            1, "too short for the signal frequency"},
        FailedCommandCase{"ValueOutOfRange", With(Refused1, {"--report", "{dir}/r.txt"}), 3,
                          "Edit2 (--pout)"},
        FailedCommandCase{"EmptyCapacitance", With(Amp1, {"--cf", "", "--report", "{dir}/r.txt"}),
                          2, "Edit7 (--cf)"},
        FailedCommandCase{
            "ArithmeticFault",
            With(Amp1, {"--usource", "35", "--cf", "1e400", "--report", "{dir}/r.txt"}), 1,
            "Edit7 (--cf): Floating point overflow."},
        FailedCommandCase{"NoOperatingPoint",
                          {"--pout", "5", "--channels", "1", "--zload", "8", "--dumin", "1", "--i0",
                           "100", "--usource", "10", "--cf", "10000", "--report", "{dir}/r.txt"},
                          4,
                          "No operating point"},
        FailedCommandCase{"SweepOfARejectedAmplifier",
                          With(With(Refused1, SweepCf), {"--csv", "{dir}/s.csv"}), 3,
                          "Edit2 (--pout)"}),
    [](const auto& info) { return std::string(info.param.name); });

// An output file that cannot be written is named with the system's reason
// and the exit status is 1; the outputs are written all or none, so an old
// file of another output stays whole and no temporary file is left.
struct WriteFailureCase {
    // The case's name, used as the test's name.
    const char* name;
    std::function<void(const fs::path&)> prepare; // the obstacle, in the test's folder
    // The command's arguments.
    Args args;                                    // also given: --save-design {dir}/old.ampsupply
    // The path as given, possibly with "{dir}".
    std::string failing;                          // the path as given
    // The system's text for the failure.
    std::string reason;                           // the system's words
    bool unprivileged = false;                    // as a user whom permissions bind
    rlim_t fileSizeLimit = 0;                     // bytes, when not 0
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each write-failure case the Cli fixture's folder and Run.
class WriteFailure : public Cli, public ::testing::WithParamInterface<WriteFailureCase> {};

TEST_P(WriteFailure, NamesTheFileAndWritesNoOther) {
    const WriteFailureCase& c = GetParam();
    // /dev/full fails every write with "No space left on device". The case is skipped where it is
    // missing or not writable.
    if (c.failing == "/dev/full" && access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no writable /dev/full";
    // Builds the obstacle, such as a directory, FIFO or symlink loop, before the run.
    if (c.prepare)
        c.prepare(dir_);
    const fs::path old = dir_ / "old.ampsupply";
    // An old design file that the failure must leave holding "old".
    std::ofstream(old) << "old";
    const Args args = With(c.args, {"--save-design", "{dir}/old.ampsupply"});
    CliResult r;
    // Permission and file-size cases run inside test::RunUnprivileged, so the test process keeps
    // its own rights and limits.
    if (c.unprivileged || c.fileSizeLimit != 0) {
        // The child that drops its rights writes the captured output here too.
        fs::permissions(dir_, fs::perms::all);
        fs::permissions(old, fs::perms::all);
        const std::string answer = test::RunUnprivileged([&] {
            if (c.fileSizeLimit != 0) {
                // Past the limit a write fails with EFBIG instead of a signal.
                signal(SIGXFSZ, SIG_IGN);
                // Soft and hard limits are both set; in CheckCsvTooLarge they are 16384 bytes,
                // which the waveform CSV exceeds.
                const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            // The spawned program inherits the file-size limit and the ignored SIGXFSZ, since an
            // ignored signal stays ignored across exec.
            const CliResult child = Run(args);
            // Only the status and stderr come back, as the status, a newline, then the error text.
            // stdout is not checked in this path.
            return std::to_string(child.status) + "\n" + child.err;
        });
        // The first newline separates the status from stderr, which may hold newlines of its own.
        const auto lineEnd = answer.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << answer;
        r.status = std::stoi(answer.substr(0, lineEnd));
        r.err = answer.substr(lineEnd + 1);
    } else {
        r = Run(args);
    }
    // The expected path gets "{dir}" replaced just as Run replaces it in arguments.
    std::string failing = c.failing;
    if (const auto at = failing.find("{dir}"); at != std::string::npos)
        failing.replace(at, 5, dir_.string());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("ampsupply-cli: " + failing + ": could not be saved (" + c.reason + ")\n"),
              std::string::npos)
        << r.err;
    // The old file stays whole, since outputs are written all or none.
    EXPECT_EQ(ReadFile(old), "old");
    // No name ending in .tmp may remain in the folder.
    for (const std::string& name : NamesIn(dir_))
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

// Example 1's check with a resistive load, the base for the CSV and netlist cases.
const Args CheckResistive = With(Example1, {"check", "--load", "resistive"});

// The cases cover a directory, a missing folder, a FIFO that nobody reads, a read-only folder, a
// full device, a file-size limit and a symlink loop. Only the read-only case needs the
// unprivileged run.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFailure,
    ::testing::Values(
        WriteFailureCase{"ReportIntoADirectory",
                         [](const fs::path& dir) { fs::create_directory(dir / "out"); },
                         With(Example1, {"--report", "{dir}/out"}), "{dir}/out", "Is a directory"},
        WriteFailureCase{"ReportIntoAMissingFolder", nullptr,
                         With(Example1, {"--report", "{dir}/no/r.txt"}), "{dir}/no/r.txt",
                         "No such file or directory"},
        WriteFailureCase{"ReportIntoAPipeNobodyReads",
                         [](const fs::path& dir) { mkfifo((dir / "pipe").c_str(), 0600); },
                         With(Example1, {"--report", "{dir}/pipe"}), "{dir}/pipe",
                         "No such device or address"},
        WriteFailureCase{"ReportIntoAReadOnlyFolder",
                         [](const fs::path& dir) {
                             // A folder the owner cannot write to, so only a user bound by
                             // permissions is refused.
                             fs::create_directory(dir / "locked");
                             fs::permissions(dir / "locked", fs::perms::all &
                                                                 ~fs::perms::owner_write &
                                                                 ~fs::perms::group_write &
                                                                 ~fs::perms::others_write);
                         },
                         With(Example1, {"--report", "{dir}/locked/r.txt"}), "{dir}/locked/r.txt",
                         "Permission denied", true},
        WriteFailureCase{"CheckCsvOnAFullDevice", nullptr,
                         With(CheckResistive, {"--csv", "/dev/full"}), "/dev/full",
                         "No space left on device"},
        WriteFailureCase{"CheckCsvTooLarge", nullptr,
                         With(CheckResistive, {"--json", "--csv", "{dir}/w.csv"}), "{dir}/w.csv",
                         "File too large", false, 16384},
        WriteFailureCase{"NetlistThroughALoopOfLinks",
                         [](const fs::path& dir) {
                             // a and b point at each other, so resolving either path loops.
                             fs::create_symlink(dir / "b", dir / "a");
                             fs::create_symlink(dir / "a", dir / "b");
                         },
                         With(CheckResistive, {"--netlist", "{dir}/a"}), "{dir}/a",
                         "Too many levels of symbolic links"},
        WriteFailureCase{"SweepCsvIntoADirectory",
                         [](const fs::path& dir) { fs::create_directory(dir / "out"); },
                         With(With(Amp1, SweepCf), {"--csv", "{dir}/out"}), "{dir}/out",
                         "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every place an output cannot go, for the report, a sweep's CSV and a
// design file: the file named with the system's reason, exit status 1, and
// nothing written. The read-only cases hold for root too.
struct BlockedOutputCase {
    // The case's name, the first part of the test's name.
    const char* name;
    Args args; // the output's path follows them
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const BlockedOutputCase& c, std::ostream* os) {
    *os << c.name;
}

// Each parameter pairs an output with an obstacle from test::BlockedSaves.
class BlockedOutput
    : public Cli,
      public ::testing::WithParamInterface<std::tuple<BlockedOutputCase, test::BlockedSave>> {};

// Runs each output against each obstacle and checks the same three things every time.
TEST_P(BlockedOutput, NamesTheFileAndTheReason) {
    const auto& [output, blocked] = GetParam();
    // The callback returns a description of what went wrong, empty when all is right. A nullopt
    // answer means the system could not make the obstacle, and the test is skipped.
    const std::optional<std::string> answer =
        test::SaveBlocked(blocked.obstacle, dir_.string(), "out", [&](const std::string& path) {
            // The blocked path is appended as the value of the case's last option.
            const CliResult r = Run(With(output.args, {path}));
            const std::string expected =
                "ampsupply-cli: " + path + ": could not be saved (" + blocked.reason + ")\n";
            // Collects every mismatch, so one message shows the status, the error text and any
            // written file together.
            std::string wrong;
            if (r.status != 1)
                wrong += "exit status " + std::to_string(r.status) + "; ";
            if (r.err.find(expected) == std::string::npos)
                wrong += "error output \"" + r.err + "\" lacks \"" + expected + "\"; ";
            // The error_code overload makes an unreadable path count as not written instead of
            // throwing.
            std::error_code unreadable;
            if (fs::is_regular_file(path, unreadable))
                wrong += "written; ";
            return wrong;
        });
    if (!answer)
        GTEST_SKIP() << "this system makes no read-only file system for a test";
    // An empty answer means exit status 1, the expected message, and no file written.
    EXPECT_EQ(*answer, "");
}

// Combine runs every output against every blocked save.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockedOutput,
    ::testing::Combine(
        ::testing::Values(BlockedOutputCase{"Report", With(Example1, {"--report"})},
                          BlockedOutputCase{"SweepCsv", With(With(Amp1, SweepCf), {"--csv"})},
                          BlockedOutputCase{"Design", With(Example1, {"--save-design"})}),
        ::testing::ValuesIn(test::BlockedSaves)),
    [](const auto& info) {
        // gtest names allow only letters, digits and underscores, so every other character of the
        // obstacle's name becomes '_'.
        std::string name = std::string(std::get<0>(info.param).name) + "_";
        for (const char c : std::string(std::get<1>(info.param).name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(Cli, OutputsAreWrittenTogetherOnceTheCommandSucceeded) {
    // Report, waveform CSV, netlist and design file, all in one successful check run.
    const CliResult r = Run(With(Example1, {"check", "--load", "resistive", "--report",
                                            "{dir}/r.txt", "--csv", "{dir}/w.csv", "--netlist",
                                            "{dir}/n.cir", "--save-design", "{dir}/d.ampsupply"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // All four outputs exist beside the captures, with no temporary file left over.
    EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"d.ampsupply", "n.cir", "r.txt", "stderr",
                                                       "stdout", "w.csv"}));
    // Said once written, after everything the command prints.
    EXPECT_TRUE(r.out.ends_with("Report written to " + (dir_ / "r.txt").string() + "\n")) << r.out;
    // Even under check with a resistive load, the report equals Example 1's golden report.
    EXPECT_EQ(ReadFile(dir_ / "r.txt"), ReadFile(AMPSUPPLY_GOLDEN_REPORT));
}

// Two outputs in one file, or a report of a sweep, are usage errors before
// anything runs.
TEST_F(Cli, OutputsThatCannotBeWrittenAsAskedAreUsageErrors) {
    // "{dir}/./x" and "{dir}/x" are the same file spelled differently, so the clash must be found
    // by comparing files, not texts.
    const std::pair<Args, std::string> cases[] = {
        {With(Example1, {"--report", "{dir}/./x", "--save-design", "{dir}/x"}),
         "--report: " + (dir_ / "./x").string() + " is the file of --save-design (" +
             (dir_ / "x").string() + ") as well"},
        {With(Example1, {"check", "--csv", "{dir}/x", "--netlist", "{dir}/x"}),
         "--netlist: " + (dir_ / "x").string() + " is the file of --csv"},
        {With(With(Example1, SweepCf), {"--report", "{dir}/r.txt"}),
         "--report: a sweep writes no report"},
    };
    // Each case's message must name the option refused and the path or reason.
    for (const auto& [args, message] : cases) {
        const CliResult r = Run(args);
        // Each of these is a usage error, so nothing runs and stdout stays empty.
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Only the capture files exist, so the refusal came before any output was written.
        EXPECT_EQ(NamesIn(dir_), (std::vector<std::string>{"stderr", "stdout"}));
    }
}

// A text of the design file that a stage cannot read is named by the file
// and its key, the error box's text after them.
struct DesignTextCase {
    // The case's name, used as the test's name.
    const char* name;
    std::string fields; // inside "fields"
    Args args;
    // The exit status the run must end with.
    int status;
    // The expected message, with "{dir}" replaced before the search.
    std::string err;
};

// Prints only the name, so gtest's messages do not dump the arguments.
void PrintTo(const DesignTextCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each design-text case the Cli fixture's folder and Run.
class DesignText : public Cli, public ::testing::WithParamInterface<DesignTextCase> {};

TEST_P(DesignText, NamesTheFileAndTheField) {
    const DesignTextCase& c = GetParam();
    // channels, zload and i0 are fixed, and the case's fields follow. The literal ends with ", ",
    // so fields must not be empty.
    std::ofstream(dir_ / "d.ampsupply")
        << R"({"format": 1, "fields": {"channels": "2", "zload": "4", "i0": "100", )" << c.fields
        << "}}";
    // The case's options follow --design, so OptionOverTheFile's --pout replaces the file's pout.
    const CliResult r = Run(With({"--design", "{dir}/d.ampsupply"}, c.args));
    EXPECT_EQ(r.status, c.status);
    std::string expected = c.err;
    // Only the first "{dir}" is replaced, as in Run.
    if (const auto at = expected.find("{dir}"); at != std::string::npos)
        expected.replace(at, 5, dir_.string());
    EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

// A text from the file is named by the file, its key path such as "fields.pout" and the control. A
// value out of range keeps status 3, and a conversion or overflow gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignText,
    ::testing::Values(
        DesignTextCase{"Overflow",
                       R"("pout": "1e400")",
                       {},
                       1,
                       "{dir}/d.ampsupply: \"fields.pout\" (Edit2): Floating point overflow.\n"},
        DesignTextCase{"NotANumber",
                       R"("pout": "e")",
                       {},
                       1,
                       "{dir}/d.ampsupply: \"fields.pout\" (Edit2): 'e' is not a valid floating "
                       "point value.\n"},
        DesignTextCase{"CapacitanceOverflow",
                       R"("pout": "100", "cf": "1e400")",
                       {},
                       1,
                       "{dir}/d.ampsupply: \"fields.cf\" (Edit7): Floating point overflow.\n"},
        DesignTextCase{"OutOfRange",
                       R"("pout": "501")",
                       {},
                       3,
                       "{dir}/d.ampsupply: \"fields.pout\" (Edit2): the value is out of range"},
        // The option given beside the file is named as an option.
        DesignTextCase{"OptionOverTheFile",
                       R"("pout": "100")",
                       {"--pout", "1e400"},
                       1,
                       "Edit2 (--pout): Floating point overflow.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// An arithmetic fault that no field's text raised is the error box's text alone.
TEST_F(Cli, AnArithmeticFaultNamesNoField) {
    // --signal=-1 selects no signal row; without an earlier Apply its first Apply divides by zero.
    const CliResult r = Run(With(Amp1, {"--signal=-1"}));
    EXPECT_EQ(r.status, 1);
    // stderr is exactly the fault's text, with no file, field or option prefix.
    EXPECT_EQ(r.err, "Floating point division by zero.\n");
    // In JSON the apply object carries the message but no field key.
    const json j = json::parse(Run(With(Amp1, {"--signal=-1", "--json"})).out);
    EXPECT_EQ(j["apply"], json::parse(R"({"outcome": "error",
                                          "message": "Floating point division by zero."})"));
}

} // namespace
