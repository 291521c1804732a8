#include "sweep.h"

#include "calc/errors.h"
#include "calc/number_text.h"
#include "sim/helper_threads.h"
#include "sweep_series.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ampsupply {

namespace {

// Helper threads for a sweep's rails: a core each, up to eight in all.
constexpr int kMostSweepHelpers = 7;

} // namespace

std::optional<std::string> SweepRequestError(const SweepRequest& r) {
    if (std::find(SweptFields.begin(), SweptFields.end(), r.over) == SweptFields.end())
        return "a sweep runs over the source voltage or the capacitance";
    if (!r.values.empty()) {
        if (r.values.size() < 2 || r.values.size() > 10000)
            return "a sweep has 2 to 10000 points";
        for (double value : r.values)
            if (!std::isfinite(value))
                return "a sweep's values must be finite";
        return std::nullopt;
    }
    if (!std::isfinite(r.from))
        return "the first value must be a finite number";
    if (!std::isfinite(r.to))
        return "the last value must be a finite number";
    if (!(r.from < r.to))
        return "the sweep needs a first value below the last";
    if (r.points < 2 || r.points > 10000)
        return "a sweep has 2 to 10000 points";
    if (r.logarithmic && r.from <= 0)
        return "a logarithmic sweep needs values above zero";
    return std::nullopt;
}

int UnsolvedCount(const SweepOutcome& sweep) {
    int unsolved = 0;
    for (const SweepPoint& point : sweep.points)
        unsolved += !point.Solved();
    return unsolved;
}

std::vector<double> SweepValues(double from, double to, int points, bool logarithmic) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(points));
    // Ends whose ratio is beyond a double (1e-320 to 1e5) are spaced in
    // logarithms instead; the ratio's powers stay the rule otherwise.
    const double ratio = to / from;
    for (int i = 0; i < points; ++i) {
        const double share = points == 1 ? 0.0 : static_cast<double>(i) / (points - 1);
        if (!logarithmic)
            values.push_back(from + (to - from) * share);
        else if (std::isfinite(ratio))
            values.push_back(from * std::pow(ratio, share));
        else
            values.push_back(std::exp(std::log(from) + (std::log(to) - std::log(from)) * share));
    }
    // The ends exactly as asked, whatever the rounding on the way.
    values.front() = from;
    values.back() = to;
    return values;
}

SweepOutcome RunSweep(const SweepRequest& request, NumberFormat format,
                      const SweepProgress& progress) {
    SweepOutcome outcome;
    TSupplyDesign applied{};
    try {
        outcome.apply = Apply(request.amplifier, applied, format);
    } catch (const EConvertError& e) {
        outcome.applyError = ErrorBoxText(e.what());
        return outcome;
    } catch (const EMathError& e) {
        outcome.applyError = ErrorBoxText(e.what());
        return outcome;
    }
    if (outcome.apply.status != StageStatus::Accepted)
        return outcome;

    const std::vector<double> values =
        request.values.empty()
            ? SweepValues(request.from, request.to, request.points, request.logarithmic)
            : request.values;
    const std::string usource =
        request.usourceText.empty() ? outcome.apply.Edit9 : request.usourceText;
    // The points' rails (a check's music run each, milliseconds where the
    // stages take microseconds) are taken by helper threads where there are
    // cores to spare; the points are told and kept in order all the same.
    // What the helpers' tasks write is declared before them.
    std::vector<SweepPoint> points(values.size());
    HelperThreads helpers(request.check ? HelperThreads::Available(kMostSweepHelpers) : 0);
    std::vector<std::optional<std::size_t>> railsTask(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        SweepPoint& point = points[i];
        point.design = applied;
        point.value = values[i];
        // A point that fails is that point's outcome; the others go on.
        try {
            // The point is the design a user gets by typing this text.
            point.text = FloatToStr(values[i], format);
            // The value as Calculate reads it from the text.
            point.value = StoreDouble(StrToFloat(point.text, format));
            const bool overVoltage = request.over == Field::UsourceReal;
            const CalculateOutcome calculated =
                Calculate(overVoltage ? point.text : usource,
                          overVoltage ? request.cfText : point.text, point.design, format);
            point.status = calculated.status;
            point.texts = calculated.texts;
        } catch (const EConvertError& e) {
            point.error = ErrorBoxText(e.what());
        } catch (const EMathError& e) {
            point.error = ErrorBoxText(e.what());
        }
        if (request.check && point.Solved())
            railsTask[i] = helpers.Start([&point, &check = *request.check] {
                point.rails = RunMusicRails(point.design, check);
            });
    }
    outcome.points.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (railsTask[i])
            helpers.Wait(*railsTask[i]);
        outcome.points.push_back(std::move(points[i]));
        if (progress && !progress(static_cast<int>(i + 1), static_cast<int>(values.size()))) {
            outcome.points.clear();
            outcome.cancelled = true;
            return outcome;
        }
    }
    return outcome;
}

} // namespace ampsupply
