#include "figure_rows.h"

#include <array>

namespace ampsupply {

namespace {

using F = CheckFigures;

constexpr std::array kFigureRows{
    FigureRow{"rail_mean_V", "Rail, mean", "Напряжение плеча, среднее", "V", &F::rail_mean_V},
    FigureRow{"rail_min_V", "Rail, minimum", "Напряжение плеча, минимум", "V", &F::rail_min_V},
    FigureRow{"rail_max_V", "Rail, maximum", "Напряжение плеча, максимум", "V", &F::rail_max_V},
    FigureRow{"ripple_pp_V", "Ripple, peak to peak", "Пульсации, размах", "V", &F::ripple_pp_V},
    FigureRow{"secondary_rms_A", "Secondary current per half-winding, RMS",
              "Ток полуобмотки, действующий", "A", &F::secondary_rms_A},
    FigureRow{"transformer_VA", "Transformer load", "Нагрузка трансформатора", "VA",
              &F::transformer_VA},
    FigureRow{"transformer_thermal_VA", "Transformer load, thermal (over the bursts)",
              "Нагрузка трансформатора, тепловая", "VA", &F::transformer_thermal_VA},
    FigureRow{"form_factor", "Form factor Isec,rms / Idc", "Коэффициент формы Iобм / Iпост", "",
              &F::form_factor},
    FigureRow{"capacitor_rms_A", "Capacitor ripple current, RMS",
              "Ток пульсаций конденсатора, действующий", "A", &F::capacitor_rms_A},
    FigureRow{"diode_mean_A", "Diode current, mean", "Ток диода, средний", "A", &F::diode_mean_A},
    FigureRow{"diode_rms_A", "Diode current, RMS", "Ток диода, действующий", "A", &F::diode_rms_A},
    FigureRow{"diode_peak_A", "Diode current, repetitive peak", "Ток диода, повторяющийся пик", "A",
              &F::diode_peak_A},
    FigureRow{"primary_rms_A", "Primary current, RMS", "Ток первичной обмотки, действующий", "A",
              &F::primary_rms_A},
    FigureRow{"fuse_A", "Mains fuse, slow-blow (T)", "Сетевой предохранитель, инерционный (T)", "A",
              &F::fuse_A},
    FigureRow{"surge_peak_A", "Switch-on diode peak", "Пик тока диода при включении", "A",
              &F::surge_peak_A},
    FigureRow{"surge_i2t_A2s", "Switch-on I²t, first half-cycle",
              "I²t при включении, первый полупериод", "A²s", &F::surge_i2t_A2s},
    FigureRow{"cap_voltage_high_mains_V", "Capacitor voltage, high mains, no load",
              "Напряжение конденсатора, повышенная сеть, без нагрузки", "V",
              &F::cap_voltage_high_mains_V},
    FigureRow{"pout_sine_W", "Output power reached, sine", "Достигнутая мощность, синус", "W",
              &F::pout_sine_W},
    FigureRow{"pout_music_peak_W", "Output peak power reached, music",
              "Достигнутая пиковая мощность, музыка", "W", &F::pout_music_peak_W},
    FigureRow{"clipping_share", "Clipping, share of the time", "Ограничение, доля времени", "",
              &F::clipping_share},
};

} // namespace

std::span<const FigureRow> FigureRows() {
    return kFigureRows;
}

} // namespace ampsupply
