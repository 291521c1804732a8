#include "sweep_curves.h"

#include "calc/number_rules.h"

namespace ampsupply {

namespace {

std::optional<double> Record(const SweepPoint& p, double TSupplyDesign::*field) {
    if (!p.Solved())
        return std::nullopt;
    return p.design.*field;
}

std::optional<double> Rails(const SweepPoint& p, double MusicRails::*figure) {
    if (!p.Solved() || !p.rails || p.rails->status != CheckStatus::Completed)
        return std::nullopt;
    return *p.rails.*figure;
}

} // namespace

std::optional<double> PulsePower(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::PoutPulse);
}
std::optional<double> SinePower(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::PoutSine);
}
std::optional<double> TransformerPower(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::Ptrans);
}
std::optional<double> SecondaryVoltage(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::U2);
}
std::optional<double> CapacitorVoltage(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::Ucap);
}
std::optional<double> DiodeVoltage(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::UdiodeMax);
}
std::optional<double> DiodeMean(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::IdiodeMean);
}
std::optional<double> DiodePulse(const SweepPoint& p) {
    return Record(p, &TSupplyDesign::IdiodePulse);
}
std::optional<double> RippleUnderMusic(const SweepPoint& p) {
    return Rails(p, &MusicRails::ripple_pp_V);
}
std::optional<double> LowestRailUnderMusic(const SweepPoint& p) {
    return Rails(p, &MusicRails::rail_min_V);
}

CurvePlace PlaceOf(const SweepCurve& curve) {
    CurvePlace place{0, 0};
    for (const SweepCurve& row : SweepCurves) {
        if (row.key == curve.key)
            break;
        if (!row.drawn)
            continue;
        ++place.slot;
        place.nth_on_axis += row.rails == curve.rails;
    }
    return place;
}

std::string Legend(const SweepCurve& curve) {
    return std::string(curve.captionEn) + " / " + std::string(curve.captionRu) + ", " +
           std::string(curve.unit);
}

std::string CsvColumn(const SweepCurve& curve) {
    return curve.rails ? std::string(curve.key)
                       : std::string(curve.key) + "_" + std::string(curve.unit);
}

namespace {

// A caption without its unit ("Cf real, uF" -> "Cf real"): in a readout the
// unit follows the value, as the curves' do.
std::string_view WithoutUnit(std::string_view caption) {
    const std::size_t comma = caption.rfind(", ");
    return comma == std::string_view::npos ? caption : caption.substr(0, comma);
}

} // namespace

std::string SweepReadout(const SweepPoint& point, Field over, char separator) {
    const FieldInfo& info = InfoOf(over);
    std::string line = std::string(WithoutUnit(info.captionEn)) + " / " +
                       std::string(WithoutUnit(info.captionRu)) + " = " +
                       FigureText(point.value, separator);
    if (!info.unit.empty())
        line += " " + std::string(info.unit);
    for (const SweepCurve& curve : SweepCurves)
        if (curve.drawn)
            if (const std::optional<double> value = curve.value(point))
                line += " · " + std::string(curve.shortEn) + " " + FigureText(*value, separator) +
                        " " + std::string(curve.unit);
    return line;
}

} // namespace ampsupply
