#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a builder must hear about after a check, each warning one row of a
// table: the fact in the builder's words with its figure and limit, and what
// fixes it, worked out where it can be by running the check's circuit again
// with the change (remedy_trials.h). The texts are made when shown, in the
// shown number format (FigureText for figures, PartText for the ratings of
// standard parts), English and Russian.
namespace ampsupply {

struct TSupplyDesign;
struct CheckFigures;
class RemedyTrials;
class HelperThreads;

// One change that helps, with the numbers its texts name.
struct Remedy {
    std::string_view code; // a row of RemedyRows: "transformer_rating"
    std::vector<double> numbers;
    friend bool operator==(const Remedy&, const Remedy&) = default;
};

struct WarningText {
    std::string en;
    std::string ru;
};

struct CheckWarning {
    std::string code; // stable for scripts: "cap_voltage"
    double value = 0; // the figure that raised it
    double limit = 0; // what it was held against
    std::vector<Remedy> remedies;
    // The texts of a warning written whole where it is raised (the parts'
    // own checks, which have no row in the warning table); empty otherwise.
    WarningText written;
};

// How a number of a text is written.
enum class NumberKind : unsigned char {
    Figure, // a figure of the check or the design: FigureText ("62.9")
    Part,   // a standard part's rating or series value: PartText ("80", "15000")
};

// A warning's row. Its texts hold "{value}" and "{limit}"; raised tells
// from the figure and its limit whether it fires; advise adds the remedies
// (trials: the re-runs, or nullptr where there is no check to re-run, and
// then only what needs none); applies, where given, tells whether the row
// is looked at at all for these figures; reruns: its advice runs the circuit
// again (the long part of a check, run beside the others where it may).
struct WarningRow {
    std::string_view code;
    double CheckFigures::*figure;
    double (*limit)(const CheckFigures& figures, const TSupplyDesign& design);
    bool (*raised)(double value, double limit);
    NumberKind limit_kind;
    std::string_view fact_en;
    std::string_view fact_ru;
    void (*advise)(CheckWarning& warning, const CheckFigures& figures, const TSupplyDesign& design,
                   RemedyTrials* trials);
    bool (*applies)(const CheckFigures& figures) = nullptr;
    bool reruns = false;
};

// A remedy's texts; "{0}", "{1}" are its numbers, written as kinds says.
struct RemedyRow {
    std::string_view code;
    std::string_view en;
    std::string_view ru;
    NumberKind kinds[2];
};

// In the order the warnings are listed.
std::span<const WarningRow> WarningRows();
std::span<const RemedyRow> RemedyRows();

// Typical rated ripple current of a general-purpose aluminium electrolytic
// (100 Hz, 85 C) of the given capacitance: 0.045 A * sqrt(C / 1 uF), a fit to
// snap-in and screw-terminal series tables (about 1.4 A at 1000 uF, 4.5 A at
// 10000 uF, 14 A at 100000 uF).
double TypicalRippleRating_A(double capacitance_uF);

// The warnings of a completed check, in the table's order, each with its
// remedies (those that need a re-run only when trials are given).
std::vector<CheckWarning> CheckWarnings(const CheckFigures& figures, const TSupplyDesign& design,
                                        RemedyTrials* trials = nullptr);

// The advice of each warning that runs the circuit again (reruns) and is
// raised on `known`, started as helpers' tasks into scratch warnings, so
// that its trials are done, in the trials' memory, when CheckWarnings asks
// for them: a check starts them once the steady runs give those warnings'
// figures, beside the runs still to come. Wait for every task before
// CheckWarnings; Wait throws what a trial threw. `known` is copied.
std::vector<std::size_t> StartRerunAdvice(const CheckFigures& known, const TSupplyDesign& design,
                                          RemedyTrials& trials, HelperThreads& helpers);

// A warning in words: "<fact>. What helps: <remedy>; <remedy>." and its
// Russian, the numbers in the shown format.
WarningText TextOf(const CheckWarning& warning, char decimal_separator);
// A remedy alone, as the warning's text names it.
WarningText TextOf(const Remedy& remedy, char decimal_separator);

} // namespace ampsupply
