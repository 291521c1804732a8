#include "check.h"

#include "calc/float_chars.h"
#include "calc/supply_design.h"
#include "catalog/fuses.h"
#include "circuit.h"
#include "circuit_equations.h"
#include "clipping_level.h"
#include "figure_rows.h"
#include "helper_threads.h"
#include "integrator.h"
#include "netlist.h"
#include "remedy_trials.h"
#include "runs.h"
#include "switch_on_primary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <initializer_list>
#include <new>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <thread>

namespace ampsupply {

namespace {

constexpr double kFuseMargin = 1.5;
constexpr double kSwitchOnPeriods = 10; // the surge and most of the charging
// Helper threads for a check's parts that may run at once: the switch-on
// from the mains and the warnings' re-runs (two of them at most).
constexpr int kMostHelpers = 2;

constexpr const char* kCancelled = "The check was cancelled / Проверка прервана";
constexpr const char* kNoMemory =
    "Not enough memory for the check / Недостаточно памяти для проверки";

CheckOutcome Failed(std::string error, const CheckParameters& params) {
    CheckOutcome out;
    out.status = CheckStatus::Failed;
    out.error = std::move(error);
    out.parameters = params;
    return out;
}

bool AllFinite(const CheckFigures& f) {
    bool finite = true;
    ForEachFigure(f, [&finite](const char*, double v) { finite = finite && std::isfinite(v); });
    return finite;
}

// The burst must leave a pause: at least two drive periods per burst period.
std::string BurstError(const CheckParameters& p) {
    if (BurstPeriod_s(p) * p.signal_frequency_Hz >= 2)
        return {};
    return "Burst period, s / Период пачек, с: too short for the signal frequency; it must hold "
           "at least two signal periods / слишком мал для частоты сигнала; нужно не менее двух "
           "периодов сигнала";
}

// The parameters with their defaults, or the first thing wrong with the
// design or the parameters (then complete holds what could be filled in).
std::string EntryError(const TSupplyDesign& design, const CheckParameters& params,
                       CheckParameters& complete) {
    complete = params;
    if (std::string error = CheckRanges(params); !error.empty())
        return error;
    if (std::string error = DesignError(design); !error.empty())
        return error;
    if (std::string error = BurstError(params); !error.empty())
        return error;
    complete = WithDefaults(design, params);
    // Derived values out of range (an extreme design) are named like given ones.
    return CheckRanges(complete);
}

StopRequest StopOf(const CheckControl* control) {
    return [control] { return control && control->cancel.load(); };
}

// The check's progress: fixed reports between its runs and, between two of
// them, a share that creeps toward the next report whenever a run polls for
// a stop (about once a mains period), so that a bar moves from the start of
// a long steady-state run instead of waiting for its end.
class CheckProgress {
public:
    explicit CheckProgress(const CheckControl* control) : control_(control) {}

    // Reached `fraction`; the runs until the next report end at `next`.
    void Reached(double fraction, double next) {
        from_ = shown_ = fraction;
        next_ = std::max(fraction, next);
        polls_ = 0;
        Report(fraction);
    }

    // A run polled: 1 - e^(-n/N) of the way to the next report after n
    // polls, N about the periods a steady-state run takes to settle. Counted
    // in polls, not seconds, so that the same check reports the same steps.
    void Polled() {
        constexpr double kPolls = 40;
        const double fraction = from_ + (next_ - from_) * (1 - std::exp(-++polls_ / kPolls));
        if (fraction - shown_ >= 0.005) {
            shown_ = fraction;
            Report(fraction);
        }
    }

    // Polled from the thread the check runs on alone: work run beside it
    // only looks at the cancel flag.
    StopRequest Stop() {
        return [this] {
            if (std::this_thread::get_id() == owner_)
                Polled();
            return control_ && control_->cancel.load();
        };
    }

private:
    // Nothing more once a stop is asked for: the hook that asked hears no more.
    void Report(double fraction) const {
        if (control_ && control_->progress && !control_->cancel.load())
            control_->progress(fraction);
    }

    const CheckControl* control_;
    std::thread::id owner_ = std::this_thread::get_id();
    double from_ = 0, next_ = 0, shown_ = 0;
    int polls_ = 0;
};

// A run's failure with the parameters that shaped its circuit, in both languages.
class RunFailure : public std::runtime_error {
public:
    RunFailure(const SimulationError& e, const CheckParameters& p, const LoadKindRow* load)
        : std::runtime_error(Text(e, p, load)) {}

private:
    static std::string Text(const SimulationError& e, const CheckParameters& p,
                            const LoadKindRow* load) {
        std::string en, ru;
        for (CheckParameter parameter :
             {CheckParameter::WindingResistance, CheckParameter::Leakage, CheckParameter::Esr}) {
            const CheckParameterRow& row = RowOf(parameter);
            const std::optional<double>& value = p.*row.optional_value;
            en += std::string(row.caption_en) + ": " +
                  (value ? ParameterNumberText(*value, '.') : "?") + "; ";
            ru += std::string(row.caption_ru) + ": " +
                  (value ? ParameterNumberText(*value, ',') : "?") + "; ";
        }
        en += "load: " + std::string(load ? load->caption_en : "none, switch-on at high mains");
        ru += "нагрузка: " +
              std::string(load ? load->caption_ru : "нет, включение при повышенной сети");
        return std::string(e.what()) + " (" + en + ") / " + e.ru() + " (" + ru + ")";
    }
};

// The steady run of one load, its failure naming the parameters.
SteadyRun Steady(const Circuit& circuit, const CheckParameters& p, LoadKind load,
                 const StopRequest& stop) {
    try {
        return RunSteady(circuit, stop);
    } catch (const SimulationError& e) {
        throw RunFailure(e, p, &RowOf(load));
    }
}

// Told when the sine runs at a frequency that repeats with the mains instead
// of the one asked (loads.h).
CheckNote SineFrequencyNote(const CheckParameters& p, double taken) {
    // The taken frequency to the millihertz, the asked one as given.
    auto text = [](double hz, char separator) {
        char digits[64];
        const auto end =
            DoubleToChars(digits, digits + sizeof digits, hz, std::chars_format::fixed, 3).ptr;
        std::string shown(digits, end);
        std::replace(shown.begin(), shown.end(), '.', separator);
        return shown;
    };
    const std::string asked = ParameterNumberText(p.signal_frequency_Hz, '.');
    const std::string askedRu = ParameterNumberText(p.signal_frequency_Hz, ',');
    return CheckNote{"signal_frequency_repeating",
                     "The sine runs at " + text(taken, '.') + " Hz instead of " + asked +
                         " Hz: the nearest frequency that repeats with the mains within 50 of "
                         "its periods",
                     "Синус идет с частотой " + text(taken, ',') + " Гц вместо " + askedRu +
                         " Гц: ближайшая частота, повторяющаяся с сетью за 50 своих периодов"};
}

// Told when any run of the check takes the leakage as zero.
std::optional<CheckNote> LeakageNote(const CheckParameters& p,
                                     std::initializer_list<const Circuit*> circuits) {
    bool neglected = false;
    for (const Circuit* c : circuits)
        neglected = neglected || CircuitEquations(*c).LeakageNeglected();
    if (!neglected)
        return std::nullopt;
    const std::string leakage = ParameterNumberText(*p.leakage_uH, '.');
    const std::string resistance = ParameterNumberText(*p.winding_resistance_ohm, '.');
    return CheckNote{
        "leakage_neglected",
        "The leakage inductance (" + leakage + " uH) with the winding resistance (" + resistance +
            " Ohm) has a time constant below 1e-5 of the mains period: the check takes it as "
            "zero",
        "Постоянная времени индуктивности рассеяния (" + ParameterNumberText(*p.leakage_uH, ',') +
            " мкГн) с сопротивлением обмотки (" +
            ParameterNumberText(*p.winding_resistance_ohm, ',') +
            " Ом) меньше 1e-5 периода сети: проверка принимает ее равной нулю"};
}

// The IHF burst at its clipping point and the continuous sine's clipping level.
struct DynamicPower {
    ClippingLevel burst;
    double continuous_V = 0; // the steady sine's crest at clipping
};

DynamicPower Dynamic(const TSupplyDesign& design, const CheckParameters& p, const Circuit& burst,
                     const StopRequest& stop) {
    DynamicPower out;
    try {
        out.burst = FindClippingLevel(burst, stop);
    } catch (const SimulationError& e) {
        throw RunFailure(e, p, &RowOf(LoadKind::IhfBurst));
    }
    // The continuous power as the burst's: a steady sine of the same frequency.
    Circuit sine = BuildCircuit(design, p, CircuitLoad::Sine, 1);
    sine.load.signal_frequency_Hz =
        RepeatingDriveFrequency(burst.load.signal_frequency_Hz, sine.mains_frequency_Hz);
    try {
        out.continuous_V = FindClippingLevel(sine, stop).amplitude_V;
    } catch (const SimulationError& e) {
        throw RunFailure(e, p, &RowOf(LoadKind::Sine));
    }
    return out;
}

} // namespace

double SuggestedFuse_A(double primary) {
    const double need = kFuseMargin * primary;
    for (double rating : kFuseRatings_A)
        if (rating >= need)
            return rating;
    return std::ceil(need);
}

double TransformerThermalLoad_VA(const TSupplyDesign& design, const WindowFigures& w) {
    return design.U2 * (w.plus.secondary_rms_A + w.minus.secondary_rms_A);
}

std::string CheckNetlist(const CheckOutcome& out) {
    return Netlist(out.circuit, {out.steady.end_s, out.steady.start_s, out.steady.end_s});
}

std::string CheckSwitchOnNetlist(const CheckOutcome& out) {
    const double period = 1 / out.primary_circuit.secondary.mains_frequency_Hz;
    return PrimaryNetlist(out.primary_circuit, out.primary_phase_deg * std::numbers::pi / 180,
                          out.primary_span_s, period / 2000);
}

CheckOutcome RunCheck(const TSupplyDesign& design, const CheckParameters& params,
                      const CheckControl* control) {
    CheckParameters p;
    if (std::string error = EntryError(design, params, p); !error.empty())
        return Failed(std::move(error), p);

    CheckProgress reports(control);
    const StopRequest stop = reports.Stop();

    CheckOutcome out;
    out.parameters = p;
    try {
        // The switch-on from the mains needs nothing of the steady runs: it
        // runs beside them from the start. What the helpers' tasks write or
        // read is declared before them: when an error leaves this block, the
        // helpers end their tasks before it goes.
        PrimaryCheck primary;
        std::optional<RemedyTrials> trials;
        HelperThreads helpers(
            control && control->single_thread ? 0 : HelperThreads::Available(kMostHelpers));
        const std::size_t primaryRuns = helpers.Start([&design, &p, &stop, &primary] {
            try {
                primary = RunPrimarySwitchOns(design, p, stop);
            } catch (const SimulationError& e) {
                throw RunFailure(e, p, nullptr);
            }
        });
        reports.Reached(0, 0.4);
        Circuit main = BuildCircuit(design, p, CircuitLoadOf(p.load), 1);
        SteadyRun steady;
        DynamicPower dynamic;
        if (p.load == LoadKind::IhfBurst) {
            dynamic = Dynamic(design, p, main, stop);
            main = dynamic.burst.circuit;
            steady = std::move(dynamic.burst.run);
        } else {
            steady = Steady(main, p, p.load, stop);
        }
        reports.Reached(0.4, 0.6);
        const Circuit sineCircuit = BuildCircuit(design, p, CircuitLoad::Sine, 1);
        const Circuit musicCircuit = BuildCircuit(design, p, CircuitLoad::Music, 1);
        auto other = [&](LoadKind kind, const Circuit& circuit) {
            return p.load == kind ? steady.figures : Steady(circuit, p, kind, stop).figures;
        };
        const WindowFigures sine = other(LoadKind::Sine, sineCircuit);
        reports.Reached(0.6, 0.8);
        const WindowFigures music = other(LoadKind::Music, musicCircuit);

        // The figures of the steady runs.
        const WindowFigures& w = steady.figures;
        CheckFigures& f = out.figures;
        // The figures each arm has are the + arm's (the - arm mirrors it).
        for (const CheckFigureRow& row : CheckFigureRows())
            if (row.arm)
                f.*row.figure = w.plus.*row.arm;
        // VA as the design counts it: U2 times the RMS current of each half-winding.
        f.transformer_VA =
            design.U2 * (w.plus.secondary_peak_period_rms_A + w.minus.secondary_peak_period_rms_A);
        f.transformer_thermal_VA = TransformerThermalLoad_VA(design, w);
        f.form_factor = w.plus.load_mean_A > 0 ? w.plus.secondary_rms_A / w.plus.load_mean_A : 0;
        f.primary_rms_A = w.primary_rms_A;
        f.fuse_A = SuggestedFuse_A(w.primary_rms_A);
        f.pout_sine_W = sine.output_power_W;
        f.pout_music_peak_W = music.held_peak_output_V * music.held_peak_output_V / design.Zload;
        f.clipping_share = w.clipping_share;
        if (p.load == LoadKind::IhfBurst) {
            const double a = dynamic.burst.amplitude_V, ac = dynamic.continuous_V;
            f.pout_dynamic_W = a * a / (2 * design.Zload);
            f.dynamic_headroom_dB = a > 0 && ac > 0 ? 20 * std::log10(a / ac) : 0;
        }
        // The warnings' re-runs that these figures already ask for start
        // beside the switch-on runs still to come.
        trials.emplace(params, stop, sine.plus.rail_mean_V);
        std::vector<std::size_t> advice;
        if (helpers.Threads() > 0)
            advice = StartRerunAdvice(f, design, *trials, helpers);

        reports.Reached(0.8, 0.85);
        const double high = 1 + p.mains_tolerance_pct / 100;
        const Circuit idleHigh = BuildCircuit(design, p, CircuitLoad::None, high);
        SwitchOn surge;
        try {
            surge = SweepSwitchOn(idleHigh, stop);
            out.switch_on = SwitchOnWaves(idleHigh, surge.phase_deg * std::numbers::pi / 180,
                                          kSwitchOnPeriods / p.mains_frequency_Hz);
        } catch (const SimulationError& e) {
            throw RunFailure(e, p, nullptr);
        }
        f.surge_peak_A = surge.peak_A;
        f.surge_i2t_A2s = surge.i2t_A2s;
        f.cap_voltage_high_mains_V =
            std::max(idleHigh.source_amplitude_V - idleHigh.diode_threshold_V, surge.max_rail_V);

        reports.Reached(0.85, 0.9);
        helpers.Wait(primaryRuns);
        RatePrimaryParts(primary, f.fuse_A, w.plus.diode_mean_A);
        f.inrush_primary_peak_A = primary.plain.peak_A;
        f.inrush_primary_i2t_A2s = primary.plain.i2t_A2s;
        f.inrush_primary_peak_soft_A = primary.soft.peak_A;
        f.inrush_primary_i2t_soft_A2s = primary.soft.i2t_A2s;
        f.soft_start_ohm = primary.suggested_ohm;
        f.soft_start_delay_ms = primary.suggested_delay_ms;
        f.soft_start_energy_J = primary.soft_ohm > 0 ? primary.soft.soft_energy_J : 0;
        f.fuse_melting_i2t_A2s = primary.fuse_melting_A2s;
        f.bridge_ifsm_A = primary.bridge_ifsm_A;
        f.inrush_diode_peak_A = primary.plain.diode_peak_A;
        out.parameters.soft_start_resistance_ohm = primary.soft_ohm;
        out.parameters.soft_start_delay_ms = primary.soft_delay_ms;
        out.primary_t_s = std::move(primary.t_s);
        out.primary_A = std::move(primary.primary_A);
        out.primary_soft_t_s = std::move(primary.t_soft_s);
        out.primary_soft_A = std::move(primary.primary_soft_A);
        out.primary_circuit = primary.in_use;
        out.primary_phase_deg = primary.in_use_phase_deg;
        out.primary_span_s = primary.in_use_span_s;
        if (!AllFinite(f))
            throw SimulationError("The simulation produced a value that is not finite",
                                  "Моделирование дало бесконечное или неопределенное значение");

        // What fixes a warning, by running the circuit again with the change
        // (the trials started above are found done).
        reports.Reached(0.9, 1);
        for (std::size_t started : advice)
            helpers.Wait(started);
        out.warnings = CheckWarnings(f, design, &*trials);
        if (std::optional<CheckNote> note =
                LeakageNote(p, {&main, &sineCircuit, &musicCircuit, &idleHigh}))
            out.notes.push_back(*std::move(note));
        if (sineCircuit.load.signal_frequency_Hz != p.signal_frequency_Hz)
            out.notes.push_back(SineFrequencyNote(p, sineCircuit.load.signal_frequency_Hz));
        out.waveforms = steady.waves;
        out.circuit = main;
        out.steady = w;
        out.steady_method = steady.method;
        out.settle_s = steady.settle_s;
        out.step_s = StepOf(main);
        out.surge_phase_deg = surge.phase_deg;
        out.status = CheckStatus::Completed;
        reports.Reached(1, 1);
        return out;
    } catch (const RunCancelled&) {
        CheckOutcome cancelled;
        cancelled.status = CheckStatus::Cancelled;
        cancelled.error = kCancelled;
        cancelled.parameters = p;
        return cancelled;
    } catch (const RunFailure& e) {
        return Failed(e.what(), p);
    } catch (const SimulationError& e) {
        return Failed(std::string(e.what()) + " / " + e.ru(), p);
    } catch (const std::bad_alloc&) {
        return Failed(kNoMemory, p);
    }
}

MusicRails RunMusicRails(const TSupplyDesign& design, const CheckParameters& params,
                         const CheckControl* control) {
    MusicRails out;
    CheckParameters music = params;
    music.load = LoadKind::Music;
    CheckParameters p;
    if (out.error = EntryError(design, music, p); !out.error.empty())
        return out;
    try {
        const SteadyRun run = Steady(BuildCircuit(design, p, CircuitLoad::Music, 1), p,
                                     LoadKind::Music, StopOf(control));
        out.ripple_pp_V = run.figures.plus.ripple_pp_V;
        out.rail_min_V = run.figures.plus.rail_min_V;
        out.status = CheckStatus::Completed;
    } catch (const RunCancelled&) {
        out.status = CheckStatus::Cancelled;
        out.error = kCancelled;
    } catch (const RunFailure& e) {
        out.error = e.what();
    } catch (const SimulationError& e) {
        out.error = std::string(e.what()) + " / " + e.ru();
    } catch (const std::bad_alloc&) {
        out.error = kNoMemory;
    }
    return out;
}

} // namespace ampsupply
