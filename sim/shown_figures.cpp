#include "shown_figures.h"

namespace ampsupply {

std::vector<ShownFigure> ShownFigures(const CheckOutcome& outcome, char separator) {
    std::vector<ShownFigure> shown;
    for (const CheckFigureRow& row : CheckFigureRows()) {
        ShownFigure figure{&row, {}, std::nullopt, nullptr};
        if (!FigureApplies(row, outcome.parameters.load)) {
            figure.plus = kNotApplicable;
            figure.applies = false;
            shown.push_back(std::move(figure));
            continue;
        }
        const auto text = [&](double value) { return FigureText(value * row.scale, separator); };
        if (row.arm) {
            figure.plus = text(outcome.steady.plus.*row.arm);
            figure.minus = text(outcome.steady.minus.*row.arm);
        } else {
            figure.plus = text(outcome.figures.*row.figure);
        }
        if (!row.warning.empty())
            for (const CheckWarning& w : outcome.warnings)
                if (w.code == row.warning)
                    figure.warning = &w;
        shown.push_back(std::move(figure));
    }
    return shown;
}

std::string Marked(const ShownFigure& figure, const std::string& text) {
    return figure.warning ? std::string(kWarningMark) + " " + text : text;
}

std::string NoWarningsLine() {
    return std::string(kNoWarningsEn) + " / " + std::string(kNoWarningsRu);
}

std::string WarningLine(const CheckWarning& warning, char separator) {
    const WarningText text = TextOf(warning, separator);
    return std::string(kWarningLead) + text.en + " / " + text.ru;
}

std::string ShortWarningLine(const CheckWarning& warning, char separator) {
    const WarningText text = TextOf(warning, separator);
    return std::string(kWarningMark) + " " + text.en + " / " + text.ru;
}

} // namespace ampsupply
