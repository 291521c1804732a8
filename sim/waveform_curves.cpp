#include "waveform_curves.h"

#include "calc/number_rules.h"

namespace ampsupply {

std::string_view UnitOf(WaveAxis axis) {
    return axis == WaveAxis::Volts ? "V" : "A";
}

std::string_view AxisTitle(WaveAxis axis) {
    return axis == WaveAxis::Volts ? "V / В" : "A / А";
}

CurvePlace PlaceOf(const WaveformCurve& curve) {
    CurvePlace place{0, 0};
    for (const WaveformCurve& row : WaveformCurves) {
        if (row.key == curve.key)
            break;
        if (!row.drawn)
            continue;
        ++place.slot;
        place.nth_on_axis += row.axis == curve.axis;
    }
    return place;
}

std::string Legend(const WaveformCurve& curve) {
    std::string legend =
        std::string(curve.captionEn) + " (" + std::string(UnitOf(curve.axis)) + ")";
    if (!curve.captionRu.empty())
        legend += " / " + std::string(curve.captionRu);
    return legend;
}

std::string ShortLegend(const WaveformCurve& curve) {
    const std::string_view name = curve.readout.substr(0, curve.readout.find(" / "));
    return std::string(name) + " (" + std::string(UnitOf(curve.axis)) + ")";
}

std::string WaveformsCsv(const Waveforms& w) {
    std::string csv(kTimeKey);
    for (const WaveformCurve& curve : WaveformCurves)
        csv += "," + std::string(curve.key);
    csv += "\r\n";
    csv.reserve(csv.size() + w.t_s.size() * (WaveformCurves.size() + 1) * 20);
    for (std::size_t i = 0; i < w.t_s.size(); ++i) {
        csv += FileNumber(w.t_s[i]);
        for (const WaveformCurve& curve : WaveformCurves)
            csv += "," + FileNumber((w.*curve.values)[i]);
        csv += "\r\n";
    }
    return csv;
}

std::string WaveformReadout(const Waveforms& w, std::size_t k, char separator,
                            std::optional<WaveAxis> axis) {
    std::string line = "t = " + TimeText(w.t_s[k], separator) + " s";
    for (const WaveformCurve& curve : WaveformCurves)
        if (curve.drawn && (!axis || curve.axis == *axis))
            line += " · " + std::string(curve.readout) + " " +
                    FigureText((w.*curve.values)[k], separator) + " " +
                    std::string(UnitOf(curve.axis));
    return line;
}

} // namespace ampsupply
