/*
 * Holds the check's figure rows and the notes on the transformer figures as constant tables, and
 * hands them out as spans or pointers into static arrays. Each row joins a key, an English and a
 * Russian caption and a unit to a pointer to a member of CheckFigures. For a figure that each arm
 * has, it also points to the matching member of ArmFigures; nullptr marks a figure of the whole
 * supply. The shown value is the figure times the row's scale: clipping_share has scale 100, so a
 * share of 0.25 shows as 25 %. Only the two dynamic-power rows name a load, IhfBurst.
 */
#include "figure_rows.h"

#include <array>

namespace ampsupply {

namespace {

using F = CheckFigures;
using A = ArmFigures;

// clang-format off
constexpr std::array kRows{
    CheckFigureRow{"rail_mean_V", "Rail voltage, mean", "Напряжение плеча, среднее", "V", 1,
                   &F::rail_mean_V, &A::rail_mean_V, ""},
    CheckFigureRow{"rail_min_V", "Rail voltage, lowest", "Напряжение плеча, наименьшее", "V", 1,
                   &F::rail_min_V, &A::rail_min_V, ""},
    CheckFigureRow{"rail_max_V", "Rail voltage, highest", "Напряжение плеча, наибольшее", "V", 1,
                   &F::rail_max_V, &A::rail_max_V, ""},
    CheckFigureRow{"ripple_pp_V", "Rail ripple, peak to peak", "Пульсации плеча, размах", "V", 1,
                   &F::ripple_pp_V, &A::ripple_pp_V, ""},
    CheckFigureRow{"secondary_rms_A", "Secondary current, RMS",
                   "Ток вторичной обмотки, действующий", "A", 1,
                   &F::secondary_rms_A, &A::secondary_rms_A, ""},
    CheckFigureRow{"transformer_VA", "Transformer load", "Нагрузка трансформатора", "VA", 1,
                   &F::transformer_VA, nullptr, ""},
    CheckFigureRow{"transformer_thermal_VA", "Transformer thermal load",
                   "Тепловая нагрузка трансформатора", "VA", 1,
                   &F::transformer_thermal_VA, nullptr, "thermal_va"},
    CheckFigureRow{"form_factor", "Form factor of the secondary current",
                   "Коэффициент формы тока обмотки", "", 1, &F::form_factor, nullptr, ""},
    CheckFigureRow{"capacitor_rms_A", "Capacitor ripple current, RMS",
                   "Пульсирующий ток конденсатора, действующий", "A", 1,
                   &F::capacitor_rms_A, &A::capacitor_rms_A, "cap_ripple"},
    CheckFigureRow{"diode_mean_A", "Diode current, mean", "Ток диода, средний", "A", 1,
                   &F::diode_mean_A, &A::diode_mean_A, ""},
    CheckFigureRow{"diode_rms_A", "Diode current, RMS", "Ток диода, действующий", "A", 1,
                   &F::diode_rms_A, &A::diode_rms_A, ""},
    CheckFigureRow{"diode_peak_A", "Diode current, peak", "Ток диода, пиковый", "A", 1,
                   &F::diode_peak_A, &A::diode_peak_A, ""},
    CheckFigureRow{"primary_rms_A", "Primary current, RMS",
                   "Ток первичной обмотки, действующий", "A", 1, &F::primary_rms_A, nullptr, ""},
    CheckFigureRow{"fuse_A", "Mains fuse, slow-blow (T)", "Сетевой предохранитель, инерционный (T)",
                   "A", 1, &F::fuse_A, nullptr, ""},
    CheckFigureRow{"surge_peak_A", "Switch-on diode current, peak",
                   "Ток диода при включении, пиковый", "A", 1, &F::surge_peak_A, nullptr,
                   "surge_peak"},
    CheckFigureRow{"surge_i2t_A2s", "Switch-on I²t of a diode", "I²t диода при включении", "A²s",
                   1, &F::surge_i2t_A2s, nullptr, ""},
    CheckFigureRow{"cap_voltage_high_mains_V", "Capacitor voltage, high mains, no load",
                   "Напряжение конденсатора, повышенная сеть, без нагрузки", "V", 1,
                   &F::cap_voltage_high_mains_V, nullptr, "cap_voltage"},
    CheckFigureRow{"pout_sine_W", "Output power, sine at Pmax sin",
                   "Выходная мощность, синус при Р макс sin", "W", 1, &F::pout_sine_W, nullptr,
                   "sine_clipping"},
    CheckFigureRow{"pout_music_peak_W", "Output peak power held through bursts",
                   "Пиковая выходная мощность в пачках", "W", 1, &F::pout_music_peak_W, nullptr,
                   ""},
    CheckFigureRow{"clipping_share", "Time with the output clipped",
                   "Доля времени с ограничением выхода", "%", 100, &F::clipping_share, nullptr, ""},
    CheckFigureRow{"inrush_primary_peak_A", "Switch-on primary current, peak",
                   "Ток первичной обмотки при включении, пиковый", "A", 1,
                   &F::inrush_primary_peak_A, nullptr, ""},
    CheckFigureRow{"inrush_primary_i2t_A2s", "Switch-on primary I²t", "I²t первичной цепи при включении",
                   "A²s", 1, &F::inrush_primary_i2t_A2s, nullptr, "fuse_inrush"},
    CheckFigureRow{"inrush_primary_peak_soft_A", "Switch-on primary current with soft start, peak",
                   "Ток первичной обмотки при включении с плавным пуском, пиковый", "A", 1,
                   &F::inrush_primary_peak_soft_A, nullptr, ""},
    CheckFigureRow{"inrush_primary_i2t_soft_A2s", "Switch-on primary I²t with soft start",
                   "I²t первичной цепи при включении с плавным пуском", "A²s", 1,
                   &F::inrush_primary_i2t_soft_A2s, nullptr, "fuse_inrush_soft"},
    CheckFigureRow{"soft_start_ohm", "Soft-start resistor, suggested (0: none needed)",
                   "Резистор плавного пуска, рекомендуемый (0: не нужен)", "Ohm", 1,
                   &F::soft_start_ohm, nullptr, ""},
    CheckFigureRow{"soft_start_delay_ms", "Soft-start bypass delay, suggested",
                   "Задержка шунтирования плавного пуска, рекомендуемая", "ms", 1,
                   &F::soft_start_delay_ms, nullptr, ""},
    CheckFigureRow{"soft_start_energy_J", "Energy in the soft-start resistor",
                   "Энергия в резисторе плавного пуска", "J", 1, &F::soft_start_energy_J, nullptr,
                   ""},
    CheckFigureRow{"fuse_melting_i2t_A2s", "Fuse melting I²t (nominal)",
                   "I²t плавления предохранителя (номинальный)", "A²s", 1,
                   &F::fuse_melting_i2t_A2s, nullptr, ""},
    CheckFigureRow{"bridge_ifsm_A", "Bridge surge rating IFSM", "Ударный ток моста IFSM", "A", 1,
                   &F::bridge_ifsm_A, nullptr, ""},
    CheckFigureRow{"inrush_diode_peak_A", "Switch-on diode current with the primary, peak",
                   "Ток диода при включении с первичной цепью, пиковый", "A", 1,
                   &F::inrush_diode_peak_A, nullptr, "bridge_surge"},
    CheckFigureRow{"pout_dynamic_W", "Dynamic output power (IHF burst at clipping)",
                   "Динамическая выходная мощность (пачка IHF на пороге ограничения)", "W", 1,
                   &F::pout_dynamic_W, nullptr, "", LoadKind::IhfBurst},
    CheckFigureRow{"dynamic_headroom_dB", "Dynamic headroom over continuous power at clipping",
                   "Динамический запас над непрерывной мощностью на пороге ограничения", "dB",
                   1, &F::dynamic_headroom_dB, nullptr, "", LoadKind::IhfBurst},
};

// Four notes. Two are keyed by the transformer rows' keys in kRows, and two by "rating" and
// "results_VA", which match no row. NoteOf matches on these strings, so renaming a row's key
// without renaming its note here leaves that row without a note. The array's size is deduced from
// its initialisers, as with kRows, so adding a note needs no count to change.
constexpr std::array kTransformerNotes{
    FigureNote{"transformer_VA",
               "Transformer load: U2 times the RMS current of each half-winding in the mains "
               "period that draws most; a short-time figure, it does not size the transformer.",
               "Нагрузка трансформатора: U2, умноженное на действующий ток каждой половины обмотки "
               "в период сети с наибольшим током; кратковременная величина, по ней трансформатор не "
               "выбирают."},
    FigureNote{"transformer_thermal_VA",
               "Transformer thermal load: U2 times the RMS current of each half-winding over the "
               "whole measured window, what heats the windings; this one sizes the transformer: "
               "its rating must be at least this.",
               "Тепловая нагрузка трансформатора: U2, умноженное на действующий ток каждой половины "
               "обмотки за все окно измерения, то, что греет обмотки; по ней выбирают "
               "трансформатор: его мощность должна быть не меньше."},
    FigureNote{"rating",
               "Rating: the transformer's power as the design chose it (Ptrans of the results); "
               "the check holds the thermal load against it.",
               "Мощность трансформатора: мощность, выбранная расчетом (Ptrans результатов); "
               "проверка сравнивает с ней тепловую нагрузку."},
    FigureNote{"results_VA",
               "The VA of the results window: the same rating, rounded to whole VA.",
               "ВА в окне результатов: та же мощность, округленная до целых ВА."},
};
// clang-format on

} // namespace

// The span points into a static array, so it stays valid after the call. Its order is load,
// thermal load, rating, results VA.
std::span<const FigureNote> TransformerFigureNotes() {
    return kTransformerNotes;
}

// Returns a pointer into the static table, valid for the program's life. Any key outside the four
// gives nullptr, and that includes every other key of CheckFigureRows.
const FigureNote* NoteOf(std::string_view key) {
    // A linear scan over four entries. If a key were ever duplicated, the first match would win.
    for (const FigureNote& note : kTransformerNotes)
        if (note.key == key)
            return &note;
    // Also reached for an empty key, since no note has one.
    return nullptr;
}

// The span holds every row of kRows in declared order, and ForEachFigure follows that order. The
// two IhfBurst rows stay in it under every load, so callers filter with FigureApplies when a row
// must apply to the check's load.
std::span<const CheckFigureRow> CheckFigureRows() {
    return kRows;
}

} // namespace ampsupply
