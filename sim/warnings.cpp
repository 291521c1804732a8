#include "warnings.h"

#include "calc/supply_design.h"
#include "catalog/bridges.h"
#include "catalog/fuses.h"
#include "check.h"
#include "circuit.h"
#include "switch_on_primary.h"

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

void AddSwitchOnWarnings(std::vector<CheckWarning>& out, const CheckFigures& f, double diodePeak,
                         std::string_view bridge, double softOhm, double softDelay) {
    auto add = [&out](const char* code, std::string en, std::string ru, double value,
                      double limit) {
        out.push_back({code, std::move(en), std::move(ru), value, limit});
    };
    const double withstand = kFuseSwitchOnShare * f.fuse_melting_i2t_A2s;
    auto fuseAdvice = [](double i2t, std::string& en, std::string& ru) {
        const double rating = FuseForSwitchOn_A(i2t);
        if (rating > 0) {
            en += "use a T " + Number(rating) + " A fuse";
            ru += "поставьте предохранитель T " + Number(rating) + " А";
        } else {
            en += "no T fuse of the table holds it";
            ru += "ни один предохранитель T таблицы его не выдерживает";
        }
    };
    const std::string fuse = "T " + Number(f.fuse_A);
    if (f.inrush_primary_i2t_A2s > withstand) {
        std::string en = "Switch-on I²t " + Number(f.inrush_primary_i2t_A2s) +
                         " A²s without a soft start is above the " + Number(withstand) + " A²s a " +
                         fuse + " A fuse withstands over 10,000 switch-ons: ";
        std::string ru = "I²t при включении без плавного пуска " +
                         Number(f.inrush_primary_i2t_A2s) + " А²с больше " + Number(withstand) +
                         " А²с, которые предохранитель " + fuse +
                         " А выдерживает за 10 000 включений: ";
        if (f.soft_start_ohm > 0) {
            en += "add a soft start (" + Number(f.soft_start_ohm) + " Ohm bypassed after " +
                  Number(f.soft_start_delay_ms) + " ms) or ";
            ru += "добавьте плавный пуск (" + Number(f.soft_start_ohm) + " Ом, шунтируемый через " +
                  Number(f.soft_start_delay_ms) + " мс) или ";
        }
        fuseAdvice(f.inrush_primary_i2t_A2s, en, ru);
        add("fuse_inrush", std::move(en), std::move(ru), f.inrush_primary_i2t_A2s, withstand);
    }
    if (softOhm > 0 && f.inrush_primary_i2t_soft_A2s > withstand) {
        std::string en = "Switch-on I²t " + Number(f.inrush_primary_i2t_soft_A2s) +
                         " A²s with the soft start (" + Number(softOhm) + " Ohm, " +
                         Number(softDelay) + " ms) is above the " + Number(withstand) + " A²s a " +
                         fuse + " A fuse withstands over 10,000 switch-ons: ";
        std::string ru = "I²t при включении с плавным пуском (" + Number(softOhm) + " Ом, " +
                         Number(softDelay) + " мс) " + Number(f.inrush_primary_i2t_soft_A2s) +
                         " А²с больше " + Number(withstand) + " А²с, которые предохранитель " +
                         fuse + " А выдерживает за 10 000 включений: ";
        fuseAdvice(f.inrush_primary_i2t_soft_A2s, en, ru);
        add("fuse_inrush_soft", std::move(en), std::move(ru), f.inrush_primary_i2t_soft_A2s,
            withstand);
    }
    if (diodePeak > f.bridge_ifsm_A) {
        const BridgeSeries* larger = nullptr;
        for (const BridgeSeries& b : kBridgeSeries)
            if (b.surge_A >= diodePeak) {
                larger = &b;
                break;
            }
        std::string en = "Switch-on diode peak " + Number(diodePeak) + " A is above the IFSM " +
                         Number(f.bridge_ifsm_A) + " A of a " + std::string(bridge) + " bridge: ";
        std::string ru = "Пиковый ток диода при включении " + Number(diodePeak) +
                         " А больше IFSM " + Number(f.bridge_ifsm_A) + " А моста " +
                         std::string(bridge) + ": ";
        if (larger) {
            en += "use a larger bridge (" + std::string(larger->name) + ", IFSM " +
                  Number(larger->surge_A) + " A) or a soft start";
            ru += "поставьте мост больше (" + std::string(larger->name) + ", IFSM " +
                  Number(larger->surge_A) + " А) или плавный пуск";
        } else {
            en += "use a soft start";
            ru += "поставьте плавный пуск";
        }
        add("bridge_surge", std::move(en), std::move(ru), diodePeak, f.bridge_ifsm_A);
    }
}

} // namespace ampsupply
