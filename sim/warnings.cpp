#include "warnings.h"

#include "calc/supply_design.h"
#include "check.h"
#include "circuit.h"

#include <cmath>
#include <cstdio>

namespace ampsupply {

namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

} // namespace

double TypicalRippleRating_A(double capacitance_uF) {
    return 0.045 * std::sqrt(capacitance_uF);
}

std::vector<CheckWarning> CheckWarnings(const CheckFigures& f, const TSupplyDesign& d) {
    std::vector<CheckWarning> out;
    auto add = [&out](const char* code, std::string en, std::string ru, double value,
                      double limit) {
        out.push_back({code, std::move(en), std::move(ru), value, limit});
    };
    if (f.cap_voltage_high_mains_V > d.Ucap)
        add("cap_voltage",
            "Capacitor voltage at high mains with no load, " + Number(f.cap_voltage_high_mains_V) +
                " V, is above the rated " + Number(d.Ucap) + " V",
            "Напряжение конденсатора при повышенной сети без нагрузки, " +
                Number(f.cap_voltage_high_mains_V) + " В, выше номинального " + Number(d.Ucap) +
                " В",
            f.cap_voltage_high_mains_V, d.Ucap);
    const double ripple = TypicalRippleRating_A(d.CfReal);
    if (f.capacitor_rms_A > ripple)
        add("cap_ripple",
            "Capacitor ripple current " + Number(f.capacitor_rms_A) + " A RMS is above what " +
                Number(d.CfReal) + " uF typically carries, " + Number(ripple) + " A",
            "Пульсирующий ток конденсатора " + Number(f.capacitor_rms_A) +
                " А (действ.) больше типового для " + Number(d.CfReal) + " мкФ, " + Number(ripple) +
                " А",
            f.capacitor_rms_A, ripple);
    if (f.surge_peak_A > kBridgeSurgeRating_A)
        add("surge_peak",
            "Switch-on diode peak " + Number(f.surge_peak_A) +
                " A is above a typical 35 A bridge's surge rating, " +
                Number(kBridgeSurgeRating_A) + " A",
            "Пиковый ток диода при включении " + Number(f.surge_peak_A) +
                " А больше допустимого импульсного тока типового моста на 35 А, " +
                Number(kBridgeSurgeRating_A) + " А",
            f.surge_peak_A, kBridgeSurgeRating_A);
    if (f.pout_sine_W < d.PoutSine * (1 - 1e-3))
        add("sine_clipping",
            "The rail sag clips the sine at PoutSine: " + Number(f.pout_sine_W) + " W of " +
                Number(d.PoutSine) + " W reached",
            "Просадка напряжения ограничивает синус при PoutSine: достигнуто " +
                Number(f.pout_sine_W) + " Вт из " + Number(d.PoutSine) + " Вт",
            f.pout_sine_W, d.PoutSine);
    if (f.transformer_thermal_VA > d.Ptrans)
        add("thermal_va",
            "Transformer thermal load " + Number(f.transformer_thermal_VA) +
                " VA is above its rating, " + Number(d.Ptrans) + " VA",
            "Тепловая нагрузка трансформатора " + Number(f.transformer_thermal_VA) +
                " ВА больше его мощности, " + Number(d.Ptrans) + " ВА",
            f.transformer_thermal_VA, d.Ptrans);
    return out;
}

} // namespace ampsupply
